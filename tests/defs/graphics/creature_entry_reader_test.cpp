// The plain sprites of a creature graphics record: state, entity link and
// profession sprites of one tile or a block, named entries made by free words,
// the single small-creature and skeleton tiles, and the usable interactions'
// list icons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "defs/caste_body.h"
#include "defs/converters/profession_converters.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_raw.h"
#include "defs/graphics/creature_graphics.h"
#include "defs/graphics/graphics_reader.h"
#include "defs/graphics/graphics_store.h"
#include "defs/support/errorlog_capture.h"
#include "defs/world_raws.h"
#include "world/world.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Tile (x, y) of page P is 100 + y * 5 + x, its grey copy 500 more.
constexpr int32_t tile(int32_t x, int32_t y) { return 100 + y * 5 + x; }

// Each test feeds bracketed tags to read_graphics_file and then inspects the record they left on a
// creature. The fixture supplies what the tags refer to: a page P of 5 by 4 tiles in its own
// store, and a creature TOAD with castes FEMALE (0) and MALE (1) in the global world. read() puts
// the TOAD context in front of its text, so record() is usable only after a read has made the
// record. The log collects the reader's messages, which the tests compare as strictly as the
// tiles.
class CreatureEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The page is built by hand and marked loaded, so its tiles have texture numbers without
        // an image file: 100 to 119 plain and 600 to 619 grey.
        auto page = std::make_unique<tile_pagest>();
        page->token = "P";
        page->columns = 5;
        page->rows = 4;
        page->loaded = true;
        for (int32_t i = 0; i < 20; ++i) {
            page->tile_textures.push_back(100 + i);
            page->grey_tile_textures.push_back(600 + i);
        }
        store.tile_pages.push_back(std::move(page));
        creature = new creature_rawst();
        creature->token = "TOAD";
        for (const char *token : {"FEMALE", "MALE"}) {
            auto *caste = new caste_rawst();
            caste->token = token;
            creature->caste.push_back(caste);
        }
        world.raws.creatures.creatures.push_back(creature);
    }
    void TearDown() override
    {
        // This removes whatever is last in the global list, so a test that adds creatures must
        // take them out again itself. It comes before the delete so that the world never lists a
        // freed creature.
        world.raws.creatures.creatures.pop_back();
        delete creature;
    }

    void read(const std::string &text)
    {
        read_graphics_file(store, {"graphics_test", "[CREATURE_GRAPHICS:TOAD]" + text}, ".");
    }
    creature_graphicsst &record() const { return *creature->graphics; }

    errorlog_capture log;
    graphics_storest store;
    creature_rawst *creature = nullptr;
};

TEST_F(CreatureEntries, RepeatedContextAddsToOneRecordCellByCell)
{
    // The block runs over the whole page from 0:0 to 4:3, so cell [x][y] takes tile (x, y). The
    // second read has a single tile and may touch only the first cell, which goes from 100 to 119.
    read("[DEFAULT:P:LARGE_IMAGE:0:0:4:3:ADD_COLOR]");
    creature_graphicsst *first = creature->graphics;
    read("[DEFAULT:P:4:3:AS_IS]");
    ASSERT_EQ(creature->graphics, first);
    const creature_sprite_cellst &cells = record().state_sprites[0][0];
    EXPECT_EQ(cells[0][0], tile(4, 3)) << "the later single tile overwrites cell [0][0] only";
    EXPECT_EQ(record().state_sprites[1][0][0][0], tile(4, 3) + 500);
    for (int32_t x = 0; x < 3; ++x)
        for (int32_t y = 0; y < 2; ++y)
            if (x || y) {
                EXPECT_EQ(cells[x][y], tile(x, y)) << x << ", " << y;
                EXPECT_EQ(record().state_sprites[1][0][x][y], tile(x, y) + 500);
            }
    // The second line ends in AS_IS, yet the 1 set by ADD_COLOR stays: a later line can raise this
    // flag but does not clear it here.
    EXPECT_EQ(record().state_add_color[0], 1) << "a plain colour word leaves the flag";
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(CreatureEntries, WordsAreTriedAsLinksBeforeProfessions)
{
    // MERCENARY is both an entity link word and a profession, which is what makes the order of
    // lookup visible. In the checks below, the first index picks plain (0) or grey (1) and the
    // second the state: GHOST is 5, CORPSE 6 and ANIMATED 3.
    read("[MERCENARY:P:1:0:AS_IS:GHOST][MINER:P:LARGE_IMAGE:2:1:2:2:ADD_COLOR:CORPSE][ANIMATED:P:3:0:X]");
    EXPECT_EQ(record().entity_link_sprites[0][5][2][0][0], tile(1, 0));
    EXPECT_EQ(record().entity_link_add_color[5][2], 0);
    const int32_t mercenary = profession_from_token("MERCENARY", false);
    ASSERT_GE(mercenary, 0);
    // The profession of the same name exists but got nothing, so the link lookup took the word
    // first.
    EXPECT_EQ(record().profession_sprites[0][5][mercenary][0][0], 0);
    const int32_t miner = profession_from_token("MINER", false);
    ASSERT_GE(miner, 0);
    EXPECT_EQ(record().profession_sprites[0][6][miner][0][0], tile(2, 1));
    // The block 2:1 to 2:2 is one column wide and two rows high, so it fills cells [0][0] and
    // [0][1] with 107 and 112 and leaves [1][0] at 0.
    EXPECT_EQ(record().profession_sprites[0][6][miner][0][1], tile(2, 2));
    EXPECT_EQ(record().profession_sprites[0][6][miner][1][0], 0);
    EXPECT_EQ(record().profession_add_color[6][miner], 1);
    EXPECT_EQ(record().state_sprites[0][3][0][0], tile(3, 0));
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(CreatureEntries, FreeNamesMakeNamedEntriesAndAreStillReported)
{
    // MARSH_HAG comes twice with different states and must share one entry. SHORT lacks the state
    // word, so it makes no entry and, unlike the others, writes no message either.
    read("[MARSH_HAG:P:1:1:ADD_COLOR:GHOST][MARSH_HAG:P:2:1:AS_IS:DEFAULT][SHORT:P:1:1:ADD_COLOR]"
         "[ODD:P:1:1:AS_IS:NOT_A_STATE][OUTSIDE:P:9:9:AS_IS:DEFAULT][BLOCK:P:LARGE_IMAGE:9:9:9:9:AS_IS:DEFAULT]");
    ASSERT_EQ(record().named.size(), 2u) << "one per word; a tile off the page makes none, a block does";
    const creature_named_graphicsst &hag = *record().named[0];
    EXPECT_EQ(hag.name, "MARSH_HAG");
    EXPECT_EQ(hag.sprites[0][5][0][0], tile(1, 1));
    EXPECT_EQ(hag.add_color[5], 1);
    EXPECT_EQ(hag.sprites[0][0][0][0], tile(2, 1));
    EXPECT_EQ(record().named[1]->name, "BLOCK");
    EXPECT_EQ(record().find_named("BLOCK"), record().named[1]);
    // A line that succeeds as a named entry is logged just like one that fails, so an entry's
    // presence cannot be judged from the log. ODD gives two messages, first for its state word and
    // then for the tag.
    EXPECT_THAT(log.lines(), ElementsAre("Unrecognized Graphics Token: MARSH_HAG", "Unrecognized Graphics Token: MARSH_HAG",
                                         "Unrecognized Creature Texture Token: NOT_A_STATE",
                                         "Unrecognized Graphics Token: ODD", "Unrecognized Graphics Token: OUTSIDE",
                                         "Unrecognized Graphics Token: BLOCK"));
}

TEST_F(CreatureEntries, SingleTilesStoreTheTileAsLoaded)
{
    // These tags have no colour or state word. The last two are faulty on purpose: REMAINS points
    // off the page and the second EGG has no coordinates. Both are passed over in silence, and egg
    // keeps 113 from the first EGG.
    read("[SKELETON:P:1:2][SKELETON_WITH_SKULL:P:2:2][EGG:P:3:2][LIST_ICON:P:4:2][GLOW:P:0:3]"
         "[GLOW_LEFT_GONE:P:1:3][GLOW_RIGHT_GONE:P:2:3][GLOW_CHILD:P:3:3][VERMIN:P:0:1][HIVE:P:1:0]"
         "[REMAINS:P:9:9][EGG:P]");
    EXPECT_EQ(record().skeleton, tile(1, 2));
    EXPECT_EQ(record().skeleton_with_skull, tile(2, 2));
    EXPECT_EQ(record().egg, tile(3, 2));
    EXPECT_EQ(record().list_icon, tile(4, 2));
    EXPECT_EQ(record().glow, tile(0, 3));
    EXPECT_EQ(record().glow_left_gone, tile(1, 3));
    EXPECT_EQ(record().glow_right_gone, tile(2, 3));
    EXPECT_EQ(record().glow_child, tile(3, 3));
    EXPECT_EQ(record().small_sprites[0], tile(0, 1));
    EXPECT_EQ(record().small_sprites[11], tile(1, 0));
    EXPECT_EQ(record().small_sprites[10], 0);
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(CreatureEntries, UsableInteractionIconsOfTheOpenCasteOrEveryCaste)
{
    // The reader attaches an icon to an interaction the caste already has, found by its token, so
    // SPIT must be in place before anything is read.
    for (caste_rawst *caste : creature->caste) {
        auto *usable = new caste_body_interactionst();
        usable->kind = CASTE_BODY_INTERACTION_CAN_DO_INTERACTION;
        usable->interaction.interaction_token = "SPIT";
        caste->body_info.interactions.push_back(usable);
    }
    const auto icon = [&](size_t caste) -> const list_icon_graphicsst & {
        return creature->caste[caste]->body_info.interactions[0]->interaction.icon_graphics;
    };
    // With the MALE context open, only caste 1 may receive the icon. Its texpos is indexed column
    // first: [3][2] is tile (3, 2), 100 + 2 * 5 + 3 = 113.
    read_graphics_file(store, {"g", "[CREATURE_CASTE_GRAPHICS:TOAD:MALE][CDI_LIST_ICON:SPIT:P:0:0:5:4]"}, ".");
    EXPECT_TRUE(icon(0).empty());
    EXPECT_EQ(icon(1).texpos[3][2], tile(3, 2));
    EXPECT_EQ(icon(1).texpos[0][0], tile(0, 0));
    // Under the whole creature the icon goes to both castes and replaces the MALE one, whose first
    // cell changes from 100 to 101. BITE matches neither caste but is reported once, not once per
    // caste.
    read("[CDI_LIST_ICON:SPIT:P:1:0:1:1][CDI_LIST_ICON:BITE:P:1:0:1:1]");
    EXPECT_EQ(icon(0).texpos[0][0], tile(1, 0));
    EXPECT_EQ(icon(1).texpos[0][0], tile(1, 0));
    EXPECT_THAT(log.lines(), ElementsAre("CDI_LIST_ICON creature interaction not found BITE"));
}

} // namespace

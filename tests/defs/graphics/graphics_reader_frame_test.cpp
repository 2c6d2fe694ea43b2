// The graphics file reader's frame: the order in which open contexts take a
// tag, and the page sizes and palette colours a file declares.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "defs/creature_raw.h"
#include "defs/graphics/creature_graphics.h"
#include "defs/graphics/graphics_reader.h"
#include "defs/graphics/graphics_store.h"
#include "defs/misc/building_def.h"
#include "defs/support/errorlog_capture.h"
#include "defs/world_raws.h"
#include "world/world.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// These tests check which open context gets a tag when several could, and what a file's own page
// and palette declarations leave in the store. The fixture's page P has 4 columns and 2 rows, so
// tile (x, y) is texture 100 + y * 4 + x. Creatures and workshops are put into the global world by
// each test, which must remove them too.
class GraphicsReaderFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto page = std::make_unique<tile_pagest>();
        page->token = "P";
        page->columns = 4;
        page->rows = 2;
        page->loaded = true;
        for (int32_t i = 0; i < 8; ++i) {
            page->tile_textures.push_back(100 + i);
            page->grey_tile_textures.push_back(200 + i);
        }
        store.tile_pages.push_back(std::move(page));
    }

    void read(const std::vector<std::string> &lines) { read_graphics_file(store, lines, "."); }

    errorlog_capture log;
    graphics_storest store;
};

TEST_F(GraphicsReaderFrame, AWorkshopKeepsItsIconAcrossAMissingCreature)
{
    auto *workshop = new building_def_workshopst();
    workshop->token = "SOAPER";
    // The reader looks workshops up by token in their kind list, so SOAPER must be entered there
    // before the read.
    workshop->add_to_kind_list();
    read({"g", "[CUSTOM_WORKSHOP_GRAPHICS:SOAPER][CREATURE_GRAPHICS:NOBODY][LAYER_SET:DEFAULT][EGG:P:0:0]"
               "[LIST_ICON:P:3:1]"});
    // The failed creature lookup does not close the workshop's context, so LIST_ICON still reaches
    // it: 100 + 1 * 4 + 3 = 107.
    EXPECT_EQ(workshop->menu_icon, 107);
    EXPECT_THAT(log.lines(), ElementsAre("Failed to find CREATURE_GRAPHICS creature NOBODY",
                                         "Unrecognized Graphics Token: LAYER_SET", "Unrecognized Graphics Token: EGG"));
    read({"g", "[CUSTOM_WORKSHOP_GRAPHICS:NOT_HERE][LIST_ICON:P:1:0][CUSTOM_FURNACE_GRAPHICS:SOAPER]"});
    EXPECT_EQ(workshop->menu_icon, 107) << "a context from an earlier file is gone";
    // Only a superset is asked for because lines() does not empty the log, so messages of the
    // first read may still be there. SOAPER is reported since it is a workshop and not a furnace.
    EXPECT_THAT(log.take(), testing::IsSupersetOf({"Unknown workshop graphics workshop token: NOT_HERE",
                                                   "Unrecognized Graphics Token: LIST_ICON",
                                                   "Unknown furnace graphics furnace token: SOAPER"}));
    delete workshop;
}

TEST_F(GraphicsReaderFrame, AnOpenCreatureTakesOnlyFreeNamesOfFiveArguments)
{
    auto *toad = new creature_rawst();
    toad->token = "TOAD";
    world.raws.creatures.creatures.push_back(toad);
    // A page declared after the creature closes it, so its own tags are read.
    read({"g", "[CREATURE_GRAPHICS:TOAD][FILE:dropped.png][TILE_PAGE:Q][FILE:q.png][TILE_DIM:32:32]"
               "[PAGE_DIM_PIXELS:1024:512]",
          "[TILE_PAGE:R][TILE_DIM:32:32][PAGE_DIM_PIXELS:100:50][PALETTE:S][PALETTE_COLOR:RED]"});
    // Done before the ASSERTs, which leave the test at once on failure and would keep the toad in
    // the global list.
    world.raws.creatures.creatures.pop_back();
    ASSERT_EQ(store.tile_pages.size(), 3u);
    // Page 0 is the fixture's P, so Q is 1 and R is 2. The FILE tag inside the creature did not
    // become Q's image.
    EXPECT_EQ(store.tile_pages[1]->image_file, "q.png");
    EXPECT_EQ((std::pair{store.tile_pages[1]->columns, store.tile_pages[1]->rows}), (std::pair{int16_t(32), int16_t(16)}));
    // Only whole tiles count: 100 / 32 gives 3 columns and 50 / 32 gives 1 row. Page Q divides
    // evenly, into 1024 / 32 = 32 and 512 / 32 = 16.
    EXPECT_EQ((std::pair{store.tile_pages[2]->columns, store.tile_pages[2]->rows}), (std::pair{int16_t(3), int16_t(1)}));
    ASSERT_EQ(store.palettes.size(), 1u);
    EXPECT_THAT(store.palettes[0]->color_names, IsEmpty()) << "a colour without its row adds nothing";
    EXPECT_THAT(log.lines(), IsEmpty()) << "FILE inside the creature has too few arguments to be a name";
    delete toad;
}

} // namespace

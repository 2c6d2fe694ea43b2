// The creature layer sets of the graphics files: how LAYER_SET words choose a
// set's state, links and name, layer groups and palettes, and the layer
// conditions as they are read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/caste_body.h"
#include "defs/creature_raw.h"
#include "defs/graphics/creature_graphics.h"
#include "defs/graphics/graphics_reader.h"
#include "defs/graphics/graphics_store.h"
#include "defs/interaction_raw.h"
#include "defs/itemdef.h"
#include "defs/support/errorlog_capture.h"
#include "defs/world_raws.h"
#include "world/world.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Each test reads LAYER_SET blocks for the creature DWARF and inspects the sets, layers and
// conditions built from them. Both castes, FEMALE (0) and MALE (1), have the parts UB (0), HD (1)
// and RH (2), and the expected index lists below refer to these numbers. Most layers name a page
// that does not exist, because a layer is kept without a picture and its conditions can be tested
// with no tiles.
class LayerSetReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        creature = new creature_rawst();
        creature->token = "DWARF";
        for (const char *token : {"FEMALE", "MALE"}) {
            auto *caste = new caste_rawst();
            caste->token = token;
            for (const char *part : {"UB", "HD", "RH"}) {
                auto *bp = new caste_body_partst();
                bp->token = part;
                bp->category = std::string(part) == "HD" ? "HEAD" : "BODY";
                // Only the head gets a tissue layer, so HAIR is found at layer 0 of part 1 and
                // nowhere else.
                if (std::string(part) == "HD") {
                    auto *hair = new caste_tissue_layerst();
                    hair->tissue_id = "HAIR";
                    bp->layers.push_back(hair);
                }
                caste->body_info.body_parts.push_back(bp);
            }
            creature->caste.push_back(caste);
        }
        world.raws.creatures.creatures.push_back(creature);
    }
    void TearDown() override
    {
        // Takes out the last creature in the global list, which must be the dwarf, and does so
        // before the delete so that no freed pointer stays listed.
        world.raws.creatures.creatures.pop_back();
        delete creature;
    }

    // Reads the text as one graphics file with the creature context open.
    void read(const std::string &text)
    {
        read_graphics_file(store, {"graphics_test", "[OBJECT:GRAPHICS]", "[CREATURE_GRAPHICS:DWARF]", text}, ".");
    }
    // Valid only after a read that opened the creature itself: a caste context leaves
    // creature->graphics null.
    const std::vector<layer_setst *> &sets() const { return creature->graphics->layer_sets; }
    creature_layerst &layer(size_t set, size_t i) const { return *sets()[set]->layers[i]; }

    errorlog_capture log;
    graphics_storest store;
    creature_rawst *creature = nullptr;
};

TEST_F(LayerSetReader, SetWordsChooseStateLinkAndName)
{
    // The last word must be a state or PORTRAIT, and a word before it is tried as a link such as
    // MERCENARY (2) and otherwise kept as the set's name. LONELY lacks the last word and ODD ends
    // in an unknown one, so three of the six tags make a set.
    read("[LAYER_SET:MERCENARY:PORTRAIT][LAYER_SET:CORPSE][LAYER_SET:MARSH_HAG:CORPSE][LAYER_SET:LONELY]"
         "[LAYER_SET][LAYER_SET:ODD:WORD]");
    ASSERT_EQ(sets().size(), 3u);
    EXPECT_EQ(sets()[0]->flags & LAYER_SET_PORTRAIT, LAYER_SET_PORTRAIT);
    EXPECT_EQ(sets()[0]->entity_link_type, 2);
    EXPECT_EQ(sets()[0]->texture_state, 0);
    EXPECT_EQ(sets()[1]->texture_state, 6);
    EXPECT_EQ(sets()[1]->name, "");
    EXPECT_EQ(sets()[2]->texture_state, 6);
    EXPECT_EQ(sets()[2]->name, "MARSH_HAG");
    EXPECT_EQ(sets()[2]->flags, 0u);
    EXPECT_THAT(log.lines(), ElementsAre("Failed to add LAYER_SET LONELY, final token missing",
                                         "LAYER_SET had no token", "Failed to add LAYER_SET ODD"));
}

TEST_F(LayerSetReader, MapSetsAreChosenByStateNameLinkAndProfession)
{
    // The order of the sets matters to the lookups. The named corpse set stands before the plain
    // one, and PORTRAIT, which also has state 0, before DEFAULT.
    read("[LAYER_SET:MARSH_HAG:CORPSE][LAYER_SET:CORPSE][LAYER_SET:MERCENARY:DEFAULT][LAYER_SET:MINER:DEFAULT]"
         "[LAYER_SET:PORTRAIT][LAYER_SET:DEFAULT]");
    const creature_graphicsst &g = *creature->graphics;
    ASSERT_EQ(sets().size(), 6u);
    EXPECT_EQ(g.find_layer_set(6, "MARSH_HAG", -1, -1, -1), sets()[0]);
    EXPECT_EQ(g.find_layer_set(6, "", -1, -1, -1), sets()[0]) << "no name asked: any name matches";
    // Asking for an unknown name falls back to the set without a name, not to the one named
    // MARSH_HAG.
    EXPECT_EQ(g.find_layer_set(6, "OTHER", -1, -1, -1), sets()[1]) << "the plain corpse set stands in";
    EXPECT_EQ(g.find_layer_set(0, "", 2, -1, -1), sets()[2]);
    EXPECT_EQ(g.find_layer_set(0, "", 255, -1, 0), sets()[3]) << "link 255 is no link";
    // No set is made for profession 40, so the plain DEFAULT set answers. The portrait set comes
    // earlier with the same state 0 but is passed over, as this lookup is for the map.
    EXPECT_EQ(g.find_layer_set(0, "", -1, -1, 40), sets()[5]);
    // A state without any set gives null; the DEFAULT set does not stand in for it.
    EXPECT_EQ(g.find_layer_set(3, "", -1, -1, -1), nullptr);
}

TEST_F(LayerSetReader, CreatureContextFollowsAnOpenInteraction)
{
    interactionst curse;
    curse.token = "CURSE";
    // The world holds the address of a local, so it must be popped before the test ends. That is
    // done ahead of the ASSERT, which could leave the function early.
    world.raws.interactions.definitions.push_back(&curse);
    read_graphics_file(store, {"g", "[INTERACTION_GRAPHICS:CURSE][CREATURE_GRAPHICS:DWARF][LAYER_SET:DEFAULT]"}, ".");
    world.raws.interactions.definitions.pop_back();
    ASSERT_NE(creature->graphics, nullptr);
    EXPECT_EQ(sets().size(), 1u);
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(LayerSetReader, GroupsPalettesAndLayersWithoutTiles)
{
    // The second LAYER_GROUP comes without an END_LAYER_GROUP before it and still starts a new
    // group. The palette and condition tags after layer C all belong to C, the last layer read.
    read("[LAYER_SET:DEFAULT][LS_PALETTE:SKIN][LS_PALETTE_FILE:skin.png][LS_PALETTE_DEFAULT:3]"
         "[LAYER_GROUP][LAYER:A:NOPAGE:0:0][LAYER_GROUP][LAYER:B:NOPAGE:1:0][END_LAYER_GROUP]"
         "[LAYER:C:NOPAGE:2:0][CONDITION_GHOST][USE_PALETTE:SKIN:4][USE_PALETTE:HAIR:1]"
         "[LG_CONDITION_BP:BY_CATEGORY:HEAD]");
    ASSERT_EQ(sets().size(), 1u);
    const layer_setst &set = *sets()[0];
    ASSERT_EQ(set.layers.size(), 3u);
    EXPECT_EQ(layer(0, 0).group, 0);
    EXPECT_EQ(layer(0, 1).group, 1);
    // A layer outside any group has -1. Ending a group does not lower group_count, so the numbers
    // 0 and 1 stay taken.
    EXPECT_EQ(layer(0, 2).group, -1);
    EXPECT_EQ(set.group_count, 2);
    EXPECT_EQ(layer(0, 0).tile[0][0], 0);
    EXPECT_EQ(layer(0, 2).flags, uint32_t(LAYER_GHOST));
    // A layer stores the palette's place in the set, here 0 for SKIN, along with the row 4. HAIR
    // is no palette of this set, so it adds to neither list and writes no message.
    EXPECT_THAT(layer(0, 2).palette_positions, ElementsAre(0));
    EXPECT_THAT(layer(0, 2).palette_rows, ElementsAre(4));
    ASSERT_EQ(set.palettes.size(), 1u);
    EXPECT_EQ(set.palettes[0]->image_file, "skin.png");
    EXPECT_EQ(set.palettes[0]->default_row, 3);
    EXPECT_TRUE(set.group_conditions.empty());
    EXPECT_THAT(log.lines(), ElementsAre("Tile page token not recognized: NOPAGE",
                                         "Tile page token not recognized: NOPAGE",
                                         "Tile page token not recognized: NOPAGE",
                                         "Cannot use LG_CONDITION_BP outside LAYER_GROUP"));
}

TEST_F(LayerSetReader, BodyPartConditionsSelectOverCastes)
{
    // BP_MISSING, BP_PRESENT and TISSUE_MIN_LENGTH change the condition read just before them, so
    // these tags cannot be reordered freely. BY_TOKEN:NONE matches no part and leaves no
    // condition, without a message.
    read("[LAYER_SET:DEFAULT][LAYER_GROUP][LG_CONDITION_BP:BY_TOKEN:HD][BP_MISSING]"
         "[LAYER:A:NOPAGE:0:0][CONDITION_BP:BY_CATEGORY:ALL][BP_PRESENT]"
         "[CONDITION_BP:BY_TOKEN:NONE][CONDITION_TISSUE_LAYER:BY_CATEGORY:HEAD:HAIR][TISSUE_MIN_LENGTH:50]"
         "[CONDITION_TISSUE_LAYER:NOKIND:X:HAIR]");
    const layer_setst &set = *sets()[0];
    ASSERT_EQ(set.group_conditions.size(), 1u);
    EXPECT_EQ(set.group_conditions[0]->group, 0);
    // The two lists are read together: entry i is a part in a caste. HD gives the pairs (0, 1) and
    // (1, 1), the head of each caste.
    EXPECT_THAT(set.group_conditions[0]->castes, ElementsAre(0, 1));
    EXPECT_THAT(set.group_conditions[0]->body_parts, ElementsAre(1, 1));
    EXPECT_EQ(set.group_conditions[0]->flags, uint32_t(LAYER_BP_MISSING));
    const creature_layerst &a = layer(0, 0);
    ASSERT_EQ(a.bp_conditions.size(), 1u);
    // ALL takes every part of each caste, from the last to the first, so each caste contributes 2,
    // 1, 0.
    EXPECT_THAT(a.bp_conditions[0]->castes, ElementsAre(0, 0, 0, 1, 1, 1));
    EXPECT_THAT(a.bp_conditions[0]->body_parts, ElementsAre(2, 1, 0, 2, 1, 0));
    EXPECT_EQ(a.bp_conditions[0]->flags, uint32_t(LAYER_BP_PRESENT));
    ASSERT_EQ(a.tissue_conditions.size(), 1u);
    EXPECT_THAT(a.tissue_conditions[0]->castes, ElementsAre(0, 1));
    EXPECT_THAT(a.tissue_conditions[0]->tissue_layers, ElementsAre(0, 0));
    EXPECT_EQ(a.tissue_conditions[0]->min_length, 50);
    EXPECT_THAT(log.take(), ElementsAre("Tile page token not recognized: NOPAGE",
                                        "CONDITION_TISSUE_LAYER failed: NOKIND:X:HAIR"));
}

TEST_F(LayerSetReader, CasteContextLimitsPairsAndLayerConditionsStore)
{
    // With a caste context open the record belongs to that caste alone, and ALL yields only pairs
    // of caste 1. The two contexts at the end fail on purpose, one for its caste and one for its
    // creature.
    read_graphics_file(store,
                       {"graphics_test", "[CREATURE_CASTE_GRAPHICS:DWARF:MALE][LAYER_SET:DEFAULT]"
                                         "[LAYER:A:NOPAGE:0:0][CONDITION_BP:BY_CATEGORY:ALL]"
                                         "[CONDITION_RANDOM_PART_INDEX:HAIR:0:0][CONDITION_BODY_SIZE_MIN:45]"
                                         "[CONDITION_HAUL_COUNT_MAX:0][CONDITION_HAUL_COUNT_MIN:-3]"
                                         "[CONDITION_CASTE:MALE:NOBODY:FEMALE:MALE][CONDITION_NOT_DYED]"
                                         "[CONDITION_PROFESSION_CATEGORY:MINER:NOT_A_JOB]"
                                         "[CONDITION_MATERIAL_FLAG:POTASHABLE:HAS_EDGE:SHINY]"
                                         "[LAYER:B:NOPAGE:0:0][CONDITION_BODY_SIZE_MIN:-5]"
                                         "[CREATURE_CASTE_GRAPHICS:DWARF:CHILD][LAYER_SET:DEFAULT]"
                                         "[CREATURE_GRAPHICS:ELF]"},
                       ".");
    ASSERT_NE(creature->caste[1]->graphics, nullptr);
    EXPECT_EQ(creature->graphics, nullptr);
    const creature_layerst &a = *creature->caste[1]->graphics->layer_sets[0]->layers[0];
    EXPECT_THAT(a.bp_conditions[0]->castes, ElementsAre(1, 1, 1));
    EXPECT_THAT(a.random_part_names, ElementsAre("HAIR"));
    // The file gives 0 for both the index and the count, and both are stored as 1, the lowest
    // value kept here.
    EXPECT_THAT(a.random_part_indexes, ElementsAre(1));
    EXPECT_THAT(a.random_part_counts, ElementsAre(1));
    // Body sizes are stored as a tenth with the remainder dropped, so 45 becomes 4. Negative
    // numbers end up as -1, both the size -5 on layer B and the haul minimum -3, while a haul
    // maximum of 0 is kept as 0.
    EXPECT_EQ(a.min_body_size, 4);
    EXPECT_EQ(a.max_haul_count, 0);
    EXPECT_EQ(a.min_haul_count, -1);
    // The words were MALE, NOBODY, FEMALE, MALE. The result is in caste order, without the repeat
    // and without the unknown name, and FEMALE is accepted although the open context is MALE.
    EXPECT_THAT(a.castes, ElementsAre(0, 1));
    EXPECT_THAT(a.dyes, ElementsAre(-1));
    // Unlike the caste list, this one keeps an entry for both words, although NOT_A_JOB is
    // unknown.
    ASSERT_EQ(a.profession_categories.size(), 2u);
    EXPECT_EQ(a.profession_categories[0], -1);
    ASSERT_NE(a.material, nullptr);
    // The two known flag words set one bit each, in different flag fields. SHINY sets nothing and
    // is only reported.
    EXPECT_EQ(a.material->flags1, 1u << 31);
    EXPECT_EQ(a.material->flags3, 1u << 12);
    const creature_layerst &b = *creature->caste[1]->graphics->layer_sets[0]->layers[1];
    EXPECT_EQ(b.min_body_size, -1);
    // The caste that is missing leaves no record open: its LAYER_SET is no layer tag.
    EXPECT_EQ(creature->caste[1]->graphics->layer_sets.size(), 1u);
    const std::vector<std::string> lines = log.lines();
    EXPECT_THAT(lines, ::testing::Contains("Unrecognized condition material flag: SHINY"));
    EXPECT_THAT(lines, ::testing::Contains("Failed to find CREATURE_CASTE_GRAPHICS creature caste DWARF:CHILD"));
    EXPECT_THAT(lines, ::testing::Contains("Failed to find CREATURE_GRAPHICS creature ELF"));
}

TEST_F(LayerSetReader, ItemConditionsWithTheirRefinements)
{
    // The axe is a local whose address goes into the global weapon list, so it is popped right
    // after the read and before any ASSERT can leave the test. Its id 3 is what the conditions
    // should store.
    itemdefst axe;
    axe.token = "ITEM_WEAPON_AXE";
    axe.id = 3;
    world.raws.itemdefs.weapons.push_back(&axe);
    // Layer A tests a worn item on a body part, B a weapon that does not exist, and C a shut-off
    // condition followed by two broken ones. ITEM_QUALITY and ITEM_DAMAGE apply to the condition
    // just before them.
    read("[LAYER_SET:DEFAULT][LAYER:A:NOPAGE:0:0][CONDITION_ITEM_WORN:BY_CATEGORY:HEAD:HELM:ANY][ITEM_QUALITY:9]"
         "[LAYER:B:NOPAGE:0:0][CONDITION_ITEM_WORN:WIELD:WEAPON:ITEM_WEAPON_FORK]"
         "[LAYER:C:NOPAGE:0:0][SHUT_OFF_IF_ITEM_PRESENT:WIELD:WEAPON:ITEM_WEAPON_AXE:ITEM_WEAPON_AXE]"
         "[ITEM_DAMAGE:-2][CONDITION_ITEM_WORN:BY_TOKEN:TAIL:HELM:ANY][CONDITION_ITEM_WORN:WIELD:SPOON:ANY]");
    world.raws.itemdefs.weapons.pop_back();
    const creature_layerst &a = layer(0, 0);
    ASSERT_EQ(a.worn_items.size(), 1u);
    EXPECT_THAT(a.worn_items[0]->castes, ElementsAre(0, 1));
    EXPECT_THAT(a.worn_items[0]->body_parts, ElementsAre(1, 1));
    // One quality number sets both ends of the range and is limited to 5, so 9 is stored as 5 to
    // 5.
    EXPECT_EQ(a.worn_items[0]->min_quality, 5);
    EXPECT_EQ(a.worn_items[0]->max_quality, 5);
    // ANY is stored as an empty subtype list, so an empty list means no limit on the subtype.
    EXPECT_THAT(a.worn_items[0]->subtypes, IsEmpty());
    const creature_layerst &b = layer(0, 1);
    // With its only subtype unknown, the condition would be left with the empty list that stands
    // for ANY. It is therefore dropped and the layer marked as never drawn.
    EXPECT_THAT(b.worn_items, IsEmpty());
    EXPECT_EQ(b.flags, uint32_t(LAYER_NEVER_DRAWN));
    const creature_layerst &c = layer(0, 2);
    ASSERT_EQ(c.shut_off_items.size(), 1u);
    // A wielded item is tied to no body part, so the caste list holds the single entry -1 in place
    // of caste and part pairs.
    EXPECT_THAT(c.shut_off_items[0]->castes, ElementsAre(-1));
    EXPECT_EQ(c.shut_off_items[0]->flags, uint32_t(LAYER_ITEM_WIELD));
    // The axe is named twice in the file but its id is stored once.
    EXPECT_THAT(c.shut_off_items[0]->subtypes, ElementsAre(3));
    // The damage -2 is raised to 0 and, like the quality, sets both ends of the range.
    EXPECT_EQ(c.shut_off_items[0]->min_wear, 0);
    EXPECT_EQ(c.shut_off_items[0]->max_wear, 0);
    // The missing TAIL part and the unknown item type SPOON are only reported. Neither marks the
    // layer as never drawn, unlike the unknown subtype on layer B.
    EXPECT_EQ(c.flags, 0u);
    const std::vector<std::string> lines = log.lines();
    const std::string line = "[LAYER:B:NOPAGE:0:0][CONDITION_ITEM_WORN:WIELD:WEAPON:ITEM_WEAPON_FORK]";
    EXPECT_THAT(lines, ::testing::Contains("Unrecognized weapon type in CONDITION_ITEM_WORN: ITEM_WEAPON_FORK"));
    // Only the start is compared because the message goes on with the text that was being read.
    EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("No items found in CONDITION_ITEM_WORN:  [LAYER_SET")));
    EXPECT_THAT(lines, ::testing::Contains("Body part not found in caste(s): BY_TOKEN:TAIL"));
    EXPECT_THAT(lines, ::testing::Contains("Unrecognized item type in CONDITION_ITEM_WORN: SPOON"));
}

}  // namespace

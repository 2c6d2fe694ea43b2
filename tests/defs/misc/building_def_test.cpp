// Custom workshops and furnaces: a fixture content set through the loader
// (footprint and work location clamps, labour texts, a tag before the first
// header), then the footprint rows, build items and menu fields.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/loading/definition_driver.h"
#include "defs/misc/building_def.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "input/interface_keys.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

// Reads building definitions from text and checks the fields, the lists and the error log they
// produce. The first test goes through the whole loader with a content set; the others hand short
// strings straight to the file reader. The reader only stores what the tags say, and a separate
// finalising step turns tokens into numbers and composes the labour texts, so a test that checks
// those calls it after reading.
class BuildingDefs : public definitions_test {
protected:
  // The key tables have to exist before a BUILD_KEY tag or a key token can be looked up. Once for
  // the whole suite is enough.
  static void SetUpTestSuite() { build_interface_key_tables(); }
  // Puts the name line and the object header in front, so that a test writes only the tags it is
  // about. It does not finalise.
  static void read(const std::string &text) { read_building_file(lines_of("building_test\n[OBJECT:BUILDING]\n" + text)); }
  // Uses the checked at, so a definition that was not created throws and the test does not read
  // past the end.
  static building_defst &at(size_t i) { return *world.raws.building_defs.building_defs.at(i); }
};

TEST_F(BuildingDefs, FixtureThroughTheLoader)
{
  // The load succeeds even though the log below holds an error: an unknown tag is reported and
  // does not stop the loading.
  EXPECT_TRUE(load_world_definitions({content_set("reactions", "reactions")}));
  const building_def_listst &list = world.raws.building_defs;
  ASSERT_EQ(list.building_defs.size(), 2u);
  const building_defst &soap = at(0);
  EXPECT_EQ(soap.token, "SOAP_MAKER");
  EXPECT_EQ(soap.width, 31);
  EXPECT_EQ(soap.height, 1);
  // The work location has limits of its own and is not tied to the footprint: work_y is 30
  // although the height is 1.
  EXPECT_EQ(soap.work_x, 0);
  EXPECT_EQ(soap.work_y, 30);
  EXPECT_EQ(soap.labors, (std::vector<int32_t>{0, 15}));
  EXPECT_EQ(soap.labor_text, "Mining Or Masonry");
  ASSERT_EQ(soap.build_items.size(), 1u);
  EXPECT_EQ(soap.build_items[0]->item_type, 4);
  EXPECT_EQ(soap.build_items[0]->mat_index, 1);
  EXPECT_EQ(soap.build_items[0]->flags.flags2, 0x40u);
  EXPECT_TRUE(soap.build_items[0]->item_token.empty());
  EXPECT_EQ(at(1).labor_text, "Furniture Hauling");
  EXPECT_EQ(at(1).building_type, 5);
  EXPECT_EQ(at(1).building_subtype, 7);
  // The workshop and furnace lists point at the same objects as the main list, so the pointers
  // themselves can be compared.
  EXPECT_EQ(list.workshop_defs, std::vector<building_defst *>{&at(0)});
  EXPECT_EQ(list.furnace_defs, std::vector<building_defst *>{&at(1)});
  const lines all = log.lines();
  // Stops the test before all[0] and all[1] are read from a log that is too short.
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all[0], "*** Error(s) found in the file \"building_checks.txt\"");
  EXPECT_EQ(all[1], "Unrecognized Building Definition Type: NAME");
}

// The first number of a TILE or COLOR tag is the stage and the second the row, counted from 1,
// while the arrays are read as stage, column, row from 0. TILE:1:2:1:2:3:4 thus puts its 3 at
// [1][2][1].
TEST_F(BuildingDefs, FootprintRowsAndColours)
{
  read("[BUILDING_WORKSHOP:W][TILE:1:2:1:2:3:4][TILE:5:9:'X':'Y':'Z'][TILE:0:1:'][COLOR:0:1:MAT:7:0:1:3:0]"
       "[BLOCK:1:0:2:-1][NAME_COLOR:9:-2:5][BLOCK]");
  const building_defst &w = at(0);
  EXPECT_EQ(w.stage_tiles[1][0][1], 1);
  EXPECT_EQ(w.stage_tiles[1][2][1], 3);
  // Stage 5 and row 9 are clamped to the last ones, stage 3 and row index 2.
  EXPECT_EQ(w.stage_tiles[3][0][2], 'X');
  EXPECT_EQ(w.stage_tiles[3][2][2], 'Z');
  EXPECT_EQ(w.stage_tiles[0][0][0], 0);  // a lone quote stores nothing
  EXPECT_EQ(w.stage_count, 3);
  // MAT takes up one field and stores 255 in both colours of its cell, so the next cell's triple,
  // 7:0:1, starts right after it.
  EXPECT_EQ(w.stage_fore[0][0][0], 255);
  EXPECT_EQ(w.stage_back[0][0][0], 255);
  EXPECT_EQ(w.stage_fore[0][1][0], 7);
  EXPECT_EQ(w.stage_bright[0][1][0], 1);
  EXPECT_EQ(w.stage_fore[0][2][0], 0);  // the incomplete triple ends the row
  EXPECT_EQ(w.blocked[0][0], 0);
  // A nonzero value counts as blocked, so both 2 and -1 are stored as 1.
  EXPECT_EQ(w.blocked[1][0], 1);
  EXPECT_EQ(w.blocked[2][0], 1);
  // The three parts are clamped one by one: 9 becomes 7, -2 becomes 0 and 5 becomes 1.
  EXPECT_EQ(w.name_color[0], 7);
  EXPECT_EQ(w.name_color[1], 0);
  EXPECT_EQ(w.name_color[2], 1);
  EXPECT_EQ(log.lines(), lines{});
}

// A modifier tag applies to the latest build item, and an unknown token is logged.
TEST_F(BuildingDefs, BuildItemsAndTheirModifiers)
{
  read("[BUILDING_WORKSHOP:A][BUILD_ITEM:1:BOULDER:NONE:INORGANIC][BUILD_ITEM:2:METAL_ORE:NO_METAL]"
       "[BUILD_ITEM:1:BOULDER:NONE:WATER][FIRE_BUILD_SAFE][HAS_TOOL_USE:NOT_A_USE][NOT_IMPROVED]"
       "[BUILDING_FURNACE:B][BUILDMAT][BUILDING_WORKSHOP][FOO]");
  const building_defst &a = at(0);
  // Three BUILD_ITEM tags give two items: the first, which names INORGANIC with nothing after it,
  // is dropped without a log line. Item 0 is therefore the ore with quantity 2.
  ASSERT_EQ(a.build_items.size(), 2u);
  EXPECT_EQ(a.build_items[0]->item_type, 4);
  EXPECT_EQ(a.build_items[0]->metal_ore_token, "NO_METAL");
  EXPECT_EQ(a.build_items[0]->quantity, 2);
  EXPECT_EQ(a.build_items[1]->mat_token, "WATER");
  // The second header does not end the current build item.
  EXPECT_EQ(a.build_items[1]->flags.flags2, 0x80u | 0x40u);
  EXPECT_EQ(a.build_items[1]->has_tool_use, -1);
  EXPECT_TRUE(at(1).build_items.empty());
  finalize_building_defs(world.raws.building_defs);
  // An ore name that matches nothing becomes -1 in the finaliser, and the log below shows no line
  // for it.
  EXPECT_EQ(a.build_items[0]->metal_ore, -1);
  // The last line names B, so the BUILDING_WORKSHOP tag without a token neither made a definition
  // nor took B's place as the current one.
  EXPECT_EQ(log.lines(), (lines{"Unrecognized Tool Use Token: NOT_A_USE",
                                "A:Unrecognized Building Definition (Workshop) Token: NOT_IMPROVED",
                                "B:Unrecognized Building Definition (Furnace) Token: FOO"}));
}

// Covers the hotkey, the wrapping of tooltips and the wording of labour lists of different
// lengths.
TEST_F(BuildingDefs, MenuFieldsAndLabourTexts)
{
  read("[BUILDING_WORKSHOP:A][BUILD_KEY:CUSTOM_A][BUILD_KEY:NO_SUCH_KEY][NEEDS_MAGMA]"
       "[TOOLTIP:A workshop where soap is made from lye and fat][TOOLTIP:Second]"
       "[BUILD_LABOR:MINE][BUILD_LABOR:HAUL_STONE][BUILD_LABOR:HAUL_WOOD][BUILD_LABOR:BURIAL]"
       "[BUILD_LABOR:HAUL_FOOD][BUILD_LABOR:NO_LABOR]"
       "[BUILDING_WORKSHOP:B][BUILD_LABOR:MASON][BUILD_LABOR:MINE][BUILD_LABOR:CUTWOOD]");
  finalize_building_defs(world.raws.building_defs);
  const building_defst &a = at(0);
  // The unknown second key leaves the first in place and is not logged.
  EXPECT_EQ(a.hotkey, *interface_key_from_token("CUSTOM_A"));
  EXPECT_TRUE(a.needs_magma);
  // A word that ends exactly at the width stays on its line.
  EXPECT_EQ(a.tooltip_lines, (lines{"A workshop where soap is", "made from lye and fat", "Second"}));
  // Four of the six labours are recognised. The text names three and ends in Etc.; exactly three,
  // as in B, are all named with Or before the last.
  EXPECT_EQ(a.labor_text, "Mining, Stone Hauling, Wood Hauling, Etc.");
  // The names do not follow the tags: MASON is given first but Masonry is named last.
  EXPECT_EQ(at(1).labor_text, "Mining, Woodcutting Or Masonry");
  EXPECT_EQ(log.lines(), (lines{"Unrecognized Labor Token: BURIAL", "Unrecognized Labor Token: NO_LABOR"}));
}

// A repeated token is not merged: the second A is a definition of its own with the next id, 2, and
// a second entry among the workshops.
TEST_F(BuildingDefs, IdsAndClearing)
{
  read("[BUILDING_WORKSHOP:A][BUILDING_FURNACE:B][BUILDING_WORKSHOP:A]");
  building_def_listst &list = world.raws.building_defs;
  EXPECT_EQ(at(2).id, 2);
  EXPECT_EQ(list.workshop_defs.size(), 2u);
  EXPECT_EQ(list.next_building_def_id, 3);
  list.clear();
  EXPECT_TRUE(list.building_defs.empty() && list.workshop_defs.empty() && list.furnace_defs.empty());
  read("[BUILDING_FURNACE:C]");
  // Clearing also sets the id counter back, so the next definition starts at 0 again and not at 3.
  EXPECT_EQ(at(0).id, 0);
}

}  // namespace

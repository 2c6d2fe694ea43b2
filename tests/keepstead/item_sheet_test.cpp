// The item sheet and the small sheets drawn on a text-mode grid: picture
// sizes, value, holder words, ammunition assignment, uses over contents, what
// only keepstead mode shows, the pick lists, creature kinds and the lever-link
// prompt.
#include <gtest/gtest.h>

#include <string>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/sheet_render.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "ui/support/grid_reading.h"
#include "ui/support/unit_list_world.h"

namespace {

// Draws sheets onto a 200 by 70 text grid and reads the grid back, so that places are checked as
// well as words. A test puts items, units or buildings into the world, sets fields of `sheet`, and
// calls draw(), which blanks the grid first so that text from an earlier draw cannot satisfy a
// later check. L, R, T and Y are the sheet's edges on a screen of this size, and the expected
// positions are counted from them. The interface is reset before and after each test because it is
// shared.
struct ItemSheetTest : testing::Test {
  scoped_screen screen{200, 70};
  unit_list_world records;
  view_sheetst sheet;
  static constexpr int32_t L = 102, R = 162, T = 4, Y = 66;
  ItemSheetTest() {
    game.main_interface.reset(0);
    sheet.open = true;
    sheet.kind = VIEW_SHEET_ITEM;
  }
  ~ItemSheetTest() override {
    // The buildings belong to the tests' own unique_ptrs, which are gone by now, so the pointers
    // are dropped without deleting.
    world.building_handler.all.clear();
    game.main_interface.reset(0);
  }
  // The id is stored in the sheet before drawing. Tests of sheets that find their subject through
  // other fields pass -1.
  void draw(int32_t id) {
    blank_grids();
    sheet.id = id;
    render_view_sheet(sheet, 0, 0, 199);
  }
  // Any kind other than the building holder gives a contains-item reference, so `id` is a building
  // id in the one case and an item id in the other.
  static void hold(itemst &item, int32_t kind, int32_t id) {
    general_refst *ref = nullptr;
    if (kind == GENERAL_REF_BUILDING_HOLDER) {
      auto *b = new general_ref_building_holderst();
      b->building_id = id;
      ref = b;
    } else {
      auto *i = new general_ref_contains_itemst();
      i->item_id = id;
      ref = i;
    }
    item.general_refs.push_back(ref);
  }
};

TEST_F(ItemSheetTest, ALiveCreatureTakesTheLargePictureAndShiftsItsText) {
  records.add_item(1, "cave spider", ITEM_TYPE_VERMIN);
  records.add_item(2, "granite boulder", ITEM_TYPE_ROCK);
  draw(1);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("cave spider", x, y));
  EXPECT_EQ(y, T + 2);
  // The search finds the name itself; the "a " before it takes two columns, so x - 2 is where the
  // text starts. The live creature's text starts seven columns further right than the boulder's.
  EXPECT_EQ(x - 2, L + 14) << "after the article";
  draw(2);
  ASSERT_TRUE(find_seen("granite boulder", x, y));
  EXPECT_EQ(x - 2, L + 7);
}

TEST_F(ItemSheetTest, ValueOnlyWithAnAppraiser) {
  records.add_item(2, "granite boulder", ITEM_TYPE_ROCK);
  sheet.appraisal_level = 0;
  draw(2);
  EXPECT_FALSE(shows("Value: "));
  EXPECT_TRUE(shows("Weight: "));
  sheet.appraisal_level = 1;
  draw(2);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("Value: ", x, y));
  EXPECT_EQ(x, L + 7 + 15);
  EXPECT_EQ(y, T + 3);
}

TEST_F(ItemSheetTest, OnATableInAChestAndTheViewButtonOnlyInKeepsteadMode) {
  auto table = std::make_unique<building_tablest>();
  table->id = 30;
  table->name = "Stone table";
  auto chest = std::make_unique<building_boxst>();
  chest->id = 31;
  chest->name = "Oak chest";
  world.building_handler.all = {table.get(), chest.get()};
  itemst &mug = records.add_item(2, "mug", ITEM_TYPE_ROCK);
  hold(mug, GENERAL_REF_BUILDING_HOLDER, 30);
  draw(2);
  EXPECT_EQ(seen_row(T + 16, L + 7, 14), "On Stone table");
  EXPECT_EQ(seen_row(T + 16, R - 12, 4), "View");
  // The same reference is pointed at the chest, so the change from "On" to "In" comes from the
  // kind of building alone.
  static_cast<general_ref_buildingst *>(mug.general_refs[0])->building_id = 31;
  draw(2);
  EXPECT_EQ(seen_row(T + 16, L + 7, 12), "In Oak chest");
  // The fixture does not put gamemode back, so the test has to do it at its end or later tests
  // would run in adventure mode.
  gamemode = GAMEMODE_ADVENTURE;
  draw(2);
  EXPECT_FALSE(shows("View"));
  EXPECT_TRUE(shows("In Oak chest"));
  gamemode = GAMEMODE_KEEPSTEAD;
}

TEST_F(ItemSheetTest, HuntersWinOverASquad) {
  records.add_item(2, "bolts", ITEM_TYPE_AMMO);
  auto *ammo = new ammunition_specst();
  ammo->assigned_items = {2};
  plotinfo.hunter_ammunition.push_back(ammo);
  // The squad's name is set before the first draw, so both assignments hold at once and the
  // hunters' line is seen to win.
  sheet.ammo_squad_name = "The Axes";
  draw(2);
  EXPECT_EQ(seen_row(T + 16, L + 7, 19), "Assigned to hunters");
  // The list is emptied before the record is freed, so the second draw cannot reach it.
  plotinfo.hunter_ammunition.clear();
  delete ammo;
  draw(2);
  EXPECT_EQ(seen_row(T + 16, L + 7, 20), "Assigned to The Axes");
}

TEST_F(ItemSheetTest, UseLinesHideTheContents) {
  itemst &bag = records.add_item(2, "bag", ITEM_TYPE_BAG);
  records.add_item(3, "seeds", ITEM_TYPE_SEEDS);
  hold(bag, GENERAL_REF_CONTAINS_ITEM, 3);
  hold(bag, GENERAL_REF_CONTAINS_ITEM, 99);  // gone: no entry and no gap
  // hold() adds references and nothing more, so the flag for having contents is set by hand.
  bag.flags |= ITEM_FLAG_HAS_CONTENTS;
  draw(2);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("seeds", x, y));
  EXPECT_EQ(y, T + 15 + 1);
  sheet.item_uses = {"Holds seeds for planting."};
  draw(2);
  EXPECT_TRUE(shows("Uses"));
  // The use line itself has the word "seeds", so the article is part of the search to tell the
  // contents entry from it.
  EXPECT_FALSE(shows("a seeds"));
  EXPECT_EQ(seen_row(T + 17, L + 1, 25), "Holds seeds for planting.");
}

TEST_F(ItemSheetTest, PickListsScrollToTheLastPage) {
  sheet.kind = VIEW_SHEET_UNIT_LIST;
  for (int32_t id = 1; id <= 25; ++id) {
    records.add_unit(id, "Dwarf" + std::to_string(id));
    sheet.unit_ids.push_back(id);
  }
  // A scroll far past the end is brought back by the draw and stored: 25 entries less the 19 that
  // fit give 6, which makes Dwarf7 the first one shown.
  sheet.list_scroll = 99;
  draw(-1);
  // V = (66 - 4 - 4) / 3 = 19 of 25: the last 19 from the seventh.
  EXPECT_EQ(sheet.list_scroll, 6);
  EXPECT_FALSE(shows("Dwarf6,"));
  EXPECT_TRUE(shows("Dwarf7"));
  EXPECT_TRUE(shows("Dwarf25"));
}

TEST_F(ItemSheetTest, CreatureKindsShowElevenLinesAndNothingPastTheList) {
  creature_handlerst &creatures = world.raws.creatures;
  // The caste tables are shared by the whole program, so copies are taken here and put back at the
  // end.
  const auto saved_races = creatures.caste_creature;
  const auto saved_castes = creatures.caste_index;
  sheet.kind = VIEW_SHEET_CREATURE_KIND;
  for (int i = 1; i <= 12; ++i) sheet.creature_lines.push_back("Line " + std::to_string(i) + ".");
  sheet.id = int32_t(creatures.caste_creature.size()) + 5;
  draw(sheet.id);
  EXPECT_FALSE(shows("Line 1."));
  // Both tables grow together to keep their indexes in step. The new entry names no creature, yet
  // its id is inside the list, and that is enough for the lines to be drawn.
  creatures.caste_creature.push_back(-1);
  creatures.caste_index.push_back(-1);
  draw(int32_t(creatures.caste_creature.size()) - 1);
  EXPECT_EQ(seen_row(T + 10, L + 2, 7), "Line 1.");
  EXPECT_TRUE(shows("Line 11."));
  EXPECT_FALSE(shows("Line 12."));
  creatures.caste_creature = saved_races;
  creatures.caste_index = saved_castes;
}

TEST_F(ItemSheetTest, TheLinkPromptNamesNoBuildingWithTheMouseOutside) {
  auto lever = std::make_unique<building_trapst>();
  lever->id = 40;
  lever->name = "Lever";
  world.building_handler.all = {lever.get()};
  sheet.link_mode = true;
  sheet.link_building_id = 40;
  sheet.link_item_ids[0] = 555;  // gone
  const bool saved = enabler.mouse_in_grid;
  enabler.mouse_in_grid = false;
  draw(-1);
  enabler.mouse_in_grid = saved;
  EXPECT_TRUE(shows("Click a building to link to Lever."));
  // The capital matters: the prompt above has "link to" in lower case, while this phrase would
  // name a building under the mouse.
  EXPECT_FALSE(shows("Link to "));
  EXPECT_EQ(sheet.link_item_ids[0], -1) << "a vanished mechanism empties its slot";
  EXPECT_FALSE(shows("will be installed"));
  sheet.link_building_id = 41;  // the lever is gone: the frame only
  draw(-1);
  EXPECT_FALSE(shows("Click a building"));
}

}  // namespace

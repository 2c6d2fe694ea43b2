// The depot goods panel: which items are goods, and marks in the depot that
// change nothing until the panel closes, whatever closes it.
#include <gtest/gtest.h>

#include <memory>

#include "core/enabler.h"
#include "defs/item_types.h"
#include "keepstead/depot_goods_panel.h"
#include "keepstead/game.h"
#include "keepstead/mandate.h"
#include "input/interface_key_ids.h"
#include "keepstead/main_input.h"
#include "keepstead/toolbars.h"
#include "objects/job.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "world/world.h"
#include "render/support/screen_fixture.h"
#include "ui/support/grid_reading.h"

namespace {

// Checks which items count as goods, then works the depot goods panel through clicks and keys at
// fixed grid positions. Opening the panel gathers entries from the depot, choosing a category
// fills shown_entries, and the layout step gives them rows, so these calls must come in that
// order. A click changes only an entry's state; closing the panel turns the changes into action,
// so a good unmarked in the depot leaves it and a marked one elsewhere gets a job. The panel is a
// global, while the depot and its goods belong to each test.
struct goods_item : itemst {
  int16_t type = ITEM_TYPE_CROWN;
  int16_t get_type() const override { return type; }
  void get_display_name(std::string &out, uint8_t) const override { out += "crown"; }
};

TEST(DepotGoods, WhatCountsAsGoods) {
  goods_item item;
  // Passing loose as true lets in seeds and items inside containers, which are refused without it.
  // It does not help a trader's item, a rock or a branch.
  const struct {
    int16_t type;
    uint32_t flags;
    bool loose, movable;
  } cases[] = {{ITEM_TYPE_CROWN, 0, false, true},        {ITEM_TYPE_CROWN, ITEM_FLAG_FORBID, false, false},
               {ITEM_TYPE_CROWN, ITEM_FLAG_TRADER, true, false}, {ITEM_TYPE_CROWN, ITEM_FLAG_IN_BUILDING, false, false},
               {ITEM_TYPE_CROWN, ITEM_FLAG_IN_CONTAINER, false, false},
               {ITEM_TYPE_CROWN, ITEM_FLAG_IN_CONTAINER, true, true}, {ITEM_TYPE_SEEDS, 0, false, false},
               {ITEM_TYPE_SEEDS, 0, true, true},            {ITEM_TYPE_ROCK, 0, true, false},
               {ITEM_TYPE_BRANCH, 0, true, false},          {ITEM_TYPE_BIN, 0, false, true}};
  for (const auto &c : cases) {
    item.type = c.type;
    item.flags = c.flags;
    EXPECT_EQ(item_is_movable_goods(item, c.loose), c.movable) << c.type << " " << c.flags << " " << c.loose;
  }
}

// Three crowns in a depot. On a 160 x 60 grid the crowns' kind row is rows 9
// to 11 with its toggle at columns 125 to 127, the crowns follow from row 12,
// and the header's mark-all box is columns 124 to 127.
struct depot_goods : testing::Test {
  building_items_panelst &panel = game.main_interface.building_items_panel;
  building_tradedepotst depot;
  goods_item crowns[3];
  main_input_framest frame;
  ui_key_set keys;

  depot_goods() {
    depot.id = 30;
    for (int32_t k = 0; k < 3; ++k) {
      crowns[k].id = 400 + k;
      crowns[k].flags = ITEM_FLAG_IN_BUILDING;
      auto *held = new building_itemst();
      held->item = &crowns[k];
      depot.contained_items.push_back(held);
    }
    frame.left_col = 0;
    frame.right_col = 159;
    frame.grid_rows = 60;
    open_depot_goods_panel(panel, depot);
    panel.category = ITEM_TYPE_CROWN;
    select_goods_category(panel);
    // The kind is expanded before the layout, as the crowns get rows only under an open kind.
    panel.kind_expanded[0] = true;
    layout_goods_rows(panel);
  }
  ~depot_goods() override {
    // Closing may still act on changed marks, so it comes while the depot, its contents and the
    // crowns exist. The holding records are freed after it, and the list is emptied so that no
    // freed pointer stays in the depot.
    close_building_items_panel(panel);
    panel.depot = nullptr;
    for (building_itemst *held : depot.contained_items) delete held;
    depot.contained_items.clear();
    enabler.mouse_left_click = enabler.mouse_in_grid = false;
  }
  main_input_result click(int32_t col, int32_t row) {
    frame.mouse_col = col;
    frame.mouse_row = row;
    enabler.mouse_in_grid = true;
    enabler.mouse_left_click = true;
    return depot_goods_panel_input(frame, keys);
  }
  // Counts states of 1 and up: 3 is a good marked in the depot, 1 one to be brought there, and -2
  // one that was unmarked.
  int32_t marked() const {
    int32_t n = 0;
    for (const goods_entryst *entry : panel.shown_entries) n += entry->state >= 1;
    return n;
  }
};

TEST_F(depot_goods, OpeningAndLeavingChangesNothing) {
  ASSERT_EQ(panel.shown_entries.size(), 3u);
  EXPECT_EQ(panel.all_categories, std::vector<int16_t>{ITEM_TYPE_CROWN});
  // The kind row and each of the three crowns take three rows: 3 + 3 x 3 = 12.
  EXPECT_EQ(panel.row_count, 12);
  close_all_panels(0);
  for (const goods_item &crown : crowns) EXPECT_TRUE(crown.flags & ITEM_FLAG_IN_BUILDING);
  EXPECT_TRUE(depot.jobs.empty());
}

TEST_F(depot_goods, AGoodMarkedOutOfTheDepotLeavesItWhenThePanelCloses) {
  // With three rows to a crown from row 12, rows 13, 16 and 19 are the middles of the first,
  // second and third.
  EXPECT_EQ(click(80, 13), MAIN_INPUT_DONE);  // the first crown: 3 to -2
  EXPECT_EQ(click(80, 16), MAIN_INPUT_DONE);  // the second, twice: back to 3
  EXPECT_EQ(click(80, 16), MAIN_INPUT_DONE);
  EXPECT_EQ(click(122, 19), MAIN_INPUT_DONE) << "the second icon does nothing";
  EXPECT_TRUE(crowns[0].flags & ITEM_FLAG_IN_BUILDING) << "nothing changes while open";
  frame.mouse_col = 60;
  frame.mouse_row = 30;
  // The right click closes the panel, and only then do the marks count. The first crown alone ends
  // up different from how it began, so it alone loses its flag.
  enabler.mouse_right_click = true;
  EXPECT_EQ(depot_goods_panel_input(frame, keys), MAIN_INPUT_DONE);
  EXPECT_FALSE(panel.open);
  EXPECT_FALSE(crowns[0].flags & ITEM_FLAG_IN_BUILDING);
  EXPECT_TRUE(crowns[1].flags & ITEM_FLAG_IN_BUILDING);
  EXPECT_TRUE(crowns[2].flags & ITEM_FLAG_IN_BUILDING);
}

TEST_F(depot_goods, MarkAllUnmarksAFullyMarkedKindElseMarksTheRest) {
  EXPECT_EQ(marked(), 3);
  EXPECT_EQ(click(125, 7), MAIN_INPUT_DONE);
  EXPECT_EQ(marked(), 0);
  EXPECT_EQ(click(80, 13), MAIN_INPUT_DONE);  // one marked again
  // With one of three marked, the box marks the other two. Inverting each mark would give 2 here,
  // not 3.
  EXPECT_EQ(click(125, 7), MAIN_INPUT_DONE);
  EXPECT_EQ(marked(), 3);
  EXPECT_EQ(click(126, 10), MAIN_INPUT_DONE);  // the kind's toggle on a full kind
  EXPECT_EQ(marked(), 0);
  EXPECT_EQ(click(116, 7), MAIN_INPUT_GO_ON) << "no broker: the sort buttons take no clicks";
  EXPECT_TRUE(panel.sort_by_distance);
  EXPECT_FALSE(enabler.mouse_left_click) << "the click is taken all the same";
}

TEST_F(depot_goods, ABinsNameExpandsItAndItsToggleMarksIt) {
  goods_item bin;
  bin.id = 420;
  bin.type = ITEM_TYPE_BIN;
  bin.flags = ITEM_FLAG_IN_BUILDING;
  auto *held = new building_itemst();
  held->item = &bin;
  depot.contained_items.push_back(held);
  // The panel is opened again because the bin was put in the depot after the fixture's opening had
  // gathered the entries.
  open_depot_goods_panel(panel, depot);
  panel.category = ITEM_TYPE_BIN;
  select_goods_category(panel);
  panel.kind_expanded[0] = true;
  layout_goods_rows(panel);
  ASSERT_EQ(panel.shown_entries.size(), 1u);
  goods_entryst &entry = *panel.shown_entries[0];
  // On a crown a click in this column changes the mark; on a bin it opens the bin, and the mark
  // changes only at the toggle.
  EXPECT_EQ(click(80, 13), MAIN_INPUT_DONE) << "the bin's name";
  EXPECT_TRUE(entry.expanded);
  EXPECT_EQ(entry.state, 3) << "its mark stays";
  EXPECT_EQ(click(126, 13), MAIN_INPUT_DONE) << "its toggle";
  EXPECT_EQ(entry.state, -2);
  EXPECT_TRUE(entry.expanded);
  enabler.mouse_right_click = true;
  EXPECT_EQ(click(60, 50), MAIN_INPUT_GO_ON) << "a left click on nothing, a right click with it";
  EXPECT_TRUE(panel.open) << "only swallowed: the panel stays";
  EXPECT_FALSE(enabler.mouse_right_click);
}

TEST_F(depot_goods, ClosingByAnotherToolbarToolStillMakesTheBringJobs) {
  // This item is outside the depot, so its entry is built by hand. The crowns keep their first
  // state and add no jobs, which leaves exactly one to expect.
  goods_item loose;
  loose.id = 430;
  loose.pos.x = 5, loose.pos.y = 6, loose.pos.z = 1;
  auto *entry = new goods_entryst();
  entry->item = &loose;
  entry->state = 1;  // elsewhere, marked to be brought
  panel.entries.push_back(entry);
  depot.centerx = -30000;
  enabler.mouse_left_click = false;
  keys.insert(interface_key::D_STOCKPILES);
  // The mouse is off the grid, so the key alone chooses the other tool.
  frame.mouse_col = frame.mouse_row = -1;
  EXPECT_EQ(main_mode_toolbar_link(frame, keys), MAIN_INPUT_DONE);
  EXPECT_FALSE(panel.open);
  ASSERT_EQ(depot.jobs.size(), 1u);
  EXPECT_EQ(depot.jobs[0]->job_type, 15);
  ASSERT_FALSE(depot.jobs[0]->items.empty());
  EXPECT_EQ(depot.jobs[0]->items[0]->item, &loose);
  // The job refers to the local item, so it is removed before the test returns, and both lists are
  // emptied of it.
  delete_job(depot.jobs[0]);
  depot.jobs.clear();
  world.job_handler.clear();
  // The key switched to another tool, which must not stay active for the next test.
  cancel_main_mode();
}

}  // namespace

// Drawn on a 160 x 60 grid: the list starts at column 48, the crowns' names
// at column 55 and their distances at column 104.
TEST_F(depot_goods, TheListShowsEachGoodWithItsDistanceAndNoValuesWithoutABroker) {
  scoped_screen grid{160, 60};
  // This distance is shown as a word instead of a number. The second crown is three rows below the
  // first, hence row 16 below.
  panel.shown_entries[1]->distance = -30000;
  render_depot_goods_panel(panel, 0, 159, 0);
  EXPECT_EQ(seen_row(13, 55, 7), "a crown");
  EXPECT_EQ(seen_row(13, 104, 11), "Distance: 0");
  EXPECT_EQ(seen_row(16, 104, 12), "Inaccessible");
  EXPECT_EQ(seen_row(7, 50, 3), "...") << "the empty search box";
  EXPECT_FALSE(shows("Value: ")) << "nobody appraises";
}

// An export ban on crowns marks every crown; hiding banned goods empties the
// kind and takes the category out of the column.
TEST_F(depot_goods, BannedGoodsAreMarkedAndHiddenWithTheirCategory) {
  mandatest ban;
  ban.mode = MANDATE_MODE_EXPORT_BAN;
  ban.item_type = ITEM_TYPE_CROWN;
  world.mandates.push_back(&ban);
  // Entries are compared with the mandates when the panel opens, so a ban added later shows only
  // after it is opened again.
  close_building_items_panel(panel);
  open_depot_goods_panel(panel, depot);
  for (const goods_entryst *entry : panel.entries) EXPECT_TRUE(entry->mandated);
  EXPECT_EQ(click(112, 7), MAIN_INPUT_DONE);  // the export-ban filter
  EXPECT_TRUE(panel.hide_mandated);
  EXPECT_TRUE(panel.shown_entries.empty());
  EXPECT_TRUE(panel.categories.empty());
  // The world holds the address of a local mandate, so the list must be emptied before the test
  // returns.
  world.mandates.clear();
}

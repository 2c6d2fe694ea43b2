// The stocks panel's right column: groups by type and material (a figure's
// own body material under its race's), the filter, and the group and item
// icons, with every click over the panel taken.
#include <gtest/gtest.h>

#include <memory>

#include "core/enabler.h"
#include "defs/item_types.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/stocks_panel.h"
#include "keepstead/item_type_filter.h"
#include "keepstead/toolbars.h"
#include "input/interface_key_ids.h"
#include "objects/item.h"
#include "keepstead/plotinfo.h"
#include "render/support/screen_fixture.h"
#include "ui/support/grid_reading.h"
#include "world/world.h"

namespace {

struct stock_item : itemst {
  int16_t type = ITEM_TYPE_CROWN, mat_type = 0;
  int32_t mat_index = 0;
  int16_t get_type() const override { return type; }
  int16_t get_mat_type() const override { return mat_type; }
  int32_t get_mat_index() const override { return mat_index; }
  void get_display_name(std::string &out, uint8_t) const override { out += "crown"; }
};

// On a 160 x 60 grid the right column's first group header is rows 9 to 11
// and its icons (zoom, sheet, forbid, dump, melt, hide) start at columns
// 110, 113, 116, 119, 122 and 125.
struct stocks_panel : testing::Test {
  stocks_panelst &panel = game.main_interface.stocks_panel;
  std::vector<std::unique_ptr<stock_item>> items;
  main_input_framest frame;
  ui_key_set keys;

  stocks_panel() {
    frame.left_col = 0;
    frame.right_col = 159;
    frame.grid_rows = 60;
    panel.open = 1;
    panel.category = ITEM_TYPE_CROWN;
  }
  ~stocks_panel() override {
    panel = stocks_panelst{};
    world.items.play_items.clear();
    world.history.figures.clear();
    enabler.mouse_left_click = enabler.mouse_in_grid = false;
  }
  stock_item &add(int32_t id, int16_t mat_type, int32_t mat_index, int16_t type = ITEM_TYPE_CROWN) {
    items.push_back(std::make_unique<stock_item>());
    stock_item &item = *items.back();
    item.id = id;
    item.type = type;
    item.mat_type = mat_type;
    item.mat_index = mat_index;
    world.items.play_items.push_back(&item);
    return item;
  }
  main_input_result click(int32_t col, int32_t row) {
    frame.mouse_col = col;
    frame.mouse_row = row;
    enabler.mouse_in_grid = true;
    enabler.mouse_left_click = true;
    return stocks_panel_input(frame, keys);
  }
};

TEST_F(stocks_panel, AFiguresBodyGroupsWithItsRace) {
  history_figurest figure;
  figure.global_id = 300;
  figure.race = 12;
  world.history.figures.push_back(&figure);
  add(1, 219 + 5, 300);  // the figure's own material 5
  add(2, 24, 12);        // the race's plain material 5
  add(3, 230, 999);      // a figure that is not found
  add(4, 0, 7);
  add(5, 0, 7, ITEM_TYPE_RING);  // another category
  select_stock_category(panel);
  ASSERT_EQ(panel.group_type.size(), 3u);
  EXPECT_EQ(panel.group_mat_type, (std::vector<int32_t>{24, -1, 0}));
  EXPECT_EQ(panel.group_mat_index, (std::vector<int32_t>{12, -1, 7}));
  EXPECT_EQ(panel.group_counts[0], 2);
  EXPECT_EQ(panel.line_count, 9);
}

TEST_F(stocks_panel, ClicksExpandGroupsAndEveryClickIsTaken) {
  stock_item &a = add(1, 0, 7);
  add(2, 0, 7);
  select_stock_category(panel);
  EXPECT_EQ(click(70, 10), MAIN_INPUT_DONE);  // the header's name expands it
  EXPECT_TRUE(panel.group_expanded[0]);
  EXPECT_EQ(panel.line_count, 9);
  EXPECT_EQ(click(70, 13), MAIN_INPUT_GO_ON);  // an item row away from its icons
  EXPECT_FALSE(enabler.mouse_left_click) << "taken all the same";
  EXPECT_EQ(click(5, 58), MAIN_INPUT_GO_ON);  // off the panel: still taken
  EXPECT_FALSE(enabler.mouse_left_click);

  EXPECT_EQ(click(126, 13), MAIN_INPUT_DONE);  // hide the first crown
  EXPECT_TRUE(a.flags & ITEM_FLAG_HIDDEN);
  EXPECT_EQ(panel.group_flags[0] & (STOCK_ALL_HIDDEN | STOCK_SOME_SHOWN), STOCK_SOME_SHOWN);
  EXPECT_EQ(click(126, 10), MAIN_INPUT_DONE);  // the group's hide: hides the rest
  EXPECT_EQ(panel.group_flags[0] & (STOCK_ALL_HIDDEN | STOCK_SOME_SHOWN), STOCK_ALL_HIDDEN);
  EXPECT_EQ(click(126, 10), MAIN_INPUT_DONE);  // all hidden: shows all
  EXPECT_FALSE(a.flags & ITEM_FLAG_HIDDEN);

  const uint32_t before = a.flags;
  EXPECT_EQ(click(123, 10), MAIN_INPUT_DONE) << "nothing here melts: the melt icon changes nothing";
  EXPECT_EQ(a.flags, before);

  EXPECT_EQ(click(111, 13), MAIN_INPUT_DONE) << "zoom to an item that lies nowhere";
  EXPECT_TRUE(panel.open);
}

TEST_F(stocks_panel, AGroupHiddenByTheFilterTakesNoRows) {
  add(1, 0, 7);
  add(2, 0, 8);
  panel.filter = "no crown is called this";
  select_stock_category(panel);
  EXPECT_EQ(panel.line_count, 0);
  EXPECT_EQ(click(70, 10), MAIN_INPUT_GO_ON);
  EXPECT_FALSE(panel.group_expanded[0]);
}

TEST_F(stocks_panel, TheStocksButtonOpensOnEveryTypeByNameAndTheFirstChosen) {
  panel = stocks_panelst{};
  panel.filter = "left over";
  add(1, 0, 7);
  keys.insert(interface_key::D_STOCKS);
  EXPECT_EQ(stocks_button_link(frame, keys), MAIN_INPUT_DONE);
  ASSERT_TRUE(panel.open);
  ASSERT_EQ(panel.categories.size(), 93u);
  EXPECT_EQ(panel.category, panel.categories.front());
  EXPECT_TRUE(panel.filter.empty());
  for (size_t k = 1; k < panel.categories.size(); ++k)
    EXPECT_LE(lower_item_type_name(panel.categories[k - 1]), lower_item_type_name(panel.categories[k]));
  panel.category = ITEM_TYPE_CROWN;
  select_stock_category(panel);
  EXPECT_EQ(panel.group_type.size(), 1u);
}

}  // namespace

// Counts are taken at opening: free items, and those out of use or in a
// building; the category buttons show both, "None" for no free item.
TEST_F(stocks_panel, OpeningCountsFreeAndHeldItemsAndTheButtonsShowThem) {
  const int32_t saved_precision = plotinfo.records_progress;
  plotinfo.records_progress = 100000;  // every count exact
  add(1, 0, 7);
  add(2, 0, 7);
  add(3, 0, 7).flags = ITEM_FLAG_FORBID;
  add(4, 0, 7).flags = ITEM_FLAG_IN_BUILDING;
  add(5, 0, 7, ITEM_TYPE_RING).flags = ITEM_FLAG_DUMP;
  open_stocks_panel(panel);
  EXPECT_EQ(panel.free_counts[ITEM_TYPE_CROWN], 2);
  EXPECT_EQ(panel.held_counts[ITEM_TYPE_CROWN], 2);
  EXPECT_EQ(panel.free_counts[ITEM_TYPE_RING], 0);
  EXPECT_EQ(panel.held_counts[ITEM_TYPE_RING], 1);

  scoped_screen grid{160, 60};
  panel.categories = {ITEM_TYPE_CROWN, ITEM_TYPE_RING};
  panel.category = ITEM_TYPE_CROWN;
  select_stock_category(panel);
  panel.group_expanded[0] = true;
  layout_stock_groups(panel);
  render_stocks_panel(panel, 0, 159, 0);
  EXPECT_EQ(seen_row(7, 37, 1), "2");
  EXPECT_EQ(seen_row(8, 37, 1), "2");
  EXPECT_EQ(seen_row(10, 37, 4), "None");
  EXPECT_EQ(seen_row(11, 37, 1), "1");
  EXPECT_EQ(seen_row(13, 55, 7), "a crown");
  plotinfo.records_progress = saved_precision;
}

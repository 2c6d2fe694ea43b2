// The typed fields of the panels and the building sheet: typing changes the
// field and applies it at once, SELECT closes it, and the cursor keys never
// get through while a field is being typed in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/info_window_state.h"
#include "keepstead/panel_text_entries.h"
#include "keepstead/view_sheet.h"
#include "keepstead/work_order.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "world/world.h"

namespace {

// Types text into panel fields and checks the values behind them after each call. The fixture
// lists a workshop and a work order in the global world and opens the building sheet on the
// workshop. A test sets a field's edit flag and calls type(), which hands the text and the pending
// keys to feed_panel_text_entries. The world, the interface and the text buffer outlive a test, so
// the destructor puts them back.
struct PanelTextEntries : testing::Test {
  game_interfacest &gi = game.main_interface;
  building_workshopst shop;
  work_orderst order;
  ui_key_set keys;

  PanelTextEntries() {
    gi.reset(0);
    shop.id = 800;
    shop.set_stage(shop.get_stage_count());
    world.building_handler.all.push_back(&shop);
    order.id = 3;
    world.work_orders = {&order};
    view_sheetst &sheet = gi.view_sheet;
    sheet.open = true;
    sheet.kind = VIEW_SHEET_BUILDING;
    sheet.id = shop.id;
  }
  ~PanelTextEntries() override {
    world.work_orders.clear();
    auto &all = world.building_handler.all;
    // Only the pointer is taken out. The workshop is a member of the fixture and dies with it, so
    // an entry left behind would dangle.
    all.erase(std::remove(all.begin(), all.end(), &shop), all.end());
    gi.reset(0);
    enabler.last_text_input[0] = 0;
  }
  // The keys are a member, not an argument: a key inserted before the call is seen by it, and keys
  // it does not consume are still there for the next one.
  bool type(const char *text) {
    std::snprintf(enabler.last_text_input, sizeof enabler.last_text_input, "%s", text);
    return feed_panel_text_entries(keys);
  }
};

TEST_F(PanelTextEntries, AnOrdersAmountAndTheAllowanceApplyAsTypedAndSelectCloses) {
  view_sheetst &sheet = gi.view_sheet;
  sheet.order_amount_edit = 1;
  // The field reaches its order by id, not by pointer; 3 is the id given to the fixture's order.
  sheet.order_amount_order_id = 3;
  EXPECT_TRUE(type("25"));
  EXPECT_EQ(order.amount_left, 25);
  EXPECT_EQ(order.amount_total, 25);
  keys.insert(interface_key::SELECT);
  // With no text to take, the true result comes from SELECT alone, which is also removed from the
  // keys.
  EXPECT_TRUE(type(""));
  EXPECT_FALSE(sheet.order_amount_edit);
  EXPECT_TRUE(keys.empty());

  sheet.general_orders_edit = 1;
  EXPECT_TRUE(type("7"));
  EXPECT_EQ(shop.profile.profile_value3, 7);
  // A digit is appended to the text already in the field: "7" and then "9" give 79, not 9.
  EXPECT_TRUE(type("9"));
  EXPECT_EQ(shop.profile.profile_value3, 79);
  EXPECT_FALSE(type("9")) << "two digits at most: nothing changes";
  EXPECT_EQ(shop.profile.profile_value3, 79);
  EXPECT_EQ(sheet.general_orders_text, "79");
}

TEST_F(PanelTextEntries, TheCursorKeysStayOutWhileAFieldIsTypedIn) {
  stocks_panelst &stocks = gi.stocks_panel;
  stocks.open = 1;
  stocks.filter_entry = true;
  keys = {interface_key::CURSOR_UP};
  // False means that no field changed, yet the cursor key is still taken out of the set.
  EXPECT_FALSE(type(""));
  EXPECT_FALSE(keys.count(interface_key::CURSOR_UP));
  EXPECT_TRUE(type("gem"));
  EXPECT_EQ(stocks.filter, "GEM");
  stocks.filter_entry = false;
  keys = {interface_key::CURSOR_UP};
  EXPECT_FALSE(type("x"));
  EXPECT_EQ(keys, ui_key_set{interface_key::CURSOR_UP}) << "no field typed in: the keys go on";
}

}  // namespace

namespace {

TEST_F(PanelTextEntries, AStockpileLimitTakesTypedDigitsUpToItsTiles) {
  building_stockpilest pile;
  pile.id = 900;  // after the workshop in the id order
  pile.x1 = pile.y1 = 10;
  pile.x2 = 12;
  pile.y2 = 13;
  // Columns 10 to 12 and rows 10 to 13 make 3 * 4 = 12 tiles, all marked in the extents; that
  // count caps the bins below.
  pile.room.x = pile.room.y = 10;
  pile.room.width = 3;
  pile.room.height = 4;
  pile.room.extents = new uint8_t[12];
  std::fill(pile.room.extents, pile.room.extents + 12, uint8_t(1));
  world.building_handler.all.push_back(&pile);
  // The fixture opened the sheet; it is closed here so that the storage panel is the one being
  // typed in.
  gi.view_sheet.open = false;
  gi.storage_panel.open = 1;
  gi.storage_panel.stockpile_id = pile.id;
  gi.storage_panel.editing_bins = 1;
  EXPECT_TRUE(type("7"));
  EXPECT_EQ(pile.max_bins, 7);
  EXPECT_TRUE(type("5"));
  EXPECT_EQ(pile.max_bins, 12);  // 75 is more than the 12 tiles
  keys.insert(interface_key::SELECT);
  EXPECT_TRUE(type(""));
  EXPECT_FALSE(gi.storage_panel.editing_bins);
  auto &all = world.building_handler.all;
  // The stockpile is local to this test and the destructor takes out only the workshop, so it must
  // leave the list before it goes out of scope.
  all.erase(std::remove(all.begin(), all.end(), &pile), all.end());
}

TEST_F(PanelTextEntries, TheOrdersPageTypesAnAmountAndAWorkshopLimit) {
  gi.view_sheet.open = false;
  info_interfacest &window = gi.info_window;
  window.is_open = 1;
  window.current_tab = 4;
  work_orders_pagest &page = window.work_orders;
  page.editing_amount = true;
  page.amount_order = 3;
  EXPECT_TRUE(type("40"));
  EXPECT_EQ(order.amount_left, 40);
  EXPECT_EQ(order.amount_total, 40);
  keys.insert(interface_key::SELECT);
  // Called directly, so the text buffer is not rewritten first; only the closing of the field is
  // checked afterwards.
  EXPECT_TRUE(feed_panel_text_entries(keys));
  EXPECT_FALSE(page.editing_amount);

  page.editing_workshops = true;
  page.workshops_order = 3;
  EXPECT_TRUE(type("1200"));
  EXPECT_EQ(order.max_workshops, 120) << "three digits at most";
  // An order removed meanwhile takes nothing.
  page.workshops_order = 99;
  // The field is already full with its three digits. Emptied, it accepts the "5" and reports a
  // change, although no order has the id 99 to receive it.
  page.workshops_text.clear();
  EXPECT_TRUE(type("5"));
  EXPECT_EQ(order.max_workshops, 120);
  window.is_open = 0;
  window.current_tab = 0;
  page.clear();
}

}  // namespace

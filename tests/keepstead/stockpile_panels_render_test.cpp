// The stockpile links and storage panels as drawn: the prompt while a partner
// is being chosen, and the storage panel without its stockpile.
#include <gtest/gtest.h>

#include "keepstead/game.h"
#include "keepstead/stockpile_links_panel.h"
#include "keepstead/stockpile_storage_panel.h"
#include "render/support/screen_fixture.h"
#include "ui/support/grid_reading.h"

namespace {

struct StockpilePanelsRender : testing::Test {
  scoped_screen grid{160, 60};
  game_interfacest &gi = game.main_interface;
  StockpilePanelsRender() { gi.reset(0); }
  ~StockpilePanelsRender() override { gi.reset(0); }
};

// A stockpile's panels span columns 46 to 86.
TEST_F(StockpilePanelsRender, ChoosingShowsThePromptAndCancelOnly) {
  stockpile_links_panelst &panel = gi.stockpile_links_panel;
  panel.open = 1;
  panel.layout_mode = 0;
  panel.building_id = -5;  // no such stockpile: the frame and its buttons only
  render_stockpile_links_panel(0, 159);
  EXPECT_EQ(seen_row(6, 78, 4), "Done");

  blank_grids();
  gi.stockpile_links_picking = 1;
  panel.choose_kind = 1;
  render_stockpile_links_panel(0, 159);
  EXPECT_EQ(seen_row(5, 47, 21), "Select a stockpile or");
  EXPECT_EQ(seen_row(6, 47, 20), "workshop to give to.");
  EXPECT_EQ(seen_row(6, 77, 6), "Cancel");
  EXPECT_FALSE(shows("Done"));

  blank_grids();
  panel.layout_mode = 2;  // a stop exchanges; its panel starts at column 60
  panel.choose_kind = 2;
  render_stockpile_links_panel(0, 159);
  EXPECT_EQ(seen_row(5, 61, 21), "Select a stockpile to");
  EXPECT_EQ(seen_row(6, 61, 14), "exchange with.");
}

TEST_F(StockpilePanelsRender, StorageWithoutItsStockpileShowsTitleAndDoneOnly) {
  gi.storage_panel.open = 1;
  gi.storage_panel.stockpile_id = -1;
  render_storage_panel(0, 0);
  EXPECT_EQ(seen_row(6, 48, 17), "Storage and tools");
  EXPECT_EQ(seen_row(6, 78, 4), "Done");
  EXPECT_FALSE(shows("Max barrels"));
}

} // namespace

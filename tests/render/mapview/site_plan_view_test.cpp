// The site construction view of adventure mode: the terrain in and out of
// the site, planned constructions and buildings of the current plan and of
// others, open space over a plan below, the blinking of planned furniture,
// workshops from their anchor, and the areas and zone grid of the plan modes.
#include <gtest/gtest.h>

#include "adventure/adventure_state.h"
#include "adventure/site_plan.h"
#include "core/game_mode.h"
#include "defs/converters/tiletype_display.h"
#include "keepstead/main_view.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/map_view_frame.h"
#include "render/mapview/text_map_pass.h"
#include "render/support/screen_fixture.h"
#include "world/map_block.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"

namespace {

// Paints the site plan of adventure mode into a 40 x 16 text screen and reads the cells back. The
// constructor builds a map of one 16 x 16 block on two levels, points the global buffer, scroll,
// mode and plan at the test's values, and the destructor undoes this. A test fills the plan
// through the two plan helpers or directly, then calls draw(), which prepares the viewport and
// runs the text pass at a given time. Plan data has to be in place before draw(), since only the
// cells it leaves behind are checked.
class site_plan_view_test : public local_map_test {
protected:
  scoped_screen screen_{40, 16};
  map_layer_bufferst buffer_;
  // The saved members take their values before the constructor body runs, so they hold the state
  // from before the test changed it.
  map_layer_bufferst *saved_buffer_ = gps.map_layer_buffer[0];
  int32_t saved_scroll_[3] = {scrollx, scrolly, scrollz};
  int32_t saved_mode_ = gamemode;
  map_cursorst saved_cursor_ = cursor;
  map_viewportst view_;
  // A reference to the global plan, so what a test writes here is what the drawing reads.
  site_planst &plan = adventure.site_plan;

  site_plan_view_test() {
    make_map(1, 1, 2, TILETYPE_LAYER_FLOOR_1);
    buffer_.resize_tiles(40, 16);
    gps.map_layer_buffer[0] = &buffer_;
    scrollx = scrolly = 0;
    // Level 1 is the one shown; level 0 stays free for things planned below it.
    scrollz = 1;
    gamemode = GAMEMODE_ADVENTURE;
    adventure.menu = 42;
    plan = site_planst{};
    // The tests plan their tiles from 3 to 10, within these bounds, while (1, 1) lies before them
    // and serves as terrain outside the site.
    plan.x1 = 2;
    plan.x2 = 12;
    plan.y1 = 2;
    plan.y2 = 12;
    // Entries made with plan 7 therefore belong to the current plan, and those made with plan 8 to
    // another one.
    plan.current_plan_id = 7;
    cursor.z = 1;
  }
  ~site_plan_view_test() override {
    plan = site_planst{};
    adventure.menu = 0;
    cursor = saved_cursor_;
    gamemode = saved_mode_;
    // The destructor body runs before the members are destroyed, so the global pointer leaves
    // buffer_ while it still exists.
    gps.map_layer_buffer[0] = saved_buffer_;
    scrollx = saved_scroll_[0];
    scrolly = saved_scroll_[1];
    scrollz = saved_scroll_[2];
  }

  void draw(uint32_t ms) {
    view_.prepare();
    draw_text_map(mainview, ms, view_);
  }
  static screen_cellst &at(int x, int y) { return scoped_screen::cell(x, y); }
  // Palette entry i starts with red i; bright colours are entries 8-15.
  static void expect_cell(const screen_cellst &c, uint8_t ch, int fg, int bg, bool bright) {
    EXPECT_EQ(c.ch, ch);
    // Only the foreground can be bright: colour 3 is expected as red 11 when bright and as red 3
    // when not.
    EXPECT_EQ(c.fg[0], fg + (bright ? 8 : 0));
    EXPECT_EQ(c.bg[0], bg);
  }
  // Creates the block's plan on that level if needed and writes one tile of it. Cases differ by
  // kind and plan id alone, as the 34 is the same for each.
  void plan_construction(int16_t x, int16_t y, int16_t z, int32_t kind, int32_t plan_id) {
    site_block_planst &block = plan.ensure_block_at(x, y, z);
    const int32_t i = site_block_planst::tile_index(x, y);
    block.construction[i] = 34;
    block.construction_kind[i] = kind;
    block.construction_plan[i] = plan_id;
  }
  // Part 0 marks the tile a workshop is drawn from; other part numbers mark its remaining tiles.
  void plan_building(int16_t x, int16_t y, int16_t z, int32_t type, int32_t part, int32_t plan_id) {
    site_block_planst &block = plan.ensure_block_at(x, y, z);
    const int32_t i = site_block_planst::tile_index(x, y);
    block.building_type[i] = type;
    block.building_part[i] = part;
    block.building_plan[i] = plan_id;
  }
};

}  // namespace

TEST_F(site_plan_view_test, TheViewIsNarrowerAndTheSiteKeepsItsColours) {
  draw(0);
  EXPECT_EQ(view_.right - view_.left, 20);
  expect_cell(at(1, 1), get_tiletype_char(TILETYPE_LAYER_FLOOR_1), 0, 4, false);
  EXPECT_EQ(at(3, 3).ch, get_tiletype_char(TILETYPE_LAYER_FLOOR_1));
  EXPECT_NE(at(3, 3).bg[0], 4);
  // A mark planted at column 25, beyond the 20 columns of the view, shows whether the second draw
  // writes there.
  at(25, 3).ch = '?';
  draw(0);
  EXPECT_EQ(at(25, 3).ch, '?') << "the side panel's columns are left to the interface";
}

TEST_F(site_plan_view_test, PlannedConstructionsShowByKindAndPlan) {
  // Kind 0 is planned under both plans, so the first two cells share character 206 and background
  // 3 and differ only in the foreground: bright 3 for plan 7, plain 0 for plan 8.
  plan_construction(3, 3, 1, 0, 7);
  plan_construction(4, 3, 1, 0, 8);
  plan_construction(5, 3, 1, 1, 8);
  plan_construction(6, 3, 1, 37, 7);
  plan_construction(7, 3, 1, 2, 8);
  plan_construction(8, 3, 1, 6, 7);
  plan_construction(9, 3, 1, 9, 7);  // no picture: the terrain stays
  draw(0);
  expect_cell(at(3, 3), 206, 3, 3, true);
  expect_cell(at(4, 3), 206, 0, 3, false);
  expect_cell(at(5, 3), 'O', 0, 3, false);
  expect_cell(at(6, 3), 'O', 3, 3, true);
  expect_cell(at(7, 3), '+', 0, 3, false);
  expect_cell(at(8, 3), 30, 3, 3, true);
  EXPECT_EQ(at(9, 3).ch, get_tiletype_char(TILETYPE_LAYER_FLOOR_1));
}

TEST_F(site_plan_view_test, OpenSpaceShowsAWallOrRampPlannedBelow) {
  set_tile(3, 5, 1, TILETYPE_OPEN_SPACE);
  set_tile(4, 5, 1, TILETYPE_OPEN_SPACE);
  set_tile(5, 5, 1, TILETYPE_OPEN_SPACE);
  // These go to level 0 only, so level 1 has no block plan yet when the first draw runs.
  plan_construction(3, 5, 0, 6, 8);
  plan_construction(4, 5, 0, 1, 8);
  plan_construction(5, 5, 0, 2, 8);
  draw(0);
  EXPECT_NE(at(3, 5).bg[0], 1) << "a level without a plan of its own shows nothing of the one below";
  // An empty block plan on the shown level is enough, and one call serves all three tiles because
  // they share a block.
  plan.ensure_block_at(3, 5, 1);
  draw(0);
  // Seen from above, kind 6 becomes 31 instead of 30 and kind 1 becomes '+' instead of 'O', on
  // background 1 instead of 3.
  expect_cell(at(3, 5), 31, 0, 1, false);
  expect_cell(at(4, 5), '+', 0, 1, false);
  EXPECT_NE(at(5, 5).bg[0], 1) << "a floor below shows nothing";
}

TEST_F(site_plan_view_test, PlannedFurnitureBlinksOnlyInModeZeroAndWorkshopsDrawFromTheirAnchor) {
  plan_building(3, 7, 1, 1, 0, 7);
  plan_building(9, 8, 1, 13, 0, 8);
  plan_building(10, 8, 1, 13, 1, 8);  // another tile of the same workshop
  draw(500);
  expect_cell(at(3, 7), 233, 3, 3, true);
  // Rows run down and columns right. The middle entry falls on (8 + 1, 7 + 1) = (9, 8), the tile
  // with part 0.
  const uint8_t picture[3][3] = {{' ', 34, '='}, {176, ' ', ' '}, {176, ']', 176}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      SCOPED_TRACE(r * 3 + c);
      expect_cell(at(8 + c, 7 + r), picture[r][c], 0, 3, false);
    }
  // Had part 1 at (10, 8) drawn a picture too, it would have covered columns 9 to 11, so terrain
  // here proves it did not.
  EXPECT_EQ(at(11, 8).ch, get_tiletype_char(TILETYPE_LAYER_FLOOR_1));
  // The furniture shown at 500 ms is hidden at 1500 ms in mode 0; in mode 1 the same time shows it
  // again.
  draw(1500);
  EXPECT_EQ(at(3, 7).ch, get_tiletype_char(TILETYPE_LAYER_FLOOR_1));
  plan.mode = 1;
  draw(1500);
  EXPECT_EQ(at(3, 7).ch, 233);
}

TEST_F(site_plan_view_test, AreasAndTheZoneGridDrawOverHiddenTiles) {
  designation(4, 4, 1) |= DESIG_HIDDEN;
  site_plan_areast a;
  a.z = 1;
  a.x = 3;
  a.y = 4;
  a.width = 2;
  a.height = 1;
  a.cells = {1, 1};
  site_plan_areast b = a;
  b.x = 4;
  // The areas overlap at (4, 4). The selected b comes first in the list, so plain list order would
  // let a cover it, and the bright colour there shows that selection decides.
  plan.areas = {b, a};
  plan.selected_area = 0;
  // The grid is stored column by column from the site's corner: tile (4, 4) is at 2 *
  // ZONE_GRID_SIZE + 2.
  plan.zone_grid[size_t(4 - plan.x1) * site_planst::ZONE_GRID_SIZE + size_t(4 - plan.y1)] = 4;
  plan.mode = 5;
  draw(0);
  expect_cell(at(3, 4), '+', 0, 5, false);
  expect_cell(at(4, 4), '#', 5, 5, true);  // the selected area, drawn last
  expect_cell(at(5, 4), '+', 5, 5, true);

  plan.mode = 6;
  plan.edited_area = 0;
  plan.show_special_marks = true;
  // With the special marks on, the values 1, 2 and 6 give a bright '+', a bright 'X' and a plain
  // 'X'.
  plan.zone_grid[size_t(6 - plan.x1) * site_planst::ZONE_GRID_SIZE + size_t(4 - plan.y1)] = 1;
  plan.zone_grid[size_t(7 - plan.x1) * site_planst::ZONE_GRID_SIZE + size_t(4 - plan.y1)] = 2;
  plan.zone_grid[size_t(8 - plan.x1) * site_planst::ZONE_GRID_SIZE + size_t(4 - plan.y1)] = 6;
  draw(0);
  expect_cell(at(3, 4), '+', 0, 5, false);
  expect_cell(at(6, 4), '+', 5, 5, true);
  expect_cell(at(7, 4), 'X', 3, 3, true);
  expect_cell(at(8, 4), 'X', 0, 3, false);
}

TEST_F(site_plan_view_test, ZoneMarksFollowTheModesBit) {
  site_block_planst &block = plan.ensure_block_at(3, 9, 1);
  // Each tile carries one flag: 1 shows in mode 0 and 2 shows in mode 2, so a mark in the wrong
  // mode would be noticed.
  block.zone_flags[site_block_planst::tile_index(3, 9)] = 1;
  block.zone_flags[site_block_planst::tile_index(4, 9)] = 2;
  plan.zone_marks = true;
  draw(0);
  expect_cell(at(3, 9), 'X', 4, 4, true);
  EXPECT_EQ(at(4, 9).ch, get_tiletype_char(TILETYPE_LAYER_FLOOR_1));
  plan.mode = 2;
  draw(0);
  expect_cell(at(4, 9), 'X', 4, 4, true);
  plan.mode = 1;
  draw(0);
  EXPECT_EQ(at(4, 9).ch, get_tiletype_char(TILETYPE_LAYER_FLOOR_1));
}

// The frame of the local map view: the view state each frame (extents,
// rotation, depth generations), the visibility tests, the scroll that keeps
// the cursor in view, the jump ring of a unit and the scratch reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "adventure/adventure_state.h"
#include "core/random.h"
#include "core/init.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/map_view_frame.h"
#include "render/screen.h"
#include "units/unit.h"
#include "world/support/local_map.h"

namespace {

class map_view_frame_test : public local_map_test {
protected:
  map_layer_bufferst buffer_;
  map_layer_bufferst *saved_buffer_ = gps.map_layer_buffer[0];
  int32_t saved_columns_ = init.grid_columns, saved_rows_ = init.grid_rows;
  bool saved_graphics_ = init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  int32_t saved_scroll_[3] = {scrollx, scrolly, scrollz};
  map_cursorst saved_cursor_ = cursor;
  uint8_t saved_rotation_ = world.map_rotation;
  int32_t saved_menu_ = adventure.menu;
  uint8_t saved_refresh_ = game.view_refresh_request;
  uint8_t saved_level_changed_ = game.view_level_changed;

  map_view_frame_test() {
    // A block is 16 tiles wide, so this map has 48 x 32 tiles on 4 levels. It is narrower than the
    // 80 columns of the text grid, which is why the scroll clamps come into play below.
    make_map(3, 2, 4);
    // The layer buffer differs from the 80 x 25 text grid on purpose: the extents then show which
    // of the two prepare() used.
    buffer_.resize_tiles(40, 20);
    gps.map_layer_buffer[0] = &buffer_;
    init.grid_columns = 80;
    init.grid_rows = 25;
    init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
    world.map_rotation = 1;
    adventure.menu = 0;
  }

  // Everything here is global state that other tests read as well, so each value taken by the
  // member initialisers is written back.
  ~map_view_frame_test() override {
    gps.map_layer_buffer[0] = saved_buffer_;
    init.grid_columns = saved_columns_;
    init.grid_rows = saved_rows_;
    if (saved_graphics_) init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
    else init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
    scrollx = saved_scroll_[0];
    scrolly = saved_scroll_[1];
    scrollz = saved_scroll_[2];
    cursor = saved_cursor_;
    world.map_rotation = saved_rotation_;
    adventure.menu = saved_menu_;
    game.view_refresh_request = saved_refresh_;
    game.view_level_changed = saved_level_changed_;
  }

  static void scroll_to(int32_t x, int32_t y, int32_t z) {
    scrollx = x;
    scrolly = y;
    scrollz = z;
  }

  // Writes "sees k levels down" at view offset (c, r) for this frame.
  static void see_down(map_viewportst &view, int32_t c, int32_t r, int32_t k) {
    // Offsets count from the corner of the view, not the map. The entry is valid only as
    // generation + k, so a write must come after the prepare() of the same frame.
    view.depth[r * view.depth_width + c] = view.depth_generation + k;
  }
};

}  // namespace

TEST_F(map_view_frame_test, PrepareTakesTheExtentsOfTheModeAndRotation) {
  map_viewportst view;
  scroll_to(10, 20, 2);
  view.prepare();
  EXPECT_EQ(view.rotation, 1);
  EXPECT_EQ(view.right, 80);
  EXPECT_EQ(view.bottom, 25);
  EXPECT_EQ(view.origin_x, 10);
  EXPECT_EQ(view.origin_y, 20);
  EXPECT_EQ(view.origin_z, 2);
  // The depth buffer is one cell larger than the view each way: 80 + 1 by 25 + 1.
  EXPECT_EQ(view.depth_width, 81);
  EXPECT_EQ(view.depth_height, 26);
  EXPECT_EQ(view.span_x(), 80);
  EXPECT_EQ(view.span_y(), 25);

  world.map_rotation = 0;  // the axes exchanged
  view.prepare();
  EXPECT_EQ(view.right, 25);
  EXPECT_EQ(view.bottom, 80);
  // The spans follow the map's axes: with right and bottom exchanged, span_x takes the 80 from
  // bottom.
  EXPECT_EQ(view.span_x(), 80);

  world.map_rotation = 1;
  adventure.menu = 42;  // the site construction view takes 20 columns
  view.prepare();
  EXPECT_EQ(view.right, 60);

  init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  view.prepare();
  // The extents now come from the layer buffer. Menu 42 is still open, yet no 20 columns are taken
  // off in graphics mode.
  EXPECT_EQ(view.right, 40);
  EXPECT_EQ(view.bottom, 20);
  EXPECT_EQ(view.depth_generation, 0) << "a new depth buffer restarts the generations";

  gps.map_layer_buffer[0] = nullptr;  // the screen is not set up: nothing changes
  scroll_to(0, 0, 0);
  view.prepare();
  // The scroll has moved to 0, but without a buffer prepare() leaves the view as it was, so the
  // old origin of 10 remains.
  EXPECT_EQ(view.origin_x, 10);
}

TEST_F(map_view_frame_test, RotationsPlaceTheOriginInTheirCorner) {
  map_viewportst view;
  scroll_to(10, 20, 0);
  view.prepare();
  // The offset in y comes first, then the one in x, both counted from the view's origin.
  set_screen_cursor_rotated(20 - view.origin_y, 10 - view.origin_x, view);
  EXPECT_EQ(gps.cursor_column, 0);
  EXPECT_EQ(gps.cursor_row, 0);
  set_screen_cursor_rotated(20 - view.origin_y, 11 - view.origin_x, view);
  EXPECT_EQ(gps.cursor_column, 1);
  EXPECT_EQ(gps.cursor_row, 0);

  world.map_rotation = 3;
  view.prepare();
  // Rotation 3 turns the view half round, so offset (0, 0) lands in the last column of the last
  // row.
  set_screen_cursor_rotated(0, 0, view);
  EXPECT_EQ(gps.cursor_column, view.right - 1);
  EXPECT_EQ(gps.cursor_row, view.bottom - 1);
}

TEST_F(map_view_frame_test, TilesBelowTheViewLevelShowOnlyThroughThisFramesDepth) {
  map_viewportst view;
  scroll_to(0, 0, 3);
  view.prepare();
  EXPECT_TRUE(view.tile_in_view(5, 5, 3, 0, true, false));
  EXPECT_FALSE(view.tile_in_view(5, 5, 2, 0, true, false)) << "no depth written: nothing below";
  EXPECT_FALSE(view.tile_in_view(5, 5, 4, 0, false, false)) << "above the view level";

  // From level 3, two levels down reach levels 2 and 1 but not 0. A box is seen if one of its
  // columns reaches down to its top level: the box from 3 to 6 contains (5, 5), the one from 0 to
  // 4 does not.
  see_down(view, 5, 5, 2);
  EXPECT_TRUE(view.tile_in_view(5, 5, 2, 0, true, false));
  EXPECT_TRUE(view.tile_in_view(5, 5, 1, 0, true, false));
  EXPECT_FALSE(view.tile_in_view(5, 5, 0, 0, true, false));
  EXPECT_TRUE(view.box_in_view(3, 3, 6, 6, 0, 1));
  EXPECT_FALSE(view.box_in_view(0, 0, 4, 4, 0, 1));

  // Nothing is erased here. The generation moves on by 1000, so the old entry no longer counts as
  // a depth of this frame.
  view.prepare();  // the entry is a frame old now
  EXPECT_FALSE(view.tile_in_view(5, 5, 2, 0, true, false));
  EXPECT_FALSE(view.box_in_view(3, 3, 6, 6, 0, 1));
  EXPECT_TRUE(view.box_in_view(3, 3, 6, 6, 0, 3)) << "a box reaching the view level";
  EXPECT_FALSE(view.box_in_view(3, 3, 6, 6, 4, 5)) << "wholly above the view";
  EXPECT_FALSE(view.box_in_view(-9, -9, -1, -1, 3, 3)) << "left of and above the window";
}

TEST_F(map_view_frame_test, VisibilityTestsBoundsHiddenTilesAndAdventureSight) {
  map_viewportst view;
  // Scrolling to -5 brings tiles outside the map into the window: x = -1 is at offset 4, and x =
  // 75 is at offset 80, the first one past the 80 columns.
  scroll_to(-5, -5, 1);
  view.prepare();
  EXPECT_TRUE(view.tile_in_view(-1, 2, 1, 0, false, false));
  // The fifth argument asks for the tile to be on the map, and the sixth, used below, rejects
  // hidden tiles.
  EXPECT_FALSE(view.tile_in_view(-1, 2, 1, 0, true, false));
  EXPECT_FALSE(view.tile_in_view(48, 2, 1, 0, true, false)) << "past the map's last column";
  EXPECT_FALSE(view.tile_in_view(75, 2, 1, 0, false, false)) << "past the window";

  designation(3, 3, 1) = 1u << 9;
  EXPECT_TRUE(view.tile_in_view(3, 3, 1, 0, true, false));
  EXPECT_FALSE(view.tile_in_view(3, 3, 1, 0, true, true));

  view.is_adventure = true;
  // A plain assignment, so the hidden bit set above is gone and bit 4 stands alone. It fails sight
  // test 1 and passes test 2, while 0 asks for no sight at all.
  designation(3, 3, 1) = 1u << 4;
  EXPECT_FALSE(view.tile_in_view(3, 3, 1, 1, true, false));
  EXPECT_TRUE(view.tile_in_view(3, 3, 1, 2, true, false));
  EXPECT_TRUE(view.tile_in_view(3, 3, 1, 0, true, false));
  view.is_adventure = false;
  EXPECT_TRUE(view.tile_in_view(3, 3, 1, 1, true, false)) << "sight counts in adventure mode only";

  // A rotation the view does not know shows nothing, even for a tile that passed the same test a
  // moment ago.
  view.rotation = 5;
  EXPECT_FALSE(view.tile_in_view(3, 3, 1, 0, true, false));
}

TEST_F(map_view_frame_test, TheGenerationWrapsAfterAMillionFramesAndZeroesTheBuffer) {
  map_viewportst view;
  view.prepare();
  // At generation 0 this stores a plain 5. It stays in the buffer through all the frames that
  // follow, since prepare() does not normally clear it.
  see_down(view, 1, 1, 5);
  // Each frame adds 1000, so 999999 of them reach 999999000, the last value before the wrap.
  for (int i = 0; i < 999999; ++i) view.prepare();
  EXPECT_EQ(view.depth_generation, 999999000);
  EXPECT_NE(view.depth[1 * view.depth_width + 1], 0);
  // The next step would reach 1000000000 and starts again at 0 instead. The buffer must be zeroed
  // with it, or the old 5 would read as a depth of five levels in the new frame.
  view.prepare();
  EXPECT_EQ(view.depth_generation, 0);
  EXPECT_EQ(view.depth[1 * view.depth_width + 1], 0);
}

TEST_F(map_view_frame_test, ScrollingKeepsTheCursorInsideTheMargins) {
  // The map is 48 x 32 tiles and 4 levels; the view 80 x 25.
  struct scroll_case {
    uint8_t mode;
    int32_t start_x, cursor_x;
    int32_t want_x;
  } cases[] = {
      {1, 0, 77, 8},    // 10 tiles right, then held at 40 + 48 - 80
      {1, 0, 30, 0},    // already inside the margins
      {2, 0, 20, -20},  // centred
      {2, 0, 0, -40},   // centred past the left clamp
      {2, 0, 47, 7},    // centred, inside the clamps
      {0, 30, 0, 8},    // mode 0 only clamps
      {0, -60, 0, -40},
  };
  for (const scroll_case &c : cases) {
    scroll_to(c.start_x, 0, 0);
    cursor = {c.cursor_x, 10, 0};
    scroll_view_to_cursor(c.mode);
    EXPECT_EQ(scrollx, c.want_x) << "mode " << int(c.mode) << " cursor " << c.cursor_x;
  }
}

TEST_F(map_view_frame_test, ScrollingInAWideWorldStepsByTens) {
  // The fixture has already built its small map, so that one is freed before a wider one is made.
  free_local_map(world);
  make_map(20, 20, 4);  // 320 tiles a side: no clamp in the way
  scroll_to(0, 0, 0);
  cursor = {77, 10, 0};
  scroll_view_to_cursor(1);
  EXPECT_EQ(scrollx, 10);
  // The scroll is still at 10, so the cursor stands at offset 3 - 10 = -7, which is 12 short of a
  // margin of 5. Rounded up to 20 in tens, this moves the view from 10 to -10.
  cursor = {3, 10, 0};
  scroll_view_to_cursor(1);
  EXPECT_EQ(scrollx, -10) << "k = 12 rounds up to 20";
}

TEST_F(map_view_frame_test, OnlyALevelChangeAsksForAViewRefresh) {
  scroll_to(0, 0, 0);
  game.view_refresh_request = 0;
  // The cursor starts well inside the margins on the view's own level, so this call has no reason
  // to move the view.
  cursor = {40, 10, 0};
  scroll_view_to_cursor(1);
  EXPECT_EQ(game.view_refresh_request, 0);
  cursor = {40, 10, 2};
  scroll_view_to_cursor(1);
  EXPECT_EQ(game.view_refresh_request, 1);
  EXPECT_EQ(scrollz, 2);
  // The cursor's level 9 is past the map's four levels too, but mode 0 never takes its level from
  // the cursor.
  cursor = {40, 10, 9};
  scroll_view_to_cursor(0);
  EXPECT_EQ(scrollz, 2) << "mode 0 does not follow the cursor";
}

TEST(map_view_jump, AStandingUnitJumpsToTheRingTwoStepsAway) {
  unitst unit;
  unit.pos.x = 10;
  unit.pos.y = 10;
  unit.pos.z = 0;
  int ring = 0;
  for (int dx = -3; dx <= 3; ++dx)
    for (int dy = -3; dy <= 3; ++dy) {
      const bool can = unit.can_jump_to(10 + dx, 10 + dy, 0);
      // The distance is the larger of the two offsets, so the tiles two steps away form a square
      // ring: 25 tiles within two steps less the 9 within one make 16.
      const int d = std::max(std::abs(dx), std::abs(dy));
      EXPECT_EQ(can, d == 2) << dx << "," << dy;
      ring += can;
    }
  EXPECT_EQ(ring, 16);
  EXPECT_FALSE(unit.can_jump_to(12, 10, 1)) << "another level";
}

TEST(map_view_scratch, ClearingResetsFlagsClockAndIndicators) {
  // The main view is global, so each value is first made nonzero; otherwise the checks for 0 could
  // pass without the call doing anything.
  mainview.frame_ms = 5;
  mainview.animation_tick = 7;
  mainview.daylight_shade = 3;
  mainview.move_indicator_count = 4;
  mainview.move_indicator_max_step = 9;
  *mainview.cell_flag(767, 255) = MAP_CELL_BLINKING;
  // The grid of flags has 768 columns and 256 rows. The cell (767, 255) marked above is its last
  // one, and a position outside gives a null pointer instead of a cell.
  EXPECT_EQ(mainview.cell_flag(768, 0), nullptr) << "past the widest grid";
  EXPECT_EQ(mainview.cell_flag(0, -1), nullptr);
  clear_map_cell_flags(mainview);
  EXPECT_EQ(*mainview.cell_flag(767, 255), 0);
  EXPECT_EQ(mainview.frame_ms, 0u);
  EXPECT_EQ(mainview.animation_tick, 0);
  EXPECT_EQ(mainview.daylight_shade, 0);
  EXPECT_EQ(mainview.move_indicator_count, 0);
  EXPECT_EQ(mainview.move_indicator_max_step, 0);
}

TEST(map_view_scratch, TheCoinFlipGivesBothSides) {
  // A generator with a fixed seed makes the flips the same on each run, and popping it afterwards
  // gives the previous one back.
  push_random_seed(81);
  int seen[2] = {};
  for (int i = 0; i < 200; ++i) {
    const int32_t flip = random_coin_flip();
    // This has to stop the test at once, because the value is used as an index into an array of
    // two.
    ASSERT_TRUE(flip == 0 || flip == 1);
    ++seen[flip];
  }
  pop_random_generator();
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
}

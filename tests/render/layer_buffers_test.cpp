/*
 * Checks the per-tile layer arrays that the map and world views are drawn from. A cursor picks a
 * tile, given as row then column, and a setter writes one layer there if the clip allows it.
 * Swapping makes the written arrays the previous frame's, and the clear that follows readies the
 * other set, so a tile can be compared with its last frame. The map buffer stores tiles column by
 * column and the world buffer row by row, so the indices worked out by hand differ. The last test
 * resizes both kinds through the screen's zoom.
 */
#include <gtest/gtest.h>

#include "render/layer_buffers.h"
#include "render/screen.h"

namespace {

// Sets the black background texture for one test and puts it back.
struct scoped_black_background {
  // Initialised before the constructor body runs, so it holds the old value and not the one being
  // set.
  int32_t saved = gps.black_background_texture;
  explicit scoped_black_background(int32_t value) { gps.black_background_texture = value; }
  ~scoped_black_background() { gps.black_background_texture = saved; }
};

TEST(MapLayerBuffer, ResizeClearsAndFillsTheBaseWithBlack) {
  scoped_black_background black(42);
  map_layer_bufferst b;
  b.set_cursor(0, 0);
  b.set_base(7);  // never sized: dropped, no arrays to write
  b.resize_tiles(4, 3);
  // The clip bounds are inclusive: 4 columns end at 3 and 3 rows at 2.
  EXPECT_EQ(b.clip_right, 3);
  EXPECT_EQ(b.clip_bottom, 2);
  for (int32_t i = 0; i < 12; ++i) {
    EXPECT_EQ(b.layer[MAP_LAYER_BASE][i], 42);
    EXPECT_EQ(b.prev_layer[MAP_LAYER_BASE][i], 42);
    EXPECT_EQ(b.wide_layer[MAP_LAYER_EDGE_WORD][i], 0);
    EXPECT_EQ(b.layer[MAP_LAYER_TOP][i], 0);
  }

  // Row 2, column 1 with 3 rows to a column is index 1 * 3 + 2 = 5, the tile checked below.
  b.set_cursor(2, 1);
  b.set_unit(5);
  b.set_ramp_word(int64_t(1) << 40);
  b.tile_extra[0][3] = 9;
  b.clear();
  for (int l = 0; l < MAP_LAYER_COUNT; ++l) {
    const int64_t v = map_layer_is_wide(l) ? b.wide_layer[l][5] : b.layer[l][5];
    EXPECT_EQ(v, l == MAP_LAYER_BASE ? 42 : 0) << "layer " << l;
  }
  EXPECT_EQ(b.tile_extra[0][3], 0);
}

// The clear wipes only the layers written since their arrays were last
// wiped; every way of writing must leave its layer marked, across the swap of
// the two frames' arrays too.
TEST(MapLayerBuffer, ClearWipesEveryLayerWrittenSinceItsArraysWereWiped) {
  scoped_black_background black(42);
  map_layer_bufferst b;
  b.resize_tiles(3, 3);
  // Checks all nine tiles of each layer. An ASSERT in here leaves only the lambda, so the test
  // itself goes on after a failure.
  const auto all_clear = [&](const char *when) {
    for (int l = 0; l < MAP_LAYER_COUNT; ++l)
      for (int32_t i = 0; i < 9; ++i) {
        const int64_t v = map_layer_is_wide(l) ? b.wide_layer[l][i] : b.layer[l][i];
        ASSERT_EQ(v, l == MAP_LAYER_BASE ? 42 : 0) << when << ", layer " << l << ", tile " << i;
      }
  };
  b.set_cursor(1, 2);
  b.set_unit(5);
  b.set_edge_word(7);
  b.set_burn_phase(0x10000000);
  b.layer[MAP_LAYER_FLOW][4] = 3;  // a pass writing through the pointer
  // A write through the pointer leaves no mark by itself; without this call the clear would skip
  // the layer and the 3 would remain.
  b.mark_layer_written(MAP_LAYER_FLOW);
  b.clear();
  all_clear("after one frame");

  // Frame 1 writes the wall into one set of arrays, frame 2 the marker into
  // the other; each comes back to be cleared two frames later.
  b.set_wall(9);
  b.swap_frames();
  b.clear();
  b.set_marker(8);
  b.swap_frames();
  b.clear();
  all_clear("the wall's arrays again");
  b.swap_frames();
  b.clear();
  all_clear("the marker's arrays again");
}

TEST(MapLayerBuffer, SettersWriteOneLayerInsideTheClipOnly) {
  map_layer_bufferst b;
  b.resize_tiles(5, 4);
  b.set_cursor(3, 2);  // row 3, column 2: index 2 * 4 + 3
  const int32_t i = 11;
  b.set_wall(1);
  b.set_designation(2);
  // Set above bit 31, so the value survives only if the layer really holds 64 bits.
  b.set_edge_word(int64_t(3) << 33);
  EXPECT_EQ(b.layer[MAP_LAYER_WALL][i], 1);
  EXPECT_EQ(b.layer[MAP_LAYER_DESIGNATION][i], 2);
  EXPECT_EQ(b.wide_layer[MAP_LAYER_EDGE_WORD][i], int64_t(3) << 33);

  // The cursor is at column 2, now left of the clip, so the 9 is dropped and the 1 stays.
  b.clip_left = 3;
  b.set_wall(9);
  EXPECT_EQ(b.layer[MAP_LAYER_WALL][i], 1);
}

TEST(MapLayerBuffer, BurnPhaseKeepsTheOtherBits) {
  map_layer_bufferst b;
  b.resize_tiles(2, 2);
  b.set_cursor(1, 1);
  b.set_link_word(int32_t(0xffffffffu));
  b.set_burn_phase(2 << 28);
  // Only bits 28 to 30 are replaced: the top digit f becomes a, which is bit 31 kept plus phase 2.
  EXPECT_EQ(uint32_t(b.layer[MAP_LAYER_LINK_WORD][3]), 0xafffffffu);
}

// A tile's side is a quarter of the zoom. At 128 it is 32 pixels, 1000 / 32 = 31.25 giving 32
// columns and 700 / 32 = 21.9 giving 22 rows; at 192 it is 48. Zoom 1 would give a side of 0, so 1
// is used.
TEST(MapLayerBuffer, ResizeToPixelsRoundsTilesUp) {
  map_layer_bufferst b;
  b.resize_pixels(1000, 700, 128);
  EXPECT_EQ(b.columns, 32);
  EXPECT_EQ(b.rows, 22);
  b.resize_pixels(1000, 700, 192);
  EXPECT_EQ(b.columns, 21);
  EXPECT_EQ(b.rows, 15);
  b.resize_pixels(10, 10, 1);  // a zoom too small for a pixel still sizes
  EXPECT_EQ(b.columns, 10);
}

TEST(MapLayerBuffer, ChangeTestAndSwapCompareWithThePreviousFrame) {
  map_layer_bufferst b;
  b.resize_tiles(3, 3);
  for (int32_t i = 0; i < 9; ++i) EXPECT_TRUE(b.tile_unchanged(i));
  b.set_cursor(1, 1);
  b.set_top(8);
  EXPECT_FALSE(b.tile_unchanged(4));
  EXPECT_TRUE(b.tile_unchanged(3));

  b.swap_frames();
  EXPECT_EQ(b.prev_layer[MAP_LAYER_TOP][4], 8);
  // Clears only the current arrays. The previous frame keeps its 8, so writing 8 again makes the
  // tile unchanged.
  b.clear();
  b.set_top(8);
  EXPECT_TRUE(b.tile_unchanged(4));
  b.set_ramp_word(1);  // a 64-bit layer counts too
  EXPECT_FALSE(b.tile_unchanged(4));
}

TEST(WorldLayerBuffer, SettersResizeClearAndChangeTest) {
  world_layer_bufferst w;
  EXPECT_EQ(w.width_percent, 100);
  // World tiles are 16 pixels wide here: 62.5 and 43.75 round up to 63 and 44.
  w.resize_pixels(1000, 700);
  EXPECT_EQ(w.columns, 63);
  EXPECT_EQ(w.rows, 44);

  w.set_cursor(2, 3);  // row-major: 2 * 63 + 3
  const int32_t i = 129;
  w.set_edge(4, 11);
  w.set_edge_beach(7, 12);
  w.set_edge(8, 99);  // no such layer
  w.set_army(13);
  w.set_terrain_class(14);
  w.add_cloud_flags(1);
  // Flags are added to those already there, and bit 38 needs the 64-bit word.
  w.add_cloud_flags(uint64_t(1) << 38);
  EXPECT_EQ(w.edge[4][i], 11);
  EXPECT_EQ(w.edge_beach[7][i], 12);
  EXPECT_EQ(w.fixed[WORLD_ARMY][i], 13);
  EXPECT_EQ(w.scratch[0][i], 14);
  EXPECT_EQ(w.cloud[i], (uint64_t(1) << 38) | 1);
  EXPECT_FALSE(w.tile_unchanged(i));

  w.swap_frames();
  EXPECT_EQ(w.prev_fixed[WORLD_ARMY][i], 13);
  w.clear();
  EXPECT_EQ(w.scratch[0][i], 14);  // scratch layers survive a clear
  EXPECT_EQ(w.prev_edge[4][i], 11);
  // Row 2 now lies above the clip, so the base stays at the 0 left by the clear.
  w.clip_top = 3;
  w.set_base(5);
  EXPECT_EQ(w.base[i], 0);
}

TEST(ScreenMapZoom, ResizesEveryBufferAndPlacesTheWorldMap) {
  const int32_t saved_w = gps.window_width, saved_h = gps.window_height;
  gps.window_width = 1000;
  gps.window_height = 700;
  map_layer_bufferst first, fifth;
  world_layer_bufferst world;
  gps.map_layer_buffer[0] = &first;
  gps.map_layer_buffer[4] = &fifth;
  gps.world_layer_buffer = &world;

  gps.apply_map_zoom(128);
  EXPECT_EQ(first.columns, 32);
  EXPECT_EQ(fifth.rows, 22);
  EXPECT_EQ(world.x_origin, 0);
  EXPECT_EQ(world.y_origin, 0);
  EXPECT_EQ(world.columns, 63);

  // Half of 1000 is 500 pixels, or 31.25 tiles, so 32 columns that take 512 pixels; 80 percent of
  // 700 is 560, exactly 35 rows.
  world.width_percent = 50;
  world.height_percent = 80;
  gps.apply_map_zoom(192);
  EXPECT_EQ(first.columns, 21);
  EXPECT_EQ(world.columns, 32);
  EXPECT_EQ(world.rows, 35);
  EXPECT_EQ(world.x_origin, 1000 - 512 - 16);
  EXPECT_EQ(world.y_origin, 104);

  // The buffers are locals, so the screen must let go of them before they are destroyed.
  gps.map_layer_buffer[0] = gps.map_layer_buffer[4] = nullptr;
  gps.world_layer_buffer = nullptr;
  gps.window_width = saved_w;
  gps.window_height = saved_h;
}

}  // namespace

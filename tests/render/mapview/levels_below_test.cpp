// Levels seen below open space in graphics mode: which tiles are seen
// through, the ramp tops, the fog by depth, the cut-off of the setting and
// the depth buffer that later passes read.
#include <gtest/gtest.h>

#include <memory>

#include "defs/d_init.h"
#include "keepstead/main_view.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_map_pass.h"
#include "render/mapview/levels_below.h"
#include "render/mapview/map_view_frame.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"
#include "render/texture_indices.h"
#include "world/support/local_map.h"

namespace {

constexpr int16_t TOP = 5;
constexpr int16_t SHAFT_X = 5, SHAFT_Y = 6;

class levels_below_test : public local_map_test {
protected:
  scoped_screen screen_{16, 16, true};
  // Buffer 0 belongs to the view level and buffer k to the level k below it. With the view at
  // level 5, the floor at level 1 belongs to buffer 4.
  map_layer_bufferst buffers_[9];
  map_layer_bufferst *saved_buffers_[9] = {};
  int32_t saved_scroll_[3] = {scrollx, scrolly, scrollz};
  std::unique_ptr<texture_index_tablest> saved_slots_ = std::make_unique<texture_index_tablest>(gps.texture_indices);
  int32_t saved_blank_ = gps.black_background_texture;
  int32_t saved_shown_ = d_init.lower_elevations_shown;
  map_viewportst view_;

  levels_below_test() {
    // Six levels of floor with a shaft of open space from the top down to a
    // floor at level 1.
    make_map(1, 1, TOP + 1, TILETYPE_LAYER_FLOOR_1);
    // Levels 2 to 5 are opened, so from the top the sight passes four open tiles, its own
    // included, before it meets the floor at level 1.
    for (int16_t z = 2; z <= TOP; ++z) set_tile(SHAFT_X, SHAFT_Y, z, TILETYPE_OPEN_SPACE);
    for (int k = 0; k < 9; ++k) {
      buffers_[k].resize_tiles(16, 16);
      saved_buffers_[k] = gps.map_layer_buffer[k];
      gps.map_layer_buffer[k] = &buffers_[k];
    }
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = i;
    gps.black_background_texture = 77;
    scrollx = scrolly = 0;
    scrollz = TOP;
  }
  // The global pointers are put back before the members are destroyed, so none is left pointing
  // into buffers_.
  ~levels_below_test() override {
    for (int k = 0; k < 9; ++k) gps.map_layer_buffer[k] = saved_buffers_[k];
    scrollx = saved_scroll_[0];
    scrolly = saved_scroll_[1];
    scrollz = saved_scroll_[2];
    gps.texture_indices = *saved_slots_;
    gps.black_background_texture = saved_blank_;
    d_init.lower_elevations_shown = saved_shown_;
  }

  // The setting and the scroll must be in place before this call: prepare() takes over the scroll,
  // and the layer pointers are then handed to the view by hand before the map is drawn.
  void draw(int32_t shown) {
    d_init.lower_elevations_shown = shown;
    view_.prepare();
    for (int k = 0; k < 9; ++k) view_.layer_buffers[k] = gps.map_layer_buffer[k];
    draw_graphics_map(mainview, 0, view_);
  }
  int32_t at(int k, int layer, int x = SHAFT_X, int y = SHAFT_Y) {
    return buffers_[k].layer[layer][x * buffers_[k].rows + y];
  }
  static int32_t slot_of(const char *token) { return find_texture_token(token)->first; }
};

}  // namespace

TEST_F(levels_below_test, RampTopsTakeTheFirstRowWhoseWallsAreAllThere) {
  for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = i;
  // A row fits when all its walls are present, even if there are more. 0xFF00 sets all eight wall
  // bits yet takes the N_S_E_W row, and 0x4500 takes N_E_SW although N_E would fit too, so the
  // order of the rows decides.
  struct {
    uint64_t walls;
    const char *token;
  } cases[] = {
      {0x100 | 0x400 | 0x4000, "MULTILEVEL_RAMP_WITH_WALL_N_E_SW"},
      {0x100 | 0x400, "MULTILEVEL_RAMP_WITH_WALL_N_E"},
      {0xFF00, "MULTILEVEL_RAMP_WITH_WALL_N_S_E_W"},
      {0x1000, "MULTILEVEL_RAMP_WITH_WALL_NW"},
      {0xF000, "MULTILEVEL_RAMP_WITH_WALL_NW_NE_SW_SE"},
  };
  // Bit 0 marks the ramp itself, apart from the wall bits above it, so it is added to each case.
  for (const auto &c : cases) EXPECT_EQ(ramp_top_texture(c.walls | 1), slot_of(c.token)) << c.token;
  EXPECT_EQ(ramp_top_texture(1), TS_MULTILEVEL_AIR) << "a ramp with no walls";
  EXPECT_EQ(ramp_top_texture(0), TS_MULTILEVEL_AIR) << "no ramp";
}

TEST_F(levels_below_test, LiquidOrABuildingStopsTheSight) {
  EXPECT_TRUE(tile_is_see_through(world, SHAFT_X, SHAFT_Y, TOP));
  EXPECT_FALSE(tile_is_see_through(world, 1, 1, TOP)) << "a floor";
  set_liquid_at(SHAFT_X, SHAFT_Y, TOP, 1, LIQUID_WATER);
  EXPECT_FALSE(tile_is_see_through(world, SHAFT_X, SHAFT_Y, TOP));
  // The liquid is taken away again so that the building occupancy alone decides the checks that
  // follow.
  set_liquid_at(SHAFT_X, SHAFT_Y, TOP, 0, LIQUID_WATER);
  block_at(SHAFT_X, SHAFT_Y, TOP)->occupancy[SHAFT_X][SHAFT_Y] |= 3;
  EXPECT_FALSE(tile_is_see_through(world, SHAFT_X, SHAFT_Y, TOP)) << "building occupancy 3";
  // Assigned rather than or-ed in: the low bits are 3 at this point, and 3 | 2 would still be 3.
  block_at(SHAFT_X, SHAFT_Y, TOP)->occupancy[SHAFT_X][SHAFT_Y] = 2;
  EXPECT_TRUE(tile_is_see_through(world, SHAFT_X, SHAFT_Y, TOP)) << "building occupancy 2";
}

TEST_F(levels_below_test, WithNoLevelsShownTheShaftIsFoggedOverWhole) {
  draw(0);
  EXPECT_EQ(at(1, MAP_LAYER_TOP), TS_MULTILEVEL_AIR_FADE + 6) << "the most opaque fog";
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(at(k, MAP_LAYER_BASE), 0) << k;
  // The count is 0 here, which differs from the -1 that a view at level 0 gives.
  EXPECT_EQ(view_.levels_seen_below(SHAFT_X, SHAFT_Y), 0) << "no depth below written";
  EXPECT_EQ(at(1, MAP_LAYER_TOP, 1, 1), 0) << "a floor cell gets no fog";
}

TEST_F(levels_below_test, ThreeLevelsShownDrawThreeBuffersThenFogTheRest) {
  draw(3);
  for (int k = 1; k <= 2; ++k) EXPECT_EQ(at(k, MAP_LAYER_BASE), 0) << "open level " << k << " shows through";
  // Buffer 4 is where the shaft's floor would show, but with three levels allowed the sight ends
  // at level 2, in buffer 3.
  EXPECT_EQ(at(4, MAP_LAYER_BASE), 0) << "nothing drawn past the setting";
  EXPECT_EQ(at(1, MAP_LAYER_TOP), TS_MULTILEVEL_AIR_FADE + 6) << "the cut-off tile is open: full fog";
  EXPECT_EQ(view_.levels_seen_below(SHAFT_X, SHAFT_Y), 3);
}

TEST_F(levels_below_test, TheFloorAtTheBottomOfAShaftIsDrawnUnderItsFog) {
  // Four open levels over a wet floor at level 1: all four levels show.
  set_liquid_at(SHAFT_X, SHAFT_Y, 1, 3, LIQUID_WATER);
  // The setting allows more levels than the shaft has, so the floor ends the sight: 5 - 1 = 4
  // levels down, in buffer 4.
  draw(8);
  EXPECT_EQ(at(4, MAP_LAYER_SIDE_WORD), 0x2C) << "the floor at level 1 in buffer 4";
  // The fog thickens with depth: four levels give the fade picture + 2, one level gives the plain
  // TS_MULTILEVEL_AIR in the cut-off test, and a sight that ends in open space gives + 6.
  EXPECT_EQ(at(1, MAP_LAYER_TOP), TS_MULTILEVEL_AIR_FADE + 2) << "fog of the deepest drawn depth less one";
  EXPECT_EQ(view_.levels_seen_below(SHAFT_X, SHAFT_Y), 4);
}

TEST_F(levels_below_test, AtTheCutOffAFloorJustBelowKeepsItsPicture) {
  // One level shown, a floor right under the open view tile: the cut-off
  // must not take the floor's base away (only a see-through level's).
  set_tile(SHAFT_X, SHAFT_Y, TOP - 1, TILETYPE_LAYER_FLOOR_1);
  // The steps of draw() are done by hand here, because a value has to be planted in buffer 1
  // between preparing the view and drawing the levels below.
  d_init.lower_elevations_shown = 1;
  view_.prepare();
  for (int k = 0; k < 9; ++k) view_.layer_buffers[k] = gps.map_layer_buffer[k];
  for (int k = 0; k < 9; ++k) buffers_[k].clear();
  // The planted 55 tells the outcomes apart: 55 would mean that the base was left alone, 0 that it
  // was taken away, and the STONE_FLOOR_5 slot that the floor was drawn over it.
  buffers_[1].layer[MAP_LAYER_BASE][SHAFT_X * buffers_[1].rows + SHAFT_Y] = 55;
  // Row before column: the layer cursor has to stand on the cell of the tile before the levels
  // below it are drawn.
  set_layer_cursor_rotated(buffers_[0], SHAFT_Y, SHAFT_X, view_);
  draw_levels_below(mainview, view_, SHAFT_X, SHAFT_Y, TOP, SHAFT_X, SHAFT_Y, 0, nullptr);
  EXPECT_EQ(at(1, MAP_LAYER_BASE), find_texture_token("STONE_FLOOR_5")->first) << "the floor below keeps its picture";
  EXPECT_EQ(at(0, MAP_LAYER_BASE), 0) << "the open view tile's black base is taken away";
  EXPECT_EQ(at(1, MAP_LAYER_TOP), TS_MULTILEVEL_AIR) << "no ramp below: the plain fog";
  EXPECT_EQ(view_.levels_seen_below(SHAFT_X, SHAFT_Y), 1);
}

TEST_F(levels_below_test, NoLevelBelowTheBottomIsEverLookedAt) {
  // With levels 1 and 0 open as well, no floor ends the sight; only the bottom of the map can.
  set_tile(SHAFT_X, SHAFT_Y, 1, TILETYPE_OPEN_SPACE);
  set_tile(SHAFT_X, SHAFT_Y, 0, TILETYPE_OPEN_SPACE);
  scrollz = 1;
  draw(8);
  EXPECT_EQ(view_.levels_seen_below(SHAFT_X, SHAFT_Y), 1) << "a view level of 1 draws only level 0";
  // From level 0 there is nothing to look into, even though its tile is open and eight levels are
  // allowed.
  scrollz = 0;
  draw(8);
  EXPECT_EQ(view_.levels_seen_below(SHAFT_X, SHAFT_Y), -1) << "level 0 draws nothing below";
}

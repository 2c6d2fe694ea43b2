// The graphics-mode terrain pass: buffers cleared each frame, hidden dig
// marks, the tile choice's outputs in their layers, unrevealed speckle and
// the adventurer's memory map.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_mode.h"
#include "keepstead/main_view.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_map_pass.h"
#include "render/mapview/map_view_frame.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"
#include "render/texture_indices.h"
#include "units/unit.h"
#include "world/memory_glyph.h"
#include "world/support/local_map.h"

namespace {

// Fixture for the whole terrain pass with two real buffers: `level_` for the view level z = 1 and
// `below_` for z = 0. The globals are saved by member initialisers before the constructor changes
// them.
class graphics_map_pass_test : public local_map_test {
protected:
  scoped_screen screen_{16, 16, true};
  map_layer_bufferst level_, below_;
  map_layer_bufferst *saved_buffers_[2] = {gps.map_layer_buffer[0], gps.map_layer_buffer[1]};
  int32_t saved_scroll_[3] = {scrollx, scrolly, scrollz};
  std::unique_ptr<texture_index_tablest> saved_slots_ = std::make_unique<texture_index_tablest>(gps.texture_indices);
  int32_t saved_blank_ = gps.black_background_texture;
  map_viewportst view_;

  graphics_map_pass_test() {
    make_map(1, 1, 2, TILETYPE_LAYER_FLOOR_1);
    level_.resize_tiles(16, 16);
    below_.resize_tiles(16, 16);
    gps.map_layer_buffer[0] = &level_;
    gps.map_layer_buffer[1] = &below_;
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = i;
    // A known number for the blank texture lets tests tell a cell drawn black from one left at 0.
    gps.black_background_texture = 77;
    scrollx = scrolly = 0;
    scrollz = 1;
  }
  // The buffers in `gps` point at members of this object, so they are put back before those
  // members are destroyed.
  ~graphics_map_pass_test() override {
    gps.map_layer_buffer[0] = saved_buffers_[0];
    gps.map_layer_buffer[1] = saved_buffers_[1];
    scrollx = saved_scroll_[0];
    scrolly = saved_scroll_[1];
    scrollz = saved_scroll_[2];
    gps.texture_indices = *saved_slots_;
    gps.black_background_texture = saved_blank_;
  }

  // Hands the pass all nine of `gps`'s layer buffers, not just the view level's, so clearing of
  // lower levels can be checked too.
  void draw(uint32_t ms = 0) {
    view_.prepare();
    for (int k = 0; k < 9; ++k) view_.layer_buffers[k] = gps.map_layer_buffer[k];
    draw_graphics_map(mainview, ms, view_);
  }
  // Cells are stored column by column: with 16 rows, (2, 3) is index 2 * 16 + 3 = 35.
  int32_t at(map_layer_bufferst &b, int layer, int x, int y) { return b.layer[layer][x * b.rows + y]; }
};

}  // namespace

TEST_F(graphics_map_pass_test, BuffersAreClearedAndTheLevelsOwnTilesWritten) {
  // Stale values from an imagined earlier frame. The unit layer is also marked as written, since
  // the test stores into it directly.
  below_.layer[MAP_LAYER_BASE][0] = 5;
  below_.layer[MAP_LAYER_UNIT][0] = 6;
  below_.mark_layer_written(MAP_LAYER_UNIT);
  set_liquid_at(4, 4, 1, 3, LIQUID_WATER);
  draw();
  EXPECT_EQ(at(below_, MAP_LAYER_BASE, 0, 0), 0) << "a lower level's base is emptied";
  EXPECT_EQ(at(below_, MAP_LAYER_UNIT, 0, 0), 0);
  EXPECT_EQ(at(level_, MAP_LAYER_BASE, 2, 2), find_texture_token("STONE_FLOOR_5")->first)
      << "the view level's rock floor shows its own picture";
  EXPECT_EQ(at(level_, MAP_LAYER_SIDE_WORD, 4, 4), 0x2C) << "shallow water's code";
}

// The dig kind is stored from DESIG_DIG_SHIFT up. Kinds 3 and 6 give the channel and up-stair
// markers even though the tile is hidden. The two occupancy bits 24 and 25 together move the
// picture one column on, and without them it stays in column 0.
TEST_F(graphics_map_pass_test, HiddenDigDesignationsShowOnlyTheirMarker) {
  designation(3, 5, 1) = DESIG_HIDDEN | (3u << DESIG_DIG_SHIFT);
  block_at(3, 5, 1)->occupancy[3][5] = 3u << 24;  // both marks: column 1
  designation(4, 5, 1) = DESIG_HIDDEN | (6u << DESIG_DIG_SHIFT);
  designation(5, 5, 1) = DESIG_HIDDEN | (7u << DESIG_DIG_SHIFT);
  draw();
  EXPECT_EQ(at(level_, MAP_LAYER_DESIGNATION, 3, 5), TS_DESIGNATION_DIG_CHANNEL + 1);
  EXPECT_EQ(at(level_, MAP_LAYER_DESIGNATION, 4, 5), TS_DESIGNATION_DIG_STAIR_UP);
  EXPECT_EQ(at(level_, MAP_LAYER_DESIGNATION, 5, 5), 0) << "kind 7 draws nothing";
}

// With all 256 tiles hidden underground, nearly every cell is the blank texture 77. The few others
// must lie in the hidden rock range, and the test asks for one to four of them, not for fixed
// places.
TEST_F(graphics_map_pass_test, UnrevealedRockSpecklesInTheBaseLayer) {
  for (int16_t x = 0; x < 16; ++x)
    for (int16_t y = 0; y < 16; ++y) designation(x, y, 1) = DESIG_HIDDEN | DESIG_SUBTERRANEAN;
  draw();
  int speckles = 0;
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) {
      const int32_t base = at(level_, MAP_LAYER_BASE, x, y);
      if (base == 77) continue;
      ++speckles;
      EXPECT_GE(base, TS_HIDDEN_ROCK);
      EXPECT_LE(base, TS_HIDDEN_ROCK_LAST_);
    }
  EXPECT_GE(speckles, 1);
  EXPECT_LE(speckles, 4);
}

TEST_F(graphics_map_pass_test, StairCellsAreFlaggedToBlink) {
  // Takes the first type that counts as an up stair, so the test doesn't depend on its number.
  int32_t up = -1;
  for (int32_t t = 2; t < TILETYPE_COUNT && up < 0; ++t)
    if (tiletype_is_up_stair(t)) up = t;
  ASSERT_GT(up, 0);
  set_tile(6, 6, 1, uint16_t(up));
  draw(250);
  EXPECT_EQ(*mainview.cell_flag(6, 6) & MAP_CELL_BLINKING, MAP_CELL_BLINKING);
  EXPECT_EQ(mainview.frame_ms, 250u);
}

// Two designation bits and a stored glyph feed separate layers. Bits 5 and 7 bring out the
// remembered building and creature, the item layer stays empty because its bit isn't set, and
// glyph 219 becomes the wall picture in the base layer.
TEST_F(graphics_map_pass_test, TilesOutOfSightShowWhatTheAdventurerRemembers) {
  const int32_t saved_mode = gamemode;
  gamemode = GAMEMODE_ADVENTURE;
  unitst adventurer;
  world.units_active.push_back(&adventurer);
  world.adventurer = &adventurer;
  block_at(2, 2, 1)->designation[2][2] |= (1u << 7) | (1u << 5);
  set_memory_glyph(world, 2, 2, 1, 219);
  set_memory_glyph(world, 3, 2, 1, 'g');  // a character with no picture
  view_.prepare();
  // Set by hand between `prepare()` and the pass, which is why this test doesn't use `draw()`.
  view_.is_adventure = true;
  for (int k = 0; k < 9; ++k) view_.layer_buffers[k] = gps.map_layer_buffer[k];
  draw_graphics_map(mainview, 0, view_);
  EXPECT_EQ(at(level_, MAP_LAYER_UNIT, 2, 2), TS_MEMORY_MAP + 0) << "a creature was seen there";
  EXPECT_EQ(at(level_, MAP_LAYER_BUILDING, 2, 2), TS_MEMORY_MAP + 2);
  EXPECT_EQ(at(level_, MAP_LAYER_ITEM, 2, 2), 0);
  EXPECT_EQ(at(level_, MAP_LAYER_BASE, 2, 2), TS_MEMORY_MAP + 3) << "a remembered wall";
  EXPECT_EQ(at(level_, MAP_LAYER_BASE, 3, 2), gps.black_background_texture) << "the cleared cell";
  // The adventurer is a local object, so both references to it are dropped before it goes out of
  // scope.
  world.units_active.clear();
  world.adventurer = nullptr;
  gamemode = saved_mode;
}

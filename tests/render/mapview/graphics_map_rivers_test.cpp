// Running water and magma seen from above: the brook surface over a dry or
// running bed, the frame that travels with the flow, the banks and inner
// corners of a river, and the glow of magma below open space.
#include <gtest/gtest.h>

#include <memory>

#include "render/mapview/graphics_map_features.h"
#include "render/mapview/graphics_map_rivers.h"
#include "render/mapview/graphics_map_tile.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "world/support/local_map.h"

namespace {

class graphics_map_rivers_test : public local_map_test {
protected:
  std::unique_ptr<texture_index_tablest> saved_ = std::make_unique<texture_index_tablest>(gps.texture_indices);

  graphics_map_rivers_test() {
    make_map(1, 1, 2, TILETYPE_OPEN_SPACE);
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = i;
    // Level 0 is an open channel of water; level 1 its surface.
    for (int16_t x = 0; x < 16; ++x)
      for (int16_t y = 0; y < 16; ++y) set_liquid_at(x, y, 0, 7, LIQUID_WATER);
  }
  ~graphics_map_rivers_test() override { gps.texture_indices = *saved_; }

  static graphics_map_tilest choose(int16_t x, int16_t y, int16_t z, int16_t flow_counter = 0) {
    return select_graphics_map_tile(world, x, y, z, 0, 0, flow_counter, 0, nullptr);
  }
  // Array `a` (in token order) of a brook or river block, row and frame.
  static int32_t brook(int32_t a, int32_t row, int32_t frame) { return TS_BROOK + a * 64 + row * 16 + frame; }
  static int32_t river(int32_t a, int32_t frame) { return TS_RIVER + a * 64 + frame; }
  static void wall_below(int16_t x, int16_t y) {
    set_tile(x, y, 0, TILETYPE_LAYER_ROUGH_WALL);
    set_liquid_at(x, y, 0, 0, LIQUID_WATER);
  }
};

enum { TO_E = 7, BED = 8, BED_N = 9, BED_S_W = 15, BED_SOURCE = 17, CORNER_NW = 18, CORNER_NE = 19, CORNER_NW_SE = 22 };

}  // namespace

TEST_F(graphics_map_rivers_test, TheFrameTravelsWithTheFlow) {
  EXPECT_EQ(running_water_frame(1, 0, 5, 0, 37), 8) << "(37 + 50) mod 160, in tens";
  EXPECT_EQ(running_water_frame(1, 0, 6, 0, 37), 9) << "one frame further along the stream";
  EXPECT_EQ(running_water_frame(-1, 0, 5, 0, 37), ((37 + 9950) % 160) / 10);
  EXPECT_EQ(running_water_frame(1, -1, 3, 4, 0), ((10 * 1001) % 160) / 10);
  EXPECT_EQ(running_water_frame(0, 0, 5, 5, 37), 0) << "still water";
}

TEST_F(graphics_map_rivers_test, BrooksShowTheirBedOrTheDryStone) {
  set_tile(5, 5, 1, 379);
  const graphics_map_tilest still = choose(5, 5, 1, 37);
  EXPECT_EQ(still.base_texture, brook(BED, 2, 0)) << "no current: frame 0 of row 2";
  EXPECT_EQ(still.upper_texture, 0) << "and no flowing water";
  EXPECT_EQ(still.tile_flags & 1, 1u);

  block_at(5, 5, 0)->liquid_current[5][5] = 1 | 2 << 3;  // running east
  const graphics_map_tilest running = choose(5, 5, 1, 37);
  EXPECT_EQ(running.upper_texture, brook(TO_E, 2, 8)) << "frame (37 + 50) mod 160 / 10 of row 2";
  EXPECT_EQ(running.base_texture, brook(BED, 2, 8));
  block_at(5, 5, 0)->liquid_current[5][5] = 0;

  wall_below(5, 4);
  wall_below(5, 6);
  EXPECT_EQ(choose(5, 5, 1).base_texture, brook(BED_SOURCE, 2, 0)) << "banks north and south";

  set_liquid_at(5, 5, 0, 0, LIQUID_WATER);
  const graphics_map_tilest dry = choose(5, 5, 1);
  EXPECT_EQ(dry.base_texture, find_texture_token("STONE_FLOOR_5")->first);
  EXPECT_EQ(dry.upper_texture, 0);
}

TEST_F(graphics_map_rivers_test, RiversTakeBanksFromTheirDiagonalsAndShowInnerCorners) {
  wall_below(4, 4);
  wall_below(6, 4);
  const graphics_map_tilest banked = choose(5, 5, 1);
  EXPECT_EQ(banked.base_texture, river(BED_N, 0)) << "closed NW and NE make a north bank";
  EXPECT_EQ(banked.overlay_texture, 0) << "corners beside a bank are none";
  EXPECT_EQ(banked.spatter_word >> 31, 1u);

  const graphics_map_tilest nw = choose(7, 5, 1);
  EXPECT_EQ(nw.base_texture, river(BED, 0));
  EXPECT_EQ(nw.overlay_texture, river(CORNER_NW, 0)) << "(6, 4) closes only the north-west corner of (7, 5)";
  EXPECT_EQ(choose(3, 5, 1).overlay_texture, river(CORNER_NE, 0)) << "(4, 4) is the north-east corner of (3, 5)";
  wall_below(8, 6);
  EXPECT_EQ(choose(7, 5, 1).overlay_texture, river(CORNER_NW_SE, 0));
  wall_below(6, 6);
  EXPECT_EQ(choose(7, 5, 1).base_texture, river(BED_S_W, 0))
      << "closed NW and SW make a west bank, and beside it SE a south one";
}

TEST_F(graphics_map_rivers_test, MagmaGlowsBelowOpenSpace) {
  // Set straight in the word: magma meeting the channel's water would harden.
  designation(8, 8, 0) |= LIQUID_MAGMA;
  const uint32_t r = tile_position_draw(8, 8, 1, 100000000, 10000);
  // The counter that puts the glow at v = 650, then at 651.
  const int32_t at650 = int32_t((int64_t(r % 10000) + 10080 - 650) % 1000);
  EXPECT_EQ(choose(8, 8, 1, int16_t(at650)).base_texture, TS_MAGMA + 1);
  EXPECT_EQ(choose(8, 8, 1, int16_t((at650 + 999) % 1000)).base_texture, TS_MAGMA + 2);
  designation(8, 8, 0) &= ~uint32_t(LIQUID_MAGMA | 7);
  EXPECT_EQ(choose(8, 8, 1).base_texture, gps.black_background_texture) << "nothing below";
}

// The post-pass of the graphics terrain: spatter shapes joined with their
// neighbours and the ramp and caster shadows on floors that receive them.
#include <gtest/gtest.h>

#include <memory>

#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/spatter_shadow_pass.h"
#include "render/screen.h"
#include "render/sprites/map_sprite_caches.h"
#include "render/texture_indices.h"

namespace {

constexpr int32_t SPATTER = int32_t(0x80000000u);
constexpr int32_t kind_bits(int32_t kind) { return kind << 6; }

class spatter_shadow_pass_test : public ::testing::Test {
protected:
  map_layer_bufferst buffer_;
  map_viewportst view_;
  std::unique_ptr<texture_index_tablest> saved_slots_ = std::make_unique<texture_index_tablest>(gps.texture_indices);

  spatter_shadow_pass_test() {
    buffer_.resize_tiles(6, 6);
    buffer_.clear();
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = i;
    view_.origin_x = 10;
    view_.origin_y = 20;
    view_.origin_z = 3;
  }
  ~spatter_shadow_pass_test() override { gps.texture_indices = *saved_slots_; }

  int32_t &link(int c, int r) { return buffer_.layer[MAP_LAYER_LINK_WORD][c * buffer_.rows + r]; }
  int32_t &shadow(int c, int r) { return buffer_.layer[MAP_LAYER_SHADOW_WORD][c * buffer_.rows + r]; }
  int64_t &ramp(int c, int r) { return buffer_.wide_layer[MAP_LAYER_RAMP_WORD][c * buffer_.rows + r]; }
  int32_t spatter_at(int c, int r) { return buffer_.layer[MAP_LAYER_SPATTER][c * buffer_.rows + r]; }
  int32_t shape(int c, int r) { return link(c, r) & 0x3f; }
  void run() { run_spatter_shadow_pass(buffer_, view_, 0); }
};

}  // namespace

TEST_F(spatter_shadow_pass_test, SpatterJoinsWithTheSameKindAround) {
  // A plus of blood with its centre at (2, 2), a lone patch, a fixed shape
  // and mud beside the blood that does not join it.
  for (auto [c, r] : {std::pair{2, 2}, {2, 1}, {2, 3}, {1, 2}, {3, 2}}) link(c, r) = SPATTER | kind_bits(1) | 1;
  link(5, 5) = SPATTER | kind_bits(1) | 1;
  link(0, 5) = SPATTER | kind_bits(1) | 25;
  link(4, 2) = SPATTER | kind_bits(12) | 1;
  link(0, 0) = 0x12345;  // no spatter bit: shape and kind are cleared
  run();
  EXPECT_GE(shape(2, 2), 2);
  EXPECT_LE(shape(2, 2), 6);
  EXPECT_EQ(shape(2, 1), 18) << "joined below only";
  EXPECT_EQ(shape(2, 3), 17) << "joined above only";
  EXPECT_EQ(shape(1, 2), 20) << "joined right only";
  EXPECT_EQ(shape(3, 2), 19) << "joined left only: the mud is another kind";
  EXPECT_EQ(shape(5, 5), 1);
  EXPECT_EQ(shape(0, 5), 25) << "a fixed shape keeps its shape";
  EXPECT_EQ(spatter_at(0, 5), TS_SPATTER_PARTIAL + 16 * 1 + 1) << "and is still drawn (PARTIAL_1B)";
  EXPECT_EQ(link(0, 0) & 0x7ff, 0);
  EXPECT_EQ(spatter_at(0, 0), 0);

  // The surrounded variant is the same each frame for the same place.
  const int32_t first = shape(2, 2);
  link(2, 2) = SPATTER | kind_bits(1) | 1;
  run();
  EXPECT_EQ(shape(2, 2), first);
}

TEST_F(spatter_shadow_pass_test, SpatterOnARampIsNotDrawn) {
  link(1, 1) = SPATTER | kind_bits(14) | 1;
  ramp(1, 1) = 0x10009;
  run();
  EXPECT_EQ(spatter_at(1, 1), 0);
  EXPECT_EQ(map_sprite_caches.get_spatter_texture(SPATTER | kind_bits(14) | 1, 0), TS_SPATTER_FULL + 14 + 16 * 19)
      << "FULL_ISOLATED of water";
  EXPECT_EQ(map_sprite_caches.get_spatter_texture(kind_bits(16) | 1, 0), 0) << "no kind 16";
}

TEST_F(spatter_shadow_pass_test, RampShadowsFollowTheWallsOnTheFarSide) {
  struct {
    const char *what;
    int nb;  // NW, N, NE, W, E, SW, S, SE
    uint32_t walls;
    uint32_t bits;
  } cases[] = {
      {"ramp above with its N wall", 1, 0x100, 0x800000},
      {"ramp above with N and S walls", 1, 0x900, 0},
      {"ramp above with NW and NE", 1, 0x3000, 0x800000},
      {"ramp above with only NW", 1, 0x1000, 0x1000000},
      {"ramp below with only SE", 6, 0x8000, 0x800},
      {"ramp on the left with W and SW", 3, 0x4200, 0x40000},
      {"ramp on the right with only NE", 4, 0x2000, 0x80000},
      {"ramp with no walls", 4, 0, 0},
      {"upper-left ramp with NW", 0, 0x1000, 0x2000000},
      {"lower-right ramp with SE", 7, 0x8000, 0x400},
      {"upper-left ramp with N", 0, 0x100, 0},
  };
  for (const auto &c : cases) {
    int64_t ramps[8] = {};
    int32_t shadows[8] = {};
    bool present[8] = {true, true, true, true, true, true, true, true};
    ramps[c.nb] = int64_t(c.walls) | 9;
    EXPECT_EQ(shadow_bits_from_neighbours(ramps, shadows, present), c.bits) << c.what;
  }
}

TEST_F(spatter_shadow_pass_test, CornerShadowsGiveWayToTheSides) {
  int64_t ramps[8] = {};
  int32_t shadows[8] = {};
  bool present[8] = {true, true, true, true, true, true, true, true};
  ramps[1] = 0x1000 | 9;  // above, wall NW
  ramps[0] = 0x1000 | 9;  // upper-left, wall NW
  EXPECT_EQ(shadow_bits_from_neighbours(ramps, shadows, present), 0x1000000u);
  ramps[1] = 0;
  ramps[2] = 0x2000 | 9;  // upper-right, wall NE
  EXPECT_EQ(shadow_bits_from_neighbours(ramps, shadows, present), 0x2000000u | 0x200000u);
  present[0] = false;
  EXPECT_EQ(shadow_bits_from_neighbours(ramps, shadows, present), 0x200000u) << "a neighbour outside is skipped";
}

TEST_F(spatter_shadow_pass_test, OnlyReceivingCellsTakeShadowsAndTheInputBitsAreCleared) {
  shadow(0, 1) = 1;                 // receives, in column 0
  shadow(1, 1) = 2;                 // casts, to its left neighbour
  ramp(0, 0) = 0x100 | 9;           // a ramp above (0, 1) with its N wall
  shadow(4, 4) = 0;                 // does not receive
  ramp(4, 3) = 0x100 | 9;
  shadow(3, 4) = 2;
  run();
  EXPECT_EQ(uint32_t(shadow(0, 1)), 0x800000u | 0x20u) << "the ramp above and the caster on the right";
  EXPECT_EQ(shadow(4, 4), 0);
  EXPECT_EQ(shadow(1, 1), 0) << "input bits cleared";
  EXPECT_EQ(shadow(3, 4), 0);
}

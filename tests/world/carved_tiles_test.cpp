// The tile writes of the carving generators: sealing around a carved tile
// inside the generation box, the feature marks, the layer index, and the test
// for ground that keeps its water.
#include <gtest/gtest.h>

#include "support/local_map.h"
#include "world/carved_tiles.h"
#include "world/map_block.h"

namespace {

constexpr uint32_t CARVE_SEEN = 0x400000;

struct carved_tiles_test : local_map_test {
  carved_tiles_test() { make_map(1, 1, 3, 215); }
};

}  // namespace

TEST_F(carved_tiles_test, SealingStaysInsideTheBoxAndTurnsPoolsToWallWithAFloorAbove)
{
  set_tile(4, 5, 1, 2);  // a murky pool west of the carved tile
  map_blockst *block = world.get_map_block(4, 5, 1);
  block->designation[4][5] |= 3 | 0x200000;
  // The box leaves out the column x = 6 and the level above.
  const carve_boxst box{0, 5, 0, 15, 0, 1};
  seal_around_carved_tile(world, 5, 5, 1, box);
  for (int16_t x = 4; x <= 6; ++x)
    for (int16_t y = 4; y <= 6; ++y) EXPECT_EQ((designation(x, y, 1) & CARVE_SEEN) != 0, x <= 5) << x << ' ' << y;
  EXPECT_EQ(world.get_tiletype(4, 5, 1), 215) << "no soil layer there";
  EXPECT_EQ(designation(4, 5, 1) & (7u | 0x200000u), 0u) << "the pool's liquid is gone";
  const uint16_t above = world.get_tiletype(4, 5, 2);
  EXPECT_GE(above, 348);
  EXPECT_LE(above, 351);
  EXPECT_EQ(designation(5, 5, 2) & CARVE_SEEN, 0u) << "the level above lies outside the box";

  // A level outside the box is left alone; the tile above inside it is marked.
  seal_around_carved_tile(world, 8, 8, 2, box);
  EXPECT_EQ(designation(8, 8, 2) & CARVE_SEEN, 0u);
  seal_around_carved_tile(world, 8, 8, 1, carve_boxst{0, 15, 0, 15, 0, 2});
  EXPECT_NE(designation(8, 8, 2) & CARVE_SEEN, 0u);
}

TEST_F(carved_tiles_test, FeatureMarksAndLayerIndex)
{
  map_blockst *block = world.get_map_block(3, 3, 0);
  set_tile_feature_marks(world, 3, 3, 0, 4, 7, 12, 2);
  EXPECT_EQ(block->local_feature, 4);
  EXPECT_EQ(block->global_feature, 7);
  EXPECT_EQ(block->global_feature_layer, 12);
  EXPECT_EQ(block->saved_value_2, 2);
  EXPECT_NE(designation(3, 3, 0) & DESIG_LOCAL_FEATURE, 0u);
  EXPECT_NE(designation(3, 3, 0) & DESIG_GLOBAL_FEATURE, 0u);
  // -1 clears a mark and leaves the block's index; layer -2 keeps the layer.
  set_tile_feature_marks(world, 3, 3, 0, -1, -1, -1, -2);
  EXPECT_EQ(designation(3, 3, 0) & (DESIG_LOCAL_FEATURE | DESIG_GLOBAL_FEATURE), 0u);
  EXPECT_EQ(block->local_feature, 4);
  EXPECT_EQ(block->saved_value_2, 2);
  set_tile_feature_marks(world, 3, 3, 9, 1, 1, 1, 1);  // outside the map: nothing

  block->designation[3][4] = 0xFFFFFFFFu;
  set_layer_index(world, 3, 4, 0, 5);
  EXPECT_EQ((designation(3, 4, 0) & DESIG_LAYER_MASK) >> DESIG_LAYER_SHIFT, 5u);
  EXPECT_EQ(designation(3, 4, 0) | DESIG_LAYER_MASK, 0xFFFFFFFFu) << "only the layer bits change";
  set_layer_index(world, 3, 4, 7, 5);
}

TEST_F(carved_tiles_test, GroundThatKeepsItsWater)
{
  world_datast data;
  data.allocate(1, 1);
  world_datast *saved = world.world_data;
  world.world_data = &data;
  struct casest {
    int16_t elevation, rainfall, temperature;
    bool kept;
  };
  EXPECT_FALSE(is_frozen_or_standing_water_tile(world, 40, 40)) << "outside the map";
  const casest cases[] = {
      {120, 50, 40, false},  // plain land
      {60, 50, 40, true},    // ocean, ground below 99
      {120, 50, -30, true},  // frozen: glacier or tundra
  };
  for (const casest &c : cases) {
    int16_t *v = data.square(0, 0).values;
    v[WORLD_SQUARE_ELEVATION] = c.elevation;
    v[WORLD_SQUARE_RAINFALL] = c.rainfall;
    v[WORLD_SQUARE_TEMPERATURE] = c.temperature;
    data.build_regions();
    EXPECT_EQ(is_frozen_or_standing_water_tile(world, 5, 5), c.kept) << c.elevation << ' ' << c.temperature;
  }
  world.world_data = saved;
}

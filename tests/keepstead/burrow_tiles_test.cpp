// A random tile of a burrow that a unit can reach.

#include <gtest/gtest.h>

#include "core/random.h"
#include "keepstead/plotinfo_records.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/support/local_map.h"

namespace {

struct BurrowTileTest : local_map_test {
  BurrowTileTest()
  {
    make_map(2, 2, 1, TILETYPE_LAYER_FLOOR_1);
    for (map_blockst *b : world.map_blocks)
      for (auto &row : b->walk_group)
        for (uint32_t &g : row) g = 1;
  }
};

TEST_F(BurrowTileTest, OnlyMarkedTilesOfItsBlocksAreChosen)
{
  burrowst burrow;
  burrow.id = 4;
  unitst unit;
  unit.pos.x = unit.pos.y = 1;
  unit.pos.z = 0;
  int16_t x = -1, y = -1, z = -1;
  EXPECT_FALSE(burrow.pick_random_tile(unit, x, y, z));  // no blocks

  // The whole second block in x is the burrow's.
  std::vector<burrowst *> burrows = {&burrow};
  map_blockst *block = block_at(16, 0, 0);
  for (int16_t tx = 0; tx < 16; ++tx)
    for (int16_t ty = 0; ty < 16; ++ty) block->add_tile_to_burrow(burrows, burrow.id, tx, ty);
  ASSERT_EQ(burrow.block_x, std::vector<int32_t>{1});
  push_random_seed(11);
  ASSERT_TRUE(burrow.pick_random_tile(unit, x, y, z));
  pop_random_generator();
  EXPECT_GE(x, 16);
  EXPECT_LT(x, 32);
  EXPECT_GE(y, 0);
  EXPECT_LT(y, 16);
  EXPECT_EQ(z, 0);
  EXPECT_TRUE(block->tile_in_burrow(burrow.id, x & 15, y & 15));
  EXPECT_FALSE(block->tile_in_burrow(burrow.id + 1, x & 15, y & 15));

  // Out of the unit's reach, ten tries find nothing.
  for (auto &row : block->walk_group)
    for (uint32_t &g : row) g = 2;
  EXPECT_FALSE(burrow.pick_random_tile(unit, x, y, z));
}

}  // namespace

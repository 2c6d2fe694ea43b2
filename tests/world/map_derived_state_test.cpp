// What a map taken over as it stood has worked out afresh.
#include <gtest/gtest.h>

#include "world/map_block.h"
#include "world/map_derived_state.h"
#include "world/world.h"
#include "world/support/local_map.h"

namespace {

class MapDerivedState : public local_map_test {};

}  // namespace

TEST_F(MapDerivedState, OnlyBlocksHoldingLiquidWaitForTheLiquidPass)
{
  make_map(2, 1, 1);
  ASSERT_EQ(world.map_blocks.size(), 2u);
  for (map_blockst *block : world.map_blocks) block->flags &= ~BLOCK_LIQUID_PENDING;
  map_blockst *wet = world.get_map_block(17, 3, 0);
  ASSERT_NE(wet, nullptr);
  wet->designation[15][15] |= 2;  // a shallow pool in its last tile
  refresh_map_liquids(world);
  for (const map_blockst *block : world.map_blocks)
    EXPECT_EQ((block->flags & BLOCK_LIQUID_PENDING) != 0, block == wet);
}

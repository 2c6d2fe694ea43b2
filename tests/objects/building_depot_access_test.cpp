// The tiles wagons can drive to from the trade depots.

#include <gtest/gtest.h>

#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item_kinds.h"
#include "world/map_block.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"

namespace {

// Checks the flood that evaluate_depot_caravan_access writes into the map blocks' flood_stamp. A
// test places a depot with depot_at on a 3 by 3 block floor, runs the flood and reads tiles back
// through stamp, comparing them with world.tile_stamp_generation. The constructor pins the
// generation at 10 so that expected stamps can be worked out, and the destructor clears the
// buildings and puts back the shared id counter.
struct DepotAccessTest : local_map_test {
  int32_t saved_next_id = next_building_global_id;
  DepotAccessTest()
  {
    make_map(3, 3, 1, TILETYPE_LAYER_FLOOR_1);
    world.tile_stamp_generation = 10;
    world.tile_stamp_reset_pending = false;
  }
  ~DepotAccessTest() override
  {
    world.building_handler.clear();
    next_building_global_id = saved_next_id;
  }
  static building_tradedepotst *depot_at(int32_t cx, int32_t cy, bool finished)
  {
    auto *d = static_cast<building_tradedepotst *>(building_handlerst_create_building(BUILDING_TYPE_TRADEDEPOT));
    d->x1 = cx - 2;
    d->x2 = cx + 2;
    d->y1 = cy - 2;
    d->y2 = cy + 2;
    d->centerx = cx;
    d->centery = cy;
    d->z = 0;
    if (finished) d->construction_stage = d->get_stage_count();
    d->add_to_kind_lists(true);
    return d;
  }
  // Blocks are 16 tiles wide, so the low four bits pick the tile inside its block: x 20 is column
  // 4.
  static uint32_t stamp(int16_t x, int16_t y) { return block_at(x, y, 0)->flood_stamp[x & 15][y & 15]; }
};

TEST_F(DepotAccessTest, WithoutAFinishedDepotOnlyTheCounterMoves)
{
  depot_at(20, 20, false);
  evaluate_depot_caravan_access();
  EXPECT_EQ(world.tile_stamp_generation, 10 + 1250000);
  EXPECT_EQ(stamp(20, 20), 0u);
}

TEST_F(DepotAccessTest, TheFloodSpreadsRingByRingFromTheCentre)
{
  depot_at(20, 20, true);
  evaluate_depot_caravan_access();
  // Read after the call, because the call itself moves the generation on; the centre carries
  // exactly this value.
  const uint32_t g = (uint32_t)world.tile_stamp_generation;
  EXPECT_EQ(stamp(20, 20), g);
  EXPECT_EQ(stamp(21, 20), g + 1);
  EXPECT_EQ(stamp(22, 21), g + 3);  // two steps east, one south
  EXPECT_EQ(stamp(0, 0), 0u);       // a wagon does not fit at the edge
}

TEST_F(DepotAccessTest, ADepotWhoseFirstItemIsForbiddenIsNoSeed)
{
  building_tradedepotst *depot = depot_at(20, 20, true);
  auto *part = new item_blocksst(false);
  depot->add_contained_item(part)->use_mode = 2;
  part->flags |= ITEM_FLAG_FORBID;
  evaluate_depot_caravan_access();
  EXPECT_EQ(stamp(20, 20), 0u);
  // Another 1250000 would give 2001250000, which still fits a signed 32-bit number, so the restart
  // comes from a limit below overflow.
  world.tile_stamp_generation = 2000000000;
  part->flags &= ~ITEM_FLAG_FORBID;
  evaluate_depot_caravan_access();  // the stamps start over
  EXPECT_EQ(world.tile_stamp_generation, 1);
  EXPECT_EQ(stamp(20, 20), 1u);
  EXPECT_EQ(stamp(20, 21), 2u);
}

}  // namespace

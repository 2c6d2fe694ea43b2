// A tile dug out near buildings asks the building tick for its support
// checks and works out at once whether the bridges beside it still touch
// solid ground.
#include <gtest/gtest.h>

#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "world/map_block.h"
#include "world/support/local_map.h"
#include "world/tile_reshape.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

struct BuildingRecheckTest : local_map_test {
  BuildingRecheckTest()
  {
    make_map(1, 1, 2, TILETYPE_LAYER_FLOOR_1);
    world.building_handler.check_bridges = world.building_handler.check_machines = false;
  }
  ~BuildingRecheckTest() override
  {
    world.building_handler.check_bridges = world.building_handler.check_machines = true;
  }
  static void occupy(int16_t x, int16_t y, int16_t z) { block_at(x, y, z)->occupancy[x & 15][y & 15] |= 1; }
};

TEST_F(BuildingRecheckTest, DiggingOutWithinTwoTilesOfABuildingAsksForBothChecks)
{
  struct caset {
    int16_t dig_x;
    bool asks;
  };
  // A building's tile at (8, 8) on level 1; the dug tile lies east of it.
  for (const caset &c : {caset{9, true}, caset{10, true}, caset{11, false}}) {
    SCOPED_TRACE(c.dig_x);
    occupy(8, 8, 1);
    world.building_handler.check_bridges = world.building_handler.check_machines = false;
    set_tile(c.dig_x, 8, 1, TILETYPE_LAYER_ROUGH_WALL);
    reshape_tile(world, c.dig_x, 8, 1, RESHAPE_DIG_OUT);
    EXPECT_EQ(world.get_tiletype(c.dig_x, 8, 1), TILETYPE_OPEN_SPACE);
    EXPECT_EQ(world.building_handler.check_bridges, c.asks);
    EXPECT_EQ(world.building_handler.check_machines, c.asks);
  }
  // Carving a floor is no digging out: nothing is asked.
  world.building_handler.check_bridges = world.building_handler.check_machines = false;
  set_tile(9, 8, 1, TILETYPE_LAYER_ROUGH_WALL);
  reshape_tile(world, 9, 8, 1, RESHAPE_FLOOR);
  EXPECT_FALSE(world.building_handler.check_bridges);
  EXPECT_FALSE(world.building_handler.check_machines);
}

TEST_F(BuildingRecheckTest, ABridgeLosesItsAnchorAsSoonAsItsLastSolidNeighbourIsDugOut)
{
  // A 2 x 1 bridge over open space on level 1 whose one solid neighbour is
  // the wall west of it.
  for (int16_t x = 0; x < 16; ++x)
    for (int16_t y = 0; y < 16; ++y) set_tile(x, y, 1, TILETYPE_OPEN_SPACE);
  set_tile(4, 5, 1, TILETYPE_LAYER_ROUGH_WALL);
  auto *bridge = static_cast<building_bridgest *>(building_handlerst_create_building(BUILDING_TYPE_BRIDGE));
  bridge->x1 = bridge->centerx = 5;
  bridge->x2 = 6;
  bridge->y1 = bridge->y2 = bridge->centery = 5;
  bridge->z = 1;
  bridge->add_to_kind_lists(true);
  occupy(5, 5, 1);
  occupy(6, 5, 1);
  bridge->update_anchored_flag();
  ASSERT_TRUE(bridge->bridge_flags & BRIDGE_FLAG_ANCHORED);

  reshape_tile(world, 4, 5, 1, RESHAPE_DIG_OUT);
  EXPECT_FALSE(bridge->bridge_flags & BRIDGE_FLAG_ANCHORED);
  EXPECT_TRUE(world.building_handler.check_bridges);
}

}  // namespace

// The weather a local tile stands in, read from its world square.
#include <gtest/gtest.h>

#include "world/support/local_map.h"
#include "world/tile_environment.h"

TEST_F(local_map_test, SightAtATileIsThatOfItsWorldSquare)
{
  EXPECT_EQ(get_visibility_light_at(world, 0, 0, 0), 0) << "no world data";
  world.world_data = new world_datast();
  world.world_data->allocate(3, 3);
  world.region_x = 16;  // the loaded area starts in square column 1
  world.world_data->squares[1][0].sky = 3u << 7;  // thick fog
  EXPECT_EQ(get_visibility_light_at(world, 0, 0, 0), 10);
  EXPECT_EQ(get_visibility_light_at(world, 0, 16 * 48, 0), 25) << "the square below is clear";
}

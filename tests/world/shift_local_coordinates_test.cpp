// Moving what the local map holds when its origin moves.
#include <gtest/gtest.h>

#include <algorithm>

#include "objects/job.h"
#include "support/local_map.h"
#include "units/projectile.h"
#include "world/loaded_area.h"
#include "world/tile_flags.h"

namespace {

// Checks that one call of shift_local_coordinates moves items, jobs, projectiles, map blocks and
// weather tiles by the same offset. Each test places its values first, shifts once and compares.
// An item or projectile position at -30000 is unset and has to stay so, while the weather arrays
// are shifted whatever they hold.
struct shift_local_coordinates_test : local_map_test {};

TEST_F(shift_local_coordinates_test, PositionsMoveUnlessTheyAreUnset)
{
  itemst_for_test placed, carried;
  placed.pos = {10, 10, 5};
  carried.pos = {-30000, -30000, -30000};
  world.items.all_items = {&placed, &carried};
  jobst *job = new_job();
  job->pos = {3, 4, 5};
  proj_itemst *flight = new_item_projectile();
  flight->cur_pos = {1, 1, 1};

  shift_local_coordinates(world, 48, -48, 1);
  EXPECT_EQ(placed.pos.x, 58);
  EXPECT_EQ(placed.pos.y, -38);
  EXPECT_EQ(placed.pos.z, 6);
  EXPECT_EQ(carried.pos.x, -30000);
  EXPECT_EQ(carried.pos.z, -30000);
  EXPECT_EQ(job->pos.x, 51);
  EXPECT_EQ(job->pos.y, -44);
  EXPECT_EQ(flight->cur_pos.z, 2);
  // The test never gives origin_pos a value, so it must come through unset although cur_pos of the
  // same projectile moved.
  EXPECT_EQ(flight->origin_pos.x, -30000);
  // The list points at locals of this test, so it is emptied before they go out of scope.
  world.items.all_items.clear();
  delete_job(job);
  delete_projectile(flight);
}

TEST_F(shift_local_coordinates_test, ABlockTakesTheWorldSquareOfItsNewPlace)
{
  world.world_data = new world_datast();
  world.world_data->allocate(4, 4);
  make_map(6, 3, 1);
  // The origin moves one embark tile east: what lay at x 48 lies at x 0.
  world.region_x = 16 + 1;
  // Fetched while the block still lies at x 48. Its new x is 48 - 48 = 0, and with region_x at 17
  // its world square is 17 / 16 = 1.
  map_blockst *block = block_at(48, 0, 0);
  shift_local_coordinates(world, -48, 0, 0);
  EXPECT_EQ(block->map_pos.x, 0);
  EXPECT_EQ(block->region_pos.x, 1);
}

TEST_F(shift_local_coordinates_test, WeatherTilesMoveWhetherInUseOrNot)
{
  // The weather arrays are globals that outlive the fixture, so their contents are saved here and
  // copied back at the end.
  auto *rain = new int16_t[CUR_RAIN_TILES][3];
  auto *snow = new int16_t[CUR_SNOW_TILES][3];
  std::copy(&cur_rain[0][0], &cur_rain[0][0] + CUR_RAIN_TILES * 3, &rain[0][0]);
  std::copy(&cur_snow[0][0], &cur_snow[0][0] + CUR_SNOW_TILES * 3, &snow[0][0]);
  cur_rain[0][0] = 10, cur_rain[0][1] = 10, cur_rain[0][2] = 5;
  cur_rain[CUR_RAIN_TILES - 1][0] = -30000;
  cur_snow[CUR_SNOW_TILES - 1][1] = 0;

  shift_local_coordinates(world, 48, -48, 1);
  EXPECT_EQ(cur_rain[0][0], 58);
  EXPECT_EQ(cur_rain[0][1], -38);
  EXPECT_EQ(cur_rain[0][2], 6);
  // Here -30000 is no marker but a plain number: -30000 + 48 = -29952.
  EXPECT_EQ(cur_rain[CUR_RAIN_TILES - 1][0], -29952);
  EXPECT_EQ(cur_snow[CUR_SNOW_TILES - 1][1], -48);

  std::copy(&rain[0][0], &rain[0][0] + CUR_RAIN_TILES * 3, &cur_rain[0][0]);
  std::copy(&snow[0][0], &snow[0][0] + CUR_SNOW_TILES * 3, &cur_snow[0][0]);
  delete[] rain;
  delete[] snow;
}

}  // namespace

// Floods from the map edge, the short-path origins and spots near a point.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "support/local_map.h"
#include "world/environment.h"
#include "world/flood.h"
#include "world/map_floods.h"
#include "world/walk_groups.h"

namespace {

constexpr uint16_t FLOOR = TILETYPE_LAYER_FLOOR_1;
constexpr uint16_t WALL = TILETYPE_LAYER_ROUGH_WALL;

struct map_floods_test : local_map_test {
  map_floods_test() { make_map(3, 3, 1, FLOOR); }

  static uint32_t stamp(int16_t x, int16_t y, int16_t z) { return block_at(x, y, z)->flood_stamp[x & 15][y & 15]; }
  // A closed square of wall with floor inside, from lo to hi on every side.
  static void wall_square(int16_t lo, int16_t hi)
  {
    for (int16_t i = lo; i <= hi; ++i) {
      set_tile(i, lo, 0, WALL);
      set_tile(i, hi, 0, WALL);
      set_tile(lo, i, 0, WALL);
      set_tile(hi, i, 0, WALL);
    }
    world.walk_groups_dirty = true;
  }
};

}  // namespace

TEST_F(map_floods_test, WagonFloodReachesOpenGroundButNotAnEnclosure)
{
  wall_square(18, 30);
  evaluate_wagon_edge_access(world);
  const uint32_t generation = (uint32_t)world.tile_stamp_generation;
  EXPECT_GE(stamp(1, 1, 0), generation);
  EXPECT_GE(stamp(10, 40, 0), generation);
  EXPECT_LT(stamp(24, 24, 0), generation);
  // The map edge itself is never a seed; a second flood visits everything again.
  evaluate_wagon_edge_access(world);
  EXPECT_GT((uint32_t)world.tile_stamp_generation, generation);
  EXPECT_GE(stamp(10, 40, 0), (uint32_t)world.tile_stamp_generation);
}

TEST_F(map_floods_test, FloodAtTheGenerationLimitClearsStampsAndRestartsAtOne)
{
  wall_square(18, 30);
  world.tile_stamp_reset_pending = false;
  world.tile_stamp_generation = 2000000000;
  block_at(24, 24, 0)->flood_stamp[24 & 15][24 & 15] = 1999999999;
  evaluate_wagon_edge_access(world);
  EXPECT_EQ(world.tile_stamp_generation, 1);
  EXPECT_EQ(stamp(24, 24, 0), 0u);
  EXPECT_GE(stamp(10, 40, 0), 1u);
}

TEST_F(map_floods_test, AFullWagonFloodLogsItsOwnOverflow)
{
  std::remove("errorlog.txt");
  evaluate_wagon_edge_access(world);
  // The queue the flood left names it: a tile that does not fit is logged
  // under the wagon flood's name, once.
  for (int32_t i = 0; i <= FLOOD_QUEUE_SIZE; ++i) flood_queue.push_next(1, 1, 0);
  flood_queue.push_next(1, 1, 0);
  std::ifstream in("errorlog.txt");
  const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(log, "Evaluate Wagon Edge Access Overflow\n");
  flood_queue.reset("");
}

TEST_F(map_floods_test, ShortPathOriginsKeepTheLatestThousand)
{
  free_local_map(world);
  make_map(1, 1, 4, FLOOR);
  int n = 0;
  for (int16_t z = 0; z < 4 && n < 1001; ++z)
    for (int16_t x = 0; x < 16 && n < 1001; ++x)
      for (int16_t y = 0; y < 16 && n < 1001; ++y, ++n) short_pathing_flood(world, x, y, z);
  ASSERT_EQ(world.short_path_origin_x.size(), 1000u);
  // The first origin (0,0,0) went; the second (0,1,0) is now the oldest.
  EXPECT_EQ(world.short_path_origin_y.front(), 1);
  EXPECT_EQ(world.short_path_origin_z.back(), 3);
  // A recent origin floods nothing.
  int32_t generation = world.tile_stamp_generation;
  short_pathing_flood(world, 0, 1, 0);
  EXPECT_EQ(world.tile_stamp_generation, generation);
}

TEST_F(map_floods_test, ShortPathWordFieldsAndLinks)
{
  set_short_path_distance(world, 5, 5, 0, 12);
  set_short_path_direction(world, 5, 5, 0, 8);
  EXPECT_EQ(get_short_path_distance(world, 5, 5, 0), 12);
  EXPECT_EQ(get_short_path_direction(world, 5, 5, 0), 8 << 6);
  EXPECT_EQ(get_short_path_distance(world, -1, 5, 0), 63);
  EXPECT_EQ(get_short_path_direction(world, 5, 500, 0), 0);
  link_tiles(world, 5, 5, 5, 6, 0);  // south
  EXPECT_EQ(block_at(5, 5, 0)->short_path[5][5] & 0x3F, (1 << 3) | 7);
  EXPECT_EQ(block_at(5, 6, 0)->short_path[5][6] & 0x3F, (1 << 3) | 7);
  link_tiles(world, 5, 5, 5, 4, 0);  // north replaces it
  EXPECT_EQ(block_at(5, 5, 0)->short_path[5][5] & 0x3F, 7);
  EXPECT_EQ(get_short_path_distance(world, 5, 5, 0), 12);
}

TEST_F(map_floods_test, ClearSpotNearAPoint)
{
  int16_t x, y, z;
  find_clear_spot_near(world, x, y, z, 10, 10, 0, 0, 1);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 10);
  EXPECT_EQ(z, 0);
  find_clear_spot_near(world, x, y, z, 10, 10, 0, 3, 1);
  EXPECT_LE(std::abs(x - 10), 3);
  EXPECT_LE(std::abs(y - 10), 3);
  // Not clear: no size makes the point itself an answer.
  set_tile(20, 20, 0, WALL);
  world.walk_groups_dirty = true;
  for (int16_t half : {0, 1}) {
    find_clear_spot_near(world, x, y, z, 20, 20, 0, 0, half);
    EXPECT_EQ(x, -30000) << half;
  }
}

TEST_F(map_floods_test, ConnectedSpotKeepsAnEdgePointOnItsEdge)
{
  int16_t x, y, z;
  for (int i = 0; i < 20; ++i) {
    find_connected_spot_near(world, x, y, z, 0, 20, 0);
    EXPECT_EQ(x, 0);
    EXPECT_LE(std::abs(y - 20), 5);
    EXPECT_EQ(z, 0);
  }
  // Inside a closed square only its own tiles qualify.
  wall_square(18, 30);
  for (int i = 0; i < 20; ++i) {
    find_connected_spot_near(world, x, y, z, 20, 20, 0);
    EXPECT_TRUE(x > 18 && x < 30 && y > 18 && y < 30) << x << "," << y;
  }
}

namespace {

// Rock under a floored surface, with a shaft from the surface into a tunnel.
struct reveal_test : local_map_test {
  reveal_test()
  {
    make_map(3, 3, 3, WALL);
    for (int16_t x = 0; x < 48; ++x)
      for (int16_t y = 0; y < 48; ++y) {
        set_tile(x, y, 2, FLOOR);
        for (int16_t z = 0; z < 2; ++z) designation(x, y, z) |= DESIG_SUBTERRANEAN | DESIG_HIDDEN;
      }
    set_tile(20, 20, 2, TILETYPE_OPEN_SPACE);
    for (int16_t y = 20; y <= 30; ++y) set_tile(20, y, 1, FLOOR);
    designation(10, 10, 2) |= DESIG_HIDDEN | 3;  // shallow water on the surface
  }
  static bool hidden(int16_t x, int16_t y, int16_t z) { return designation(x, y, z) & DESIG_HIDDEN; }
};

}  // namespace

TEST_F(reveal_test, SurfaceAndWhatItOpensOntoAreSeen)
{
  reveal_from_surface(world);
  EXPECT_FALSE(hidden(0, 0, 2));
  EXPECT_FALSE(hidden(10, 10, 2)) << "water beside dry ground is seen";
  EXPECT_FALSE(hidden(20, 20, 1)) << "under the open shaft";
  EXPECT_FALSE(hidden(20, 30, 1)) << "down the tunnel";
  EXPECT_FALSE(hidden(21, 30, 1)) << "the tunnel's wall";
  EXPECT_TRUE(hidden(22, 30, 1));
  EXPECT_TRUE(hidden(5, 5, 1));
  EXPECT_TRUE(hidden(20, 25, 0)) << "a floor hides what lies below";

  // A second pass from scratch hides again what nothing shows.
  designation(5, 5, 1) &= ~DESIG_HIDDEN;
  reveal_from_surface(world);
  EXPECT_TRUE(hidden(5, 5, 1));
}

namespace {
struct reveal_blocks_test : local_map_test {};
}  // namespace

TEST_F(reveal_blocks_test, RockFarFromTheSkyIsHiddenWholeAndABlockEdgeStillSeesItsNeighbour)
{
  make_map(3, 3, 5, WALL);
  for (int16_t x = 0; x < 48; ++x)
    for (int16_t y = 0; y < 48; ++y)
      for (int16_t z = 0; z < 5; ++z)
        if (z < 4 || x >= 16) designation(x, y, z) |= DESIG_SUBTERRANEAN;
  for (int16_t x = 0; x < 16; ++x)
    for (int16_t y = 0; y < 48; ++y) set_tile(x, y, 4, FLOOR);
  reveal_from_surface(world);
  auto hidden = [](int16_t x, int16_t y, int16_t z) { return (designation(x, y, z) & DESIG_HIDDEN) != 0; };
  EXPECT_FALSE(hidden(15, 5, 4));
  EXPECT_FALSE(hidden(16, 5, 4)) << "the open tile beside it lies in the next block";
  EXPECT_TRUE(hidden(17, 5, 4));
  EXPECT_TRUE(hidden(40, 40, 4));
  EXPECT_TRUE(hidden(40, 40, 0)) << "deep rock";
  EXPECT_TRUE(hidden(5, 5, 0));
}

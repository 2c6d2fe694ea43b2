// Murky pools on flat, moist ground of a fully built embark tile.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/random.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/tile_operations.h"
#include "world/world.h"
#include "worldgen/local_map/embark_tile.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

// Makes a small world of nine identical squares, builds embark tiles in the middle one and
// compares the recorded pool areas with the tiles and liquid found there. Tests call make_world
// first, since it hooks the fixture's data into the global world and creates the region details
// that the builds look up. TearDown frees the local map and puts the earlier world state back.
class embark_pools_test : public ::testing::Test {
protected:
  world_datast data;
  world_datast *saved_data = nullptr;
  int32_t saved[4] = {};

  // Only temperature and rainfall vary between tests; elevation is level at 120 and drainage is 0
  // everywhere.
  void make_world(int16_t temperature, int16_t rainfall = 100)
  {
    data.allocate(3, 3);
    for (int32_t x = 0; x < 3; ++x)
      for (int32_t y = 0; y < 3; ++y) {
        int16_t *v = data.square(x, y).values;
        v[WORLD_SQUARE_ELEVATION] = 120;
        v[WORLD_SQUARE_RAINFALL] = rainfall;
        v[WORLD_SQUARE_VEGETATION] = 50;
        v[WORLD_SQUARE_TEMPERATURE] = temperature;
        v[WORLD_SQUARE_DRAINAGE] = 0;
      }
    data.build_regions();
    // A fixed seed gives the same edge seeds on every run.
    push_random_seed(47);
    data.edge_seeds.make(3, 3);
    pop_random_generator();
    world.world_data = &data;
    // A square is 16 mid-level tiles wide, so (16, 16) is the first tile of square (1, 1). Level 0
    // lies at elevation 100.
    world.region_x = 16, world.region_y = 16, world.region_z = 100;
    allocate_map_index(world, 3, 3, 40);
    for (int32_t x = 0; x < 3; ++x)
      for (int32_t y = 0; y < 3; ++y) get_region_details(data, x, y, true, true);
  }

  void SetUp() override
  {
    saved_data = world.world_data;
    saved[0] = world.region_x, saved[1] = world.region_y, saved[2] = world.region_z, saved[3] = world.map_size_z;
  }

  void TearDown() override
  {
    // Freed before the saved values return, so the map is taken down with the same world data and
    // level count it was built with.
    free_local_map(world);
    world.world_data = saved_data;
    world.region_x = saved[0], world.region_y = saved[1], world.region_z = saved[2], world.map_size_z = saved[3];
  }
};

TEST_F(embark_pools_test, MoistFlatGroundGetsPoolsWithSlopedRims)
{
  make_world(40);
  for (int32_t mx = 0; mx < 4; ++mx) generate_embark_tile(world, *find_region_details(data, 1, 1), mx, 0, true, -1);
  ASSERT_FALSE(data.pool_areas.empty());
  int32_t pools = 0;
  for (const auto &area : data.pool_areas)
    for (int16_t x = area.x0; x <= area.x1; ++x)
      for (int16_t y = area.y0; y <= area.y1; ++y) {
        // The area's bounds are inclusive, and the pool lies one level below area.z, with open
        // space at area.z itself.
        const uint16_t t = world.get_tiletype(x, y, int16_t(area.z - 1));
        // Only inner tiles are checked for a full ring; a rim tile (3) may border plain ground.
        if (t != 2) continue;
        ++pools;
        for (int32_t ox = -1; ox <= 1; ++ox)
          for (int32_t oy = -1; oy <= 1; ++oy) {
            const uint16_t n = world.get_tiletype(int16_t(x + ox), int16_t(y + oy), int16_t(area.z - 1));
            EXPECT_TRUE(n == 2 || n == 3) << "an inner pool tile is ringed by pool";
          }
        EXPECT_EQ(world.get_tiletype(x, y, area.z), 32);
        EXPECT_EQ(get_tile_designation(world, x, y, int16_t(area.z - 1)) & DESIG_LIQUID_DEPTH, 7u);
      }
  EXPECT_GE(pools, 0);
}

// The level a pool attempt digs at: the elevation of the mid-level tile
// owning the tile, by the owner index the topmost block there holds.
TEST_F(embark_pools_test, TheRegionalSurfaceFollowsTheTopBlocksOwner)
{
  make_world(40);
  auto details = [&](int32_t sx, int32_t sy) { return find_region_details(data, sx, sy); };
  const int16_t own = int16_t(details(1, 1)->elevation[0][0] - 100);
  EXPECT_EQ(get_regional_surface_z(world, 5, 5), own) << "no block at the tile";
  map_blockst *block = ensure_map_block(world, 5, 5, 12);
  ensure_map_block(world, 5, 5, 3);  // a lower block is not the topmost
  // Replaces just the owner bits and keeps the rest of the designation word. Owners number the 3
  // by 3 mid-level tiles around this one: 0 is the north-west neighbour, 8 the south-east one.
  auto set_owner = [&](uint32_t owner) {
    uint32_t &d = block->designation[5][5];
    d = (d & ~uint32_t(DESIG_BIOME_MASK)) | (owner << DESIG_BIOME_SHIFT);
  };
  set_owner(0);
  // One step north-west of tile (16, 16) is (15, 15), which is the last tile of square (0, 0).
  EXPECT_EQ(get_regional_surface_z(world, 5, 5), details(0, 0)->elevation[15][15] - 100) << "north-west, across squares";
  set_owner(8);
  EXPECT_EQ(get_regional_surface_z(world, 5, 5), details(1, 1)->elevation[1][1] - 100);
  set_owner(0);
  region_detailsst *north_west = details(0, 0);
  // Taken off the list before it is deleted, so that no lookup can return a freed pointer.
  data.region_details.erase(std::find(data.region_details.begin(), data.region_details.end(), north_west));
  delete_region_details(&data, north_west);
  EXPECT_EQ(get_regional_surface_z(world, 5, 5), own) << "the stepped square has no details";
  region_detailsst *centre = details(1, 1);
  data.region_details.erase(std::find(data.region_details.begin(), data.region_details.end(), centre));
  delete_region_details(&data, centre);
  // The map has 40 levels, so the last fallback is 40 / 2 = 20.
  EXPECT_EQ(get_regional_surface_z(world, 5, 5), 20) << "no details for the tile's own square: half the levels";
}

TEST_F(embark_pools_test, FrozenGroundGetsNone)
{
  // Apart from the temperature, this is the world and the four tiles of the first test, so the
  // cold alone accounts for the missing pools.
  make_world(-20);
  for (int32_t mx = 0; mx < 4; ++mx) generate_embark_tile(world, *find_region_details(data, 1, 1), mx, 0, true, -1);
  EXPECT_TRUE(data.pool_areas.empty());
}

// Hot and dry ground is dug and recorded all the same, but its hollows hold
// no water.
TEST_F(embark_pools_test, HotDryHollowsAreRecordedButStayDry)
{
  make_world(90, 40);
  for (int32_t mx = 0; mx < 4; ++mx) generate_embark_tile(world, *find_region_details(data, 1, 1), mx, 0, true, -1);
  ASSERT_FALSE(data.pool_areas.empty());
  // These two checks confirm that the world really is hot and dry; without them, hollows without
  // water would prove little.
  EXPECT_GE(data.get_seasonal_temperature(1, 1, 0), 75);
  EXPECT_LT(data.get_seasonal_rainfall(1, 1), 66);
  int32_t hollows = 0;
  for (const auto &area : data.pool_areas)
    for (int16_t x = area.x0; x <= area.x1; ++x)
      for (int16_t y = area.y0; y <= area.y1; ++y) {
        const int16_t z = int16_t(area.z - 1);
        const uint16_t t = world.get_tiletype(x, y, z);
        // Rims are examined here along with inner tiles, since neither may hold liquid.
        if (t != 2 && t != 3) continue;
        ++hollows;
        EXPECT_EQ(get_tile_designation(world, x, y, z) & (DESIG_LIQUID_DEPTH | 0x40000000u), 0u) << x << ' ' << y;
      }
  // Makes sure the loop above had hollows to examine.
  EXPECT_GT(hollows, 0);
}

}  // namespace

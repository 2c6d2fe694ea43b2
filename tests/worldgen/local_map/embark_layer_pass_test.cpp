// A small generated world whose embark tile is built in both modes and read
// back tile by tile: walls below the ground, the ground, open air above.
#include <gtest/gtest.h>

#include "core/random.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/local_map/embark_tile.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

class embark_layer_test : public ::testing::Test {
protected:
  world_datast data;
  world_datast *saved_data = nullptr;
  int32_t saved[4] = {};

  void SetUp() override
  {
    data.allocate(3, 3);
    for (int32_t x = 0; x < 3; ++x)
      for (int32_t y = 0; y < 3; ++y) {
        int16_t *v = data.square(x, y).values;
        v[WORLD_SQUARE_ELEVATION] = int16_t(115 + 4 * x);
        v[WORLD_SQUARE_RAINFALL] = 50;
        v[WORLD_SQUARE_VEGETATION] = 50;
        v[WORLD_SQUARE_TEMPERATURE] = 40;
        v[WORLD_SQUARE_DRAINAGE] = 30;
      }
    data.build_regions();
    push_random_seed(19);
    data.edge_seeds.make(3, 3);
    pop_random_generator();
    saved_data = world.world_data;
    saved[0] = world.region_x, saved[1] = world.region_y, saved[2] = world.region_z, saved[3] = world.map_size_z;
    world.world_data = &data;
    world.region_x = 16, world.region_y = 16, world.region_z = 90;
    allocate_map_index(world, 3, 3, 50);
    for (int32_t x = 0; x < 3; ++x)
      for (int32_t y = 0; y < 3; ++y) get_region_details(data, x, y, true, true);
  }

  void TearDown() override
  {
    free_local_map(world);
    world.world_data = saved_data;
    world.region_x = saved[0], world.region_y = saved[1], world.region_z = saved[2], world.map_size_z = saved[3];
  }
};

TEST_F(embark_layer_test, FullBuildHasWallsGroundAndAir)
{
  const region_detailsst *own = find_region_details(data, 1, 1);
  const int16_t depth = mt_cur_buffer;
  generate_embark_tile(world, *own, 0, 0, true, -1);
  EXPECT_EQ(mt_cur_buffer, depth);
  const embark_tile_requestst request = make_embark_tile_request(data, *own, 0, 0, true, -1);
  embark_buildst build{world, data, request, 12, {}, {}, {}, {}};
  push_random_seed(uint32_t(request.seed));
  survey_neighbourhood(build);
  build_owner_and_surface_grids(build);
  pop_random_generator();
  int32_t ramps = 0;
  for (int16_t x = 0; x < 48; x += 5)
    for (int16_t y = 0; y < 48; y += 5) {
      const int32_t s = build.grids.surface[x][y] - world.region_z;
      ASSERT_GT(s, 0);
      ASSERT_LT(s, 49);
      const uint16_t ground = world.get_tiletype(x, y, int16_t(s));
      EXPECT_NE(ground, 215) << x << ' ' << y;
      EXPECT_NE(ground, 32) << x << ' ' << y;
      ramps += tiletype_in_class(ground, TTC_FAMILY_E);
      EXPECT_EQ(world.get_tiletype(x, y, int16_t(s - 1)), 215) << x << ' ' << y;
      const uint16_t air = world.get_tiletype(x, y, int16_t(s + 1));
      EXPECT_TRUE(air == 32 || air == 1) << air;
      // The ground carries the above-ground bits and its owner.
      const uint32_t d = world.get_map_block(x, y, int16_t(s))->designation[x & 15][y & 15];
      EXPECT_EQ(d & 0x14000u, 0x14000u);
      EXPECT_EQ((d & DESIG_BIOME_MASK) >> DESIG_BIOME_SHIFT, build.grids.owner[x][y]);
    }
  EXPECT_GE(ramps, 0);
}

TEST_F(embark_layer_test, BandBuildFillsOneLevel)
{
  const region_detailsst *own = find_region_details(data, 1, 1);
  generate_embark_tile(world, *own, 0, 0, false, 100);
  EXPECT_EQ(world.get_tiletype(20, 20, 10), 215) << "a level below the ground becomes wall";
  EXPECT_NE(world.get_map_block(20, 20, 49), nullptr) << "every level up to the top is made";
  EXPECT_EQ(world.get_map_block(20, 20, 9), nullptr);
  EXPECT_EQ(world.get_tiletype(20, 20, 11), 32) << "other levels stay as made, for their own bands";
}

}  // namespace

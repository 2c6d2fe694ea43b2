// The embark tile request, the seeds, the band of a missing block and the
// generator stack around a build.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/world.h"
#include "worldgen/local_map/embark_tile.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

void flat_world(world_datast &data, int32_t w, int32_t h)
{
  data.allocate(w, h);
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) {
      int16_t *v = data.square(x, y).values;
      v[WORLD_SQUARE_ELEVATION] = int16_t(110 + 2 * x + y);
      v[WORLD_SQUARE_RAINFALL] = 50;
      v[WORLD_SQUARE_TEMPERATURE] = 40;
    }
  data.build_regions();
  push_random_seed(13);
  data.edge_seeds.make(w, h);
  pop_random_generator();
}

// The global world's local map for one test, put back afterwards.
class embark_world_test : public ::testing::Test {
protected:
  world_datast data;
  world_datast *saved_data = nullptr;
  int32_t saved_region[3] = {}, saved_size_z = 0;

  void SetUp() override
  {
    flat_world(data, 3, 3);
    saved_data = world.world_data;
    saved_region[0] = world.region_x, saved_region[1] = world.region_y, saved_region[2] = world.region_z;
    saved_size_z = world.map_size_z;
    world.world_data = &data;
    world.region_x = 16, world.region_y = 16, world.region_z = 60;
    allocate_map_index(world, 3, 3, 20);
  }

  void TearDown() override
  {
    free_local_map(world);
    world.world_data = saved_data;
    world.region_x = saved_region[0], world.region_y = saved_region[1], world.region_z = saved_region[2];
    world.map_size_z = saved_size_z;
  }
};

TEST(EmbarkTileRequest, EastBorderTileReadsTheSquareToTheEast)
{
  world_datast data;
  flat_world(data, 3, 3);
  region_detailsst *own = get_region_details(data, 1, 1, true, true);
  embark_tile_requestst alone = make_embark_tile_request(data, *own, 15, 4, false, 70);
  EXPECT_EQ(alone.owner_codes[2 * 3 + 0], 0);
  EXPECT_EQ(alone.owner_codes[2 * 3 + 2], 0);
  EXPECT_EQ(alone.owner_codes[2 * 3 + 1], 0);
  EXPECT_EQ(alone.east_split[0], own->edge_split_x[16][4][0]);
  EXPECT_EQ(alone.east_split[1], own->edge_split_x[16][4][1]);
  EXPECT_EQ(alone.owner_codes[0], own->tile_random_a[15][4]);
  EXPECT_EQ(alone.tile_index, -1);

  const region_detailsst *east = get_region_details(data, 2, 1, true, true);
  embark_tile_requestst joined = make_embark_tile_request(data, *own, 15, 4, true, -1);
  EXPECT_EQ(joined.owner_codes[2 * 3 + 0], east->tile_random_a[0][4]);
  EXPECT_EQ(joined.owner_codes[2 * 3 + 2], east->tile_random_a[0][5]);
  EXPECT_EQ(joined.owner_codes[2 * 3 + 1], east->tile_random_c[0][4]);
  EXPECT_EQ(joined.owner_codes[1 * 3 + 2], own->tile_random_b[15][5]);
  EXPECT_EQ(joined.tile_index, (1 * 16 + 4) * 3 * 16 + 1 * 16 + 15);
  EXPECT_EQ(joined.band_seed, joined.seed);
  EXPECT_EQ(joined.extra_seed, int32_t(8884883u + uint32_t(joined.seed)));
  // The neighbour at (mid x + 1) lies in the east square; its governing
  // square is one of that square's 3 x 3.
  const int16_t nx = joined.neighbour_square_x[2 * 3 + 1];
  EXPECT_GE(nx, 1);
  EXPECT_LE(nx, 2);
}

TEST(EmbarkTileRequest, SeedsWrapIn32Bits)
{
  EXPECT_EQ(embark_band_seed(-1, 5), 12345678 + 5);
  EXPECT_EQ(embark_band_seed(400, 0), int32_t(uint32_t(402) * 12345678u));
  EXPECT_EQ(embark_extra_seed(1000, 7), int32_t(1002u * 8884883u + 7u));
  EXPECT_NE(embark_band_seed(70, 1), embark_band_seed(71, 1));
}

TEST_F(embark_world_test, BandRequestsInsideTheMapOnlyAndTheStackIsKept)
{
  region_detailsst *own = get_region_details(data, 1, 1, true, true);
  const int16_t depth = mt_cur_buffer;
  // z count 20 from origin 60: 80 is outside, 79 inside.
  generate_embark_tile(world, *own, 2, 3, false, 80);
  EXPECT_EQ(embark_generation_status().depth, 0);
  generate_embark_tile(world, *own, 2, 3, false, 79);
  generate_embark_tile(world, *own, 2, 3, true, -1);
  EXPECT_EQ(mt_cur_buffer, depth);
  EXPECT_EQ(embark_generation_status().under_way, 0);
  EXPECT_EQ(embark_generation_status().depth, 0);
}

TEST_F(embark_world_test, MissingBlockBand)
{
  struct casest {
    std::vector<int16_t> existing;
    int16_t z, from, to;
  };
  const casest cases[] = {
      {{2, 9}, 5, 3, 8},   // a gap between blocks is filled whole
      {{9}, 5, 5, 8},      // none below: from z up
      {{2}, 5, 3, 5},      // none above: up to z
      {{}, 5, 5, 5},
      {{4, 6}, 5, 5, 5},
  };
  for (const casest &c : cases) {
    free_local_map(world);
    allocate_map_index(world, 3, 3, 20);
    for (int16_t z : c.existing) ensure_map_block(world, 20, 20, z);
    // Making a block fills the gap below it; open the gap again in the index
    // (the blocks stay owned by the world's block list).
    const size_t column = (size_t(20 >> 4) * size_t(world.block_count_y) + size_t(20 >> 4)) * size_t(world.block_count_z);
    for (int16_t z = 0; z < world.map_size_z; ++z)
      if (std::find(c.existing.begin(), c.existing.end(), z) == c.existing.end()) world.map[column + size_t(z)] = nullptr;
    int16_t from = -1, to = -1;
    find_missing_block_band(world, 20, 20, c.z, from, to);
    EXPECT_EQ(from, c.from) << c.existing.size();
    EXPECT_EQ(to, c.to) << c.existing.size();
  }
}

}  // namespace

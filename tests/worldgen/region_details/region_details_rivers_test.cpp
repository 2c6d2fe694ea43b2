// The river stage of region details: widths, the crossing two squares share,
// and the rivers that end in a square.
#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// A 4 x 3 land map with a river along row 1 from (0, 1) eastward, ending
// off the map, and a brook from (1, 0) that ends in (1, 1).
void river_world(world_datast &data, bool with_brook)
{
  data.allocate(4, 3);
  for (int32_t x = 0; x < 4; ++x)
    for (int32_t y = 0; y < 3; ++y) {
      int16_t *v = data.square(x, y).values;
      v[WORLD_SQUARE_ELEVATION] = int16_t(140 - 5 * x);
      v[WORLD_SQUARE_RAINFALL] = 60;
      v[WORLD_SQUARE_TEMPERATURE] = 40;
    }
  data.build_regions();
  push_random_seed(31);
  data.edge_seeds.make(4, 3);
  pop_random_generator();
  auto *river = new world_riverst();
  river->path_x = {0, 1, 2, 3};
  river->path_y = {1, 1, 1, 1};
  river->flow = {2000, 9000, 12000, 15000};
  river->crossing = {5, 9, 3, 7};
  river->water_level = {130, 125, 120, 115};
  river->end_x = 4;
  river->end_y = 1;
  data.rivers.push_back(river);
  for (int32_t x = 0; x < 4; ++x) data.square(x, 1).flags.set_flag(WORLD_SQUARE_HAS_RIVER);
  if (with_brook) {
    auto *brook = new world_riverst();
    brook->path_x = {1};
    brook->path_y = {0};
    brook->flow = {500};
    brook->crossing = {11};
    brook->water_level = {128};
    brook->end_x = 1;
    brook->end_y = 1;
    data.rivers.push_back(brook);
    data.square(1, 0).flags.set_flag(WORLD_SQUARE_HAS_RIVER);
    // The same kind of brook into the river's first square.
    auto *head_brook = new world_riverst();
    head_brook->path_x = {0};
    head_brook->path_y = {0};
    head_brook->flow = {500};
    head_brook->crossing = {4};
    head_brook->water_level = {132};
    head_brook->end_x = 0;
    head_brook->end_y = 1;
    data.rivers.push_back(head_brook);
    data.square(0, 0).flags.set_flag(WORLD_SQUARE_HAS_RIVER);
  }
}

TEST(RegionDetailsRivers, WidthOfFlow)
{
  const int32_t cases[][2] = {{0, 3}, {1000, 3}, {20000, 23}, {40000, 46}, {90000, 46}};
  for (const auto &c : cases) EXPECT_EQ(river_width_of_flow(c[0]), c[1]) << c[0];
}

TEST(RegionDetailsRivers, SharedBorderCrossingIsWrittenAlikeInEitherOrder)
{
  for (bool west_first : {true, false}) {
    world_datast data;
    river_world(data, false);
    region_detailsst *a = nullptr, *b = nullptr;
    if (west_first) {
      a = get_region_details(data, 1, 1, true, true);
      b = get_region_details(data, 2, 1, true, true);
    } else {
      b = get_region_details(data, 2, 1, true, true);
      a = get_region_details(data, 1, 1, true, true);
    }
    // Square (1, 1) is course index 1: it leaves east at position 9 with the
    // flow 9000 (width 10).
    const int32_t width = river_width_of_flow(9000);
    EXPECT_EQ(a->river_x_start[16][9], 23 - width / 2);
    EXPECT_EQ(a->river_x_end[16][9], 23 - width / 2 + width);
    EXPECT_EQ(a->river_x_dir[16][9], 1);
    EXPECT_EQ(a->river_x_level[16][9], 125);
    EXPECT_EQ(b->river_x_start[0][9], a->river_x_start[16][9]);
    EXPECT_EQ(b->river_x_end[0][9], a->river_x_end[16][9]);
    EXPECT_EQ(b->river_x_dir[0][9], 1);
    EXPECT_EQ(b->river_x_level[0][9], 125);
    EXPECT_TRUE(a->tile_flags[15][9] & MID_TILE_WIDE_RIVER);
    // The banks hold the river: every tile beside a crossing is at least as
    // high as its water.
    EXPECT_GE(a->elevation[15][9], 125);
  }
}

TEST(RegionDetailsRivers, RiversEndingInASquareJoinItUnlessItIsTheHead)
{
  world_datast data;
  river_world(data, true);
  const region_detailsst *head = get_region_details(data, 0, 1, true, true);
  for (int32_t x = 0; x < 16; ++x) EXPECT_EQ(head->river_y_start[x][0], -30000) << x;
  const region_detailsst *joined = get_region_details(data, 1, 1, true, true);
  EXPECT_EQ(joined->river_y_start[11][0], 23 - 3 / 2);
  EXPECT_EQ(joined->river_y_dir[11][0], 1);
  EXPECT_EQ(joined->river_y_level[11][0], 128);
}

}  // namespace

namespace {

// The banks a river shapes and the bends it takes, pinned as they were
// before the bank shaping and the bends were made faster: the tiles beside a
// crossing rise to its water, the tiles near them sink toward the lowest
// bank.
TEST(RegionDetailsRivers, BanksAndBendsKeepTheirShape)
{
  world_datast data;
  river_world(data, true);
  const uint32_t elevations[4] = {2357699027u, 2482037248u, 2886150879u, 857705636u};
  const uint32_t crossings[4] = {956840897u, 655260522u, 781467062u, 66664229u};
  for (int32_t x = 0; x < 4; ++x) {
    SCOPED_TRACE(x);
    const region_detailsst *r = get_region_details(data, x, 1, false, false);
    uint32_t elevation = 0, crossing = 0;
    for (int32_t i = 0; i < 16; ++i)
      for (int32_t j = 0; j < 16; ++j) elevation = elevation * 31u + uint32_t(r->elevation[i][j] + 1000);
    for (int32_t i = 0; i < 16; ++i)
      for (int32_t j = 0; j <= 16; ++j)
        crossing = crossing * 31u + uint32_t(r->river_y_start[i][j] + 40000) + uint32_t(r->river_x_start[j][i] + 40000);
    EXPECT_EQ(elevation, elevations[x]);
    EXPECT_EQ(crossing, crossings[x]);
  }
  delete_all_region_details(data);
}

}  // namespace

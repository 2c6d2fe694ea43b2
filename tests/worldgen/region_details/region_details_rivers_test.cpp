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

namespace {

// A 3 x 3 map, every square at the given elevation, and a river filed with
// its squares flagged.
void plain_world(world_datast &data, int16_t elevation)
{
  data.allocate(3, 3);
  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 3; ++y) {
      int16_t *v = data.square(x, y).values;
      v[WORLD_SQUARE_ELEVATION] = elevation;
      v[WORLD_SQUARE_RAINFALL] = 40;
      v[WORLD_SQUARE_TEMPERATURE] = 40;
    }
  data.build_regions();
  push_random_seed(61);
  data.edge_seeds.make(3, 3);
  pop_random_generator();
}

void add_river(world_datast &data, std::vector<int16_t> xs, std::vector<int16_t> ys, std::vector<int32_t> flow,
               std::vector<int16_t> crossing, std::vector<int16_t> level, int16_t end_x, int16_t end_y)
{
  auto *river = new world_riverst();
  river->path_x = std::move(xs);
  river->path_y = std::move(ys);
  river->flow = std::move(flow);
  river->crossing = std::move(crossing);
  river->water_level = std::move(level);
  river->end_x = end_x;
  river->end_y = end_y;
  for (size_t i = 0; i < river->path_x.size(); ++i)
    data.square(river->path_x[i], river->path_y[i]).flags.set_flag(WORLD_SQUARE_HAS_RIVER);
  data.rivers.push_back(river);
}

// The crossed edges of a tile.
int32_t crossed_edges(const region_detailsst &r, int32_t x, int32_t y)
{
  return int32_t(r.river_y_start[x][y] != -30000) + int32_t(r.river_y_start[x][y + 1] != -30000) +
         int32_t(r.river_x_start[x][y] != -30000) + int32_t(r.river_x_start[x + 1][y] != -30000);
}

TEST(RegionDetailsRivers, ARiverRisesInsideItsFirstSquareAndRunsStraightToItsExit)
{
  for (int16_t exit : {2, 6, 13}) {
    SCOPED_TRACE(exit);
    world_datast data;
    plain_world(data, 130);
    add_river(data, {1, 2}, {1, 1}, {9000, 12000}, {exit, 4}, {125, 120}, 3, 1);
    const region_detailsst *r = get_region_details(data, 1, 1, false, false);
    for (int32_t i = 0; i < 16; ++i) {
      EXPECT_EQ(r->river_x_start[0][i], -30000) << "no entry over the west border";
      EXPECT_EQ(r->river_y_start[i][0], -30000);
      EXPECT_EQ(r->river_y_start[i][16], -30000);
      if (i != exit) {
        EXPECT_EQ(r->river_x_start[16][i], -30000);
      }
    }
    EXPECT_EQ(r->river_x_start[16][exit], 23 - river_width_of_flow(9000) / 2);
    // Each step of a straight course crosses one edge of the tiles it joins,
    // so only the source tile has a single crossed edge; a diagonal step of a
    // bend would leave one beside the course too.
    int32_t single = 0, sx = -1, sy = -1;
    for (int32_t x = 0; x < 16; ++x)
      for (int32_t y = 0; y < 16; ++y)
        if (crossed_edges(*r, x, y) == 1) {
          ++single, sx = x, sy = y;
        }
    ASSERT_EQ(single, 1);
    EXPECT_GE(sx, 2);
    EXPECT_LE(sx, 13);
    EXPECT_GE(sy, 2);
    EXPECT_LE(sy, 13);
    EXPECT_EQ(crossed_edges(*r, 15, exit), 2);
  }
}

TEST(RegionDetailsRivers, ATributaryStopsAtTheSeaAndTheSeaKeepsItsDepth)
{
  world_datast data;
  plain_world(data, 50);
  add_river(data, {0}, {1}, {3000}, {7}, {100}, 1, 1);
  const region_detailsst *r = get_region_details(data, 1, 1, false, false);
  // The border crossing stays; the first step onto an inner water point
  // ended the course, so nothing crosses beyond the first inner column.
  EXPECT_EQ(r->river_x_start[0][7], 23 - 3 / 2);
  EXPECT_EQ(r->river_x_dir[0][7], 1);
  EXPECT_EQ(r->river_x_level[0][7], 100);
  for (int32_t x = 2; x < 16; ++x)
    for (int32_t y = 0; y < 16; ++y) EXPECT_EQ(crossed_edges(*r, x, y), 0) << x << ' ' << y;
  // Reaching the water leaves the inner sea points as they were instead of
  // raising them into banks.
  for (int32_t x = 1; x <= 3; ++x)
    for (int32_t y = 6; y <= 9; ++y) EXPECT_LT(r->elevation[x][y], 99) << x << ' ' << y;
}

TEST(RegionDetailsRivers, ATributaryJoiningTheRiverLowersItsWaterDownstream)
{
  world_datast data;
  plain_world(data, 135);
  add_river(data, {0, 1, 2}, {1, 1, 1}, {5000, 6000, 7000}, {8, 8, 8}, {130, 105, 100}, 3, 1);
  add_river(data, {1}, {0}, {2000}, {5}, {110}, 1, 1);
  const region_detailsst *r = get_region_details(data, 1, 1, false, false);
  // The own river runs along row 8 at 130 and leaves at 105; downstream of
  // where the brook came in its water stands at the brook's 110.
  EXPECT_EQ(r->river_x_level[0][8], 130);
  EXPECT_EQ(r->river_x_level[16][8], 105);
  int32_t lowered = 0;
  for (int32_t x = 1; x <= 16; ++x) {
    ASSERT_NE(r->river_x_start[x][8], -30000) << x;
    const int16_t level = r->river_x_level[x][8];
    EXPECT_TRUE(level == 130 || level == 110 || (x == 16 && level == 105)) << x << ' ' << level;
    EXPECT_LE(level, r->river_x_level[x - 1][8]) << "only the water below the junction is lowered";
    lowered += level == 110;
  }
  EXPECT_GT(lowered, 0);
  EXPECT_EQ(r->river_y_start[5][0], 23 - 3 / 2) << "the brook's own entry";
  EXPECT_EQ(r->river_y_level[5][0], 110);
}

}  // namespace

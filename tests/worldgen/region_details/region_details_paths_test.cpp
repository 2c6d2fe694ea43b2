// The mid-level path search of world constructions and the river crossing
// classes of tiles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/random.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

// Lays out a flat 3 x 3 land map, so that square (1, 1) has neighbours on all sides. The fixed
// seed makes the edge seeds repeat from run to run.
void land_world(world_datast &data)
{
  data.allocate(3, 3);
  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 3; ++y) {
      int16_t *v = data.square(x, y).values;
      v[WORLD_SQUARE_ELEVATION] = 120;
      v[WORLD_SQUARE_RAINFALL] = 50;
      v[WORLD_SQUARE_TEMPERATURE] = 40;
    }
  data.build_regions();
  push_random_seed(23);
  data.edge_seeds.make(3, 3);
  pop_random_generator();
}

TEST(MidTilePaths, RiverCrossingClasses)
{
  world_datast data;
  land_world(data);
  region_detailsst &r = *get_region_details(data, 1, 1, true, true);
  // Index [x][y] of river_y_start is the north edge of a tile and [x][y + 1] its south edge;
  // river_x_start[x + 1][y] is its east edge.
  r.river_y_start[2][2] = r.river_y_start[2][3] = 10;  // north to south
  r.river_y_start[5][5] = r.river_x_start[6][5] = 10;  // north to east
  r.tile_flags[8][8] |= MID_TILE_IN_SITE;
  struct casest {
    int32_t x, y;
    bool tunnel;
    int16_t expected;
  };
  // A straight river gives 1, a bend 2 and a site tile 2. A tunnel passes under the straight
  // river, giving 0, but the site still gives 2.
  const casest cases[] = {{2, 2, false, 1}, {5, 5, false, 2}, {8, 8, false, 2},
                          {8, 8, true, 2},  {2, 2, true, 0},  {12, 12, false, 0}};
  for (const casest &c : cases) EXPECT_EQ(river_crossing_class(r, c.x, c.y, c.tunnel), c.expected) << c.x;
}

TEST(MidTilePaths, FloodAndTraceBack)
{
  world_datast data;
  land_world(data);
  region_detailsst &r = *get_region_details(data, 1, 1, true, true);
  int16_t costs[256] = {};

  // Starting on an end tile gives the start alone.
  std::memset(r.path_marks, 0, sizeof(r.path_marks));
  // The end tile is marked -1 beforehand; 0 means not reached and a positive mark means reached.
  r.path_marks[4][4] = -1;
  // The 99 shows that the search appends to the lists instead of clearing them.
  std::vector<int16_t> xs = {99}, ys = {99};
  find_mid_tile_path(data, r, 4, 4, xs, ys, 0, 4, 4, false, costs);
  EXPECT_EQ(xs, (std::vector<int16_t>{99, 4}));

  // Every tile costly: strictness 0 reaches nothing, 3 reaches everything.
  for (int16_t &c : costs) c = 1;
  std::memset(r.path_marks, 0, sizeof(r.path_marks));
  r.path_marks[10][3] = -1;
  xs = {99}, ys = {99};
  find_mid_tile_path(data, r, 2, 12, xs, ys, 0, 10, 3, false, costs);
  EXPECT_EQ(xs.size(), 1u);
  // Only the start tile carries a positive mark, as no step onto a costly tile was allowed.
  int32_t reached = 0;
  for (auto &column : r.path_marks)
    for (int32_t m : column) reached += m > 0;
  EXPECT_EQ(reached, 1);
  std::memset(r.path_marks, 0, sizeof(r.path_marks));
  r.path_marks[10][3] = -1;
  push_random_seed(29);
  // The lists still hold just the 99. From (10, 3) to (2, 12) takes 8 + 9 steps, so with the start
  // tile and the 99 the result has 19 entries.
  find_mid_tile_path(data, r, 2, 12, xs, ys, 3, 10, 3, false, costs);
  pop_random_generator();
  for (auto &column : r.path_marks)
    for (int32_t m : column) EXPECT_NE(m, 0);
  // From the end back to the start, one side step at a time, shortest.
  ASSERT_EQ(xs.size(), 1u + 8u + 9u + 1u);
  EXPECT_EQ(xs[0], 99) << "what the caller had stays";
  EXPECT_EQ(xs[1], 10);
  EXPECT_EQ(ys[1], 3);
  EXPECT_EQ(xs.back(), 2);
  EXPECT_EQ(ys.back(), 12);
  // Starts at 1 to leave out the 99, which is no part of the path.
  for (size_t i = 1; i + 1 < xs.size(); ++i)
    EXPECT_EQ(std::abs(xs[i + 1] - xs[i]) + std::abs(ys[i + 1] - ys[i]), 1);
}

}  // namespace

// The course and arc routines: cell counts, draws taken, monotony and the
// degenerate ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/random.h"
#include "worldgen/local_map/course_routines.h"

namespace {

// The number of raw draws taken since the seed was pushed: the position of
// the next draw in a fresh run of the same seed.
int32_t draws_taken(uint32_t seed, uint32_t next)
{
  // Replays the seed and compares each value with next, so the caller must draw next straight
  // after the routine under test. Three draws before it give 3; a value that is not met ends the
  // count at 1000, which matches none of the expected numbers.
  push_random_seed(seed);
  int32_t n = 0;
  while (mt_genrand() != next && n < 1000) ++n;
  pop_random_generator();
  return n;
}

// True when each neighbouring pair among the first upto cells differs by one cell along one axis.
// A diagonal step sums to 2 and a repeated cell to 0, so both fail.
bool side_steps(const std::vector<int16_t> &xs, const std::vector<int16_t> &ys, size_t upto)
{
  for (size_t i = 0; i + 1 < upto; ++i)
    if (std::abs(xs[i + 1] - xs[i]) + std::abs(ys[i + 1] - ys[i]) != 1) return false;
  return true;
}

TEST(CourseRoutines, StraightCourse)
{
  struct casest {
    int16_t x0, y0, x1, y1;
    size_t cells;
    int32_t draws;
  };
  // The end cell is stored twice: 0,0 to 3,3 takes 6 side steps, so 7 cells and the repeat make 8.
  // Only the course with both axes to cover takes draws.
  const casest cases[] = {
      {0, 0, 3, 3, 8, 3},
      {5, 5, 5, 5, 2, 0},
      {2, 1, 7, 1, 7, 0},
      {4, 9, 4, 3, 8, 0},
  };
  for (const casest &c : cases) {
    // Old contents must be replaced, not extended: the exact size and the front checks would fail
    // otherwise.
    std::vector<int16_t> xs = {99, 98}, ys = {99, 98};
    push_random_seed(21);
    trace_straight_course(nullptr, xs, ys, c.x0, c.y0, c.x1, c.y1);
    const uint32_t next = mt_genrand();
    pop_random_generator();
    ASSERT_EQ(xs.size(), c.cells) << c.x1;
    EXPECT_EQ(draws_taken(21, next), c.draws) << c.x1;
    EXPECT_EQ(xs.front(), c.x0);
    EXPECT_EQ(ys.front(), c.y0);
    EXPECT_EQ(xs[c.cells - 1], c.x1);
    EXPECT_EQ(xs[c.cells - 2], c.x1);
    EXPECT_EQ(ys[c.cells - 2], c.y1);
    if (c.cells > 2) {
      // The repeated end is a step of length 0, so it is left out here.
      EXPECT_TRUE(side_steps(xs, ys, c.cells - 1)) << c.x1;
    }
  }
}

TEST(CourseRoutines, MonotonePath)
{
  std::vector<int16_t> xs, ys;
  push_random_seed(22);
  random_monotone_path(nullptr, xs, ys, 1, 46, 46, 1);
  // 45 steps in x and 45 in y, plus the start cell, make 91.
  ASSERT_EQ(xs.size(), 91u);
  EXPECT_TRUE(side_steps(xs, ys, xs.size()));
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    EXPECT_GE(xs[i + 1], xs[i]);
    EXPECT_LE(ys[i + 1], ys[i]);
  }
  // The same end again: one cell and no draw; a second path follows on.
  pop_random_generator();
  push_random_seed(23);
  random_monotone_path(nullptr, xs, ys, 46, 1, 46, 1);
  const uint32_t next = mt_genrand();
  pop_random_generator();
  EXPECT_EQ(draws_taken(23, next), 0);
  ASSERT_EQ(xs.size(), 92u);
  push_random_seed(24);
  random_monotone_path(nullptr, xs, ys, 46, 1, 40, 1);
  // Six columns back is 7 cells with the start, added to the 92 already there, so this path begins
  // at index 92.
  ASSERT_EQ(xs.size(), 99u);
  EXPECT_EQ(xs[92], 46);
  EXPECT_EQ(xs.back(), 40);
  pop_random_generator();

  std::vector<int16_t> again_x, again_y;
  push_random_seed(22);
  random_monotone_path(nullptr, again_x, again_y, 1, 46, 46, 1);
  pop_random_generator();
  EXPECT_EQ(std::vector<int16_t>(xs.begin(), xs.begin() + 91), again_x);
}

TEST(CourseRoutines, QuarterEllipse)
{
  // The 7 must go: y from 10 to 20 gives 11 points, and a kept entry would make 12.
  std::vector<int16_t> xs = {7}, ys = {7};
  quarter_ellipse_points(nullptr, xs, ys, 0, 10, 0, 20, true);
  EXPECT_EQ(xs.size(), 11u) << "the same column gives the straight line";
  for (bool southern : {false, true})
    for (int32_t reversed = 0; reversed < 2; ++reversed) {
      const int16_t x0 = reversed ? 40 : 5, y0 = reversed ? 2 : 30, x1 = reversed ? 5 : 40, y1 = reversed ? 30 : 2;
      quarter_ellipse_points(nullptr, xs, ys, x0, y0, x1, y1, southern);
      EXPECT_EQ(xs.front(), x0);
      EXPECT_EQ(ys.front(), y0);
      EXPECT_EQ(xs.back(), x1);
      EXPECT_EQ(ys.back(), y1);
      for (size_t i = 0; i + 1 < xs.size(); ++i) {
        EXPECT_TRUE(xs[i] != xs[i + 1] || ys[i] != ys[i + 1]);
        // An arc may step diagonally, so each axis is limited on its own; the check above rules
        // out repeated points.
        EXPECT_LE(std::abs(xs[i] - xs[i + 1]), 1);
        EXPECT_LE(std::abs(ys[i] - ys[i + 1]), 1);
      }
    }
}

}  // namespace

/*
 * Checks integer helpers against tables of worked values, with most rows chosen at the edges where
 * narrow arithmetic would overflow or rounding would show. Each helper is called directly and no
 * state passes between tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "core/shared_helpers.h"

TEST(SharedHelpers, DistancesTruncateAndDoNotOverflowAtTheEdges) {
  struct casest {
    int16_t dx, dy, dz;
    int32_t d2, d3;
  };
  const int16_t lo = std::numeric_limits<int16_t>::min();
  // Roots are cut, not rounded: 2, 3 gives the root of 13, about 3.6, so 3. With -32768 on each
  // axis the squares sum to 2^31, already past int32_t, and 3 * 2^30.
  for (casest c : {casest{3, 4, 0, 5, 5}, {1, 1, 0, 1, 1}, {2, 3, 6, 3, 7}, {-3, -4, 0, 5, 5},
                   {lo, lo, lo, 46340, 56755}}) {
    EXPECT_EQ(distance_2d(c.dx, c.dy), c.d2) << c.dx << "," << c.dy;
    EXPECT_EQ(distance_3d(c.dx, c.dy, c.dz), c.d3) << c.dx << "," << c.dy << "," << c.dz;
  }
  EXPECT_EQ(manhattan_2d(-3, 4), 7);
  // The true sum is 65536, so the result stops at the int16_t maximum.
  EXPECT_EQ(manhattan_2d(lo, lo), std::numeric_limits<int16_t>::max());
}

TEST(SharedHelpers, WeightPairSplitsTheExactProduct) {
  struct casest {
    int32_t a, b, whole, millionths;
  };
  const int32_t big = std::numeric_limits<int32_t>::max();
  // 123456 * 789 is 97406784; divided by 100000 that is 974.06784, so 974 and 67840. In the last
  // row only the whole part is capped; the millionths still come from the exact product.
  for (casest c : {casest{5000, 100, 5, 0}, {123456, 789, 974, 67840}, {0, 7, 0, 0}, {7, -1, 0, 0},
                   {3000000, 2000000, 60000000, 0}, {big, big, big, 206090}}) {
    weight_pairst w{9, 9};
    make_weight_pair(w, c.a, c.b);
    EXPECT_EQ(w.whole, c.whole) << c.a << " x " << c.b;
    EXPECT_EQ(w.millionths, c.millionths) << c.a << " x " << c.b;
  }
}

TEST(SharedHelpers, DecayRunsCountersDownToTheFloorAndClearsBitZero) {
  // A positive counter drops by one, while one at zero or below loses the entry's second value,
  // stopping at the floor.
  std::vector<timed_counterst> entries = {{3, 5}, {0, 5}, {-199998, 5}, {-5, 2000000000}};
  uint32_t owner_flags = 0x3;
  decay_entry_counters(entries, owner_flags);
  EXPECT_EQ(entries[0].counter, 2);
  EXPECT_EQ(entries[1].counter, -5);
  EXPECT_EQ(entries[2].counter, DECAY_COUNTER_FLOOR);
  EXPECT_EQ(entries[3].counter, DECAY_COUNTER_FLOOR);
  EXPECT_EQ(owner_flags, 0x2u);
}

TEST(SharedHelpers, SolidIceTileTypes) {
  for (int16_t t : {83, 356, 360, 446, 464}) EXPECT_TRUE(tiletype_is_solid_ice(t)) << t;
  for (int16_t t : {82, 84, 355, 361, 445, 465, -1}) EXPECT_FALSE(tiletype_is_solid_ice(t)) << t;
}

// The phrases that tell where a target lies from a speaker.
#include <gtest/gtest.h>

#include <string>

#include "worldgen/travel_direction.h"
#include "worldgen/world_data.h"

namespace {

struct travel_direction_test : testing::Test {
  world_datast data;

  travel_direction_test()
  {
    data.allocate(4, 4);
    data.spread_base = 5000000;
    // Reached by the latest spread: square (1, 0) at step 11, (2, 0) at 10,
    // (3, 0) at 6, (0, 1) at 4, (1, 1) at 0; square (0, 3) only by an older one.
    const int32_t steps[][3] = {{1, 0, 11}, {2, 0, 10}, {3, 0, 6}, {0, 1, 4}, {1, 1, 0}};
    for (const auto &s : steps) data.square(s[0], s[1]).spread_mark = data.spread_base + s[2];
    data.square(0, 3).spread_mark = data.spread_base - 1;
  }

  std::string phrase(int32_t fx, int32_t fy, int32_t fz, int32_t tx, int32_t ty, int32_t tz)
  {
    std::string out;
    describe_travel_direction(&data, out, fx, fy, fz, tx, ty, tz);
    return out;
  }
};

TEST_F(travel_direction_test, DistanceWordsAndDirections)
{
  struct rowst {
    int32_t fx, fy, fz, tx, ty, tz;
    const char *expected;
  };
  const rowst rows[] = {
      {10, 10, 0, 10, 10, 0, "very near"},
      {10, 10, 0, 12, 10, 0, "just to the east"},
      {10, 10, 0, 8, 8, 0, "just to the northwest"},
      {0, 0, 0, 48 + 5, 0, 0, "far to the east"},
      {0, 0, 0, 96 + 5, 0, 0, "a day's travel to the east"},
      {160, 0, 0, 144, 0, 0, "nearly a day's travel to the west"},
      {0, 100, 0, 0, 60, 0, "a half day's travel to the north"},
      // dx 6, dy 3: not more than twice dy, so a diagonal.
      {54, 51, 0, 60, 54, 0, "a short walk to the southeast"},
  };
  for (const rowst &r : rows) EXPECT_EQ(phrase(r.fx, r.fy, r.fz, r.tx, r.ty, r.tz), r.expected) << r.expected;
}

TEST_F(travel_direction_test, AnUnreachedTargetIsDescribedByItsLevel)
{
  // Square (0, 3), straight below the speaker's column, was not reached.
  EXPECT_EQ(phrase(5, 150, 0, 5, 160, 2), "in the depths");
  EXPECT_EQ(phrase(5, 150, 2, 5, 160, 0), "aboveground");
  EXPECT_EQ(phrase(5, 150, 0, 5, 160, 0), "inaccessible from here");
  EXPECT_EQ(phrase(5, 150, 1, 5, 160, 1), "in the depths");
  // Outside the world, and without a world.
  EXPECT_EQ(phrase(0, 0, 0, 4 * 48 + 3, 0, 0), "inaccessible from here");
  std::string out;
  describe_travel_direction(nullptr, out, 0, 0, 0, 100, 0, 0);
  EXPECT_EQ(out, "inaccessible from here");
}

}  // namespace

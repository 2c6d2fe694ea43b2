// Skill level experience, site rectangles, and the rounding of stock counts to
// the bookkeeper's precision.

#include <gtest/gtest.h>

#include <limits>

#include "defs/converters/skill_level_site_bounds.h"
#include "defs/converters/stock_precision.h"
#include "history/world_site.h"
#include "world/world.h"

namespace {

// Compares results with tables of known answers for skill experience, site bounds and stock
// rounding. Rectangles have no comparison of their own to lean on here, so this operator matches
// the four coordinates. The bounds test also depends on the region origin in the global world,
// which it sets before the calls and puts to zero at the end.
bool operator==(const site_rectanglest &a, const site_rectanglest &b)
{
  return a.x1 == b.x1 && a.x2 == b.x2 && a.y1 == b.y1 && a.y2 == b.y2;
}

TEST(SkillLevelExperience, LevelStarts)
{
  // The rows from level 0 up fit 50*n*n + 450*n: level 2 gives 200 + 900 = 1100 and level 20 gives
  // 20000 + 9000 = 29000. At -3 that sum would be -900, but levels below zero must give 0.
  const std::pair<int32_t, int32_t> cases[] = {{-3, 0},     {0, 0},      {1, 500},    {2, 1100},
                                               {6, 4500},   {11, 11000}, {16, 20000}, {20, 29000},
                                               {3000, 451350000}};
  for (auto [level, experience] : cases) EXPECT_EQ(skill_level_experience(level), experience) << level;
}

TEST(SiteBounds, StoredAndLocalForms)
{
  world_sitest site;
  site.global_x1 = 10;
  site.global_x2 = 11;
  site.global_y1 = 20;
  site.global_y2 = 20;
  world.region_x = 10;
  world.region_y = 19;
  site_rectanglest r{};
  // Local form counts 48 tiles to a step from the region origin, both ends inclusive: x runs from
  // (10 - 10) * 48 = 0 to (11 - 10) * 48 + 47 = 95, y from 48 to 95.
  EXPECT_TRUE(get_site_local_bounds(r, &site, true) == (site_rectanglest{0, 95, 48, 95}));
  EXPECT_TRUE(get_site_local_bounds(r, &site, false) == (site_rectanglest{10, 11, 20, 20}));
  // Without a site the two forms have different markers, -30000 and -1, so a caller must test for
  // the one it asked for.
  EXPECT_TRUE(get_site_local_bounds(r, nullptr, true) == (site_rectanglest{-30000, -30000, -30000, -30000}));
  EXPECT_TRUE(get_site_local_bounds(r, nullptr, false) == (site_rectanglest{-1, -1, -1, -1}));
  world.region_x = world.region_y = 0;
}

TEST(StockPrecision, Levels)
{
  // Pairs such as 99 and 100 pin both sides of a boundary; level 4 is the top, however many points
  // there are.
  const std::pair<int32_t, int32_t> levels[] = {{-5, 0}, {99, 0}, {100, 1}, {999, 1}, {1000, 2}, {99999, 3},
                                                {100000, 4}, {5000000, 4}};
  for (auto [points, level] : levels) EXPECT_EQ(precision_level(points), level) << points;
  EXPECT_EQ(precision_level_threshold(0), 0);
  EXPECT_EQ(precision_level_threshold(1), 100);
  EXPECT_EQ(precision_level_threshold(4), 100000);
  EXPECT_EQ(precision_level_threshold(5), 0);
}

TEST(StockPrecision, Rounding)
{
  // Level 0 keeps one significant digit, levels 1 to 3 keep two to four, and level 4 is exact. In
  // these rows fine 1 adds two digits, so 7777 at 50 points becomes 7780.
  struct casest {
    int32_t count, points, fine, rounded;
    bool approximate;
  };
  const casest cases[] = {
      {5, 50, 0, 5, false},
      {15, 50, 0, 20, true},
      {14, 50, 0, 10, true},
      {-77, 50, 0, -80, true},
      {74, 50, 0, 70, true},
      {77777, 50, 0, 80000, true},
      {10, 50, 0, 10, false},
      {100, 50, 0, 100, true},
      {777, 50, 1, 777, false},
      {7777, 50, 1, 7780, true},
      {949, 500, 0, 950, true},
      {995, 500, 0, 1000, true},
      {77, 500, 0, 77, false},
      {77777, 5000, 0, 77800, true},
      {77777, 10000, 0, 77780, true},
      {123456, 100000, 0, 123456, false},
      {0, 0, 0, 0, false},
      {std::numeric_limits<int32_t>::max(), 5000, 0, std::numeric_limits<int32_t>::max(), true},
  };
  // The largest int32_t would round to 2150000000, which does not fit, so it must come back
  // unchanged yet marked approximate. The mark is not a plain comparison either: 100 at 50 points
  // keeps its value and is still marked.
  for (const casest &c : cases) {
    // Starting from 9 shows that an exact count writes 0 instead of leaving the flag alone.
    uint8_t approximate = 9;
    EXPECT_EQ(round_to_precision(c.count, c.points, c.fine, approximate), c.rounded) << c.count << " " << c.points;
    EXPECT_EQ(approximate != 0, c.approximate) << c.count << " " << c.points;
  }
}

}  // namespace

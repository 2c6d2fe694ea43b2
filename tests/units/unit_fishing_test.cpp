// What a fisher is told about water without fish.
#include <gtest/gtest.h>

#include <string>

#include "units/unit_fishing.h"

TEST(UnitFishing, CompassWordsByThirdsOfTheMap)
{
  struct row {
    int32_t x, y;
    const char *word;
  } rows[] = {{0, 0, "northwestern"}, {0, 47, "southwestern"}, {47, 0, "northeastern"}, {47, 47, "southeastern"},
              {0, 24, "western"},     {47, 24, "eastern"},     {24, 0, "northern"},     {24, 47, "southern"},
              {24, 24, "central"},    {16, 32, "central"},     {15, 33, "southwestern"}};
  for (const row &r : rows) EXPECT_STREQ(map_compass_word(r.x, r.y, 48, 48), r.word) << r.x << "," << r.y;
}

TEST(UnitFishing, NothingToCatchNamesTheWater)
{
  EXPECT_EQ(nothing_to_catch_in_surface_water(47, 24, 48, 48, 36), "There is nothing to catch in the eastern lake.");
  EXPECT_EQ(nothing_to_catch_in_surface_water(24, 24, 48, 48, 28), "There is nothing to catch in the central ocean.");
  EXPECT_EQ(nothing_to_catch_in_surface_water(24, 0, 48, 48, 5), "There is nothing to catch in the northern swamps.");
  EXPECT_EQ(nothing_to_catch_in_layer(0, 0, 48, 48, 1), "There is nothing to catch in the northwestern magma sea.");
  EXPECT_EQ(nothing_to_catch_in_layer(0, 0, 48, 48, 2), "There is nothing to catch in the northwestern eerie cavern.");
  EXPECT_EQ(nothing_to_catch_in_feature("the Lake of Ash"), "There is nothing to catch in the Lake of Ash.");
}

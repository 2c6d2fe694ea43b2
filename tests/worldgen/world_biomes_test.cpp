// The biome a world square's values give, with the latitude of its row.

#include <gtest/gtest.h>

#include "worldgen/world_data.h"

namespace {

// A brace list that stops early leaves the remaining fields at these defaults, so {150} is a
// square of elevation 150 with rainfall 50, temperature 40 and drainage 50.
struct squarest {
  int16_t elevation = 120, rainfall = 50, temperature = 40, drainage = 50, salinity = 0;
  bool lake = false;
};

// Fills row y of a world one column wide and asks for that row's biome. y must stay below height,
// since it indexes the allocated column.
int32_t biome(const squarest &s, int16_t pole = -1, int32_t height = 1, int32_t y = 0)
{
  world_datast data;
  data.allocate(1, height);
  data.pole = pole;
  world_squarest &sq = data.squares[0][size_t(y)];
  sq.values[WORLD_SQUARE_ELEVATION] = s.elevation;
  sq.values[WORLD_SQUARE_RAINFALL] = s.rainfall;
  sq.values[WORLD_SQUARE_TEMPERATURE] = s.temperature;
  sq.values[WORLD_SQUARE_DRAINAGE] = s.drainage;
  sq.values[WORLD_SQUARE_SALINITY] = s.salinity;
  if (s.lake) sq.flags.set_flag(WORLD_SQUARE_IS_LAKE);
  return data.get_biome_type(0, y);
}

TEST(WorldBiomes, RulesInOrder)
{
  struct casest {
    const char *what;
    squarest square;
    int32_t biome;
  };
  // Neighbouring rows pin the limits from both sides: 149 and 150, 99 and 100, -4 and -5. The
  // first row's elevation of 160 would make a mountain, yet it expects 36, so the lake flag has to
  // count before the elevation.
  const casest cases[] = {
      {"a high lake is a lake", {160, 50, 40, 50, 0, true}, 36},
      {"warm brackish lake", {120, 50, 80, 50, 40, true}, 40},
      {"cold salt lake", {120, 50, 40, 50, 70, true}, 38},
      {"elevation 150 is mountain", {150}, 0},
      {"elevation 149 is land", {149, 50, 40, 50}, 20},
      {"elevation 100 is land", {100, 50, 40, 50}, 20},
      {"elevation 99 is ocean", {99}, 28},
      {"frozen ocean", {99, 50, -5}, 29},
      {"T -5 on land, well drained", {120, 50, -5, 80}, 1},
      {"T -5 on land, poorly drained", {120, 50, -5, 50}, 2},
      {"T -4 is not frozen", {120, 50, -4, 50}, 20},
      {"sand desert", {120, 5, 40, 20}, 26},
      {"rock desert", {120, 5, 40, 50}, 25},
      {"badlands", {120, 5, 40, 70}, 24},
      {"grassland", {120, 15, 40, 50}, 18},
      {"tropical grassland", {120, 15, 90, 50}, 21},
      {"savanna", {120, 25, 40, 50}, 19},
      {"marsh", {120, 50, 40, 20}, 5},
      {"salt marsh", {120, 50, 40, 20, 70}, 6},
      {"wet well-drained and hot: tropical conifer", {120, 70, 90, 50}, 15},
      {"wet well-drained, warm not hot: temperate conifer", {120, 70, 80, 50}, 13},
      {"very wet and cold: taiga", {120, 80, 5, 50}, 12},
      {"very wet and mild: broadleaf", {120, 80, 70, 50}, 14},
      {"swamp", {120, 80, 40, 20}, 3},
      {"mangrove", {120, 80, 90, 5, 70}, 9},
  };
  for (const casest &c : cases) EXPECT_EQ(biome(c.square), c.biome) << c.what;
}

// The stored temperature is 40 in every lookup, so only the row moves the result: between rows 22
// and 25 the wet square goes from 13 to 15 and the drier one from 18 to 21.
TEST(WorldBiomes, LatitudeOfPolarWorlds)
{
  // On a 33-row world with the north pole, row 21 is not warm, 22 is, 25 is hot.
  const squarest wet = {120, 70, 40, 50};
  EXPECT_EQ(biome(wet, 0, 33, 21), 13);
  EXPECT_EQ(biome(wet, 0, 33, 22), 13);  // warm but neither dry nor hot on a small world
  EXPECT_EQ(biome(wet, 0, 33, 25), 15);
  EXPECT_EQ(biome({120, 15, 40, 50}, 0, 33, 22), 18);
  EXPECT_EQ(biome({120, 15, 40, 50}, 0, 33, 25), 21);

  EXPECT_EQ(latitude_rain_factor(65, 30, 0, 50), 100);
  EXPECT_EQ(latitude_rain_factor(257, 100, -1, 50), 100);
  // Row 195 lies between 184 and 207, where both ramps below go negative: 16 * (184 - 195) - 50 is
  // -226 and 50 + 16 * (195 - 207) is -142. The factor stops at 0.
  EXPECT_EQ(latitude_rain_factor(257, 195, 0, 50), 0);
  EXPECT_EQ(latitude_rain_factor(257, 180, 0, 10), 54);  // 16 * (184 - 180) - 10
  EXPECT_EQ(latitude_rain_factor(257, 210, 0, 10), 58);  // 10 + 16 * (210 - 207)
}

}  // namespace

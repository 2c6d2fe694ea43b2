// The ground lines of the square information panel: the soil under a
// lowland square by its depth, and a mountain's walk that starts below its
// soil.

#include <gtest/gtest.h>

#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"
#include "worldgen/world_square_panel.h"

namespace {

struct ground_world {
  world_datast data;
  explicit ground_world(int32_t elevation)
  {
    data.allocate(1, 1);
    int16_t *v = data.square(0, 0).values;
    v[WORLD_SQUARE_ELEVATION] = int16_t(elevation);
    v[WORLD_SQUARE_RAINFALL] = 50;
    v[WORLD_SQUARE_VEGETATION] = 50;
    v[WORLD_SQUARE_TEMPERATURE] = 30;
    v[WORLD_SQUARE_DRAINAGE] = 50;
    auto *column = new world_geo_biomest();
    // Two soil layers over a stone one, as the geology lays them.
    for (int16_t k = 0; k < 2; ++k) {
      auto *soil = new world_geo_layerst();
      soil->type = 0;
      soil->top = int16_t(-2 * k);
      soil->bottom = int16_t(-2 * k - 1);
      column->layers.push_back(soil);
    }
    auto *stone = new world_geo_layerst();
    stone->type = 1;
    stone->top = -4;
    stone->bottom = -20;
    column->layers.push_back(stone);
    data.geo_biomes.push_back(column);
    data.square(0, 0).geo_biome_index = 0;
  }
};

TEST(SquarePanel, SoilByDepth)
{
  ground_world lowland(120);
  ASSERT_NE(lowland.data.get_biome_type(0, 0), 0);
  const std::vector<square_panel_linest> lines = square_ground_lines(lowland.data, 0, 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Some soil");
  // A mountain starts below its soil.
  ground_world mountain(200);
  ASSERT_EQ(mountain.data.get_biome_type(0, 0), 0);
  EXPECT_TRUE(square_ground_lines(mountain.data, 0, 0).empty());
  // Without a geology column there are no ground lines.
  lowland.data.square(0, 0).geo_biome_index = 5;
  EXPECT_TRUE(square_ground_lines(lowland.data, 0, 0).empty());
}

TEST(SquarePanel, BiomeNames)
{
  EXPECT_STREQ(world_biome_name(0), "Mountain");
  EXPECT_STREQ(world_biome_name(17), "Tropical Moist Brdlf Forst");
  EXPECT_STREQ(world_biome_name(50), "Subterranean Magma");
  EXPECT_STREQ(world_biome_name(51), "");
  EXPECT_STREQ(world_biome_name(-1), "");
}

}  // namespace

// The neighbourhood survey: elevations read across squares and world edges,
// the soil a layer column keeps, and the survey of a whole tile.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "core/random.h"
#include "defs/converters/biome_predicates.h"
#include "world/map_access.h"
#include "world/world.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Layers from the top down: (type, top, bottom) relative to the surface.
std::unique_ptr<world_geo_biomest> stack_of(const std::vector<std::array<int16_t, 3>> &layers)
{
  auto stack = std::make_unique<world_geo_biomest>();
  for (const auto &l : layers) {
    auto *layer = new world_geo_layerst();
    layer->type = l[0], layer->top = l[1], layer->bottom = l[2];
    stack->layers.push_back(layer);
  }
  return stack;
}

TEST(EmbarkSurvey, LayerColumnsKeepTheSoilTheBudgetAllows)
{
  // Two soil layers of 3 levels each over stone.
  const auto stack = stack_of({{0, 0, -2}, {6, -3, -5}, {2, -6, -40}});
  struct casest {
    int16_t elevation;
    int32_t budget;
    int16_t bottom[3];
    int16_t top_soil, top_stone, stone_top;
  };
  const casest cases[] = {
      // Budget 0 (a mountain): both soil layers go and the stone rises by 6;
      // the layer above the stone is absent, so its bottom gives the top.
      {170, 0, {30000, 30000, 170 - 40 - 1 + 6}, 0, 2, 30000 - 1},
      // Budget 1: the deepest soil keeps one level, the one above goes and
      // what lies below rises by its 3 levels.
      {150, 1, {30000, 150 - 3 - 1 + 3, 150 - 40 - 1 + 3}, 1, 2, 150 - 3 - 1 + 3 - 1},
      // Budget 10: all soil kept whole.
      {110, 10, {110 - 2 - 1, 110 - 5 - 1, 110 - 40 - 1}, 0, 2, 110 - 6 - 1},
  };
  for (const casest &c : cases) {
    embark_neighbourst n;
    n.elevation = c.elevation;
    survey_layer_column(n, stack.get(), 100, c.budget);
    for (int32_t l = 0; l < 3; ++l) EXPECT_EQ(n.layer_bottom[l], c.bottom[l]) << c.budget << ' ' << l;
    EXPECT_EQ(n.top_soil_layer, c.top_soil) << c.budget;
    EXPECT_EQ(n.top_stone_layer, c.top_stone) << c.budget;
    EXPECT_EQ(n.stone_top, c.stone_top) << c.budget;
  }
  std::vector<std::array<int16_t, 3>> many;
  for (int16_t i = 0; i < 20; ++i) many.push_back({2, int16_t(-2 * i), int16_t(-2 * i - 1)});
  const auto deep = stack_of(many);
  embark_neighbourst n;
  n.elevation = 120;
  survey_layer_column(n, deep.get(), 100, 5);
  EXPECT_EQ(n.layer_count, 16);
  EXPECT_EQ(n.top_stone_layer, 0);
  EXPECT_EQ(n.stone_top, 99) << "the top stone layer 0 reaches the map top";
}

TEST(EmbarkSurvey, ElevationsAcrossSquaresAndWorldEdges)
{
  world_datast data;
  data.allocate(3, 2);
  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 2; ++y) data.square(x, y).values[WORLD_SQUARE_ELEVATION] = 120;
  data.build_regions();
  push_random_seed(3);
  data.edge_seeds.make(3, 2);
  pop_random_generator();
  region_detailsst *west = get_region_details(data, 0, 0, true, true);
  EXPECT_EQ(get_mid_tile_elevation(data, 0, 0, -1, 0), west->elevation[0][0]) << "clamped to square 0, tile 0";
  EXPECT_EQ(get_mid_tile_elevation(data, 0, 0, 4, -3), west->elevation[4][0]);
  EXPECT_EQ(get_mid_tile_elevation(data, 0, 0, 16, 2), 100) << "square (1, 0) has no details";
  region_detailsst *east = get_region_details(data, 1, 0, true, true);
  EXPECT_EQ(get_mid_tile_elevation(data, 0, 0, 16, 2), east->elevation[0][2]);
  EXPECT_EQ(get_mid_tile_elevation(data, 2, 1, 16, 17), 100);
}

TEST(EmbarkSurvey, WholeTileSurvey)
{
  world_datast data;
  data.allocate(3, 3);
  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 3; ++y) {
      int16_t *v = data.square(x, y).values;
      v[WORLD_SQUARE_ELEVATION] = int16_t(y == 0 ? 50 : 120);
      v[WORLD_SQUARE_RAINFALL] = 50;
      v[WORLD_SQUARE_TEMPERATURE] = 40;
      v[WORLD_SQUARE_DRAINAGE] = 30;
    }
  data.build_regions();
  push_random_seed(5);
  data.edge_seeds.make(3, 3);
  pop_random_generator();
  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 3; ++y) get_region_details(data, x, y, true, true);
  world_datast *saved = world.world_data;
  world.world_data = &data;
  const region_detailsst *own = find_region_details(data, 1, 1);
  const embark_tile_requestst request = make_embark_tile_request(data, *own, 7, 0, true, -1);
  embark_buildst build{world, data, request, 0, {}, {}, {}, {}};
  survey_neighbourhood(build);
  world.world_data = saved;
  const embark_surveyst &s = build.survey;
  EXPECT_EQ(s.own_details, own);
  EXPECT_EQ(s.origin_x, ((16 + 7) - world.region_x) * 48);
  EXPECT_EQ(s.neighbours[4].elevation, own->elevation[7][0]);
  for (int32_t n = 0; n < 9; ++n) {
    EXPECT_GE(s.z_high, s.neighbours[n].elevation);
    EXPECT_LE(s.z_low, s.neighbours[n].elevation);
    EXPECT_LT(s.neighbours[n].low_elevation, s.lowest_elevation);
  }
  // The row to the north is sea: the land tile sees its shore water.
  const embark_neighbourst &centre = s.neighbours[4];
  if (!biome_is_water(centre.biome)) {
    EXPECT_EQ(centre.shore_water_level, 99);
  }
}

}  // namespace

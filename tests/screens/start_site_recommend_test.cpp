// The recommended embark square's scoring: the rectangle rating, the
// climate score and the rule that keeps candidates.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/geology_vocab.h"
#include "screens/start_site_recommend.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

TEST(StartSiteRecommend, RectangleRatingAndClass)
{
  struct casest {
    const char *what;
    embark_rectangle_tallyst tally;
    int32_t score, rating_class;
  };
  const casest cases[] = {
      // 200 + 50 + ((2 + 2 + 4) x 25 + 3) x 2 + 1
      {"worked example", {2, 4, 1, 3, 1, true, false}, 657, 5},
      {"no trees", {0, 0, 0, 0, 0, false, false}, 200 - 20000, 0},
      {"few trees and a river", {1, 3, 1, 0, 0, false, false}, 200 + (6 * 25) * 2, 1},
      {"many trees, no river", {0, 4, 0, 0, 0, false, false}, 200 + 4 * 25 * 2, 3},
      {"an aquifer", {0, 4, 0, 0, 0, false, true}, 200 + 200 - 10000, 3},
      {"counts are capped", {20, 20, 9, 500, 500, false, false}, 200 + ((8 + 6 + 8) * 25 + 100) * 2 + 100, 5},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.what);
    int32_t score = 0, rating_class = 0;
    rate_embark_rectangle(200, c.tally, score, rating_class);
    EXPECT_EQ(score, c.score);
    EXPECT_EQ(rating_class, c.rating_class);
  }
}

TEST(StartSiteRecommend, EqualCandidatesAreKeptAndBetterOnesReplaceThem)
{
  recommended_squaresst kept;
  kept.offer(1, 1, 900, 3);
  kept.offer(2, 2, 900, 3);
  EXPECT_EQ(kept.x, (std::vector<int32_t>{1, 2}));
  kept.offer(3, 3, 2000, 2);  // higher score, lower class: dropped
  EXPECT_EQ(kept.x.size(), 2u);
  kept.offer(4, 4, 800, 4);  // a better class under 1000: neither replaces nor joins
  EXPECT_EQ(kept.x.size(), 2u);
  kept.offer(5, 5, 1001, 4);  // over 1000 with a better class replaces
  EXPECT_EQ(kept.x, std::vector<int32_t>{5});
  EXPECT_FALSE(kept.search_done());
  kept.offer(6, 6, 3000, 5);
  EXPECT_TRUE(kept.search_done());
}

TEST(StartSiteRecommend, ClimateAndBaseScores)
{
  world_datast data;
  data.allocate(3, 3);
  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 3; ++y) {
      data.value(x, y, WORLD_SQUARE_TEMPERATURE) = 20;  // +10
      data.value(x, y, WORLD_SQUARE_RAINFALL) = 50;     // +12
      data.value(x, y, WORLD_SQUARE_EVILNESS) = 50;     // -85
      data.value(x, y, WORLD_SQUARE_SAVAGERY) = 50;     // +110
      data.value(x, y, WORLD_SQUARE_ELEVATION) = 120;
    }
  EXPECT_EQ(climate_score(data, 1, 1), 9 * 47);
  EXPECT_EQ(climate_score(data, 0, 0), 4 * 47);  // only the squares on the map
  data.value(2, 2, WORLD_SQUARE_ELEVATION) = 124;
  EXPECT_EQ(climate_score(data, 1, 1), 9 * 47);  // a spread of 4 costs nothing
  data.value(2, 2, WORLD_SQUARE_ELEVATION) = 130;
  EXPECT_EQ(climate_score(data, 1, 1), 9 * 47 - 10);
  data.square(1, 1).flags.set_flag(WORLD_SQUARE_HAS_RIVER);
  if (data.get_biome_type(1, 1) != 0) {
    EXPECT_EQ(base_terrain_score(data, 1, 1), 200);
  }
  EXPECT_EQ(base_terrain_score(data, 0, 2), data.get_biome_type(0, 2) == 0 ? 1000 : 0);
}

}  // namespace

namespace {

// A world of forest squares with one layer column of plain stone.
void make_forest(world_datast &data, int32_t w, int32_t h)
{
  data.allocate(w, h);
  auto *column = new world_geo_biomest();
  auto *layer = new world_geo_layerst();
  layer->type = 1;
  layer->top = 0;
  layer->bottom = -10;
  column->layers.push_back(layer);
  data.geo_biomes.push_back(column);
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) {
      data.value(x, y, WORLD_SQUARE_ELEVATION) = 120;
      data.value(x, y, WORLD_SQUARE_TEMPERATURE) = 20;
      data.value(x, y, WORLD_SQUARE_RAINFALL) = 90;  // forest
      data.value(x, y, WORLD_SQUARE_DRAINAGE) = 50;
    }
}

TEST(StartSiteRecommend, TheSearchKeepsTheBestSquareAndSkipsSites)
{
  world_datast data;
  data.allocate(9, 9);
  recommended_squaresst none = find_recommended_squares(data, nullptr);
  EXPECT_TRUE(none.x.empty());  // all water: no candidate
  make_forest(data, 9, 9);
  data.square(2, 4).flags.set_flag(WORLD_SQUARE_HAS_RIVER);
  recommended_squaresst kept = find_recommended_squares(data, nullptr);
  ASSERT_FALSE(kept.x.empty());
  EXPECT_EQ(kept.best_class, 3);  // trees, no river tiles in these details
  EXPECT_LE(data.region_details.size(), 50u);
  data.square(2, 4).flags.set_flag(WORLD_SQUARE_HAS_SITE);
  kept = find_recommended_squares(data, nullptr);
  for (size_t i = 0; i < kept.x.size(); ++i) EXPECT_FALSE(kept.x[i] == 2 && kept.y[i] == 4);
  delete_all_region_details(data);
}

TEST(StartSiteRecommend, AReclaimableSiteNearbyCosts)
{
  world_datast data;
  make_forest(data, 9, 9);
  const int32_t alone = candidate_terrain_score(data, 4, 4);
  data.reclaim_site_ids = {1, 2};
  data.reclaim_site_x = {5, 8};
  data.reclaim_site_y = {5, 8};  // within one square, and four away
  EXPECT_EQ(candidate_terrain_score(data, 4, 4), alone - 500);
  data.reclaim_site_x = {6, 7};
  data.reclaim_site_y = {4, 4};  // two and three away
  EXPECT_EQ(candidate_terrain_score(data, 4, 4), alone - 300 - 100);
}

}  // namespace

namespace {

// Forest land whose climate varies square by square, with one layer column,
// so that many squares come close to the best and each placement is drawn
// among tied positions; a mountain, a river square and a site stand in it.
void make_rolling_forest(world_datast &data, bool with_mountain)
{
  data.allocate(41, 41);
  auto *column = new world_geo_biomest();
  for (int16_t kind : {0, 0, 1, 1, 2, 3}) {
    auto *layer = new world_geo_layerst();
    layer->type = kind;
    layer->top = int16_t(-10 * int16_t(column->layers.size()));
    layer->bottom = int16_t(layer->top - 9);
    column->layers.push_back(layer);
  }
  data.geo_biomes.push_back(column);
  for (int32_t x = 0; x < 41; ++x)
    for (int32_t y = 0; y < 41; ++y) {
      data.value(x, y, WORLD_SQUARE_ELEVATION) = int16_t(100 + (x * 7 + y * 3) % 49);
      data.value(x, y, WORLD_SQUARE_TEMPERATURE) = int16_t(20 + (x + y) % 30);
      data.value(x, y, WORLD_SQUARE_RAINFALL) = int16_t(40 + (x * y) % 50);
      data.value(x, y, WORLD_SQUARE_DRAINAGE) = 50;
      data.value(x, y, WORLD_SQUARE_SAVAGERY) = int16_t((x * 13) % 100);
    }
  if (with_mountain) data.value(9, 30, WORLD_SQUARE_ELEVATION) = 160;
  data.square(25, 12).flags.set_flag(WORLD_SQUARE_HAS_RIVER);
  data.square(18, 18).flags.set_flag(WORLD_SQUARE_HAS_SITE);
}

// The search skips the details of squares that cannot win; the squares it
// keeps, their score and the draws it leaves for what follows stay those of
// working every candidate out.
TEST(StartSiteRecommend, TheSearchKeepsItsChoicesAndItsDraws)
{
  uint8_t forest[BIOME_TYPE_COUNT] = {};
  for (int32_t b = 12; b <= 17; ++b) forest[b] = 1;
  struct casest {
    bool mountain, forest_only;
    int32_t score, rating_class, x, y;
    uint32_t next_draw;
  };
  // Worked out square by square before the search learnt to skip.
  const casest cases[] = {
      {false, false, 776, 3, 4, 28, 1233086319u},
      {false, true, 897, 3, 25, 12, 34132641u},  // the river square
      {true, false, 1645, 3, 9, 30, 3644103101u},
      {true, true, 1645, 3, 9, 30, 235615441u},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(testing::Message() << "mountain " << c.mountain << " forest only " << c.forest_only);
    world_datast data;
    make_rolling_forest(data, c.mountain);
    push_random_seed(5);
    const recommended_squaresst kept = find_recommended_squares(data, c.forest_only ? forest : nullptr);
    const uint32_t next = mt_genrand();
    pop_random_generator();
    EXPECT_EQ(kept.best_score, c.score);
    EXPECT_EQ(kept.best_class, c.rating_class);
    EXPECT_EQ(kept.x, std::vector<int32_t>{c.x});
    EXPECT_EQ(kept.y, std::vector<int32_t>{c.y});
    EXPECT_EQ(next, c.next_draw);  // the same draws were made
    delete_all_region_details(data);
  }
}

}  // namespace

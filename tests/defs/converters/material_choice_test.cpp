// The cheapest of several candidate materials, and the animals that stand a
// climate and live around a place.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/random.h"
#include "defs/converters/material_choice.h"
#include "defs/creature_raw.h"
#include "defs/geology_vocab.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// The next draw after `work` under a fixed seed: it differs from the untouched
// sequence exactly when `work` drew.
uint32_t next_draw_after(const std::function<void()> &work)
{
  push_random_seed(77);
  work();
  uint32_t next = mt_genrand();
  pop_random_generator();
  return next;
}

class MaterialChoice : public ::testing::Test {
 protected:
  void TearDown() override { world.raws.inorganics.clear(); }
  // Inorganics 0, 1, ... with these material values.
  static void inorganics(std::initializer_list<int32_t> values)
  {
    world.raws.inorganics.clear();
    for (int32_t v : values) {
      auto *stone = new inorganic_rawst();
      stone->material.base_value = v;
      world.raws.inorganics.inorganics.push_back(stone);
    }
  }
};

TEST_F(MaterialChoice, LowestValueWithTiesDrawnOnce)
{
  const uint32_t untouched = next_draw_after([] {});
  int32_t position = -1;

  inorganics({5, 3, 3});
  EXPECT_NE(next_draw_after([&] { pick_lowest_value_material(position, {0, 0, 0}, {0, 1, 2}); }), untouched);
  EXPECT_TRUE(position == 1 || position == 2) << position;

  inorganics({5, 3, 4});
  EXPECT_EQ(next_draw_after([&] { pick_lowest_value_material_of_type(position, 0, {0, 1, 2}); }), untouched);
  EXPECT_EQ(position, 1);

  EXPECT_EQ(next_draw_after([&] { pick_lowest_value_material_of_type(position, 0, {2}); }), untouched);
  EXPECT_EQ(position, 0);

  // A reference that names no material counts as value 1.
  inorganics({2, 5});
  pick_lowest_value_material(position, {0, 0, 0}, {0, 99, 1});
  EXPECT_EQ(position, 1);
}

// Creatures 0 to 3, each with one caste; a 3 x 3 world whose middle column is
// mountain and the rest grassland.
class ClimateFit : public ::testing::Test {
 protected:
  void SetUp() override
  {
    for (int i = 0; i < 4; ++i) {
      auto *creature = new creature_rawst();
      creature->caste.push_back(new caste_rawst());
      world.raws.creatures.creatures.push_back(creature);
    }
    data.allocate(3, 3);
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 3; ++y) {
        int16_t *v = data.squares[size_t(x)][size_t(y)].values;
        v[WORLD_SQUARE_ELEVATION] = x == 1 ? 200 : 120;
        v[WORLD_SQUARE_RAINFALL] = 15;
        v[WORLD_SQUARE_TEMPERATURE] = 40;
        v[WORLD_SQUARE_DRAINAGE] = 50;
      }
    world.world_data = &data;
  }
  void TearDown() override
  {
    world.world_data = nullptr;
    for (creature_rawst *c : world.raws.creatures.creatures) delete c;
    world.raws.creatures.creatures.clear();
  }
  static caste_rawst &caste(int creature) { return *world.raws.creatures.creatures[size_t(creature)]->caste[0]; }
  static void lives_in(int creature, int32_t biome)
  {
    world.raws.creatures.creatures[size_t(creature)]->flags.set_flag(biome_to_creature_flag(biome));
  }

  std::vector<int32_t> creatures;
  std::vector<int16_t> castes;
  world_datast data;
};

TEST_F(ClimateFit, TemperatureBoundsAndTheNoTemperatureValue)
{
  caste(1).safe_high_temp = 10000;
  caste(2).safe_low_temp = 10050;
  filter_climate_fit_creatures(creatures, castes, {0, 1, 2}, {0, 0, 0}, 10000, 60001, -1, -1);
  EXPECT_EQ(creatures, (std::vector<int32_t>{1, 0}));
  filter_climate_fit_creatures(creatures, castes, {0, 1, 2}, {0, 0, 0}, 60001, 10050, -1, -1);
  EXPECT_EQ(creatures, (std::vector<int32_t>{2, 0}));
  filter_climate_fit_creatures(creatures, castes, {0, 1, 2, 7}, {0, 0, 0, 0}, 60001, 60001, -1, -1);
  EXPECT_EQ(creatures, (std::vector<int32_t>{7, 2, 1, 0}));  // no such creature: no temperature test
  EXPECT_EQ(castes, (std::vector<int16_t>{0, 0, 0, 0}));
}

TEST_F(ClimateFit, CreaturesLivingAroundThePlaceWinWhenThereAreAny)
{
  ASSERT_EQ(data.get_biome_type(0, 0), BIOME_TYPE_GRASSLAND_TEMPERATE);
  ASSERT_EQ(data.get_biome_type(1, 0), BIOME_TYPE_MOUNTAIN);

  filter_climate_fit_creatures(creatures, castes, {0, 1, 2}, {0, 0, 0}, 60001, 60001, 0, 0);
  EXPECT_EQ(creatures, (std::vector<int32_t>{2, 1, 0}));  // none lives there: all, last first

  lives_in(0, BIOME_TYPE_MOUNTAIN);
  filter_climate_fit_creatures(creatures, castes, {0, 1, 2}, {0, 0, 0}, 60001, 60001, 0, 0);
  EXPECT_EQ(creatures, (std::vector<int32_t>{0}));

  lives_in(2, BIOME_TYPE_GRASSLAND_TEMPERATE);
  filter_climate_fit_creatures(creatures, castes, {0, 1, 2}, {0, 0, 0}, 60001, 60001, 0, 0);
  EXPECT_EQ(creatures, (std::vector<int32_t>{2, 0}));

  // Beyond the corner only the corner square counts; further off, none does.
  filter_climate_fit_creatures(creatures, castes, {0, 1, 2}, {0, 0, 0}, 60001, 60001, 3, 3);
  EXPECT_EQ(creatures, (std::vector<int32_t>{2}));
  filter_climate_fit_creatures(creatures, castes, {0, 1, 2}, {0, 0, 0}, 60001, 60001, 5, 5);
  EXPECT_EQ(creatures, (std::vector<int32_t>{2, 1, 0}));
  filter_climate_fit_creatures(creatures, castes, {0, 1, 2}, {0, 0, 0}, 60001, 60001, 2, 2);
  EXPECT_EQ(creatures, (std::vector<int32_t>{2, 0}));
}

}  // namespace

// The wild creatures an art form may take from its creator's place: those of
// the place's region that live in its biome and suit its savagery and evil.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/art_form_place.h"
#include "history/art_forms.h"
#include "worldgen/world_features.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

class ArtFormPlace : public ::testing::Test {
protected:
  ArtFormPlace()
  {
    world.world_data = new world_datast();
    world_datast &data = *world.world_data;
    data.allocate(2, 2);
    data.value(1, 0, WORLD_SQUARE_ELEVATION) = 120;
    data.value(1, 0, WORLD_SQUARE_RAINFALL) = 50;
    data.value(1, 0, WORLD_SQUARE_TEMPERATURE) = 20;
    data.square(1, 0).region_index = 0;
    auto *region = new world_regionst();
    region->id = 0;
    region->type = 0;
    data.regions.push_back(region);
    const int32_t biome_flag = biome_to_creature_flag(data.get_biome_type(1, 0));
    // 0 lives here; 1 lives elsewhere; 2 is evil and lives here; 3 lives
    // here but none of it is left.
    for (int32_t race = 0; race < 4; ++race) {
      auto *creature = new creature_rawst();
      creature->flags.resize(CREATURE_RAW_FLAG_COUNT);
      if (race != 1 && biome_flag >= 0) creature->flags.set_flag(biome_flag);
      if (race == 2) creature->flags.set_flag(CREATURE_RAW_FLAG_EVIL);
      world.raws.creatures.creatures.push_back(creature);
      auto *population = new population_entryst();
      population->race = int16_t(race);
      population->count = race == 3 ? 0 : 10;
      region->populations.push_back(population);
    }
    context.x = 1;
    context.y = 0;
  }
  ~ArtFormPlace() override
  {
    delete world.world_data;
    world.world_data = nullptr;
    world.raws.creatures.clear_creatures();
  }
  std::vector<int16_t> races()
  {
    std::vector<int16_t> out;
    for (const wild_candidatest &c : surface_wild_creatures(context)) out.push_back(c.race);
    return out;
  }
  art_form_contextst context;
};

TEST_F(ArtFormPlace, TheRegionsCreaturesThatSuitThePlace)
{
  EXPECT_EQ(races(), std::vector<int16_t>{0});  // the evil one needs an evil place
  world.world_data->value(1, 0, WORLD_SQUARE_EVILNESS) = 80;
  std::vector<wild_candidatest> candidates = surface_wild_creatures(context);
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_TRUE(any_aligned(candidates));
  keep_only_aligned(candidates);
  ASSERT_EQ(candidates.size(), 1u);
  EXPECT_EQ(candidates[0].race, 2);
  // No place, a place off the map, or a region of an excluded type: nothing.
  context.x = -1;
  EXPECT_TRUE(races().empty());
  context.x = 5;
  EXPECT_TRUE(races().empty());
  context.x = 1;
  world.world_data->regions[0]->type = 4;
  EXPECT_TRUE(races().empty());
}

// Under the place lies one region at layer slot 2 holding a population of
// every creature: 0 a kept one, 1 owned by a civilisation, 2 of kind 2, 3 with
// none left, 4 vermin. Only 0 and 4 are wild creatures of the layer; the
// other slots lie empty.
TEST_F(ArtFormPlace, TheWildPopulationsOfALayerUnderThePlace)
{
  world_datast &data = *world.world_data;
  auto *creature = new creature_rawst();
  creature->flags.resize(CREATURE_RAW_FLAG_COUNT);
  world.raws.creatures.creatures.push_back(creature);
  auto *layer = new world_underground_regionst();
  layer->id = 0;
  layer->depth = 2;
  layer->square_x = {1};
  layer->square_y = {0};
  layer->square_min_z = layer->square_max_z = {0};
  layer->feature_init = make_feature_init(FEATURE_SUBTERRANEAN_FROM_LAYER);
  featurest &feature = *layer->feature_init->make_feature();
  for (int16_t race = 0; race < 5; ++race) {
    auto population = std::make_unique<population_entryst>();
    population->race = race;
    population->kind = race == 2 ? 2 : race == 4 ? 1 : 0;
    population->count = race == 3 ? 0 : 5;
    if (race == 1) population->owner_entity_id = 7;
    feature.populations.push_back(std::move(population));
  }
  data.underground_regions.push_back(layer);
  // Before the square index is built no layer is known under any place.
  EXPECT_TRUE(underground_wild_creatures(context).empty());
  data.rebuild_square_index(false);
  push_random_seed(4);
  bool found_layer = false, found_empty_slot = false;
  for (int draw = 0; draw < 40; ++draw) {
    std::vector<int16_t> found;
    for (const wild_candidatest &c : underground_wild_creatures(context)) found.push_back(c.race);
    if (found.empty()) {
      found_empty_slot = true;
    } else {
      EXPECT_EQ(found, (std::vector<int16_t>{0, 4}));
      found_layer = true;
    }
  }
  context.x = 0;  // a square the layer does not lie under
  EXPECT_TRUE(underground_wild_creatures(context).empty());
  pop_random_generator();
  EXPECT_TRUE(found_layer);
  EXPECT_TRUE(found_empty_slot);
}

}  // namespace

// The wild creatures an art form may take from its creator's place: those of
// the place's region that live in its biome and suit its savagery and evil.
#include <gtest/gtest.h>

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

}  // namespace

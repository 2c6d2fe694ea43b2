// The wildlife of map features with the shipped content loaded: the layers of
// a new world are peopled once history hands over, each cavern by how wet it
// is, the underworld without limit; a river by its square; a portal by its
// own rule. Also the alterations that keep play's hunting.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/loading/definition_driver.h"
#include "defs/plant_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "history/entity_pool.h"
#include "history/site_population.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_gen_steps.h"
#include "worldgen/world_geography.h"
#include "test_paths.h"

namespace {

// Loads the shipped definitions for each test and works on the global world, which the destructor
// empties again. Tests either generate a whole world with generate() or people a lone cavern with
// cavern_of_water().
class FeatureWildlife : public definitions_test {
protected:
  FeatureWildlife()
  {
    stack_depth_ = mt_cur_buffer;
    use_install_root(DV_SOURCE_DIR);
    const content_set_list sets = shipped_content_sets();
    // A fatal gtest assertion cannot be used in a constructor, so the result is kept and each test
    // asserts it before anything else.
    loaded_ = load_world_definitions(sets, [](const std::string &) {});
  }
  ~FeatureWildlife() override
  {
    while (mt_cur_buffer > stack_depth_) pop_random_generator();
    delete world.world_data;
    world.world_data = nullptr;
    world.worldgen.step = 0;
    // The civilisations the history step placed live in the entity pool.
    world.worldgen.clear_placement_lists();
    // The lists are emptied before the pool, so none of them still names an entity when the pool
    // is cleared.
    world.entities.clear();
    entity_pool_clear();
  }

  // A seeded world through the history hand-over.
  void generate(int32_t side, const std::string &seed)
  {
    // The size goes in before set_defaults(), and all four seeds are fixed and switched on, so
    // that equal arguments give an equal world. The limit on calls ends a generation that gets
    // stuck, and the assertion on the step then fails.
    world_gen_param_setst params;
    params.dim_x = params.dim_y = side;
    params.set_defaults();
    params.seed = seed;
    params.history_seed = params.name_seed = params.creature_seed = seed;
    params.use_seed = params.use_history_seed = params.use_name_seed = params.use_creature_seed = 1;
    world.worldgen.start_generation(params);
    for (int32_t call = 0; call < 100000 && world.worldgen.step >= 1 && world.worldgen.step <= 9; ++call)
      handle_world_generation_result(run_world_generation_step(*world.world_data));
    ASSERT_EQ(world.worldgen.step, WORLD_GEN_STEP_DONE);
  }

  // A lone cavern layer of the given wetness in a 17 x 17 world, peopled
  // under a fixed seed.
  std::vector<population_entryst> cavern_of_water(int16_t water)
  {
    // The world is made on the first call and used again by later ones, so each call adds one more
    // layer to it.
    if (!world.world_data) {
      world.world_data = new world_datast();
      world.world_data->allocate(17, 17);
    }
    auto *region = new world_underground_regionst();
    // The id equals the layer's place in the list, taken before the layer is pushed. layer_id
    // below repeats it, which ties the feature to the layer whose wetness counts.
    region->id = int32_t(world.world_data->underground_regions.size());
    region->water = water;
    region->square_x = region->square_y = {0, 1, 2, 3};
    region->feature_init = make_feature_init(FEATURE_SUBTERRANEAN_FROM_LAYER);
    region->feature_init->layer_id = region->id;
    world.world_data->underground_regions.push_back(region);
    feature_initst &init = *region->feature_init;
    // The run-time feature has to exist first: without it generate_populations() makes nothing.
    init.make_feature();
    // The same seed for each wetness, so differences between the results come from the water
    // alone.
    push_random_seed(1234);
    init.generate_populations(-1, -1, 4, 1, 1);
    pop_random_generator();
    std::vector<population_entryst> out;
    // Copies the entries, since the feature owns the originals and only holds pointers to them.
    for (const auto &p : init.get_feature()->populations) out.push_back(*p);
    return out;
  }

  static bool creature_has(int16_t race, int32_t flag) { return world.raws.creatures.creature_has_flag(race, flag); }

  bool loaded_ = false;
  int16_t stack_depth_ = 0;
};

TEST_F(FeatureWildlife, EveryLayerOfANewWorldIsPeopledOnceHistoryHandsOver)
{
  ASSERT_TRUE(loaded_);
  generate(33, "layers");
  const world_datast &data = *world.world_data;
  ASSERT_FALSE(data.underground_regions.empty());
  bool cavern_plants = false;
  for (const world_underground_regionst *region : data.underground_regions) {
    SCOPED_TRACE("layer " + std::to_string(region->id) + " of type " + std::to_string(region->type));
    const featurest *live = region->feature_init->get_feature();
    ASSERT_NE(live, nullptr);
    const int16_t kind = region->feature_init->get_type();
    // The shipped content has wildlife for the wet caverns only.
    if (kind == FEATURE_SUBTERRANEAN_FROM_LAYER && region->water >= 10) {
      EXPECT_FALSE(live->populations.empty());
    }
    for (const auto &p : live->populations) {
      if (kind == FEATURE_UNDERWORLD_FROM_LAYER) {
        // Unlimited is a special count above the ordinary range, which ends at 10000000, so it is
        // checked apart from the range below.
        EXPECT_EQ(p->count, POPULATION_UNLIMITED);
      }
      // Kinds from 5 up are plants. Their race is not a creature, so the creature checks below
      // have to be skipped.
      if (p->kind >= 5) {
        EXPECT_EQ(kind, FEATURE_SUBTERRANEAN_FROM_LAYER) << "only caverns grow plants";
        cavern_plants = true;
        continue;
      }
      if (kind != FEATURE_UNDERWORLD_FROM_LAYER && p->kind <= 1) {
        EXPECT_GE(p->count, 1);
        EXPECT_LE(p->count, 10000000);
      }
      // Each creature lives in one of the layer's biomes.
      const bool water = creature_has(p->race, biome_to_creature_flag(48)),
                 chasm = creature_has(p->race, biome_to_creature_flag(49)),
                 lava = creature_has(p->race, biome_to_creature_flag(50));
      // A cavern creature may come from the water or the chasm biome, one of the magma core must
      // live in lava, and the layers of other kinds take chasm creatures.
      EXPECT_TRUE(kind == FEATURE_SUBTERRANEAN_FROM_LAYER ? water || chasm
                  : kind == FEATURE_MAGMA_CORE_FROM_LAYER ? lava
                                                          : chasm);
    }
  }
  EXPECT_TRUE(cavern_plants) << "no cavern of the world grows anything";

  // The same seeds give the same layers' wildlife.
  std::vector<std::vector<int32_t>> first;
  // Kept as plain numbers because generate() starts a new world below; from there on the layers
  // are reached through world.world_data again, not through data.
  for (const world_underground_regionst *region : data.underground_regions) {
    first.emplace_back();
    for (const auto &p : region->feature_init->get_feature()->populations)
      first.back().insert(first.back().end(), {p->kind, p->race, p->count});
  }
  generate(33, "layers");
  // Asserted, not just expected, because the loop below uses first's indices on the new list.
  ASSERT_EQ(world.world_data->underground_regions.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    std::vector<int32_t> again;
    for (const auto &p : world.world_data->underground_regions[i]->feature_init->get_feature()->populations)
      again.insert(again.end(), {p->kind, p->race, p->count});
    EXPECT_EQ(again, first[i]) << "layer " << i;
  }
}

// 5 is a dry cavern with chasm life only, 50 a mixed one with both biomes, 95 a flooded one with
// water life only. Grass and fish are ruled out for the dry one, while for the others their
// presence is not demanded, as it depends on the draw.
TEST_F(FeatureWildlife, ACavernsWetnessChoosesItsBiomesGrassAndFish)
{
  ASSERT_TRUE(loaded_);
  const int32_t water_flag = biome_to_creature_flag(48), chasm_flag = biome_to_creature_flag(49);
  struct casest {
    int16_t water;
    bool water_biome, chasm_biome, grass_and_fish;
  };
  for (const casest &c : {casest{5, false, true, false}, casest{50, true, true, true}, casest{95, true, false, true}}) {
    SCOPED_TRACE("water " + std::to_string(c.water));
    const std::vector<population_entryst> pops = cavern_of_water(c.water);
    // Nothing is demanded of the dry cavern, which may stay without any wildlife.
    if (c.water_biome) {
      EXPECT_FALSE(pops.empty());
    }
    bool grass = false, fish = false, in_water = false, in_chasm = false;
    for (const population_entryst &p : pops) {
      if (p.kind == 6) grass = true;
      if (p.kind >= 5) continue;
      if (creature_has(p.race, CREATURE_RAW_FLAG_VERMIN_FISH)) fish = true;
      const bool w = creature_has(p.race, water_flag), h = creature_has(p.race, chasm_flag);
      // A creature of both biomes may come from either pass.
      if (w && !h) in_water = true;
      if (h && !w) in_chasm = true;
      EXPECT_TRUE((c.water_biome && w) || (c.chasm_biome && h)) << world.raws.creatures.creatures[size_t(p.race)]->token;
    }
    if (!c.grass_and_fish) {
      EXPECT_FALSE(grass);
      EXPECT_FALSE(fish);
    }
    EXPECT_FALSE(!c.water_biome && in_water);
    EXPECT_FALSE(!c.chasm_biome && in_chasm);
  }
}

TEST_F(FeatureWildlife, ARiverTakesItsSquaresWaterAndOnlyAFlaggedOneIsSavage)
{
  ASSERT_TRUE(loaded_);
  generate(17, "river");
  const world_datast &data = *world.world_data;
  int32_t river_x = -1, river_y = -1;
  // Takes the first square at elevation 100 or more, column by column; both loops stop as soon as
  // river_x is set.
  for (int32_t x = 0; x < data.width && river_x < 0; ++x)
    for (int32_t y = 0; y < data.height && river_x < 0; ++y)
      if (data.square(x, y).values[WORLD_SQUARE_ELEVATION] >= 100) river_x = x, river_y = y;
  ASSERT_GE(river_x, 0);
  for (bool savage : {false, true}) {
    std::unique_ptr<feature_initst> init = make_feature_init(FEATURE_OUTDOOR_RIVER);
    if (savage) init->flags.set_flag(0);
    // Called before make_feature() to show that peopling a feature that is not there does nothing
    // and does not create it.
    init->generate_populations(river_x, river_y, 3, 0, 0);
    EXPECT_EQ(init->get_feature(), nullptr) << "no run-time feature, nothing made";
    init->make_feature();
    push_random_seed(77);
    init->generate_populations(river_x, river_y, 3, 0, 0);
    pop_random_generator();
    for (const auto &p : init->get_feature()->populations) {
      EXPECT_LE(p->kind, 1) << "a river grows no plants";
      // Forbids savage creatures only for the river without flag 0. The flagged one may have them
      // but need not, so their presence is not checked.
      EXPECT_FALSE(!savage && creature_has(p->race, CREATURE_RAW_FLAG_SAVAGE));
      bool river_biome = false;
      // The river biomes are 42 to 47; living in one of the six is enough.
      for (int32_t b = 42; b <= 47; ++b) river_biome = river_biome || creature_has(p->race, biome_to_creature_flag(b));
      EXPECT_TRUE(river_biome);
    }
  }
}

TEST_F(FeatureWildlife, APortalDrawsBeastsThatBreatheAirAndHuntingIsKept)
{
  ASSERT_TRUE(loaded_);
  std::unique_ptr<feature_initst> portal = make_feature_init(FEATURE_DEEP_SURFACE_PORTAL);
  portal->make_feature();
  push_random_seed(9);
  portal->generate_populations(3, 3, 10, 1, 5);
  pop_random_generator();
  for (const auto &p : portal->get_feature()->populations) {
    EXPECT_EQ(p->kind, 0);
    EXPECT_TRUE(creature_has(p->race, CREATURE_RAW_FLAG_LARGE_ROAMING));
  }

  // Hunting a population down to 3 of 20 is kept and comes back on a fresh
  // feature; a lava level means nothing to a cave.
  std::unique_ptr<feature_initst> cave = make_feature_init(FEATURE_CAVE);
  cave->make_feature();
  auto pop = std::make_unique<population_entryst>();
  // 3 left of at most 20 is what play leaves behind after hunting.
  pop->kind = 0, pop->race = 0, pop->count = 3, pop->count_max = 20;
  cave->get_feature()->populations.push_back(std::move(pop));
  // With false the run-time feature is dropped after its counts are stored; the alteration is what
  // survives it.
  cave->store_population_alterations(false);
  EXPECT_EQ(cave->get_feature(), nullptr);
  ASSERT_EQ(cave->alterations.size(), 1u);
  auto lava = std::make_unique<feature_alteration_new_lava_fill_zst>();
  lava->lava_fill_z = 40;
  cave->alterations.push_back(std::move(lava));
  cave->make_feature();
  auto fresh = std::make_unique<population_entryst>();
  // A new feature starts full again, 20 of 20. apply_alterations() finds the population by its
  // index, so it has to be at the same place in the list as the hunted one.
  fresh->kind = 0, fresh->race = 0, fresh->count = fresh->count_max = 20;
  cave->get_feature()->populations.push_back(std::move(fresh));
  cave->apply_alterations();
  EXPECT_EQ(cave->get_feature()->populations[0]->count, 3);
  // The maximum drops to 3 too, so the population cannot grow back to 20.
  EXPECT_EQ(cave->get_feature()->populations[0]->count_max, 3);
  EXPECT_EQ(cave->get_feature()->lava_fill_z, 0);
}

}  // namespace

// The changes play made to a square feature's populations wait in the world's
// list until the feature leaves the map: then they are folded into the
// counts, which are kept as alterations; changes of other features stay.
TEST(FeatureAlterations, PendingChangesAreFoldedInWhenTheFeatureLeavesTheMap)
{
  // Traces population 0 from 20: the changes -10 and -7 leave 3. The unlimited one keeps its count
  // despite the -5 and gets no alteration. Index 9 matches no population, yet its change is used
  // up as well. What stays are the change for square (4, 3) and the one for feature 0.
  std::unique_ptr<feature_initst> cave = make_feature_init(FEATURE_CAVE);
  // Adds to the run-time feature, so make_feature() has to come first.
  auto population = [&](int32_t count) {
    auto pop = std::make_unique<population_entryst>();
    pop->kind = 0, pop->race = 0, pop->count = pop->count_max = count;
    cave->get_feature()->populations.push_back(std::move(pop));
  };
  cave->make_feature();
  population(20);
  population(10000001);  // unlimited
  auto change = [](int16_t x, int16_t y, int16_t feature, int32_t index, int32_t delta) {
    // The global list holds plain pointers; a change is freed when it is folded in or deleted, so
    // only the two that stay behind are kept in variables.
    auto *c = new population_changest();
    c->world_x = x, c->world_y = y, c->feature_index = feature, c->population_index = index, c->delta = delta;
    world.population_changes.push_back(c);
    return c;
  };
  change(2, 3, 1, 0, -10);
  change(2, 3, 1, 1, -5);
  population_changest *elsewhere = change(4, 3, 1, 0, -1);
  population_changest *other_feature = change(2, 3, 0, 0, -1);
  change(2, 3, 1, 9, -1);  // names no population
  change(2, 3, 1, 0, -7);
  cave->commit_population_changes(2, 3, 1, true);
  ASSERT_NE(cave->get_feature(), nullptr) << "kept as asked";
  EXPECT_EQ(cave->get_feature()->populations[0]->count, 3);
  EXPECT_EQ(cave->get_feature()->populations[1]->count, 10000001);
  EXPECT_EQ(world.population_changes, (std::vector<population_changest *>{elsewhere, other_feature}));
  ASSERT_EQ(cave->alterations.size(), 1u);
  const auto *kept = dynamic_cast<const feature_alteration_new_pop_maxst *>(cave->alterations[0].get());
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->population_index, 0);
  EXPECT_EQ(kept->new_max, 3);

  // The last tile of the map the feature stood on goes: the change made
  // since is folded in and the feature goes with the map.
  for (std::vector<int16_t> &list : cave->get_feature()->scratch_lists) list = {int16_t(2 * 16 + 5)};
  cave->get_feature()->scratch_lists[1] = {int16_t(3 * 16 + 5)};
  change(2, 3, 1, 0, 1);
  cave->leave_map_tile(2 * 16 + 5, 3 * 16 + 5, true, 1);
  EXPECT_EQ(cave->get_feature(), nullptr);
  // Still one alteration: the new maximum, 3 + 1 = 4, takes the place of the earlier 3 instead of
  // being added beside it.
  ASSERT_EQ(cave->alterations.size(), 1u);
  EXPECT_EQ(static_cast<const feature_alteration_new_pop_maxst &>(*cave->alterations[0]).new_max, 4);
  EXPECT_EQ(world.population_changes.size(), 2u);

  delete_population_change(elsewhere);
  EXPECT_EQ(world.population_changes, std::vector<population_changest *>{other_feature});
  other_feature->state_flags |= POPULATION_CHANGE_BEING_REMOVED;  // its owner takes it out itself
  delete_population_change(other_feature);
  // With the flag set the deletion leaves the list alone, so the entry is still counted. It is
  // cleared below because the list is global and the entry must not be used again.
  EXPECT_EQ(world.population_changes.size(), 1u);
  world.population_changes.clear();
}


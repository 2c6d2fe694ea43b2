// The wildlife and plants of a new world's regions, with the shipped content
// set loaded: every region of a 33 x 33 world is populated, the counts follow
// the kinds, trees fill the tables by wetness, and the generated names come
// from the shipped language, never alike even over a 257 x 257 world with its
// civilisations and their sites. Also the population and tree-table rules on
// their own.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/geology_vocab.h"
#include "defs/loading/definition_driver.h"
#include "defs/plant_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/entity_pool.h"
#include "history/name.h"
#include "history/site_population.h"
#include "history/world_site.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_gen_steps.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"
#include "test_paths.h"

namespace {

class RegionPopulations : public definitions_test {
protected:
  RegionPopulations() { stack_depth_ = mt_cur_buffer; }
  ~RegionPopulations() override
  {
    while (mt_cur_buffer > stack_depth_) pop_random_generator();
    delete world.world_data;
    world.world_data = nullptr;
    world.worldgen.step = 0;
    // The civilisations the history step placed live in the entity pool.
    world.worldgen.clear_placement_lists();
    world.entities.clear();
    entity_pool_clear();
  }

  void load_base_content()
  {
    use_install_root(DV_SOURCE_DIR);
    const content_set_list sets = shipped_content_sets();
    ASSERT_TRUE(load_world_definitions(sets, [](const std::string &) {}));
  }

  // Steps 1 to 8 of a seeded world, rejected maps made again; with
  // `history` also step 9, which places the civilisations and their sites.
  void generate(int32_t side, const std::string &seed, bool history = false)
  {
    world_gen_param_setst params;
    params.dim_x = params.dim_y = side;
    params.set_defaults();
    params.seed = seed;
    params.history_seed = params.name_seed = params.creature_seed = "populations";
    params.use_seed = params.use_history_seed = params.use_name_seed = params.use_creature_seed = 1;
    world.worldgen.start_generation(params);
    const int32_t last = history ? 9 : 8;
    for (int32_t call = 0; call < 100000 && world.worldgen.step >= 1 && world.worldgen.step <= last; ++call)
      handle_world_generation_result(run_world_generation_step(*world.world_data));
    ASSERT_EQ(world.worldgen.step, history ? WORLD_GEN_STEP_DONE : 9);
  }

  int16_t stack_depth_ = 0;
};

TEST_F(RegionPopulations, EveryRegionOfASmallWorldIsPopulatedAndNamed)
{
  load_base_content();
  generate(33, "populations");
  const world_datast &data = *world.world_data;
  const std::vector<creature_rawst *> &creatures = world.raws.creatures.creatures;
  const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
  ASSERT_FALSE(data.regions.empty());
  for (const world_regionst *region : data.regions) {
    SCOPED_TRACE("region " + std::to_string(region->id) + " of type " + std::to_string(region->type));
    EXPECT_FALSE(region->populations.empty());
    bool creature = false;
    for (const population_entryst *p : region->populations) {
      if (p->kind >= 5) {
        ASSERT_LT(size_t(p->race), plants.size());
        EXPECT_EQ(p->count, POPULATION_UNLIMITED);
        continue;
      }
      creature = true;
      ASSERT_LT(size_t(p->race), creatures.size());
      const creature_rawst &raw = *creatures[size_t(p->race)];
      EXPECT_FALSE(raw.flags.is_set(CREATURE_RAW_FLAG_GOOD) || raw.flags.is_set(CREATURE_RAW_FLAG_EVIL))
          << raw.token << ": good and evil ones wait for the regions that turn";
      if (p->kind == 0 || p->kind == 1) {
        EXPECT_GE(p->count, 1);
        EXPECT_LE(p->count, 10000000);
        EXPECT_EQ(p->count, p->count_max);
      } else {
        EXPECT_EQ(p->count, POPULATION_UNLIMITED);
      }
    }
    EXPECT_TRUE(creature) << "no creature lives there";
    // A tree in the table grows in a biome of the region and suits its wetness.
    for (size_t i = 0; i < region->tree_biome.size(); ++i) {
      EXPECT_GT(region->biome_count[region->tree_biome[i]], 0);
      if (region->tree_a[i] < 0) continue;
      EXPECT_TRUE(plants[size_t(region->tree_a[i])]->flags.is_set(region->type == REGION_TYPE_SWAMP ? PLANT_WET
                                                                                                   : PLANT_DRY));
      EXPECT_EQ(region->get_tree_for_biome(region->tree_biome[i], 0), region->tree_a[i]);
    }
    EXPECT_TRUE(region->name.has_name);
    std::string text;
    region->name.get_translated_name(text, true, false);
    EXPECT_FALSE(text.empty());
  }
  EXPECT_TRUE(data.name.has_name);
  for (const world_riverst *river : data.rivers) EXPECT_TRUE(river->name.has_name);
  for (const mountain_peakst *peak : data.mountain_peaks) EXPECT_TRUE(peak->name.has_name);
}

// A large world's regions, rivers, peaks and landmasses seldom share a name.
// The generator draws each name afresh and never looks for a repeat, so only
// the breadth of the shipped words keeps them apart; a word list that shrank
// or a naming context that lost its symbols shows here as a flood of repeats.
TEST_F(RegionPopulations, ALargeWorldNamesNoTwoPlacesAlike)
{
  load_base_content();
  generate(257, "names", true);
  const world_datast &data = *world.world_data;
  std::map<std::string, std::string> seen;  // translated name -> the first to bear it
  std::vector<std::string> repeats;
  size_t named = 0;
  auto note = [&](const namest &name, const std::string &what) {
    EXPECT_TRUE(name.has_name) << what;
    std::string text;
    name.get_translated_name(text, true, false);
    ++named;
    auto [at, fresh] = seen.emplace(text, what);
    if (!fresh) repeats.push_back(text + " (" + at->second + " and " + what + ")");
  };
  note(data.name, "the world");
  for (const world_regionst *region : data.regions) note(region->name, "region " + std::to_string(region->id));
  for (size_t i = 0; i < data.landmasses.size(); ++i) note(data.landmasses[i]->name, "landmass " + std::to_string(i));
  for (size_t i = 0; i < data.rivers.size(); ++i) note(data.rivers[i]->name, "river " + std::to_string(i));
  for (size_t i = 0; i < data.mountain_peaks.size(); ++i)
    note(data.mountain_peaks[i]->name, "peak " + std::to_string(i));
  for (const world_sitest *site : data.sites) note(site->name, "site " + std::to_string(site->id));
  size_t civilisations = 0;
  for (const historical_entityst *entity : world.entities)
    if (entity->type == 0) {  // a civilisation
      note(entity->name, "civilisation " + std::to_string(entity->id));
      ++civilisations;
    }
  EXPECT_GT(data.regions.size(), 1000u);
  EXPECT_GT(data.rivers.size(), 1000u);
  EXPECT_GT(data.sites.size(), 1u);
  EXPECT_GT(civilisations, 1u);
  std::string listed;
  for (const std::string &repeat : repeats) listed += "\n  " + repeat;
  EXPECT_TRUE(repeats.empty()) << repeats.size() << " of " << named << " names repeat:" << listed;
}

TEST_F(RegionPopulations, TheSameSeedsGiveTheSamePopulationsAndNames)
{
  load_base_content();
  auto snapshot = [] {
    std::string out;
    const world_datast &data = *world.world_data;
    data.name.get_native_name(out);
    for (const world_regionst *region : data.regions) {
      std::string name;
      region->name.get_native_name(name);
      out += "|" + name;
      for (const population_entryst *p : region->populations)
        out += " " + std::to_string(p->kind) + ":" + std::to_string(p->race) + "x" + std::to_string(p->count);
    }
    return out;
  };
  generate(33, "twice");
  const std::string first = snapshot();
  delete world.world_data;
  world.world_data = nullptr;
  generate(33, "twice");
  EXPECT_EQ(snapshot(), first);
}

TEST_F(RegionPopulations, APopulationIsAddedOnceAndPlantsAreUnlimited)
{
  load_base_content();
  const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
  ASSERT_FALSE(plants.empty());
  world_regionst region;
  region.type = REGION_TYPE_GRASSLAND;
  log.take();
  region.add_population(6, 0);
  region.add_population(6, 0);
  region.add_population(6, -1);
  ASSERT_EQ(region.populations.size(), 1u);
  EXPECT_EQ(region.populations[0]->count, POPULATION_UNLIMITED);
  // An animal with no square of its biomes in the region gets nothing.
  const std::vector<creature_rawst *> &creatures = world.raws.creatures.creatures;
  int16_t roamer = -1;
  for (size_t c = 0; c < creatures.size() && roamer < 0; ++c)
    if (creatures[c]->flags.is_set(CREATURE_RAW_FLAG_LARGE_ROAMING)) roamer = int16_t(c);
  ASSERT_GE(roamer, 0);
  region.add_population(0, roamer);
  EXPECT_EQ(region.populations.size(), 1u);
  const std::vector<std::string> lines = log.take();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string &line) {
    return line.find(", Region Pop: Null Square Count") != std::string::npos;
  }));
}

TEST_F(RegionPopulations, TheTreeTableFillsBySlotAndReplacesOnlyALookAlike)
{
  load_base_content();
  const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
  std::vector<int16_t> ordinary;
  for (size_t p = 0; p < plants.size(); ++p) {
    const flagarrayst &f = plants[p]->flags;
    if (f.is_set(PLANT_TREE) && !f.is_set(PLANT_GOOD) && !f.is_set(PLANT_EVIL) && !f.is_set(PLANT_SAVAGE))
      ordinary.push_back(int16_t(p));
  }
  ASSERT_GE(ordinary.size(), 3u);
  world_regionst region;
  region.biome_count[10] = 4;
  region.add_tree_to_table(ordinary[0], 9);  // a biome the region lacks
  EXPECT_TRUE(region.tree_biome.empty());
  region.add_tree_to_table(ordinary[0], 10);
  region.add_tree_to_table(ordinary[1], 10);
  EXPECT_EQ(region.get_tree_for_biome(10, 0), ordinary[0]);
  EXPECT_EQ(region.get_tree_for_biome(10, 1), ordinary[1]);
  EXPECT_EQ(region.get_tree_for_biome(10, 2), -1);
  EXPECT_EQ(region.get_tree_for_biome(11, 0), -1);
  // A third tree replaces the second only when the two alike look alike and it does not.
  const uint8_t saved[3] = {plants[size_t(ordinary[0])]->tree_tile, plants[size_t(ordinary[1])]->tree_tile,
                            plants[size_t(ordinary[2])]->tree_tile};
  plants[size_t(ordinary[0])]->tree_tile = plants[size_t(ordinary[1])]->tree_tile = 5;
  plants[size_t(ordinary[2])]->tree_tile = 5;
  region.add_tree_to_table(ordinary[2], 10);
  EXPECT_EQ(region.get_tree_for_biome(10, 1), ordinary[1]);
  plants[size_t(ordinary[2])]->tree_tile = 6;
  region.add_tree_to_table(ordinary[2], 10);
  EXPECT_EQ(region.get_tree_for_biome(10, 1), ordinary[2]);
  for (int i = 0; i < 3; ++i) plants[size_t(ordinary[size_t(i)])]->tree_tile = saved[i];
}

}  // namespace

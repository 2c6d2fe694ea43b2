// Local populations going back to the world populations they came from.
#include <gtest/gtest.h>

#include "history/site_population.h"
#include "history/world_site.h"
#include "world/local_populations.h"
#include "world/map_event_lists.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

struct local_populations_test : testing::Test {
  world_sitest *site = nullptr;
  world_regionst *region = nullptr;

  local_populations_test()
  {
    world.world_data = new world_datast();
    world.world_data->allocate(2, 2);
    site = new world_sitest();
    site->id = 4;
    world.world_data->sites.push_back(site);
    region = new world_regionst();
    world.world_data->regions.push_back(region);
  }
  ~local_populations_test() override
  {
    for (local_populationst *p : world.local_populations) delete p;
    world.local_populations.clear();
    delete world.world_data;
    world.world_data = nullptr;
  }

  template <typename T>
  static T *population(std::vector<T *> &list, int32_t count)
  {
    auto *p = new T();
    p->count = count;
    list.push_back(p);
    return p;
  }
  static local_populationst *local(int32_t site_id, int32_t index, int32_t count, uint32_t flags = 0x8)
  {
    auto *p = new local_populationst();
    p->key.site_id = site_id;
    p->key.square_x = 1;
    p->key.square_y = 0;
    p->key.population_index = index;
    p->count = count;
    p->flags = flags;
    world.local_populations.push_back(p);
    return p;
  }
};

}  // namespace

TEST_F(local_populations_test, WhatIsLeftGoesBackCappedAndUnlimitedStaysUnlimited)
{
  population_entryst *nearly_full = population(site->wild_populations, 9999990);
  population_entryst *unlimited = population(site->wild_populations, POPULATION_UNLIMITED);
  population_entryst *wild = population(region->populations, 30);
  local(4, 0, 50);
  local(4, 1, 50);
  local(-1, 0, 12);  // no site: the region of square (1, 0)
  local(4, 7, 50);   // an index the site does not have: nothing handed back
  local_populationst *owned = local(4, 0, 20);
  owned->owner_entity_id = 9;  // someone's animals do not go back
  local_populationst *native = local(4, 0, 5, 0x1);  // not drawn from the world: stays

  return_populations_to_world(world, {}, {}, {}, false);
  EXPECT_EQ(nearly_full->count, 10000000);
  EXPECT_EQ(unlimited->count, POPULATION_UNLIMITED);
  EXPECT_EQ(wild->count, 42);
  ASSERT_EQ(world.local_populations.size(), 1u);
  EXPECT_EQ(world.local_populations[0], native);
}

// A cave of world square (1, 0) whose wildlife play has thinned, referenced
// by mid-level tile (3, 5) of that square, and a far feature group.
struct features_leaving_test : local_populations_test {
  feature_initst *cave = nullptr;
  chunk_index_entryst far_group;
  static inline std::vector<chunk_index_entryst *> saved;

  features_leaving_test()
  {
    world_datast &data = *world.world_data;
    data.chunk_index.assign(1, std::vector<chunk_index_entryst *>(1, new chunk_index_entryst()));
    data.chunk_index[0][0]->block = std::make_unique<feature_blockst>();
    auto &list = data.chunk_index[0][0]->block->squares[1][0];
    list.push_back(make_feature_init(FEATURE_PIT));
    list.push_back(make_feature_init(FEATURE_CAVE));
    cave = list[1].get();
    featurest *live = cave->make_feature();
    auto thinned = std::make_unique<population_entryst>();
    thinned->count = 4;
    thinned->count_max = 10;
    live->populations.push_back(std::move(thinned));
    auto *details = new region_detailsst();
    details->pos_x = 1;
    details->pos_y = 0;
    auto *ref = new feature_layer_entryst();
    ref->local_feature = 1;
    details->feature_layers[3][5].push_back(ref);
    data.region_details.push_back(details);
    saved.clear();
    register_feature_group_save([](chunk_index_entryst &group) { saved.push_back(&group); });
  }
  ~features_leaving_test() override { register_feature_group_save(nullptr); }
  // Tile (3, 5) of square (1, 0) in world mid-level coordinates.
  void leave(bool unload) { return_populations_to_world(world, {&far_group}, {0, 19}, {0, 5}, unload); }
};

TEST_F(features_leaving_test, AFeatureLeavingTheMapKeepsWhatPlayChanged)
{
  // Another tile of the cave is still on the map: nothing is stored yet.
  featurest *live = cave->get_feature();
  live->scratch_lists[0] = {19, 20};
  live->scratch_lists[1] = {5, 5};
  live->scratch_lists[2] = {0, 0};
  live->scratch_lists[3] = {9, 9};
  leave(false);
  EXPECT_EQ(live->scratch_lists[0], (std::vector<int16_t>{20}));
  EXPECT_TRUE(cave->alterations.empty());
  EXPECT_EQ(saved, (std::vector<chunk_index_entryst *>{&far_group})) << "the far group is written out";

  // Its last tile goes: the thinned population is kept as a new maximum, and
  // the run-time feature stays while the map does.
  live->scratch_lists[0] = {19};
  leave(false);
  ASSERT_EQ(cave->alterations.size(), 1u);
  auto *kept = dynamic_cast<feature_alteration_new_pop_maxst *>(cave->alterations[0].get());
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->population_index, 0);
  EXPECT_EQ(kept->new_max, 4);
  EXPECT_EQ(cave->get_feature(), live);
}

TEST_F(features_leaving_test, UnloadingDropsTheFeatureAndWritesNoGroup)
{
  leave(true);
  EXPECT_EQ(cave->alterations.size(), 1u);
  EXPECT_EQ(cave->get_feature(), nullptr);
  EXPECT_TRUE(saved.empty());
  // Without a registered writer the far groups simply stay.
  register_feature_group_save(nullptr);
  leave(false);
  EXPECT_TRUE(saved.empty());
}

TEST(PopulationKey, FindKeyedRecordAnswersTheLastMatchIgnoringDepth)
{
  auto entry = [](int16_t x, int32_t index, int16_t depth) {
    auto *p = new local_populationst();
    p->key.square_x = x;
    p->key.square_y = 2;
    p->key.population_index = index;
    p->key.depth = depth;
    return p;
  };
  std::vector<local_populationst *> list = {entry(-1, 0, 0), entry(3, 1, 5), entry(3, 1, 9), entry(3, 2, 5)};
  population_keyst key;
  key.square_y = 2;
  key.population_index = 0;
  EXPECT_EQ(find_keyed_record(list, key), nullptr) << "a key with square x -1 names no population";
  key.square_x = 3;
  key.population_index = 1;
  key.depth = 0;
  EXPECT_EQ(find_keyed_record(list, key), list[2]);
  key.population_index = 7;
  EXPECT_EQ(find_keyed_record(list, key), nullptr);
  EXPECT_EQ(find_keyed_record({}, key), nullptr);
  for (local_populationst *p : list) delete p;
}

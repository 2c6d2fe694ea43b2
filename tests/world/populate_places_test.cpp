// Populating queued places: how often wildlife comes, group sizes against
// what a population has left, and who a group's members follow.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "support/local_map.h"
#include "units/unit.h"
#include "units/unit_store.h"
#include "world/populate_places.h"

namespace {

constexpr uint16_t GRASS = 344;

struct populate_places_test : local_map_test {
  creature_rawst *creature = nullptr;
  local_populationst *population = nullptr;

  populate_places_test()
  {
    make_map(3, 3, 1, GRASS);
    // Units live in a pool shared by the whole program, so it is emptied before the test as well
    // as after it.
    unit_pool_clear();
    world.world_data = new world_datast();
    world.world_data->allocate(2, 2);
    creature = new creature_rawst();
    creature->caste.push_back(new caste_rawst());
    creature->caste[0]->caste_flags.set_flag(CASTE_RAW_FLAG_ALL_ACTIVE);  // about at every hour
    // With equal bounds every full group has exactly 3 units, which lets the tests divide a unit
    // count by 3 to get the number of groups.
    creature->cluster_min = creature->cluster_max = 3;
    creature->frequency = 100;
    world.raws.creatures.creatures.push_back(creature);
    population = new local_populationst();
    // The race is the creature's position in the raws, so the creature has to be added first.
    population->race = int16_t(world.raws.creatures.creatures.size() - 1);
    population->count = POPULATION_UNLIMITED;
    population->key.square_x = population->key.square_y = 0;
    world.local_populations.push_back(population);
  }
  ~populate_places_test() override
  {
    // The lists only point at units held by the pool. They are emptied before it, so they do not
    // keep pointers to units that are gone.
    world.units_all.clear();
    world.units_active.clear();
    unit_pool_clear();
    world.raws.creatures.creatures.pop_back();
    delete creature;
  }

  // Goes straight to the placing of one group, without the chance roll or the choice among
  // populations, so the result depends only on the population and the flags.
  std::vector<unitst *> spawn(uint32_t flags)
  {
    std::vector<unitst *> out;
    place_population_group(world, *population, 0, 0, 0, 0, 0, 0, flags, -30000, -30000, out);
    return out;
  }

  // The queue is a set of parallel arrays in which one index describes one place, so each place
  // must add one value to every array. The null feature and the -1 indexes make it a surface
  // place.
  static void queue_surface(int32_t n)
  {
    pending_populationsst &q = world.pending_populations;
    for (int32_t i = 0; i < n; ++i) {
      q.feature.push_back(nullptr);
      q.square_x.push_back(0), q.square_y.push_back(0), q.mid_x.push_back(0), q.mid_y.push_back(0);
      q.feature_index.push_back(-1), q.layer_id.push_back(-1), q.layer_square_index.push_back(-1);
      q.x0.push_back(0), q.y0.push_back(0), q.z1.push_back(0), q.z2.push_back(0);
      q.place_value.push_back(0), q.entry_value.push_back(0), q.keep.push_back(true);
    }
  }
};

}  // namespace

TEST_F(populate_places_test, SurfaceWildlifeIsRareInTheKeepsteadAndCommonInAdventure)
{
  queue_surface(300);
  populate_pending_places(world);
  EXPECT_TRUE(world.pending_populations.feature.empty());
  const size_t keepstead = world.units_active.size() / 3;
  EXPECT_GT(keepstead, 0u);
  // 300 places at 1 in 50 give about 6 groups. The bounds of 1 to 19 leave wide room for chance,
  // as does the limit of 100 below against an expected 150.
  EXPECT_LT(keepstead, 20u) << "about 1 place in 50";

  world.units_active.clear();
  gamemode = GAMEMODE_ADVENTURE;
  queue_surface(300);
  populate_pending_places(world);
  const size_t adventure = world.units_active.size() / 3;
  EXPECT_GT(adventure, 100u) << "about 1 place in 2";
}

TEST_F(populate_places_test, GroupsKeepToWhatThePopulationHasLeft)
{
  // Without limit: the count stays, and taking every population gives one group.
  spawn_from_populations(world, 0, 0, -1, -1, 0, 0, 0, 0, -1, -1, SPAWN_WALKERS | SPAWN_EVERY_POPULATION);
  EXPECT_EQ(population->count, POPULATION_UNLIMITED);
  EXPECT_EQ(world.units_active.size(), 3u);

  population->count = 2;
  // The creature's cluster size asks for 3, but only 2 are left, so the group is cut short and the
  // count stops at 0.
  EXPECT_EQ(spawn(SPAWN_WALKERS).size(), 2u) << "never more units than are left";
  EXPECT_EQ(population->count, 0);

  population->count = 7;
  world.units_active.clear();
  // With a limited count, groups keep coming until nothing is left: 7 units arrive as 3, 3 and 1.
  spawn_from_populations(world, 0, 0, -1, -1, 0, 0, 0, 0, -1, -1, SPAWN_WALKERS | SPAWN_EVERY_POPULATION);
  EXPECT_EQ(population->count, 0);
  EXPECT_EQ(world.units_active.size(), 7u);

  // A population of nothing but frequency-0 creatures is never picked.
  creature->frequency = 0;
  // There are animals left to place, so only the frequency can be what keeps the units away.
  population->count = 5;
  world.units_active.clear();
  spawn_from_populations(world, 0, 0, -1, -1, 0, 0, 0, 0, -1, -1, SPAWN_WALKERS);
  EXPECT_TRUE(world.units_active.empty());
}

TEST_F(populate_places_test, FollowersKeepNearTheGroupsFirstUnit)
{
  std::vector<unitst *> group = spawn(SPAWN_WALKERS);
  ASSERT_EQ(group.size(), 3u);
  EXPECT_EQ(group[0]->follow_unit, -1);
  EXPECT_EQ(group[1]->follow_unit, group[0]->id);
  // The third unit follows the first, not the second: the group gathers round one leader and does
  // not form a chain.
  EXPECT_EQ(group[2]->follow_unit, group[0]->id);
  for (unitst *unit : group) {
    EXPECT_EQ(unit->population_key, population->key);
    EXPECT_GE(unit->wild_timer, 20000);
    EXPECT_LE(unit->wild_timer, 30000);
    EXPECT_EQ(unit->target_kind, 3);
    EXPECT_TRUE(world.get_occupancy(unit->pos.x, unit->pos.y, unit->pos.z) & OCC_UNIT);
  }

  // With this flag set the same call still makes a group, but nobody in it is given a leader.
  creature->flags.set_flag(CREATURE_RAW_FLAG_LOOSE_CLUSTERS);
  for (unitst *unit : spawn(SPAWN_WALKERS)) EXPECT_EQ(unit->follow_unit, -1);
}

// Whether a tile suits a creature and where an arrival on the map edge may
// move.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "support/local_map.h"
#include "units/support/one_caste_creature.h"
#include "history/site_population.h"
#include "world/creature_placement.h"
#include "world/map_event_lists.h"
#include "world/population_key.h"
#include "world/map_block.h"
#include "world/tiletype.h"

namespace {

// Checks which tiles a creature may occupy, how an arrival at the map border moves, and how a
// population is released as vermin. Tile checks go through tile_suits_creature, where race and
// caste pick the flags to weigh against the liquid on the tile, and caste -1 asks about the
// creature as a whole. The fixture supplies a flat floor and two creatures that the tests then
// give flags. The tests share the global world, so the order of steps inside a test matters.
class creature_placement : public local_map_test {
protected:
    // Two by two blocks of 16 tiles give x and y from 0 to 31 on the one level z = 0. The fixed
    // seed makes the random steps repeat from run to run.
    creature_placement()
    {
        make_map(2, 2, 1, TILETYPE_LAYER_FLOOR_1);
        seed_random_from_tick(9);
    }
    one_caste_creature fish, walker;
};

}  // namespace

TEST_F(creature_placement, WaterMagmaAndAirDecideForACasteOrTheWholeCreature)
{
    // The caste flags answer a query that names caste 0; the creature flags answer one with caste
    // -1. The fish therefore needs its air flag in both places.
    fish.caste().caste_flags.set_flag(CASTE_RAW_FLAG_CAN_BREATHE_WATER);
    fish.caste().caste_flags.set_flag(CASTE_RAW_FLAG_CANNOT_BREATHE_AIR);
    fish.creature().flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_CANNOT_BREATHE_AIR);
    walker.creature().flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_CANNOT_BREATHE_WATER);
    set_liquid_at(3, 3, 0, 4, 0);

    EXPECT_FALSE(tile_suits_creature(world, walker.race, -1, 3, 3, 0));
    EXPECT_FALSE(tile_suits_creature(world, walker.race, 0, 3, 3, 0));
    EXPECT_TRUE(tile_suits_creature(world, fish.race, 0, 3, 3, 0));
    EXPECT_TRUE(tile_suits_creature(world, fish.race, -1, 3, 3, 0));

    EXPECT_TRUE(tile_suits_creature(world, walker.race, -1, 5, 5, 0));
    EXPECT_FALSE(tile_suits_creature(world, fish.race, -1, 5, 5, 0));
    EXPECT_FALSE(tile_suits_creature(world, fish.race, 0, 5, 5, 0));

    // Magma of depth 1 is already enough to refuse the walker, until its caste is made fire
    // immune.
    set_liquid_at(6, 6, 0, 1, LIQUID_MAGMA);
    EXPECT_FALSE(tile_suits_creature(world, walker.race, 0, 6, 6, 0));
    walker.caste().caste_flags.set_flag(CASTE_RAW_FLAG_FIREIMMUNE);
    EXPECT_TRUE(tile_suits_creature(world, walker.race, 0, 6, 6, 0));

    EXPECT_FALSE(tile_suits_creature(world, walker.race, -1, 3, 3, 5)) << "no block";
}

TEST_F(creature_placement, AnArrivalMovesAlongTheEdgeItStandsOn)
{
    // The direction is drawn at random, so the step is repeated. From the corner (0,0) both edges
    // are open; at x = 31, the last column, y alone changes, from 10 to 9 or 11.
    for (int i = 0; i < 20; ++i) {
        int16_t x = 0, y = 0;
        shift_along_map_edge(world, x, y, 0);
        EXPECT_TRUE((x == 0 && y == 1) || (x == 1 && y == 0)) << x << "," << y;
        x = 31;
        y = 10;
        shift_along_map_edge(world, x, y, 0);
        EXPECT_EQ(x, 31);
        EXPECT_TRUE(y == 9 || y == 11);
    }
    // A position inside the map lies on no edge, so it comes back unchanged.
    int16_t x = 10, y = 10;
    shift_along_map_edge(world, x, y, 0);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
}

TEST_F(creature_placement, ReleasedVerminComeOneRecordEachOrAsOneMicroSwarm)
{
    // Equal bounds fix the cluster at 5, more than the population of 3, so the release has to stop
    // at 3.
    walker.creature().cluster_min = walker.creature().cluster_max = 5;
    local_populationst population;
    population.race = (int16_t)walker.race;
    population.count = 3;
    population_keyst key;
    release_vermin(world, walker.race, 4, 4, 0, 1, key, &population);
    ASSERT_EQ(world.vermin.size(), 3u) << "no more than the population holds";
    EXPECT_EQ(population.count, 0);
    EXPECT_FALSE(world.vermin[0]->flags & 0x8);
    EXPECT_TRUE(world.vermin[1]->flags & 0x8);
    EXPECT_EQ(world.vermin[2]->count, 1);
    EXPECT_EQ(world.vermin[0]->origin, 1);

    // The micro flag turns the cluster of 5 into a single record with count 5, taking the list
    // from 3 to 4. An unlimited population isn't drawn down.
    population.count = POPULATION_UNLIMITED;
    walker.creature().flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_VERMIN_MICRO);
    release_vermin(world, walker.race, 4, 4, 0, 1, key, &population);
    ASSERT_EQ(world.vermin.size(), 4u);
    EXPECT_EQ(world.vermin[3]->count, 5);
    EXPECT_EQ(population.count, POPULATION_UNLIMITED);
    // Deleting leaves dangling pointers in the world's list, so it is emptied at once.
    for (verminst *v : world.vermin) delete v;
    world.vermin.clear();
}

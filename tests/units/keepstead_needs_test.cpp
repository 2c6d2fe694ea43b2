// A citizen's bodily needs at priority 85: the thirst and hunger thresholds,
// the busy jobs that put them off, the choice of a bed and sleeping where it
// stands, carried through to a sleep job in the unit update.
#include <gtest/gtest.h>

#include "objects/job.h"
#include "units/support/working_citizen.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "world/support/local_map.h"

namespace {

// Asks a working citizen at (4, 4) for its needs through propose_keepstead_needs, after setting
// its timers and current job directly. The proposal can act on the unit as well as fill in a
// choice: it may leave a status entry for a search for drink, or make the unit give up its work.
// The last test goes on into update_units to see the proposal become a sleep job.
class keepstead_needs : public local_map_test {
protected:
    unitst u;
    unit_situationst situation;
    keepstead_needs()
    {
        make_map(1, 1, 1, 43);
        world.walk_groups_dirty = true;
        make_working_citizen(u, 1, 4, 4, 0);
        u.add_occupancy();
    }
    ~keepstead_needs() override
    {
        // The citizen is a member of the fixture, so the world's list must not outlive it, and it
        // drops its job before the handler is cleared.
        world.units_active.clear();
        u.current_job = nullptr;
        world.job_handler.clear();
    }
    unit_behaviour_choicest propose()
    {
        unit_behaviour_choicest choice;
        u.propose_keepstead_needs(choice, situation);
        return choice;
    }
    // How often in n tries the unit looks for a drink.
    int32_t drink_tries(int32_t thirst, int32_t n)
    {
        u.thirst_timer = thirst;
        int32_t count = 0;
        for (int32_t i = 0; i < n; ++i) {
            // Status entry 4 is the trace a search for drink leaves. It is removed before every
            // try so that each one is counted on its own.
            u.remove_status_entry(4);
            propose();
            count += u.get_status_counter(4) != nullptr;
        }
        u.remove_status_entry(4);
        return count;
    }
};

TEST_F(keepstead_needs, ThirstAboveTheLineAlwaysDrinksBelowItByChance)
{
    EXPECT_EQ(drink_tries(22000, 50), 50);
    // At one in 120, 2400 tries give about 20 searches, so the limit of 60 leaves wide room for
    // chance.
    const int32_t by_chance = drink_tries(21999, 2400);
    EXPECT_GT(by_chance, 0);
    EXPECT_LT(by_chance, 60) << "about one in 120";
    EXPECT_EQ(drink_tries(19999, 200), 0);

    jobst *eating = new_job();
    eating->job_type = 17;
    u.current_job = eating;
    // Thirst 30000 is well past the line of 22000, so only the eating job can be holding the
    // search back.
    EXPECT_EQ(drink_tries(30000, 20), 0) << "an eating unit is busy";
}

TEST_F(keepstead_needs, BedsByScoreAndDistance)
{
    // Each pair is a score and a distance, and the result is an index into the list, or -1 for
    // none. A bed 3119 away is still taken.
    EXPECT_EQ(choose_best_bed({{1, 3119}}), 0);
    EXPECT_EQ(choose_best_bed({{1, 3120}}), -1) << "too far";
    EXPECT_EQ(choose_best_bed({{0, 5}}), -1) << "score 0 is never taken";
    // The higher score wins at distance 50 against 4; distance only decides between beds of equal
    // score.
    EXPECT_EQ(choose_best_bed({{1, 9}, {1, 4}, {1, 4}, {2, 50}}), 3);
    EXPECT_EQ(choose_best_bed({{1, 9}, {1, 4}, {1, 4}}), 1) << "the first of the nearest";
}

TEST_F(keepstead_needs, ASleepyCitizenLiesDownWhereItStands)
{
    u.sleepiness_timer = 60000;
    jobst *work = new_job();
    work->job_type = JOB_SMOOTH_FLOOR;
    u.current_job = work;
    EXPECT_EQ(propose().kind, BEHAVIOUR_NONE) << "a unit at work waits until 80000";
    u.sleepiness_timer = 80000;
    // Kept in a variable because proposing has an effect: this call also takes the unit off its
    // work, as checked below.
    unit_behaviour_choicest c = propose();
    EXPECT_EQ(c.kind, BEHAVIOUR_SLEEP_HERE);
    EXPECT_EQ(c.priority, PRIORITY_NEEDS);
    EXPECT_EQ(c.x, 4);
    EXPECT_EQ(u.current_job, nullptr) << "the work is given up for bed";

    world.units_active.push_back(&u);
    // The unit has no job at this point, so the sleep job found afterwards must have come from the
    // update itself.
    for (int tick = 0; tick < 15; ++tick) update_units(false);
    ASSERT_NE(u.current_job, nullptr);
    EXPECT_EQ(u.current_job->job_type, JOB_SLEEP);
    EXPECT_TRUE(u.flags1 & UNIT_FLAGS1_PRONE) << "asleep on the spot";
}

}  // namespace

// A unit in a tantrum: it goes on eating, throws what it hauls before
// anything else, and picks fist fights only with grown citizens next to it.
#include <gtest/gtest.h>

#include "objects/job.h"
#include "units/support/working_citizen.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_records.h"
#include "world/support/local_map.h"

namespace {

// Surrounds a raging unit with neighbours that each test one rule: a diagonal one, a straight one,
// one too far off and a child. Tests choose who is present through world.units_active and call
// propose() for one decision.
class tantrum : public local_map_test {
protected:
    unitst u, near_a, near_b, far, child;
    unit_situationst situation;
    tantrum()
    {
        make_map(1, 1, 1, 43);
        make_working_citizen(u, 1, 5, 5, 0);
        // Mood 2 is the tantrum; the last part of the nobody-near test sets -1 and gets no act.
        u.soldier_mood = 2;
        make_working_citizen(near_a, 2, 6, 6, 0);  // diagonal: 1.41, truncated to 1
        make_working_citizen(near_b, 3, 5, 4, 0);
        make_working_citizen(far, 4, 7, 5, 0);
        make_working_citizen(child, 5, 4, 5, 0);
        // Profession 103 makes this one a child; it stands right beside the unit, so distance
        // cannot be why it is spared.
        child.profession = 103;
    }
    ~tantrum() override
    {
        // The world holds pointers to units that are members here, so the list is emptied before
        // they are destroyed.
        world.units_active.clear();
        for (unit_inventory_itemst *e : u.inventory) delete e;
        u.inventory.clear();
        // The unit lets go of its job before the handler clears the jobs.
        u.current_job = nullptr;
        world.job_handler.clear();
    }
    unit_behaviour_choicest propose()
    {
        unit_behaviour_choicest choice;
        u.propose_tantrum_act(choice, situation);
        return choice;
    }
};

TEST_F(tantrum, AnEatingUnitKeepsEatingAndItsTantrumEndsSoon)
{
    jobst *meal = new_job();
    meal->job_type = 17;
    u.current_job = meal;
    const unit_behaviour_choicest c = propose();
    EXPECT_EQ(c.kind, -1);
    EXPECT_EQ(u.current_job, meal);
    EXPECT_EQ(u.soldier_mood_timer, 1);
}

TEST_F(tantrum, AHauledItemIsThrownFirstEveryTime)
{
    itemst_for_test thing;
    auto *entry = new unit_inventory_itemst;
    entry->item = &thing;
    entry->mode = INVENTORY_HAULED;
    u.inventory.push_back(entry);
    // A neighbour fit for a fight is present on purpose: the throw must win all 50 times.
    world.units_active = {&u, &near_a};
    for (int i = 0; i < 50; ++i) {
        const unit_behaviour_choicest c = propose();
        ASSERT_EQ(c.kind, BEHAVIOUR_THROW_ITEM_AWAY);
        EXPECT_EQ(c.priority, PRIORITY_NEEDS);
        EXPECT_EQ(c.item, &thing);
    }
}

TEST_F(tantrum, FistFightsOnlyWithGrownCitizensNextToIt)
{
    world.units_active = {&u, &near_a, &near_b, &far, &child};
    // Indexed by unit id, 1 to 5; slot 0 stays unused. The two assertions in the loop keep a bad
    // id from writing outside the array.
    int32_t picked[6] = {};
    for (int i = 0; i < 6000; ++i) {
        const unit_behaviour_choicest c = propose();
        if (c.kind == -1) continue;
        ASSERT_EQ(c.kind, BEHAVIOUR_START_FIST_FIGHT_JOB);
        ASSERT_GE(c.target_param, 1);
        ASSERT_LE(c.target_param, 5);
        ++picked[c.target_param];
    }
    EXPECT_GT(picked[2], 0) << "a diagonal neighbour";
    EXPECT_GT(picked[3], 0);
    EXPECT_EQ(picked[4], 0) << "two tiles away";
    EXPECT_EQ(picked[5], 0) << "a child";
    EXPECT_EQ(picked[1], 0) << "never itself";
}

TEST_F(tantrum, NothingToGrabAndNobodyNearWritesNothing)
{
    world.units_active = {&u, &far};
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(propose().kind, -1);
    u.soldier_mood = -1;
    // The neighbour is close enough to fight, so only the missing mood can explain the silence.
    world.units_active = {&u, &near_a};
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(propose().kind, -1) << "no tantrum, no act";
}

TEST_F(tantrum, OtherWorkIsDroppedForTheTantrum)
{
    jobst *work = new_job();
    work->job_type = JOB_SLEEP + 1;
    u.current_job = work;
    propose();
    EXPECT_EQ(u.current_job, nullptr);
    // The eating unit's timer ended at 1; here the job is dropped and the timer stays at 0.
    EXPECT_EQ(u.soldier_mood_timer, 0);
}

} // namespace

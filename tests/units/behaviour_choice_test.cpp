// The behaviour ladder: standing up first, a candidate replaced only by a
// higher rung, the short ladder of soulless creatures, the invaders' fighting
// radius, work on the current job and the ghost's own behaviour.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_soul.h"
#include "world/support/local_map.h"

namespace {

class behaviour_choice : public local_map_test {
protected:
    unitst u, enemy;
    unit_situationst situation;
    behaviour_choice()
    {
        make_map(2, 2, 1, 43);
        u.id = 1;
        u.pos = {5, 5, 0};
        enemy.id = 2;
    }
    ~behaviour_choice() override
    {
        u.current_job = nullptr;
        world.job_handler.clear();
    }
    unit_behaviour_choicest choose()
    {
        unit_behaviour_choicest choice;
        u.choose_behaviour(choice, situation);
        return choice;
    }
    void give_job(int16_t type)
    {
        jobst *job = new_job();
        job->job_type = type;
        u.current_job = job;
    }
};

TEST_F(behaviour_choice, AProneUnitStandsUpUnlessItSleepsInItsBed)
{
    u.flags1 |= UNIT_FLAGS1_PRONE;
    unit_behaviour_choicest c = choose();
    EXPECT_EQ(c.kind, BEHAVIOUR_STAND_UP);
    EXPECT_EQ(c.priority, PRIORITY_STAND_UP);

    give_job(JOB_SLEEP);
    u.path_goal = {5, 5, 0};
    c = choose();
    EXPECT_NE(c.kind, BEHAVIOUR_STAND_UP) << "asleep on its bed it stays down";
}

TEST_F(behaviour_choice, OnlyAHigherRungReplacesACandidate)
{
    u.create_soul();
    give_job(JOB_SLEEP);
    unit_behaviour_choicest c;
    c.kind = BEHAVIOUR_LEAVE_MAP;
    c.priority = PRIORITY_NEEDS;
    u.choose_behaviour(c, situation);
    EXPECT_EQ(c.kind, BEHAVIOUR_LEAVE_MAP) << "the job rung writes at 85 too, and equal never replaces";
    u.flags1 |= UNIT_FLAGS1_PRONE;
    u.current_job = nullptr;
    u.choose_behaviour(c, situation);
    EXPECT_EQ(c.kind, BEHAVIOUR_STAND_UP);
}

TEST_F(behaviour_choice, ASoullessCreatureKeepsToItsOwnTile)
{
    unit_behaviour_choicest c = choose();
    EXPECT_EQ(c.kind, BEHAVIOUR_GO_TO_TARGET);
    EXPECT_EQ(c.priority, PRIORITY_OWN_TARGET);
    EXPECT_EQ(c.x, 5);
    EXPECT_EQ(c.target_param, -1);
    EXPECT_EQ(c.target_kind, 3);

    u.target_pos = {5, 5, 0};
    EXPECT_EQ(choose().kind, BEHAVIOUR_IDLE);
    u.target_param = 24;
    int32_t idle = 0;
    for (int i = 0; i < 500; ++i) idle += choose().kind == BEHAVIOUR_IDLE;
    EXPECT_LT(idle, 5) << "with target parameter 24 it idles one tick in 5000";
}

TEST_F(behaviour_choice, InvadersFightOnlyWithinTheRadiusOfTheirRole)
{
    u.create_soul();
    u.flags1 |= UNIT_FLAGS1_HOSTILE_ARRIVAL;
    situation.target = &enemy;
    situation.flags = SITUATION_HAS_OPPONENT | SITUATION_TARGET_SEEN;
    struct casest {
        int32_t role;
        int16_t distance;
        bool fights;
    } cases[] = {{1, 3, false}, {1, 2, true}, {10, 40, true}, {0, 24, true}, {0, 25, false}};
    for (const casest &c : cases) {
        u.invader_role = c.role;
        enemy.pos = {int16_t(5 + c.distance), 5, 0};
        const unit_behaviour_choicest choice = choose();
        EXPECT_EQ(choice.kind == BEHAVIOUR_FIGHT && choice.priority == PRIORITY_THREAT, c.fights)
            << "role " << c.role << " at " << c.distance;
    }
}

TEST_F(behaviour_choice, AWorkerWorksItsJobAndAGhostHaunts)
{
    u.create_soul();
    give_job(JOB_SLEEP);  // one that cannot be interrupted
    unit_behaviour_choicest c = choose();
    EXPECT_EQ(c.kind, BEHAVIOUR_WORK_JOB);
    EXPECT_EQ(c.priority, PRIORITY_NEEDS);

    u.current_job = nullptr;
    u.flags3 |= UNIT_FLAGS3_GHOST;
    for (int32_t mode : {GAMEMODE_KEEPSTEAD, GAMEMODE_ADVENTURE}) {
        gamemode = mode;
        c = choose();
        EXPECT_EQ(c.kind, BEHAVIOUR_GHOST);
        EXPECT_EQ(c.priority, PRIORITY_MAIN);
    }
}

}  // namespace

// The wait before a meeting and the reactions of two units that meet.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/professions.h"
#include "units/actions/action_fixture.h"
#include "units/personality.h"
#include "units/unit_meetings.h"
#include "units/unit_soul.h"

namespace {

class unit_meetings : public unit_action_map {
protected:
    unit_meetings() { seed_random_from_tick(3); }
    ~unit_meetings() override
    {
        for (unitst *u : {a, b})
            if (u) {
                for (need_entryst *n : soul[u == b].personality.need) delete n;
                soul[u == b].personality.need.clear();
                u->current_soul = nullptr;
            }
    }
    void souls()
    {
        a = &make_unit(1, 1, 1);
        b = &make_unit(2, 2, 2);
        a->current_soul = &soul[0];
        b->current_soul = &soul[1];
    }
    void need(int which, int32_t type, int32_t level)
    {
        auto *n = new need_entryst();
        n->type = type;
        n->level = level;
        soul[which].personality.need.push_back(n);
    }
    unitst *a = nullptr, *b = nullptr;
    unit_soulst soul[2];
};

}  // namespace

TEST_F(unit_meetings, AMeetingWaitsTwentyToThirtyNineStepsAndEndsWhenTheTargetIsGone)
{
    make_unit(1, 1, 1);
    unitst &official = make_unit(2, 2, 2);
    for (int trial = 0; trial < 20; ++trial) {
        meeting_actionst m;
        m.target_id = official.id;
        int32_t steps = 0;
        while (!advance_meeting(official, m) && steps < 100) ++steps;
        EXPECT_GE(steps, 20);
        EXPECT_LE(steps, 39);
    }
    meeting_actionst gone;
    gone.target_id = 99;
    EXPECT_TRUE(advance_meeting(official, gone));
}

TEST_F(unit_meetings, ReactionsFollowUnmetNeedsThenStress)
{
    souls();
    int32_t ra = 0, rb = 0;
    choose_meeting_reactions(*a, *b, ra, rb);
    EXPECT_EQ(ra, 165);
    EXPECT_EQ(rb, 165);

    soul[1].personality.stress = 20000;
    choose_meeting_reactions(*a, *b, ra, rb);
    EXPECT_EQ(ra, 275);
    EXPECT_EQ(rb, 274);

    need(0, 11, -2000);  // a longs for self-examination
    choose_meeting_reactions(*a, *b, ra, rb);
    EXPECT_EQ(ra, 272);
    EXPECT_EQ(rb, 273);
    need(1, 28, -5000);  // b for abstract thought, worse than any self-examination
    choose_meeting_reactions(*a, *b, ra, rb);
    EXPECT_EQ(ra, 271);
    EXPECT_EQ(rb, 271);

    a->profession = PROFESSION_CHILD;
    choose_meeting_reactions(*a, *b, ra, rb);
    EXPECT_EQ(ra, 165);
    EXPECT_EQ(rb, 165);
}

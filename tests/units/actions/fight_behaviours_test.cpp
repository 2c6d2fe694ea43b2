// The fighting kinds of the dispatcher: standing down, attacking outside a
// conflict and letting go of grips on bystanders.

#include <gtest/gtest.h>

#include "core/random.h"
#include "units/actions/action_fixture.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/conflict.h"
#include "units/actions/unit_situation.h"
#include "units/combat/wrestling.h"

namespace {

// Fighting behaviours are run one at a time through the dispatcher, and the tests look at flags,
// queued actions, grips and conflict levels afterwards. The target is optional, since only the
// attack names one. The seed is pushed and popped around each test, so random draws repeat without
// leaking into others.
class fight_behaviours : public unit_action_map {
protected:
    fight_behaviours() { push_random_seed(211); }
    ~fight_behaviours() override { pop_random_generator(); }
    static void carry_out(unitst &u, int32_t kind, unitst *target = nullptr)
    {
        unit_behaviour_choicest choice;
        choice.kind = kind;
        choice.target_unit = target;
        unit_situationst situation;
        u.carry_out_behaviour(choice, situation);
    }
    static int count_kind(const unitst &u, int32_t kind)
    {
        int n = 0;
        // The comparison counts as 1 or 0, so the sum is the number of actions of that kind.
        for (const unit_actionst *a : u.actions) n += a->kind == kind;
        return n;
    }
};

TEST_F(fight_behaviours, StandingDownTwiceYieldsAndSpeaksOnce)
{
    unitst &u = make_unit(1, 3, 3);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS);
    // A goal has to exist beforehand, or the check that it was dropped would prove nothing.
    u.set_path_goal(9, 9, 0, 3);
    carry_out(u, BEHAVIOUR_STAND_DOWN);
    carry_out(u, BEHAVIOUR_STAND_DOWN);
    EXPECT_TRUE(u.flags3 & UNIT_FLAGS3_YIELDED);
    EXPECT_EQ(count_kind(u, UNIT_ACTION_TALK), 1);
    EXPECT_EQ(u.path_goal.x, -30000) << "the path is dropped";
    for (const unit_actionst *a : u.actions) {
        if (a->kind == UNIT_ACTION_TALK) {
            EXPECT_EQ(a->data.talk.speech.kind, 65);
        }
    }
}

TEST_F(fight_behaviours, AHolderKeepsTheGripOnItsOpponentAndLetsTheBystanderGo)
{
    unitst &u = make_unit(1, 3, 3);
    unitst &foe = make_unit(2, 4, 3);
    unitst &bystander = make_unit(3, 3, 4);
    // Both grips below are made alike; this conflict is the only thing that sets the foe apart
    // from the bystander.
    start_conflict_between(&u, &foe, 5);
    make_wrestle_grip(&u, 1, nullptr, &foe, 2, nullptr, WRESTLE_GRIP_HELD);
    make_wrestle_grip(&u, 3, nullptr, &bystander, 2, nullptr, WRESTLE_GRIP_HELD);
    carry_out(u, BEHAVIOUR_RELEASE_GRIPS);
    ASSERT_EQ(u.holds.size(), 1u);
    EXPECT_EQ(u.holds[0].target_id, foe.id);
    EXPECT_EQ(foe.holds.size(), 1u);
    EXPECT_TRUE(bystander.holds.empty()) << "released on both sides";
}

TEST_F(fight_behaviours, AnAttackWithoutAConflictStartsNone)
{
    unitst &u = make_unit(1, 3, 3);
    unitst &t = make_unit(2, 4, 3);
    carry_out(u, BEHAVIOUR_ATTACK_WITHOUT_CONFLICT, &t);
    EXPECT_GE(count_kind(u, UNIT_ACTION_ATTACK), 1);
    // The attack is queued, yet the pair still reads -1, the answer for units that are not in
    // conflict.
    EXPECT_EQ(get_conflict_level(u, t), -1);
    EXPECT_FALSE(u.flags1 & (1u << 30)) << "the exemption lasts for the one attack";
    EXPECT_FALSE(t.flags1 & (1u << 30));
}

}  // namespace

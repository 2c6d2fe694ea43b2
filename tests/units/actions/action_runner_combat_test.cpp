// The runner's attack and readied-defence kinds.

#include <gtest/gtest.h>

#include "units/actions/action_fixture.h"
#include "units/combat/strike_record.h"

namespace {

int blows = 0;
unit_woundst *count_blow(unitst &, int16_t, strike_infost &, unitst *, uint32_t &, int32_t &, int32_t &, int32_t,
                         int32_t &, int32_t)
{
    ++blows;
    return nullptr;
}

class action_runner_combat : public unit_action_map {
protected:
    action_runner_combat()
    {
        blows = 0;
        set_strike_wound_service(count_blow);
    }
    ~action_runner_combat() override { set_strike_wound_service(nullptr); }
    static unit_actionst &attack(unitst &u, const unitst &target, int32_t strike_timer, int32_t recover_timer)
    {
        unit_actionst &a = queue(u, UNIT_ACTION_ATTACK);
        a.data.attack = {};
        a.data.attack.target_unit_id = target.id;
        a.data.attack.wrestle_move = -1;
        a.data.attack.weapon_item_id = -1;
        a.data.attack.target_body_part = -1;
        a.data.attack.attack_index = -1;
        a.data.attack.velocity = 100;
        a.data.attack.hit_roll = 50;
        a.data.attack.strike_timer = strike_timer;
        a.data.attack.recover_timer = recover_timer;
        return a;
    }
};

TEST_F(action_runner_combat, AnAttackStrikesWhenItsTimerRunsOutThenRecovers)
{
    struct {
        int32_t strike_timer, recover_timer, strike_pass, end_pass;
    } cases[] = {{2, 2, 2, 4}, {2, 0, 2, 2}, {1, 1, 1, 2}, {0, 2, 0, 2}};
    for (const auto &c : cases) {
        units.clear();
        world.units_active.clear();
        world.units_all.clear();
        blows = 0;
        unitst &a = make_unit(1, 2, 2);
        unitst &d = make_unit(2, 3, 2);
        d.unconscious = 3;  // takes the blow without a defence
        unit_actionst &act = attack(a, d, c.strike_timer, c.recover_timer);
        int struck_on = 0, ended_on = 0;
        for (int pass = 1; pass <= 6 && !ended_on; ++pass) {
            a.advance_actions();
            if (blows && !struck_on) struck_on = pass;
            if (act.kind == UNIT_ACTION_NONE) ended_on = pass;
        }
        EXPECT_EQ(struck_on, c.strike_pass) << c.strike_timer << "/" << c.recover_timer;
        EXPECT_EQ(ended_on, c.end_pass) << c.strike_timer << "/" << c.recover_timer;
    }
}

TEST_F(action_runner_combat, AMissingTargetSkipsOnlyTheStrike)
{
    unitst &a = make_unit(1, 2, 2);
    unitst ghost;
    ghost.id = 77;
    unit_actionst &act = attack(a, ghost, 1, 1);
    a.advance_actions();
    EXPECT_EQ(blows, 0);
    EXPECT_EQ(act.kind, UNIT_ACTION_ATTACK);
    a.advance_actions();
    EXPECT_EQ(act.kind, UNIT_ACTION_NONE);
}

TEST_F(action_runner_combat, AReadiedParryStandsOnlyWhileItsAttackIsToCome)
{
    unitst &a = make_unit(1, 2, 2);
    unitst &d = make_unit(2, 3, 2);
    d.unconscious = 0;
    unit_actionst &blow = attack(a, d, 1, 2);
    unit_actionst &parry = queue(d, UNIT_ACTION_PARRY);
    parry.data.parry = {a.id, blow.id, -1};
    unit_actionst &block = queue(d, UNIT_ACTION_BLOCK);
    block.data.block = {a.id, blow.id + 50, -1};
    d.advance_actions();
    EXPECT_EQ(parry.kind, UNIT_ACTION_PARRY);
    EXPECT_EQ(block.kind, UNIT_ACTION_NONE) << "no such attack";
    // The attacker strikes earlier in the same tick: the parry ends on the
    // defender's pass.
    a.advance_actions();
    d.advance_actions();
    EXPECT_EQ(parry.kind, UNIT_ACTION_NONE);

    unit_actionst &again = attack(a, d, 5, 1);
    unit_actionst &second = queue(d, UNIT_ACTION_PARRY);
    second.data.parry = {a.id, again.id, -1};
    a.unconscious = 1;
    d.advance_actions();
    EXPECT_EQ(second.kind, UNIT_ACTION_NONE) << "an incapacitated attacker";
}

}  // namespace

// What follows a blow that lands: knock-back into flight, a latching bite,
// death, enraging, and the combat report that receives the events.

#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/caste_attack.h"
#include "defs/skills.h"
#include "units/actions/action_fixture.h"
#include "units/combat/strike_record.h"
#include "units/combat/strike_resolution.h"
#include "units/combat/wrestling.h"
#include "units/projectile.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"

namespace {

// What the next blow is to do. The defaults describe a blow strong enough to knock the defender
// into flight; a test lowers severity or momentum to switch off the effect it does not want.
struct outcome_plan {
    uint32_t outcome = STRIKE_OUTCOME_STRUCK_THROUGH;
    int32_t severity = 20;
    int32_t momentum = 1000000;
};
// Global, because the wound service and the report writer are plain functions and cannot reach the
// fixture's members.
outcome_plan plan;
int reports = 0;
int16_t reported_part = -2;

// Takes the place of the real wound calculation: it copies the plan into the output parameters and
// returns no wound. resolve_strike then goes on from known numbers, so a test sees only what
// follows the blow.
unit_woundst *planned_blow(unitst &, int16_t, strike_infost &, unitst *, uint32_t &outcome, int32_t &lodge,
                           int32_t &momentum, int32_t, int32_t &severity, int32_t)
{
    outcome = plan.outcome;
    lodge = 0;
    momentum = plan.momentum;
    severity = plan.severity;
    return nullptr;
}

void count_report(combat_event_listst &, unitst *, unitst *, projst *, unit_woundst *, strike_infost &, int16_t part)
{
    ++reports;
    reported_part = part;
}

// Blows run through the real resolve_strike between two replaced ends: planned_blow supplies the
// result of the hit and count_report receives the finished event list. Both are installed for the
// whole process, so the destructor has to take them out again.
class strike_landing : public unit_action_map {
protected:
    strike_landing()
    {
        push_random_seed(102);
        // The plan and the report count outlive a single test, so they are set back before each
        // one.
        plan = {};
        reports = 0;
        set_strike_wound_service(planned_blow);
        set_combat_report_writer(count_report);
        // 0 upper body, 1 hand, 2 head, 3 throat under the head.
        for (int i = 0; i < 4; ++i) body.body_parts.push_back(new caste_body_partst());
        body.body_parts[0]->flags.set_flag(BODY_PART_FLAG_UPPERBODY);
        body.body_parts[1]->flags.set_flag(BODY_PART_FLAG_GRASP);
        body.body_parts[1]->parent = 0;
        body.body_parts[2]->flags.set_flag(BODY_PART_FLAG_HEAD);
        body.body_parts[2]->parent = 0;
        body.body_parts[3]->flags.set_flag(BODY_PART_FLAG_THROAT);
        body.body_parts[3]->parent = 2;
        auto *bite = new caste_attackst();
        bite->skill = SKILL_BITE;
        // This flag allows the bite to turn into a hold. The attack is entry 0 of the body, the
        // index that blow() puts into its actions.
        bite->flags = CASTE_ATTACK_FLAG_CANLATCH;
        bite->body_parts = {2};
        bite->layers = {-1};
        body.attacks.push_back(bite);
    }
    ~strike_landing() override
    {
        set_strike_wound_service(nullptr);
        set_combat_report_writer(nullptr);
        // Only the joint test installs this service. It is cleared here as well, so that a test
        // that stops early does not leave it behind for the next one.
        set_body_force_service(nullptr);
        while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);
        // The body is a member of this fixture and not the units' own, so the pointers are dropped
        // before the units go.
        for (const auto &u : units) u->body = nullptr;
        pop_random_generator();
    }
    unitst &bodied(int32_t id, int16_t x, int16_t y)
    {
        unitst &u = make_unit(id, x, y);
        u.body = &body;
        u.body_part_status.assign(4, 0);
        u.body_part_usable.assign(4, 1);
        u.flags2 |= UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
        u.size = 6000;
        return u;
    }
    // Queues an unarmed attack on the given part. Attack index 0 is the latching bite, so a test
    // that wants a plain blow sets the attacker's body to nullptr. The unopposed flag is set from
    // the start.
    static unit_actionst &blow(unitst &attacker, unitst &target, int16_t part, int32_t hit_roll)
    {
        unit_actionst &a = queue(attacker, UNIT_ACTION_ATTACK);
        a.data.attack = {};
        a.data.attack.target_unit_id = target.id;
        a.data.attack.wrestle_move = -1;
        a.data.attack.weapon_item_id = -1;
        a.data.attack.target_body_part = part;
        a.data.attack.attacking_body_part = -1;
        a.data.attack.attack_index = 0;
        a.data.attack.velocity = 5000;
        a.data.attack.hit_roll = hit_roll;
        a.data.attack.attack_flags = ATTACK_FLAG_UNOPPOSED;
        return a;
    }
    caste_body_infost body;
};

TEST_F(strike_landing, APowerfulBlowToTheTrunkFlingsTheDefenderButOneToAHandNever)
{
    // The upper body comes first and the hand second, with the same severity and momentum, so the
    // part struck is the only difference between the two rounds.
    for (int16_t part : {int16_t(0), int16_t(1)}) {
        units.clear();
        world.units_all.clear();
        world.units_active.clear();
        while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);
        unitst &a = bodied(1, 4, 4);
        unitst &d = bodied(2, 5, 4);
        a.body = nullptr;  // a plain blow, no bite
        unit_actionst &hit = blow(a, d, part, 40);
        resolve_strike(&a, &d, nullptr, &hit);
        const bool flying = d.flags1 & UNIT_FLAGS1_PROJECTILE;
        EXPECT_EQ(flying, part == 0) << part;
        if (!flying) continue;
        ASSERT_NE(world.proj_list.next, nullptr);
        const projst &p = *world.proj_list.next->projectile;
        // The attacker stands at 4, 4 and the defender at 5, 4, so the flight goes along positive
        // x and has no y speed.
        EXPECT_GE(p.speed[0], 10000);
        EXPECT_LE(p.speed[0], 50000);
        EXPECT_EQ(p.speed[1], 0) << "straight away from the attacker";
        EXPECT_EQ(combat_events.kind_count[COMBAT_EVENT_PROPELLED], 1);
    }
    // The hand round leaves the loop body early but has already been reported, and the count is
    // not reset between the rounds, which makes two.
    EXPECT_EQ(reports, 2) << "each blow is reported";
}

TEST_F(strike_landing, AWeakBlowFlingsNobody)
{
    unitst &a = bodied(1, 4, 4);
    unitst &d = bodied(2, 5, 4);
    a.body = nullptr;
    // The momentum keeps its default of 1,000,000, so the lower severity alone keeps the defender
    // on the ground: 20 flings in the test above, 14 does not.
    plan.severity = 14;
    unit_actionst &hit = blow(a, d, 0, 40);
    resolve_strike(&a, &d, nullptr, &hit);
    EXPECT_FALSE(d.flags1 & UNIT_FLAGS1_PROJECTILE);
}

// Each bite strikes the head, part 2, and must give exactly one latched hold, on the head itself
// or on the throat, part 3, which hangs from it. With a roll of 40 the throat comes up about 20
// times in 200, so the limits of 5 and 45 leave wide room for chance.
TEST_F(strike_landing, AHardBiteLatchesAndOnTheThroatOnlyByAQuarterOfTheRoll)
{
    int throat = 0, part = 0;
    for (int i = 0; i < 200; ++i) {
        units.clear();
        world.units_all.clear();
        world.units_active.clear();
        unitst &a = bodied(1, 4, 4);
        unitst &d = bodied(2, 5, 4);
        plan.severity = 15;
        plan.outcome = STRIKE_OUTCOME_STRUCK_THROUGH;
        unit_actionst &bite = blow(a, d, 2, 40);  // a quarter: 10 in 100
        resolve_strike(&a, &d, nullptr, &bite);
        ASSERT_EQ(a.holds.size(), 1u);
        EXPECT_EQ(a.holds[0].state, WRESTLE_GRIP_LATCHED);
        if (a.holds[0].counterpart_part == 3) ++throat;
        else if (a.holds[0].counterpart_part == 2) ++part;
    }
    // The two counters together must account for all 200 bites, so a hold on some other part would
    // fail here.
    EXPECT_EQ(throat + part, 200);
    EXPECT_GT(throat, 5);
    EXPECT_LT(throat, 45) << "about one bite in ten";

    units.clear();
    world.units_all.clear();
    world.units_active.clear();
    unitst &a = bodied(1, 4, 4);
    unitst &d = bodied(2, 5, 4);
    // The plan still has the severity of 15 from the loop, so ATTACK_FLAG_NO_LATCH is the only
    // thing that keeps this bite from holding on.
    unit_actionst &soft = blow(a, d, 2, 40);
    soft.data.attack.attack_flags |= ATTACK_FLAG_NO_LATCH;
    resolve_strike(&a, &d, nullptr, &soft);
    EXPECT_TRUE(a.holds.empty()) << "a bite told not to latch";
}

// With the anger facet at 100 and the others at 50, some of 400 ordinary blows must enrage the
// defender and none of 400 sparring blows may. The low severity of 5 and the hand as target keep
// knock-back out of the picture.
TEST_F(strike_landing, AQuickTemperIsEnragedNowAndThenButNeverBySparringOrTwice)
{
    unit_soulst soul;
    std::fill(std::begin(soul.personality.facets), std::end(soul.personality.facets), int16_t(50));
    soul.personality.facets[5] = 100;  // anger
    int enraged[2] = {0, 0};
    for (int sparring = 0; sparring < 2; ++sparring)
        for (int i = 0; i < 400; ++i) {
            units.clear();
            world.units_all.clear();
            world.units_active.clear();
            unitst &a = bodied(1, 4, 4);
            unitst &d = bodied(2, 5, 4);
            d.current_soul = &soul;
            a.body = nullptr;
            plan.severity = 5;
            unit_actionst &hit = blow(a, d, 1, 40);
            if (sparring) hit.data.attack.attack_flags |= ATTACK_FLAG_SPARRING;
            resolve_strike(&a, &d, nullptr, &hit);
            if (d.soldier_mood == 1) {
                ++enraged[sparring];
                EXPECT_GE(d.soldier_mood_timer, 300);
                EXPECT_LE(d.soldier_mood_timer, 600);
                // The timer is remembered and a second blow struck at once. An enraged unit that
                // was enraged again would probably draw a new length between 300 and 600.
                const int16_t timer = d.soldier_mood_timer;
                unit_actionst &again = blow(a, d, 1, 40);
                resolve_strike(&a, &d, nullptr, &again);
                EXPECT_EQ(d.soldier_mood_timer, timer) << "already enraged";
            }
            // The soul is a local variable shared by all rounds, so it is detached before the next
            // round destroys this unit.
            d.current_soul = nullptr;
        }
    EXPECT_GT(enraged[0], 0);
    EXPECT_EQ(enraged[1], 0);
}

int forces = 0;
int16_t forced_part = -1;
int32_t forced_kind = -1;
// Only notes which part was wrenched and with what kind of force, and returns no wound. The test
// reads the three globals after each strike.
unit_woundst *record_force(unitst &, int16_t part, int32_t, int32_t kind, int32_t, unitst *, std::vector<itemst *> &)
{
    ++forces;
    forced_part = part;
    forced_kind = kind;
    return nullptr;
}

// A blow to the hand, part 5, must pass its force to the part the hand hangs from, the forearm,
// part 4. This happens by chance, so 40 blows are struck and rounds without a wrench are skipped.
TEST_F(strike_landing, AHardBlowOnAHandWrenchesTheJointItHangsBy)
{
    // 4 a forearm under the upper body, 5 a hand on it.
    body.body_parts.push_back(new caste_body_partst());
    body.body_parts.push_back(new caste_body_partst());
    body.body_parts[4]->flags.set_flag(BODY_PART_FLAG_LIMB);
    body.body_parts[4]->parent = 0;
    body.body_parts[4]->name_singular = {"forearm"};
    body.body_parts[5]->flags.set_flag(BODY_PART_FLAG_GRASP);
    body.body_parts[5]->parent = 4;
    set_body_force_service(record_force);
    int wrenched = 0;
    for (int i = 0; i < 40; ++i) {
        units.clear();
        world.units_all.clear();
        world.units_active.clear();
        unitst &a = bodied(1, 4, 4);
        unitst &d = bodied(2, 5, 4);
        // bodied() fills four entries, but this body now has six parts, so both lists are made
        // longer before parts 4 and 5 are struck.
        d.body_part_status.assign(6, 0);
        d.body_part_usable.assign(6, 1);
        a.body = nullptr;
        // Reset for each blow, because a count of 0 afterwards is how the loop recognises a round
        // without a wrench.
        forces = 0;
        plan.severity = 20;
        unit_actionst &hit = blow(a, d, 5, 40);
        resolve_strike(&a, &d, nullptr, &hit);
        if (forces == 0) continue;
        ++wrenched;
        EXPECT_EQ(forced_part, 4);
        EXPECT_TRUE(forced_kind == 0 || forced_kind == 2 || forced_kind == 4);
        // rfind with position 0 can match only at the very start, so the text must begin with
        // these words. The part's name then has to appear somewhere in it, taken from
        // name_singular set above.
        EXPECT_EQ(combat_events.entries[0].custom_text.rfind("The force ", 0), 0u);
        EXPECT_NE(combat_events.entries[0].custom_text.find("forearm"), std::string::npos);
    }
    EXPECT_GT(wrenched, 0);
    units.clear();
    world.units_all.clear();
    world.units_active.clear();
    unitst &a = bodied(1, 4, 4);
    unitst &d = bodied(2, 5, 4);
    a.body = nullptr;
    forces = 0;
    unit_actionst &trunk = blow(a, d, 0, 40);
    // Setting this after the action is queued is early enough, since planned_blow reads the plan
    // only while resolve_strike runs.
    plan.momentum = 0;  // no knock-back either
    resolve_strike(&a, &d, nullptr, &trunk);
    EXPECT_EQ(forces, 0) << "the trunk hangs by no joint";
    set_body_force_service(nullptr);
}

}  // namespace

// The runner's attack and readied-defence kinds.

#include <gtest/gtest.h>

#include "units/actions/action_fixture.h"
#include "units/combat/strike_record.h"

namespace {

int blows = 0;
// Takes the place of the wound service, counting each strike that gets as far as wounding and
// returning no wound, so the target is not changed by the blow.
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
        // The counter is global and would otherwise carry blows over from an earlier test.
        blows = 0;
        set_strike_wound_service(count_blow);
    }
    // The service is global too, so it is unset before another fixture runs.
    ~action_runner_combat() override { set_strike_wound_service(nullptr); }
    // Queues an attack on the target's id alone, so the target need not be in the world; the
    // missing-target test relies on this.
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
        // The last two columns are pass numbers, with strike_pass 0 meaning no strike at all.
        // Timers of 2 and 2 strike on pass 2 and end on pass 4; with no recovery the strike and
        // the end share pass 2; a strike timer of 0 goes straight to recovering.
        int32_t strike_timer, recover_timer, strike_pass, end_pass;
    } cases[] = {{2, 2, 2, 4}, {2, 0, 2, 2}, {1, 1, 1, 2}, {0, 2, 0, 2}};
    for (const auto &c : cases) {
        // The units and both lists are emptied together so that ids 1 and 2 can be used again in
        // each case.
        units.clear();
        world.units_active.clear();
        world.units_all.clear();
        blows = 0;
        unitst &a = make_unit(1, 2, 2);
        unitst &d = make_unit(2, 3, 2);
        d.unconscious = 3;  // takes the blow without a defence
        unit_actionst &act = attack(a, d, c.strike_timer, c.recover_timer);
        int struck_on = 0, ended_on = 0;
        // Six passes exceed the longest expected run of 4, so an attack that never ends leaves
        // ended_on at 0 and fails the check instead of looping for ever.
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
    // Never entered in the world's lists, so looking up id 77 finds nobody.
    unitst ghost;
    ghost.id = 77;
    unit_actionst &act = attack(a, ghost, 1, 1);
    a.advance_actions();
    EXPECT_EQ(blows, 0);
    // The attack goes on to its recovery without a blow, and the second pass ends it just as if it
    // had struck.
    EXPECT_EQ(act.kind, UNIT_ACTION_ATTACK);
    a.advance_actions();
    EXPECT_EQ(act.kind, UNIT_ACTION_NONE);
}

TEST_F(action_runner_combat, AReadiedParryStandsOnlyWhileItsAttackIsToCome)
{
    unitst &a = make_unit(1, 2, 2);
    unitst &d = make_unit(2, 3, 2);
    d.unconscious = 0;
    // The recovery of 2 keeps the attack alive after its strike on the first pass, so the parry
    // further down ends because the blow has landed, not because the attack is gone.
    unit_actionst &blow = attack(a, d, 1, 2);
    unit_actionst &parry = queue(d, UNIT_ACTION_PARRY);
    parry.data.parry = {a.id, blow.id, -1};
    unit_actionst &block = queue(d, UNIT_ACTION_BLOCK);
    // Names an action id the attacker does not have, so the block ends on the defender's first
    // pass while the parry beside it stands.
    block.data.block = {a.id, blow.id + 50, -1};
    d.advance_actions();
    EXPECT_EQ(parry.kind, UNIT_ACTION_PARRY);
    EXPECT_EQ(block.kind, UNIT_ACTION_NONE) << "no such attack";
    // The attacker strikes earlier in the same tick: the parry ends on the
    // defender's pass.
    a.advance_actions();
    d.advance_actions();
    EXPECT_EQ(parry.kind, UNIT_ACTION_NONE);

    // A strike timer of 5 leaves the blow well ahead, so the attacker's loss of consciousness is
    // the only reason left for the second parry to end.
    unit_actionst &again = attack(a, d, 5, 1);
    unit_actionst &second = queue(d, UNIT_ACTION_PARRY);
    second.data.parry = {a.id, again.id, -1};
    a.unconscious = 1;
    d.advance_actions();
    EXPECT_EQ(second.kind, UNIT_ACTION_NONE) << "an incapacitated attacker";
}

}  // namespace

// ---- the speech, feeding and ranged kinds ----------------------------------

#include "defs/item/itemdef_weapon.h"
#include "objects/item_kinds.h"
#include "units/actions/action_runner_combat.h"
#include "units/projectile.h"
#include "units/unit_records.h"

namespace {

struct runner_bowst : item_weaponst {
    runner_bowst() : item_weaponst(true) {}
};
struct runner_arrowst : item_ammost {
    runner_arrowst() : item_ammost(true) {}
};

// Gives the tests one bow and one arrow whose ammunition names match. Both are members of the
// fixture, and the world's item list only points at them.
class action_runner_ranged : public action_runner_combat {
protected:
    action_runner_ranged()
    {
        bow_def.ammo_token = "ARROW";
        bow_def.ammo_hold = ITEMDEF_AMMO_HOLD_NOCKED;
        bow_def.initiate_shot_time = 4;
        arrow_def.iclass = "ARROW";
        bow.subtype_def = &bow_def;
        bow.id = 800;
        arrow.subtype_def = &arrow_def;
        arrow.id = 801;
        world.items.all_items.push_back(&bow);
        world.items.all_items.push_back(&arrow);
    }
    ~action_runner_ranged() override
    {
        // The items are taken out of the list but not deleted, since they go with the fixture. The
        // inventory entries came from new in carry() and are freed here, while the units are still
        // there to reach them.
        std::erase(world.items.all_items, &bow);
        std::erase(world.items.all_items, &arrow);
        for (const auto &u : units) {
            for (unit_inventory_itemst *e : u->inventory) delete e;
            u->inventory.clear();
        }
    }
    static void carry(unitst &u, itemst &item, int16_t mode, int32_t link = -1)
    {
        auto *e = new unit_inventory_itemst();
        e->item = &item;
        e->mode = mode;
        e->body_part_id = 0;
        // The link ties one carried item to another: the nocked arrow passes the bow's id here.
        e->wound_id = link;
        u.inventory.push_back(e);
    }
    itemdef_weaponst bow_def;
    itemdef_ammost arrow_def;
    runner_bowst bow;
    runner_arrowst arrow;
};

TEST_F(action_runner_ranged, APracticeShotAtATileBecomesAShootWithThePracticeMark)
{
    unitst &u = make_unit(1, 4, 4);
    carry(u, bow, INVENTORY_WEAPON);
    carry(u, arrow, INVENTORY_NOCKED, bow.id);
    unit_actionst &a = queue(u, UNIT_ACTION_READY_AMMO);
    a.data.ready_ammo = {};
    // A timer of 1 runs out on the first pass, so a single advance turns the readying into a shot.
    a.data.ready_ammo.timer = 1;
    a.data.ready_ammo.weapon_id = bow.id;
    a.data.ready_ammo.ammo_id = arrow.id;
    // Goes in as 3 and comes out as 1 on the shot, so only the lowest bit is carried over.
    a.data.ready_ammo.flags = 3;
    a.data.ready_ammo.target_unit_id = -1;
    a.data.ready_ammo.target = {9, 4, 0};
    a.data.ready_ammo.target_body_part = -1;
    u.advance_actions();
    // Must hold before the lines below read data.shoot, which has meaning only for this kind.
    ASSERT_EQ(a.kind, UNIT_ACTION_SHOOT);
    EXPECT_EQ(a.data.shoot.flags, 1);
    EXPECT_EQ(a.data.shoot.timer, 4) << "the bow's fire time, no aimed part";
    EXPECT_EQ(a.data.shoot.target.x, 9);
}

TEST_F(action_runner_ranged, ReadyingWithoutTheRoundEndsQuietly)
{
    unitst &u = make_unit(1, 4, 4);
    unit_actionst &a = queue(u, UNIT_ACTION_READY_AMMO);
    a.data.ready_ammo = {};
    a.data.ready_ammo.timer = 2;
    // No item has this id. The first pass does not notice, as the weapon matters only once the
    // timer of 2 has run out; the action then ends without becoming a shot.
    a.data.ready_ammo.weapon_id = 12345;
    u.advance_actions();
    EXPECT_EQ(a.kind, UNIT_ACTION_READY_AMMO) << "still counting";
    u.advance_actions();
    EXPECT_EQ(a.kind, UNIT_ACTION_NONE);
}

TEST_F(action_runner_ranged, AWornItemIsNeverThrown)
{
    for (int16_t mode : {INVENTORY_WORN, INVENTORY_PIERCING, INVENTORY_FLASK, INVENTORY_WRAPPED, INVENTORY_STUCK_IN,
                         INVENTORY_SEWN_INTO, INVENTORY_STRAPPED}) {
        units.clear();
        world.units_all.clear();
        world.units_active.clear();
        unitst &u = make_unit(1, 4, 4);
        carry(u, arrow, mode);
        unit_actionst &a = queue(u, UNIT_ACTION_THROW_ITEM);
        a.data.throw_item = {};
        a.data.throw_item.timer = 1;
        a.data.throw_item.item_id = arrow.id;
        a.data.throw_item.target = {8, 4, 0};
        u.advance_actions();
        EXPECT_EQ(a.kind, UNIT_ACTION_NONE);
        // An empty projectile list shows that nothing was thrown, as the action ends either way.
        EXPECT_EQ(world.proj_list.next, nullptr) << mode;
        // Freed inside the loop because the next round drops this unit, and the fixture's
        // destructor sees only the units still held at the end.
        for (unit_inventory_itemst *e : u.inventory) delete e;
        u.inventory.clear();
    }
}

TEST_F(action_runner_combat, AVictimDrainedToDeathInFlightDiesOnLanding)
{
    unitst &feeder = make_unit(1, 4, 4);
    unitst &victim = make_unit(2, 5, 4);
    victim.blood_max = victim.blood = 100;
    // Works because make_unit() has already sized the caste flags.
    victim.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_BLOOD);
    feeder.set_status_counter(46, 90 * 100);
    // Being in flight is what holds the death back: the blood reaches 0 and the body counts as
    // destroyed, but the cause is stored as pending.
    victim.flags1 |= UNIT_FLAGS1_PROJECTILE;
    unit_actionst &a = queue(feeder, UNIT_ACTION_SUCK_BLOOD);
    a.data.suck_blood = {victim.id, 1};
    feeder.advance_actions();
    EXPECT_EQ(victim.blood, 0);
    EXPECT_EQ(*feeder.get_status_counter(47), 2880);
    ASSERT_TRUE(victim.is_body_destroyed());
    EXPECT_EQ(victim.pending_death_cause, 48) << "kept until it lands";
    EXPECT_EQ(victim.relationship_ids[4], feeder.id) << "the feeder is named as the slayer";
}

}  // namespace

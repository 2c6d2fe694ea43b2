// Starting an attack: reactions, the weapon chosen, light blows, styles,
// charges, and the attack options the choice weighs.

#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/caste_attack.h"
#include "defs/skills.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/actions/conflict.h"
#include "units/actions/unit_situation.h"
#include "units/combat/attack_options.h"
#include "units/combat/start_attack.h"
#include "units/combat/strike_record.h"
#include "units/support/carried_items.h"
#include "units/unit_records.h"

namespace {

// Answers with a fixed block value of 20, so the reaction test has something to block with and
// needs no shield definition.
struct test_shieldst : carried_test_itemst {
    int32_t get_block_value() const override { return 20; }
};

// Lets a test keep a weapon as a local variable. The test sets the id and enters the item into
// whichever lists the call under test has to find it in.
struct test_weaponst : item_weaponst {
    test_weaponst() : item_weaponst(true) {}
};
struct test_toolst : item_toolst {
    test_toolst() : item_toolst(true) {}
};

// Shared ground for the attack tests. incoming() queues a blow for the unit under test to react
// to, hold() puts an item in its inventory, and count_kind() reads the result back from the action
// queue. The fixed seed makes the random choices repeat from run to run.
class start_attack_test : public unit_action_map {
protected:
    start_attack_test() { push_random_seed(1952); }
    ~start_attack_test() override
    {
        pop_random_generator();
        for (const auto &u : units) {
            // A body set by a derived fixture is that fixture's own member and is already
            // destroyed when this destructor runs. The pointer is therefore overwritten without
            // being read, before the base fixture gives up the units.
            u->body = nullptr;
            // The entries come from new in hold() and are deleted here. The items they point to
            // belong to the tests and are left alone.
            for (unit_inventory_itemst *e : u->inventory) delete e;
            u->inventory.clear();
        }
    }
    // Queues a plain attack by the first unit on the second, with two ticks left on its strike
    // timer. The reference goes back to the caller so that a test can compare the action's id with
    // the reaction it causes.
    static unit_actionst &incoming(unitst &attacker, unitst &target)
    {
        unit_actionst &a = queue(attacker, UNIT_ACTION_ATTACK);
        a.data.attack = {};
        a.data.attack.target_unit_id = target.id;
        // The zero fill above would leave this at 0, which could be read as a wrestling move, so
        // -1 marks a blow without one.
        a.data.attack.wrestle_move = -1;
        a.data.attack.strike_timer = 2;
        return a;
    }
    static int count_kind(const unitst &u, int32_t kind)
    {
        int n = 0;
        for (const unit_actionst *a : u.actions) n += a->kind == kind;
        return n;
    }
    // Adds only the inventory entry. No holder reference is written on the item, so a test that
    // depends on those references has to add them itself.
    static void hold(unitst &u, itemst &item, int16_t mode = INVENTORY_WEAPON)
    {
        auto *e = new unit_inventory_itemst();
        e->item = &item;
        e->mode = mode;
        e->body_part_id = 0;
        u.inventory.push_back(e);
    }
};

// Both halves pass 0 as the flags, so the blow already queued against the unit is weighed before
// its own attack. The first unit carries nothing to block with and can only dodge. The second has
// a shield but may not move, so it can only block.
TEST_F(start_attack_test, AUnitWithOnlyOneKindOfReactionStillReacts)
{
    unitst &u = make_unit(1, 5, 5);
    unitst &t = make_unit(2, 6, 5);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_EXTRAVISION);  // it sees the blow coming
    u.flags1 |= UNIT_FLAGS1_PRONE;                        // and rolls aside from the ground
    incoming(t, u);
    u.start_attack(t, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(count_kind(u, UNIT_ACTION_DODGE), 1) << "only a dodge is possible, lying down too";
    EXPECT_EQ(count_kind(u, UNIT_ACTION_ATTACK), 0) << "a reaction ends the call";

    // The world's two unit lists are emptied along with the fixture's own, so ids 1 and 2 can be
    // used again without entries from the first half.
    units.clear();
    world.units_all.clear();
    world.units_active.clear();
    carried_items items;
    unitst &v = make_unit(1, 5, 5);
    unitst &w = make_unit(2, 6, 5);
    v.caste_flags.set_flag(CASTE_RAW_FLAG_EXTRAVISION);
    auto shield = std::make_unique<test_shieldst>();
    shield->id = 40;
    hold(v, *shield);
    v.caste_flags.set_flag(CASTE_RAW_FLAG_IMMOBILE);  // no stepping aside
    // The blow is kept by reference because the block must name the exact action it answers as
    // well as the attacker.
    const unit_actionst &blow = incoming(w, v);
    v.start_attack(w, nullptr, 0, nullptr, nullptr);
    ASSERT_EQ(count_kind(v, UNIT_ACTION_BLOCK), 1) << "only a block is possible";
    for (const unit_actionst *a : v.actions)
        if (a->kind == UNIT_ACTION_BLOCK) {
            EXPECT_EQ(a->data.block.attacker_id, w.id);
            EXPECT_EQ(a->data.block.attack_action_id, blow.id);
            EXPECT_EQ(a->data.block.item_id, 40);
        }
    v.inventory.clear();
}

// The same set-up as an ordinary incoming blow, but with START_ATTACK_UNOPPOSED: the unit skips
// its reaction and attacks at once. The option must also reach the queued action as
// ATTACK_FLAG_UNOPPOSED, where the later strike can read it.
TEST_F(start_attack_test, AnUnopposedAttackIgnoresTheTargetsBlows)
{
    unitst &u = make_unit(1, 5, 5);
    unitst &t = make_unit(2, 6, 5);
    incoming(t, u);
    u.start_attack(t, nullptr, START_ATTACK_UNOPPOSED, nullptr, nullptr);
    EXPECT_EQ(count_kind(u, UNIT_ACTION_DODGE), 0);
    ASSERT_GE(count_kind(u, UNIT_ACTION_ATTACK), 1);
    for (const unit_actionst *a : u.actions)
        if (a->kind == UNIT_ACTION_ATTACK) {
            EXPECT_TRUE(a->data.attack.attack_flags & ATTACK_FLAG_UNOPPOSED);
        }
}

TEST_F(start_attack_test, AWeaponIsChosenOverAToolInEitherHand)
{
    test_weaponst sword;
    sword.id = 61;
    test_toolst pick;
    pick.id = 62;
    // Both orders are tried because a choice that merely took the first or the last inventory
    // entry would pass one of them.
    for (bool tool_first : {true, false}) {
        units.clear();
        world.units_all.clear();
        world.units_active.clear();
        unitst &u = make_unit(1, 5, 5);
        unitst &t = make_unit(2, 6, 5);
        if (tool_first) {
            hold(u, pick);
            hold(u, sword);
        } else {
            hold(u, sword);
            hold(u, pick);
        }
        // Asked ten times so that a choice left to chance between the two items would be likely to
        // show the tool at least once.
        for (int i = 0; i < 10; ++i) EXPECT_EQ(choose_own_weapon(u, t), &sword) << tool_first;
        // The fixture's destructor sees only the units that still exist at the end, so the entries
        // of this round are deleted before the next round clears the units.
        for (unit_inventory_itemst *e : u.inventory) delete e;
        u.inventory.clear();
    }
}

// Calls start_ordinary_attack directly with a ready situation, which leaves out the reactions and
// the weapon choice of start_attack. The tally must hold a single entry for the sword with a count
// of 1, however the attack is carried out.
TEST_F(start_attack_test, AStrikeWithAWeaponCountsAsOneUseOfIt)
{
    test_weaponst sword;
    sword.id = 61;
    unitst &u = make_unit(1, 5, 5);
    unitst &t = make_unit(2, 6, 5);
    hold(u, sword);
    unit_situationst situation;
    situation.target = &t;
    situation.target_level = 5;
    start_ordinary_attack(u, t, nullptr, &sword, 0, &situation);
    bool with_sword = false;
    // One queued attack that carries the sword's id is enough. The comparison binds tighter than
    // the |=, so kind and weapon must match on the same action.
    for (const unit_actionst *a : u.actions)
        with_sword |= a->kind == UNIT_ACTION_ATTACK && a->data.attack.weapon_item_id == sword.id;
    ASSERT_TRUE(with_sword);
    ASSERT_EQ(u.item_use_tally.size(), 1u);
    EXPECT_EQ(u.item_use_tally[0]->item_id, sword.id);
    EXPECT_EQ(u.item_use_tally[0]->count, 1);
    // The tally's entries are owned through plain pointers, so they are released here once they
    // have been checked.
    clear_owned_pointer_list(u.item_use_tally);
}

// One cloak sits in two inventories at once: in the attacker's hand and worn by the target. With
// bit 1 of opponent_flags set, the call takes it off the target, clears that bit and queues
// regaining the footing in place of a blow.
TEST_F(start_attack_test, AHelplessOpponentsWornItemInHandIsTakenOff)
{
    unitst &u = make_unit(1, 5, 5);
    unitst &t = make_unit(2, 6, 5);
    test_toolst cloak;
    cloak.id = 63;
    world.items.all_items.push_back(&cloak);
    hold(u, cloak, INVENTORY_WEAPON);
    hold(t, cloak, INVENTORY_WORN);
    u.opponent = &t;
    u.get_combat_state().opponent_flags = 1;
    u.start_attack(t, nullptr, START_ATTACK_UNOPPOSED, nullptr, nullptr);
    EXPECT_TRUE(t.inventory.empty());
    ASSERT_EQ(u.inventory.size(), 1u);
    EXPECT_EQ(u.inventory[0]->mode, INVENTORY_WEAPON);
    EXPECT_EQ(u.combat_state->opponent_flags & 1, 0u);
    EXPECT_EQ(count_kind(u, UNIT_ACTION_REGAIN_FOOTING), 1);
    EXPECT_EQ(count_kind(u, UNIT_ACTION_ATTACK), 0);
    // The cloak is a local variable, so its address must leave the world's item list before the
    // test returns.
    std::erase(world.items.all_items, &cloak);
}

// The spear is in the attacker's hand and stuck in the target. Either side may win the pull, so
// the test checks only that one of them ends up with it and that the references on the item and
// the inventories both reflect this.
TEST_F(start_attack_test, PullingOnAWeaponStuckInTheTargetSettlesWhoKeepsIt)
{
    unitst &u = make_unit(1, 5, 5);
    unitst &t = make_unit(2, 6, 5);
    test_weaponst spear;
    spear.id = 64;
    world.items.all_items.push_back(&spear);
    hold(u, spear, INVENTORY_WEAPON);
    hold(t, spear, INVENTORY_STUCK_IN);
    // hold() writes inventory entries only, so the two holder references, one for each unit, are
    // added by hand. The call has to bring them down to one.
    spear.add_general_ref(GENERAL_REF_UNIT_HOLDER, u.id);
    spear.add_general_ref(GENERAL_REF_UNIT_HOLDER, t.id);
    u.start_attack(t, nullptr, START_ATTACK_UNOPPOSED, nullptr, nullptr);
    // One of the two holds it now, not both.
    int32_t holders = 0;
    for (const general_refst *ref : spear.general_refs) holders += ref->get_type() == GENERAL_REF_UNIT_HOLDER;
    EXPECT_EQ(holders, 1);
    auto holds = [&](const unitst &unit) {
        for (const unit_inventory_itemst *e : unit.inventory)
            if (e->item == &spear) return true;
        return false;
    };
    // Two unequal truth values mean that exactly one unit has the spear; both holding it or
    // neither holding it would fail.
    EXPECT_NE(holds(u), holds(t));
    EXPECT_EQ(count_kind(u, UNIT_ACTION_REGAIN_FOOTING), 1);
    EXPECT_EQ(count_kind(u, UNIT_ACTION_ATTACK), 0);
    std::erase(world.items.all_items, &spear);
}

// From a roll of 30 upwards the degree is 1 without exception, tried on 30, 37, 44 and so on up to
// 394. Below that chance has a say, so a roll of 0 is drawn 2000 times and only some of the draws
// need to exceed 1.
TEST(StartAttackSteps, AGoodRollInAFriendlyFightIsAlwaysATap)
{
    push_random_seed(3);
    for (int32_t roll = 30; roll < 400; roll += 7) EXPECT_EQ(light_blow_degree(roll), 1) << roll;
    int weaker = 0;
    for (int i = 0; i < 2000; ++i) weaker += light_blow_degree(0) > 1;
    EXPECT_GT(weaker, 0) << "a poor roll sometimes lands harder";
    pop_random_generator();
}

// Degree 0 leaves the blow alone and degree 1 alone sets the tap flag. Degrees 1 and 2 both cut
// the speed to 1. The other two results fit a fifth and a third of 1000 in whole numbers plus one:
// 200 + 1 and 333 + 1.
TEST(StartAttackSteps, LightBlowsLoseTheirForceByDegree)
{
    struct casest {
        int32_t degree, velocity;
        bool tap;
    } cases[] = {{0, 1000, false}, {1, 1, true}, {2, 1, false}, {3, 201, false}, {4, 334, false}};
    for (const casest &c : cases) {
        unit_action_attackst at = {};
        at.velocity = 1000;
        apply_light_blow(at, c.degree);
        EXPECT_EQ(at.velocity, c.velocity) << c.degree;
        EXPECT_EQ((at.attack_flags & ATTACK_FLAG_LIGHT_TAP) != 0, c.tap) << c.degree;
    }
}

// Level 5 is the one level here without restraint. At 0, 1 and 2 the attack must carry
// ATTACK_FLAG_NO_LATCH, and a hit roll above 29 must also come out as a light tap, the same limit
// that light_blow_degree uses.
TEST_F(start_attack_test, AnAttackInAFriendlyFightCannotLatch)
{
    unitst &u = make_unit(1, 5, 5);
    unitst &t = make_unit(2, 6, 5);
    for (int32_t level : {0, 1, 2, 5}) {
        // Removes the attack of the previous level; otherwise the count of one attack per level
        // would fail from the second round on.
        u.cancel_all_actions();
        unit_situationst situation;
        situation.target = &t;
        situation.target_level = level;
        start_ordinary_attack(u, t, nullptr, nullptr, 0, &situation);
        int attacks = 0;
        for (const unit_actionst *a : u.actions) {
            if (a->kind != UNIT_ACTION_ATTACK) continue;
            ++attacks;
            EXPECT_EQ((a->data.attack.attack_flags & ATTACK_FLAG_NO_LATCH) != 0, level != 5) << level;
            if (a->data.attack.hit_roll > 29) {
                EXPECT_TRUE(level == 5 || (a->data.attack.attack_flags & ATTACK_FLAG_LIGHT_TAP));
            }
        }
        EXPECT_EQ(attacks, 1) << "a push without body attacks";
    }
}

// The quick style takes one tick off a strike timer above 2 and off a recover timer above 1. So 3
// and 2 become 2 and 1, while 1 and 0 are already under the floors and stay as they are instead of
// being raised. The speed is halved from 1000 to 500.
TEST(StartAttackSteps, TheQuickStyleNeverGoesBelowItsFloors)
{
    struct casest {
        int32_t strike, recover, strike_after, recover_after;
    } cases[] = {{2, 1, 2, 1}, {3, 2, 2, 1}, {5, 5, 4, 4}, {1, 0, 1, 0}};
    for (const casest &c : cases) {
        unit_action_attackst at = {};
        at.strike_timer = c.strike;
        at.recover_timer = c.recover;
        at.velocity = 1000;
        apply_attack_style(at, START_ATTACK_QUICK);
        EXPECT_EQ(at.strike_timer, c.strike_after);
        EXPECT_EQ(at.recover_timer, c.recover_after);
        EXPECT_EQ(at.velocity, 500);
        EXPECT_TRUE(at.attack_flags & 0x20);
    }
    // The wild style is the trade in the other direction: speed goes up from 100 to 150, paid for
    // by a hit roll down from 100 to 75 and a recover timer up from 2 to 4. The strike timer does
    // not change.
    unit_action_attackst wild = {};
    wild.strike_timer = 2;
    wild.recover_timer = 2;
    wild.velocity = 100;
    wild.hit_roll = 100;
    apply_attack_style(wild, START_ATTACK_WILD);
    EXPECT_EQ(wild.strike_timer, 2);
    EXPECT_EQ(wild.recover_timer, 4);
    EXPECT_EQ(wild.velocity, 150);
    EXPECT_EQ(wild.hit_roll, 75);
}

// Both units start on tile 5, 5, so there is nowhere to charge to, and the goal's x stays at
// -30000, showing that no path was set. A third unit four tiles away on the same level then gets a
// charge, with one move action and a path goal.
TEST_F(start_attack_test, AChargeNeverGoesUpNorOntoTheOwnColumn)
{
    unitst &u = make_unit(1, 5, 5);
    unitst &t = make_unit(2, 5, 5);
    u.start_attack(t, nullptr, START_ATTACK_CHARGE | START_ATTACK_UNOPPOSED, nullptr, nullptr);
    EXPECT_EQ(count_kind(u, UNIT_ACTION_MOVE), 0) << "the target stands on the unit's own column";
    EXPECT_EQ(u.path_goal.x, -30000);

    unitst &near = make_unit(3, 9, 5);
    // Clears what the first call queued, so the count below covers the second charge alone.
    u.cancel_all_actions();
    u.start_attack(near, nullptr, START_ATTACK_CHARGE | START_ATTACK_UNOPPOSED, nullptr, nullptr);
    EXPECT_EQ(count_kind(u, UNIT_ACTION_MOVE), 1) << "a forced charge on the same level";
    for (const unit_actionst *a : u.actions) {
        if (a->kind == UNIT_ACTION_MOVE) {
            EXPECT_EQ(a->data.move.flags, 1);
        }
    }
    EXPECT_EQ(u.path_goal_kind, 180);
}

// A map of two levels for targets above the unit. Its test gives the units neither items nor a
// body, so the destructor has only the random generator to put back.
class start_attack_levels : public unit_action_map {
protected:
    start_attack_levels() : unit_action_map(2) { push_random_seed(19); }
    ~start_attack_levels() override { pop_random_generator(); }
};

TEST_F(start_attack_levels, AChargeNeverGoesUp)
{
    unitst &u = make_unit(1, 5, 5, 0);
    // Two tiles to the side and one level up, so the rule about the unit's own column cannot be
    // what stops the charge.
    unitst &t = make_unit(2, 7, 5, 1);
    u.start_attack(t, nullptr, START_ATTACK_CHARGE | START_ATTACK_UNOPPOSED, nullptr, nullptr);
    for (const unit_actionst *a : u.actions) EXPECT_NE(a->kind, UNIT_ACTION_MOVE);
    EXPECT_EQ(u.path_goal.x, -30000);
}

// ---- attack options --------------------------------------------------------

class attack_options_build : public start_attack_test {
protected:
    // Builds the body that attacker and target share: 0 upper body, 1 head, 2 a grasping part, 3
    // an internal part, the last three all hanging from part 0. Its only attack is a punch made
    // with part 2.
    attack_options_build()
    {
        for (int i = 0; i < 4; ++i) body.body_parts.push_back(new caste_body_partst());
        body.body_parts[0]->flags.set_flag(BODY_PART_FLAG_UPPERBODY);
        body.body_parts[1]->flags.set_flag(BODY_PART_FLAG_HEAD);
        body.body_parts[1]->parent = 0;
        body.body_parts[2]->flags.set_flag(BODY_PART_FLAG_GRASP);
        body.body_parts[2]->parent = 0;
        body.body_parts[3]->flags.set_flag(BODY_PART_FLAG_INTERNAL);
        body.body_parts[3]->parent = 0;
        auto *punch = new caste_attackst();
        punch->skill = SKILL_GRASP_STRIKE;
        punch->body_parts = {2};
        punch->layers = {-1};
        body.attacks.push_back(punch);
    }
    // Makes a unit with this body and all four parts present and usable. The status and usability
    // lists run parallel to the body's parts, so their length of 4 has to follow any part added in
    // the constructor.
    unitst &armed(int32_t id, int16_t x)
    {
        unitst &u = make_unit(id, x, 5);
        u.body = &body;
        u.body_part_status.assign(4, 0);
        u.body_part_usable.assign(4, 1);
        // Declares the two lists filled in above to be current, so that they need not be worked
        // out again from the body.
        u.flags2 |= UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
        return u;
    }
    // Used by both units and owned by neither. It is destroyed before the base fixture's
    // destructor body runs, which is why that destructor only resets the pointers.
    caste_body_infost body;
};

TEST_F(attack_options_build, AHelplessTargetGivesEveryOptionTheWidestOpening)
{
    unitst &a = armed(1, 5);
    unitst &t = armed(2, 6);
    t.unconscious = 50;
    attack_option_listst list;
    build_attack_options(list, a, t, nullptr, 0);
    // The punch is paired with parts 0, 1 and 2. The internal part 3 gives no option, which makes
    // three and not four.
    ASSERT_EQ(list.option_count, 3) << "one attack on three outer parts";
    for (int32_t i = 0; i < list.option_count; ++i) {
        const attack_optionst &o = *list.options[size_t(i)];
        EXPECT_EQ(o.accuracy_level, 3);
        EXPECT_EQ(o.contact_level, 3);
        EXPECT_TRUE(o.flags & 0x20);
        // The mask checks four bits at once: the result is zero only if none of them is set.
        EXPECT_FALSE(o.flags & (0x40 | 0x80 | 0x100 | 0x8000));
        EXPECT_NE(o.target_part, 3) << "an internal part is not struck";
    }
}

// The target is awake here and has the same parts. A bare punch must not be marked lethal even
// against the head, while the options still record whether they aim at the head or the body.
TEST_F(attack_options_build, AGraspStrikeAloneIsNeverLethalFromTheAttackSide)
{
    unitst &a = armed(1, 5);
    unitst &t = armed(2, 6);
    attack_option_listst list;
    build_attack_options(list, a, t, nullptr, 0);
    // Without at least one option the loop below would check nothing and the test would pass
    // empty.
    ASSERT_GT(list.option_count, 0);
    for (int32_t i = 0; i < list.option_count; ++i) {
        const attack_optionst &o = *list.options[size_t(i)];
        EXPECT_FALSE(o.flags & ATTACK_OPTION_LETHAL) << o.target_part;
        if (o.target_part == 1) {
            EXPECT_TRUE(o.flags & ATTACK_OPTION_HEAD);
        }
        if (o.target_part == 0) {
            EXPECT_TRUE(o.flags & ATTACK_OPTION_BODY);
        }
    }
}

// Building the list twice with nothing changed between must give the adventurer identical options.
// The extra draw in between moves the world's generator on, so options that took their chance from
// it would be likely to differ.
TEST_F(attack_options_build, TheAdventurerSeesTheSameOptionsTwiceInOneMoment)
{
    // The game mode is a global, so it is saved here and put back at the end to keep adventure
    // mode out of the tests that follow.
    const int32_t saved_mode = gamemode;
    gamemode = GAMEMODE_ADVENTURE;
    unitst &a = armed(1, 5);
    unitst &t = armed(2, 6);
    world.adventurer = &a;
    attack_option_listst first, second;
    build_attack_options(first, a, t, nullptr, 0);
    (void)random_below(1000);  // the world's generator moves on between the two
    build_attack_options(second, a, t, nullptr, 0);
    // Equal counts are required before the loop, because it uses the first list's count to index
    // both lists.
    ASSERT_EQ(first.option_count, second.option_count);
    for (int32_t i = 0; i < first.option_count; ++i) {
        EXPECT_EQ(first.options[size_t(i)]->accuracy_level, second.options[size_t(i)]->accuracy_level);
        EXPECT_EQ(first.options[size_t(i)]->contact_level, second.options[size_t(i)]->contact_level);
        EXPECT_EQ(first.options[size_t(i)]->flags, second.options[size_t(i)]->flags);
    }
    gamemode = saved_mode;
}

}  // namespace

// The engagement step: weapons drawn or strapped by the level of the fight,
// a shelled creature's retraction, and the hand-over to the attack starter.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/caste_records.h"
#include "defs/item/itemdef_weapon.h"
#include "history/agreement.h"
#include "history/army_controller.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/activity.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/conflict.h"
#include "units/actions/unit_situation.h"
#include "units/combat/engagement.h"
#include "defs/creature/caste_records.h"
#include "units/syndromes/interaction_usage.h"
#include "units/syndromes/support/test_interaction.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/next_ids.h"
#include "world/open_list.h"
#include "world/tiletype.h"

namespace {

// Supplies its own name because the tests give it no weapon definition.
struct test_bladest : item_weaponst {
    test_bladest() : item_weaponst(true) {}
    void get_display_name(std::string &out, uint8_t) const override { out += "blade"; }
};

// Runs the engagement step with a small body of three parts: 0 is the root, 1 the shell and 2 the
// leg, the last two hanging from the root. The body's one interaction is the retraction into the
// shell. Tests that need the body make their unit through shelled(); the others get a plain unit.
class engagement : public unit_action_map {
protected:
    engagement()
    {
        // A fixed seed makes the random choices repeat from run to run. The destructor pops the
        // generator again, so the two must stay paired.
        push_random_seed(223);
        body.body_parts.push_back(new caste_body_partst());
        body.body_parts.push_back(new caste_body_partst());
        body.body_parts.push_back(new caste_body_partst());
        body.body_parts[0]->category = "BODY";
        body.body_parts[1]->category = "SHELL";
        body.body_parts[1]->parent = 0;
        body.body_parts[2]->category = "LEG";
        body.body_parts[2]->parent = 0;
        auto *retract = new caste_body_interactionst();
        // The interaction asks for a part by category, and "SHELL" matches part 1 alone. That part
        // is the one marked as retracted into.
        retract->interaction.bp_required_type = {"BY_CATEGORY"};
        retract->interaction.bp_required_name = {"SHELL"};
        retract->interaction.verb[1] = "pulls into its shell";
        retract->interaction.verb_reverse[1] = "comes out of its shell";
        body.interactions.push_back(retract);
        body.interaction_flags |= 1;
    }
    ~engagement() override
    {
        for (const auto &u : units) {
            // The body is a member of this fixture and is destroyed before the units, which the
            // base class holds, so they must let go of it first.
            u->body = nullptr;
            // Only the entries are freed. The items they point at are locals of a test or members
            // of a fixture.
            for (unit_inventory_itemst *e : u->inventory) delete e;
            u->inventory.clear();
        }
        pop_random_generator();
    }
    unitst &shelled(int32_t id, int16_t x, int16_t y)
    {
        unitst &u = make_unit(id, x, y);
        u.body = &body;
        // One status word for each of the three body parts, with the part's index as position.
        u.body_part_status.assign(3, 0);
        return u;
    }
    static void hold(unitst &u, itemst &item, int16_t mode)
    {
        auto *e = new unit_inventory_itemst();
        e->item = &item;
        e->mode = mode;
        // Part 2 is the leg. A strapped item ends up on part 0, so starting from 2 makes the move
        // visible.
        e->body_part_id = 2;
        u.inventory.push_back(e);
    }
    caste_body_infost body;
};

TEST_F(engagement, AFightThatMayNotKillStrapsHeldWeaponsToTheBody)
{
    // Strapping happens at all five of these levels; the tests that expect a weapon to be drawn
    // use 5 and 6.
    for (int32_t level : {1, 3, 4, -1, 0}) {
        // The world's lists point at the same units, so all three are emptied together before a
        // new unit takes id 1.
        units.clear();
        world.units_all.clear();
        world.units_active.clear();
        unitst &u = make_unit(1, 4, 4);
        test_bladest blade;
        blade.id = 70;
        hold(u, blade, INVENTORY_WEAPON);
        draw_or_strap_weapons(u, level);
        EXPECT_EQ(u.inventory[0]->mode, INVENTORY_STRAPPED) << level;
        EXPECT_EQ(u.inventory[0]->body_part_id, 0);
        // The blade lives only for this pass of the loop, so the entry pointing at it must go
        // before the pass ends.
        for (unit_inventory_itemst *e : u.inventory) delete e;
        u.inventory.clear();
    }
}

TEST_F(engagement, AWeaponInAGripIsNotStrappedAndOneWithoutAFreeHandIsNotDrawn)
{
    unitst &u = make_unit(1, 4, 4);
    test_bladest blade;
    blade.id = 71;
    hold(u, blade, INVENTORY_WEAPON);
    unit_hold_entryst grip;
    // The hold is tied to the blade by item id, and that alone keeps it in the hand at a level
    // that otherwise straps it.
    grip.own_item_id = 71;
    grip.target_id = 5;
    u.holds.push_back(grip);
    draw_or_strap_weapons(u, 3);
    EXPECT_EQ(u.inventory[0]->mode, INVENTORY_WEAPON) << "it grips with the blade";
    u.holds.clear();
    // The strapped state is set by hand, as the call before left the blade in hand. This unit was
    // not given the fixture's body, so there is no part to grasp with.
    u.inventory[0]->mode = INVENTORY_STRAPPED;
    draw_or_strap_weapons(u, 5);
    EXPECT_EQ(u.inventory[0]->mode, INVENTORY_STRAPPED) << "no grasping part to draw it with";
}

TEST_F(engagement, AShelledCreatureRetractsAndComesOutOnlyWhenNothingIsNear)
{
    unitst &u = shelled(1, 4, 4);
    ASSERT_TRUE(try_retract(u));
    EXPECT_EQ(u.retract_index, 0);
    // Bit 20 marks the part retracted into and bit 19 the parts hidden with it. Here the shell has
    // the first without the second.
    EXPECT_TRUE(u.body_part_status[1] & (1u << 20)) << "the shell is what it retracted into";
    EXPECT_FALSE(u.body_part_status[1] & (1u << 19));
    EXPECT_TRUE(u.body_part_status[0] & (1u << 19)) << "the rest is hidden";
    EXPECT_TRUE(u.body_part_status[2] & (1u << 19));
    EXPECT_TRUE(u.flags1 & UNIT_FLAGS1_PRONE);
    // The retraction is remembered in retract_index, so a second call changes nothing and returns
    // false.
    EXPECT_FALSE(try_retract(u)) << "once";

    unitst &near = make_unit(2, 10, 4);  // six tiles away
    unit_behaviour_choicest choice;
    choice.kind = BEHAVIOUR_ENGAGE;
    unit_situationst situation;
    situation.target = &near;
    situation.target_level = 5;
    situation.flags = SITUATION_TARGET_SEEN;
    u.engage_step(choice, situation);
    EXPECT_EQ(u.retract_index, 0) << "an enemy within six tiles keeps it in";

    // From x = 4 the enemy was 6 tiles away at 10 and is now 7 away at 11, just past the distance
    // that keeps the creature in.
    near.pos.x = 11;  // seven tiles
    u.engage_step(choice, situation);
    EXPECT_EQ(u.retract_index, -1);
    // Coming out must clear both bits on all parts, or a part would stay hidden after the creature
    // has left its shell.
    for (uint32_t s : u.body_part_status) EXPECT_EQ(s & ((1u << 19) | (1u << 20)), 0u);
}

TEST_F(engagement, AnEnemyWithinFourTilesMakesItRetract)
{
    unitst &u = shelled(1, 4, 4);
    // The enemy is 7 - 4 = 3 tiles away. The limit for going in is nearer than the one for staying
    // in, which the test above puts at six.
    unitst &enemy = make_unit(2, 7, 4);
    unit_behaviour_choicest choice;
    choice.kind = BEHAVIOUR_ENGAGE_1;
    unit_situationst situation;
    situation.target = &enemy;
    situation.target_level = 5;
    situation.flags = SITUATION_TARGET_SEEN;
    u.engage_step(choice, situation);
    EXPECT_EQ(u.retract_index, 0);
    // The same step also records whom the unit faces: the opponent pointer, and a memory of the
    // enemy's id that starts at 300.
    EXPECT_EQ(u.opponent, &enemy);
    EXPECT_EQ(u.enemy_memory.id, enemy.id);
    EXPECT_EQ(u.enemy_memory.timer, 300);
}

TEST_F(engagement, AnAdjacentEnemyIsAttackedThroughTheDispatcher)
{
    unitst &u = make_unit(1, 4, 4);
    unitst &enemy = make_unit(2, 5, 4);
    // The two are already in a conflict of level 5, the same level the situation reports below.
    start_conflict_between(&u, &enemy, 5);
    u.set_status_counter(22, 200);  // cornered: it fights
    unit_behaviour_choicest choice;
    choice.kind = BEHAVIOUR_ENGAGE;
    unit_situationst situation;
    situation.target = &enemy;
    situation.target_level = 5;
    situation.flags = SITUATION_TARGET_SEEN;
    // The call goes through carry_out_behaviour instead of engage_step, so this also checks that
    // the dispatcher passes the choice on.
    u.carry_out_behaviour(choice, situation);
    int attacks = 0;
    for (const unit_actionst *a : u.actions) attacks += a->kind == UNIT_ACTION_ATTACK;
    // More than one attack may be queued, so only the lower bound is fixed.
    EXPECT_GE(attacks, 1);
    ASSERT_NE(u.get_status_counter(55), nullptr);
    EXPECT_EQ(*u.get_status_counter(55), 200);
}

struct test_bowst : item_weaponst {
    test_bowst() : item_weaponst(true) {}
};
struct test_arrowst : item_ammost {
    test_arrowst() : item_ammost(true) {}
};

// Adds a bow and an arrow that fit each other, and helpers to arm a unit, run one step against an
// enemy and count the actions that result.
class engagement_archer : public engagement {
protected:
    engagement_archer()
    {
        // The bow's ammo token and the arrow's class must be the same word, or the arrow would not
        // count as ammunition for this bow.
        bow_def.ammo_token = "ARROW";
        bow_def.ammo_hold = ITEMDEF_AMMO_HOLD_NOCKED;
        // This time comes back as the timer of the shoot action.
        bow_def.initiate_shot_time = 3;
        arrow_def.iclass = "ARROW";
        bow.subtype_def = &bow_def;
        bow.id = 900;
        arrow.subtype_def = &arrow_def;
        arrow.id = 901;
        // Shoot and ready actions name their weapon or arrow by item id, so both items are entered
        // in the world's list.
        world.items.all_items.push_back(&bow);
        world.items.all_items.push_back(&arrow);
    }
    ~engagement_archer() override
    {
        // The items are members of this fixture, so they are taken off the list, without being
        // deleted, before they are destroyed.
        std::erase(world.items.all_items, &bow);
        std::erase(world.items.all_items, &arrow);
    }
    // An archer that fights close (cornered) and so shoots every tick.
    unitst &archer(bool nocked, int32_t id = 1, int16_t y = 4)
    {
        unitst &u = make_unit(id, 4, y);
        // All archers of a test share the one bow and the one arrow of the fixture.
        hold(u, bow, INVENTORY_WEAPON);
        auto *e = new unit_inventory_itemst();
        e->item = &arrow;
        e->mode = nocked ? INVENTORY_NOCKED : INVENTORY_WEAPON;
        // A nocked arrow carries the id of its bow in wound_id; an arrow merely held has -1 there.
        // The mode and this id must be set together.
        e->wound_id = nocked ? bow.id : -1;
        u.inventory.push_back(e);
        u.set_status_counter(22, 200);
        return u;
    }
    // Runs a single engagement step with the enemy in sight at level 5. Without a fight argument
    // the situation has no conflict event.
    void step(unitst &u, unitst &enemy, activity_event_conflictst *fight = nullptr)
    {
        unit_behaviour_choicest choice;
        choice.kind = BEHAVIOUR_ENGAGE_1;
        unit_situationst situation;
        situation.conflict_event = fight;
        situation.target = &enemy;
        situation.target_level = 5;
        situation.flags = SITUATION_TARGET_SEEN;
        u.engage_step(choice, situation);
    }
    static int count_kind(const unitst &u, int32_t kind)
    {
        int n = 0;
        for (const unit_actionst *a : u.actions) n += a->kind == kind;
        return n;
    }
    itemdef_weaponst bow_def;
    itemdef_ammost arrow_def;
    test_bowst bow;
    test_arrowst arrow;
};

TEST_F(engagement_archer, ANockedArrowAndAClearLineMakeAShot)
{
    unitst &u = archer(true);
    // The enemy stands 8 tiles off in the same row with nothing placed between them.
    unitst &enemy = make_unit(2, 12, 4);
    step(u, enemy);
    ASSERT_EQ(count_kind(u, UNIT_ACTION_SHOOT), 1);
    for (const unit_actionst *a : u.actions)
        if (a->kind == UNIT_ACTION_SHOOT) {
            EXPECT_EQ(a->data.shoot.timer, 3);
            EXPECT_EQ(a->data.shoot.weapon_id, bow.id);
            EXPECT_EQ(a->data.shoot.target_unit_id, enemy.id);
        }
}

// The fight's age starts over whenever an able unit faces its enemy, and its
// quiet count whenever a shot is made ready; a helpless unit touches neither.
TEST_F(engagement_archer, FacingTheEnemyAndShootingRestartTheFightsCounts)
{
    struct casest {
        bool archer;
        int16_t unconscious;
        int32_t steps, quiet;
    };
    // An able archer sets both counts to 0. An able unit without a bow resets only the age, so the
    // quiet count stays at 150. An unconscious archer leaves both at 700 and 150.
    const casest cases[] = {{true, 0, 0, 0}, {false, 0, 0, 150}, {true, 5, 700, 150}};
    int32_t id = 1;
    for (const casest &c : cases) {
        // The three pairs stand in rows 4, 8 and 12, so units left from an earlier case are not in
        // the line between the next two.
        const int16_t y = int16_t(4 * id);
        unitst &u = c.archer ? archer(true, id, y) : make_unit(id, 4, y);
        ++id;
        u.unconscious = c.unconscious;
        unitst &enemy = make_unit(100 + id, 12, y);
        activity_event_conflictst fight;
        fight.step_count = 700;
        fight.quiet_step_count = 150;
        step(u, enemy, &fight);
        EXPECT_EQ(fight.step_count, c.steps) << c.archer << ' ' << c.unconscious;
        EXPECT_EQ(fight.quiet_step_count, c.quiet) << c.archer << ' ' << c.unconscious;
    }
}

TEST_F(engagement_archer, WithoutANockedArrowItReadiesOnceToFireWhenReady)
{
    unitst &u = archer(false);
    unitst &enemy = make_unit(2, 12, 4);
    step(u, enemy);
    ASSERT_EQ(count_kind(u, UNIT_ACTION_READY_AMMO), 1);
    for (const unit_actionst *a : u.actions)
        if (a->kind == UNIT_ACTION_READY_AMMO) {
            EXPECT_EQ(a->data.ready_ammo.flags, 1);
            // The arrow held in the hand is the one being readied, named by its id.
            EXPECT_EQ(a->data.ready_ammo.ammo_id, arrow.id);
        }
    // No time has passed, so the first readying is still queued; the second step sees it and adds
    // neither another readying nor a shot.
    step(u, enemy);
    EXPECT_EQ(count_kind(u, UNIT_ACTION_READY_AMMO), 1) << "one readying at a time";
    EXPECT_EQ(count_kind(u, UNIT_ACTION_SHOOT), 0);
}

// An archer out of arrows that must fight close keeps to its squad's station
// order instead of closing in; under any other order it closes in.
TEST_F(engagement_archer, AStationedArcherWithoutArrowsHoldsItsPlace)
{
    for (bool stationed : {true, false}) {
        units.clear();
        world.units_all.clear();
        world.units_active.clear();
        unitst &u = make_unit(1, 4, 4);
        // The unit has the bow but no arrow, unlike one made by archer().
        hold(u, bow, INVENTORY_WEAPON);
        u.set_status_counter(22, 200);  // cornered: it fights close
        unitst &enemy = make_unit(2, 5, 4);
        start_conflict_between(&u, &enemy, 5);
        auto *squad = new squadst();
        squad->id = 4;
        // The move order is the one that stations the squad; the kill order serves as the
        // contrast.
        squad->orders.push_back(stationed ? static_cast<squad_orderst *>(new squad_order_movest())
                                          : new squad_order_kill_listst());
        world.squads.push_back(squad);
        u.squad_id = 4;
        step(u, enemy);
        // The enemy is adjacent, so closing in shows at once as a single attack, and holding the
        // place as none.
        EXPECT_EQ(count_kind(u, UNIT_ACTION_ATTACK), stationed ? 0 : 1) << stationed;
        // The squad leaves the world's list before it is deleted, so the next pass finds no stale
        // pointer.
        world.squads.clear();
        delete squad;
        for (unit_inventory_itemst *e : u.inventory) delete e;
        u.inventory.clear();
    }
}

// A unit that can walk nowhere, hemmed in by a chasm one tile wide, jumps it
// by the wider search, and its flight carries that search's goal kind.
TEST_F(engagement, AFleerThatCanWalkNowhereJumpsByTheWiderSearch)
{
    // Opens the eight tiles around (10, 10) and leaves the unit's own tile as floor, an island
    // with no neighbour to step on.
    for (int16_t x = 9; x <= 11; ++x)
        for (int16_t y = 9; y <= 11; ++y)
            if (x != 10 || y != 10) set_tile(x, y, 0, TILETYPE_OPEN_SPACE);
    unitst &u = make_unit(1, 10, 10);
    unitst &enemy = make_unit(2, 13, 10);
    unit_behaviour_choicest choice;
    choice.kind = BEHAVIOUR_ENGAGE_1;
    unit_situationst situation;
    situation.target = &enemy;
    situation.target_level = 5;
    situation.flags = SITUATION_TARGET_SEEN;
    // The flood is run first only to prove the setup: with no reachable tile, an ordinary flight
    // has nowhere to go.
    u.flood_reachable_tiles(15);
    EXPECT_EQ(world.path_state.points().count[0], 0) << "no tile to walk to";
    u.engage_step(choice, situation);
    EXPECT_EQ(u.get_status_counter(22), nullptr) << "not cornered";
    // A flight on foot has goal kind 130, as in the tests below; 181 shows that the goal came from
    // the wider search.
    EXPECT_EQ(u.path_goal_kind, 181);
    // The larger of the two offsets must be at least 2, because the tiles at offset 1 are the
    // chasm itself.
    EXPECT_GE(std::max(std::abs(u.path_goal.x - 10), std::abs(u.path_goal.y - 10)), 2) << "across the chasm";
    // The unit starts 13 - 10 = 3 tiles from the enemy, so a sum above 3 means it lands farther
    // off than it stood.
    EXPECT_GT(std::abs(u.path_goal.x - 13) + std::abs(u.path_goal.y - 10), 3) << "away from the enemy";
}

TEST_F(engagement, AStrappedWeaponIsDrawnIntoAFreeHand)
{
    // Makes the leg the only part that can hold a weapon. The body belongs to this test's own
    // fixture, so other tests do not see the change.
    body.body_parts[2]->flags.set_flag(BODY_PART_FLAG_GRASP);
    unitst &u = shelled(1, 4, 4);
    u.body_part_usable.assign(3, 1);
    // Marks the body's status and abilities as up to date, so that the values set by hand stand.
    u.flags2 |= UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
    test_bladest blade;
    blade.id = 72;
    hold(u, blade, INVENTORY_STRAPPED);
    u.inventory[0]->body_part_id = 0;
    draw_or_strap_weapons(u, 6);
    EXPECT_EQ(u.inventory[0]->mode, INVENTORY_WEAPON);
    // The blade was strapped to part 0 and must move to the grasping part as well as change its
    // mode.
    EXPECT_EQ(u.inventory[0]->body_part_id, 2);
}

TEST_F(engagement, AUnitThatKeepsItsDistanceFleesToTheFarthestTile)
{
    unitst &u = make_unit(1, 12, 12);
    unitst &enemy = make_unit(2, 14, 12);
    // An army's soldier that breaks off tells its controller where the
    // order stood.
    army_controllerst army;
    army.kind = 1;
    u.army_controller = &army;
    // The two order values, 310 and 311, are expected to turn up in the controller when the unit
    // flees.
    u.army_travel = std::make_unique<unit_army_travelst>();
    u.army_travel->target_values[0] = 310;
    u.army_travel->target_values[1] = 311;
    unit_behaviour_choicest choice;
    choice.kind = BEHAVIOUR_ENGAGE_1;
    unit_situationst situation;
    situation.target = &enemy;
    situation.target_level = 5;
    situation.flags = SITUATION_TARGET_SEEN;
    u.engage_step(choice, situation);
    ASSERT_NE(u.get_status_counter(23), nullptr);
    // Counter 23 starts at 200 for a unit that flees, while counter 22, which marks a cornered
    // one, stays unset.
    EXPECT_EQ(*u.get_status_counter(23), 200);
    EXPECT_EQ(u.path_goal_kind, 130);
    // The enemy is to the east at x = 14, so any goal west of the unit's own 12 leads away from
    // it.
    EXPECT_LT(u.path_goal.x, 12) << "away from the enemy";
    EXPECT_EQ(u.get_status_counter(22), nullptr) << "not cornered";
    EXPECT_EQ(army.values[ARMY_CONTROLLER_ORDER_VALUE], 310);
    EXPECT_EQ(army.values[ARMY_CONTROLLER_ORDER_VALUE + 1], 311);
    // The order itself is kept but marked as fled from.
    EXPECT_EQ(u.army_travel->flags & UNIT_ARMY_TRAVEL_FLED, UNIT_ARMY_TRAVEL_FLED);
    // The controller is a local of this test and the unit outlives it, so the pointer is cleared
    // here.
    u.army_controller = nullptr;
    int attacks = 0;
    for (const unit_actionst *a : u.actions) attacks += a->kind == UNIT_ACTION_ATTACK;
    EXPECT_EQ(attacks, 0);
}

TEST_F(engagement, AFleeingGuzzlerGivesUpItsDrinkButOtherRoutesStay)
{
    struct casest {
        int16_t goal_kind;
        bool route_kept;
        int32_t id;
        int16_t y;
    };
    // Goal kind 6 is the drink whose route is given up, and 7 is any other errand that keeps its
    // route. The pairs stand 20 rows apart so that the second does not meet the first.
    for (const casest c : {casest{6, false, 10, 6}, casest{7, true, 20, 26}}) {
        unitst &u = make_unit(c.id, 12, c.y);
        unitst &enemy = make_unit(c.id + 1, 14, c.y);
        u.set_path_goal(20, c.y, 0, c.goal_kind);
        // The route is three parallel vectors, one for each coordinate, here with the goal as
        // their only tile.
        u.item_route_x = {20};
        u.item_route_y = {c.y};
        u.item_route_z = {0};
        unit_behaviour_choicest choice;
        choice.kind = BEHAVIOUR_ENGAGE_1;
        unit_situationst situation;
        situation.target = &enemy;
        situation.target_level = 5;
        situation.flags = SITUATION_TARGET_SEEN;
        u.engage_step(choice, situation);
        EXPECT_EQ(u.path_goal_kind, 130) << c.goal_kind << " flees";
        EXPECT_EQ(!u.item_route_x.empty(), c.route_kept) << c.goal_kind;
        // The vectors are read by a common index, so clearing one without the others would break
        // the route.
        EXPECT_EQ(u.item_route_y.size(), u.item_route_x.size()) << c.goal_kind;
        EXPECT_EQ(u.item_route_z.size(), u.item_route_x.size()) << c.goal_kind;
    }
}

TEST_F(engagement_archer, AnArcherStepsBackFromACloseEnemyAndShoots)
{
    unitst &u = archer(true);
    unitst &enemy = make_unit(2, 6, 4);
    step(u, enemy);
    // The enemy is 2 tiles away. One step queues both the shot and the move, and the goal kind 216
    // sets this stepping back apart from a flight.
    EXPECT_EQ(count_kind(u, UNIT_ACTION_SHOOT), 1);
    EXPECT_EQ(count_kind(u, UNIT_ACTION_MOVE), 1);
    EXPECT_EQ(u.path_goal_kind, 216);
    EXPECT_LT(u.path_goal.x, 5) << "away from the enemy";
}

}  // namespace

namespace {

// A global, because the search hook is a plain function that cannot carry state of its own. The
// fixture sets it to 0 for each test.
int ammunition_searches = 0;
bool note_search(unitst &, unit_behaviour_choicest &)
{
    ++ammunition_searches;
    // Reports that no ammunition was found, so the archer stays without arrows.
    return false;
}

// Puts a counting function in place of the ammunition search and can give a unit one innate power,
// so a test can tell whether the step reached either of them.
class engagement_seams : public engagement_archer {
protected:
    engagement_seams()
    {
        ammunition_searches = 0;
        set_ammunition_search(note_search);
    }
    ~engagement_seams() override
    {
        // The hook is global and would otherwise keep counting in tests that do not expect it.
        set_ammunition_search(nullptr);
    }
    // The unit's caste can change the weather when the hint fits; the wait
    // it leaves behind tells that it did.
    void give_power(unitst &u, int32_t hint)
    {
        // The hint and the wait must be set before the interaction is copied into the caste's
        // entry below; later changes would not reach the copy.
        power.usable.usage_hint = {hint};
        power.usable.wait_period = 77;
        auto *ci = new caste_body_interactionst();
        ci->kind = CASTE_BODY_INTERACTION_CAN_DO_INTERACTION;
        ci->interaction = power.usable;
        power_body.interactions.push_back(ci);
        u.body = &power_body;
        // Index 0 points at the power just added, the first in this body. The waits run parallel
        // to the indexes, and 0 means the power is ready.
        u.caste_interactions.innate_indices = {0};
        u.caste_interactions.innate_waits = {0};
    }
    // The wait starts at 0 and takes the power's period of 77 when it is used.
    static bool used_power(const unitst &u) { return u.caste_interactions.innate_waits[0] == 77; }
    // The interaction has no targets, so its use does not depend on finding one.
    test_interaction power{{}, {new interaction_effect_change_weatherst()}};
    caste_body_infost power_body;  // a body with nothing but the power
};

}  // namespace

TEST_F(engagement_seams, AUnitFacingItsEnemyTriesItsFightingPowers)
{
    unitst &u = make_unit(1, 4, 4);
    unitst &enemy = make_unit(2, 5, 4);
    give_power(u, USAGE_HINT_ATTACK);
    // A cornered unit stays and fights, which is the case where powers hinted for attack are
    // tried.
    u.set_status_counter(22, 200);
    step(u, enemy);
    EXPECT_TRUE(used_power(u));
}

TEST_F(engagement_seams, AFleerWithTheFirstFlagTriesAFlightPowerOnceInTenTicks)
{
    unitst &u = make_unit(1, 12, 12);
    unitst &enemy = make_unit(2, 14, 12);
    u.flags1 |= 1u;
    give_power(u, USAGE_HINT_FLEEING);
    step(u, enemy);
    EXPECT_TRUE(used_power(u));
    ASSERT_NE(u.get_status_counter(49), nullptr);
    EXPECT_EQ(*u.get_status_counter(49), 10);
    // Clearing the power's own wait leaves counter 49 as the only thing that can stop a second
    // use.
    u.caste_interactions.innate_waits[0] = 0;
    step(u, enemy);
    EXPECT_EQ(u.caste_interactions.innate_waits[0], 0) << "the cooldown holds it back";
}

TEST_F(engagement_seams, AnArcherOutOfArrowsLooksForMoreOnceInAWhile)
{
    unitst &u = make_unit(1, 4, 4);
    hold(u, bow, INVENTORY_WEAPON);
    unitst &enemy = make_unit(2, 12, 4);
    step(u, enemy);
    EXPECT_EQ(ammunition_searches, 1);
    ASSERT_NE(u.get_status_counter(83), nullptr);
    EXPECT_EQ(*u.get_status_counter(83), 500);
    // Counter 83 still stands at 500, so this step does not search again and the count stays at 1.
    step(u, enemy);
    EXPECT_EQ(ammunition_searches, 1);
    EXPECT_EQ(count_kind(u, UNIT_ACTION_READY_AMMO) + count_kind(u, UNIT_ACTION_SHOOT), 0);
}

TEST_F(engagement_seams, ACompanionSetAgainstItsLeaderLeavesTheParty)
{
    // At level 3 the companion stays with its leader; at level 5 it breaks with the party.
    for (int32_t level : {3, 5}) {
        units.clear();
        world.units_all.clear();
        world.units_active.clear();
        unitst &u = make_unit(1, 4, 4);
        unitst &leader = make_unit(2, 5, 4);
        u.group_leader_id = leader.id;
        u.set_status_counter(22, 200);
        unit_behaviour_choicest choice;
        choice.kind = BEHAVIOUR_ENGAGE;
        unit_situationst situation;
        situation.target = &leader;
        situation.target_level = level;
        situation.flags = SITUATION_TARGET_SEEN;
        u.engage_step(choice, situation);
        EXPECT_EQ(u.group_leader_id, level == 5 ? -1 : leader.id) << "level " << level;
    }
}

TEST_F(engagement_seams, TheLeavingCompanionDropsTheBondAndDatesTheJourneysEnd)
{
    const std::vector<history_figurest *> saved_figures = world.history.figures;
    // The date, the figures, the events and the event id are globals shared with other tests; all
    // are put back at the end.
    const int32_t saved_year = year, saved_tick = season_count;
    year = 120;
    season_count = 3456;
    auto *companion = new history_figurest();
    companion->global_id = 70;
    auto *leader_figure = new history_figurest();
    leader_figure->global_id = 71;
    world.history.figures = {companion, leader_figure};
    auto *agreement = new agreementst();
    agreement->id = 5;
    auto *detail = new agreement_detailst();
    // Setting the type gives the detail its payload, so it has to come before any value is
    // written.
    agreement_detail_set_type(*detail, 0);
    detail->payload->values[JOURNEY_SITE_ID] = 14;
    agreement->details.push_back(detail);
    // A term that ended before keeps its date.
    auto *ended_term = new agreement_detailst();
    agreement_detail_set_type(*ended_term, 0);
    ended_term->payload->values[JOURNEY_END_YEAR] = 90;
    ended_term->payload->values[JOURNEY_END_TICK] = 12;
    agreement->details.push_back(ended_term);
    world.agreements.push_back(agreement);
    histfig_hf_linkst *link = companion->add_hf_link(HISTFIG_HF_LINK_COMPANION, 71, 100);
    // The companion's link holds the agreement's id, 5. This is what leads from the broken bond to
    // the journey that has to be ended.
    link->companion_values[0] = 5;
    leader_figure->add_hf_link(HISTFIG_HF_LINK_COMPANION, 70, 100);

    const int32_t saved_event_id = next_histevent_global_id;
    const std::vector<history_eventst *> saved_events = world.history.events;
    unitst &u = make_unit(1, 4, 4);
    unitst &leader = make_unit(2, 5, 4);
    u.hist_figure_id = 70;
    leader.hist_figure_id = 71;
    u.group_leader_id = leader.id;
    army_controllerst party;
    party.id = 9;
    party.kind = 10;
    // The party names its leader by historical figure, 71, not by the unit id, which is 2.
    party.values[ARMY_CONTROLLER_LEADER_VALUE] = 71;
    u.army_controller = &party;
    u.army_controller_id = party.id;
    u.army_travel = std::make_unique<unit_army_travelst>();
    // Called directly, without an engagement step, so only the leaving itself is checked.
    u.leave_party_of(leader);
    EXPECT_EQ(u.group_leader_id, -1);
    EXPECT_TRUE(companion->histfig_links.empty());
    // The bond is stored once on each figure, and both ends must go.
    EXPECT_TRUE(leader_figure->histfig_links.empty());
    EXPECT_EQ(u.army_controller, nullptr);
    EXPECT_EQ(u.army_controller_id, -1);
    EXPECT_FALSE(u.army_travel) << "the party's order goes with it";
    // The open term gets the current year and tick, 120 and 3456, while the one that ended in 90
    // is left alone.
    EXPECT_EQ(detail->payload->values[JOURNEY_END_YEAR], 120);
    EXPECT_EQ(detail->payload->values[JOURNEY_END_TICK], 3456);
    EXPECT_EQ(detail->payload->values[JOURNEY_SITE_ID], 14) << "the term's own values stay";
    EXPECT_EQ(ended_term->payload->values[JOURNEY_END_YEAR], 90);
    EXPECT_EQ(ended_term->payload->values[JOURNEY_END_TICK], 12);
    ASSERT_EQ(world.history.events.size(), saved_events.size() + 1);
    history_eventst *ended = world.history.events.back();
    EXPECT_EQ(ended->get_type(), 77);
    EXPECT_EQ(ended->year, 120);
    // The new event is deleted before the saved list returns, since after that nothing would point
    // to it.
    delete ended;
    world.history.events = saved_events;
    next_histevent_global_id = saved_event_id;

    // The agreement is taken off the world's list before it is deleted.
    std::erase(world.agreements, agreement);
    delete agreement;
    delete companion;
    delete leader_figure;
    world.history.figures = saved_figures;
    year = saved_year;
    season_count = saved_tick;
}

TEST_F(engagement, APartyMemberHoldsBackFromADistantEnemyAndOthersCloseIn)
{
    army_controllerst party;
    party.kind = 10;
    for (bool in_party : {true, false}) {
        units.clear();
        world.units_all.clear();
        world.units_active.clear();
        unitst &u = make_unit(1, 4, 4);
        // The enemy is 4 tiles away, too far for a blow, so a unit that wants to fight must first
        // set a goal.
        unitst &enemy = make_unit(2, 8, 4);
        u.set_status_counter(22, 200);  // cornered: it fights
        if (in_party) u.army_controller = &party;
        unit_behaviour_choicest choice;
        choice.kind = BEHAVIOUR_ENGAGE;
        unit_situationst situation;
        situation.target = &enemy;
        situation.target_level = 5;
        situation.flags = SITUATION_TARGET_SEEN;
        u.engage_step(choice, situation);
        // The unit on its own gets goal kind 179 to close in; the party member keeps -1, meaning
        // no goal was set.
        EXPECT_EQ(u.path_goal_kind, in_party ? -1 : 179) << (in_party ? "in a party" : "alone");
        u.army_controller = nullptr;
    }
}

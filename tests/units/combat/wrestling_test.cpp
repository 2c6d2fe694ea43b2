// Grips: making one, the moves made through it, letting go, and the strike
// that turns a landed grab into a grip.

#include <gtest/gtest.h>

#include "core/random.h"
#include "units/actions/action_fixture.h"
#include "units/combat/strike_record.h"
#include "units/combat/wrestling.h"
#include "units/projectile.h"
#include "units/unit_records.h"
#include "defs/item_types.h"
#include "objects/item.h"

namespace {

// Fixture for grips between two units on the action map. Tests make a grip with make_wrestle_grip,
// queue an attack with move_attack where a move needs one, and pass the rolls to apply_grip_move
// directly, so the outcome of a contest is chosen by the test. Checks look at both units, because
// a grip is stored as one record on each.
class wrestling : public unit_action_map {
protected:
    // The fixed seed makes any random draws repeatable; the destructor pops it so the generator
    // stack is balanced between tests.
    wrestling() { push_random_seed(52); }
    // Projectiles hang on the world's list and would outlast the test. The loop takes the first
    // link each time, so it relies on delete_projectile unlinking what it deletes.
    ~wrestling() override
    {
        pop_random_generator();
        while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);
    }
    // A grip move attack of the actor through its first grip.
    static unit_actionst &move_attack(unitst &actor, unitst &target)
    {
        unit_actionst &a = queue(actor, UNIT_ACTION_ATTACK);
        a.data.attack = {};
        a.data.attack.target_unit_id = target.id;
        a.data.attack.wrestle_move = WRESTLE_CHOICE_MOVE;
        return a;
    }
    // Counts one direction only, the records u holds about other, so a test that a grip has ended
    // asks both ways round.
    static int32_t grips_with(const unitst &u, const unitst &other)
    {
        int32_t n = 0;
        for (const unit_hold_entryst &h : u.holds) n += h.target_id == other.id;
        return n;
    }
};

TEST_F(wrestling, AGripIsTwoMirroredRecords)
{
    unitst &a = make_unit(1, 2, 2);
    unitst &b = make_unit(2, 3, 2);
    make_wrestle_grip(&a, 3, nullptr, &b, 5, nullptr, WRESTLE_GRIP_HELD);
    ASSERT_EQ(a.holds.size(), 1u);
    ASSERT_EQ(b.holds.size(), 1u);
    // The side tells the two records apart: 1 on the holder, -1 on the unit being held. Each
    // record names its own unit's part as body_part, so 3 and 5 swap places between them.
    EXPECT_EQ(a.holds[0].side, 1);
    EXPECT_EQ(b.holds[0].side, -1);
    EXPECT_EQ(a.holds[0].body_part, 3);
    EXPECT_EQ(a.holds[0].counterpart_part, 5);
    EXPECT_EQ(b.holds[0].body_part, 5);
    EXPECT_TRUE(grip_records_mirror(a.holds[0], a.id, b.holds[0], b.id));
    EXPECT_TRUE(a.is_part_holding(3)) << "the holder's part is busy";
    // With either unit null no record is made at all, not even on the unit that exists.
    make_wrestle_grip(nullptr, 3, nullptr, &b, 5, nullptr, WRESTLE_GRIP_HELD);
    make_wrestle_grip(&a, 3, nullptr, nullptr, 5, nullptr, WRESTLE_GRIP_HELD);
    EXPECT_EQ(a.holds.size(), 1u);
}

TEST_F(wrestling, OnlyAHeldGripCancelsThePlainStrikesOfTheGrippedPart)
{
    for (int16_t state : {WRESTLE_GRIP_LATCHED, WRESTLE_GRIP_HELD}) {
        // Both rounds make units with ids 1 and 2, so the earlier pair is taken out of the world's
        // lists first.
        units.clear();
        world.units_all.clear();
        world.units_active.clear();
        unitst &a = make_unit(1, 2, 2);
        unitst &b = make_unit(2, 3, 2);
        // The three attacks differ from each other in one respect each: this one is a plain strike
        // with the part about to be gripped, the next uses part 6, and the last is a grab with
        // part 5. The references are read after later queue calls, so queue must not move earlier
        // actions.
        unit_actionst &by_part = queue(b, UNIT_ACTION_ATTACK);
        by_part.data.attack = {};
        by_part.data.attack.wrestle_move = WRESTLE_CHOICE_NONE;
        by_part.data.attack.weapon_item_id = -1;
        by_part.data.attack.attacking_body_part = 5;
        unit_actionst &other_part = queue(b, UNIT_ACTION_ATTACK);
        other_part.data.attack = by_part.data.attack;
        other_part.data.attack.attacking_body_part = 6;
        unit_actionst &grab = queue(b, UNIT_ACTION_ATTACK);
        grab.data.attack = by_part.data.attack;
        grab.data.attack.wrestle_move = WRESTLE_CHOICE_GRAB;
        // The event count starts from nothing in each round, so it covers just the grip made
        // below.
        combat_events.clear();
        make_wrestle_grip(&a, 1, nullptr, &b, 5, nullptr, state);
        // Cancelling sets the action's kind to none in place, which is why the reference can still
        // be read afterwards.
        EXPECT_EQ(by_part.kind, state == WRESTLE_GRIP_HELD ? UNIT_ACTION_NONE : UNIT_ACTION_ATTACK) << state;
        EXPECT_EQ(other_part.kind, UNIT_ACTION_ATTACK);
        EXPECT_EQ(grab.kind, UNIT_ACTION_ATTACK) << "not a plain strike";
        EXPECT_EQ(combat_events.kind_count[COMBAT_EVENT_INTERRUPTED], state == WRESTLE_GRIP_HELD ? 1 : 0);
    }
}

TEST_F(wrestling, TheHolderAlwaysLetsGoAndTheHeldUnitNeedsTheBetterRoll)
{
    struct casest {
        bool holder_acts;
        int32_t ra, rt;
        // A holder lets go even on 0 against 90. The held unit has to reach the other's roll: 10
        // against 11 fails, and the tie at 11 is enough.
        bool ends;
    } cases[] = {{true, 0, 90, true}, {true, 50, 50, true}, {false, 10, 11, false},
                 {false, 11, 11, true}, {false, 40, 11, true}};
    for (const casest &c : cases) {
        units.clear();
        world.units_all.clear();
        world.units_active.clear();
        unitst &h = make_unit(1, 2, 2);
        unitst &g = make_unit(2, 3, 2);
        make_wrestle_grip(&h, 1, nullptr, &g, 2, nullptr, WRESTLE_GRIP_HELD);
        unitst &actor = c.holder_acts ? h : g;
        unitst &other = c.holder_acts ? g : h;
        const unit_actionst &a = move_attack(actor, other);
        apply_grip_move(actor, other, a, 0, 0, WRESTLE_MOVE_RELEASE, 2, c.ra, c.rt);
        EXPECT_EQ(grips_with(h, g) == 0, c.ends) << c.holder_acts << " " << c.ra << " " << c.rt;
        EXPECT_EQ(grips_with(g, h) == 0, c.ends);
    }
}

TEST_F(wrestling, LooseningALockClearsTheLockedPartsButLooseningAChokeKeepsThem)
{
    for (int32_t move : {WRESTLE_MOVE_LOCK, WRESTLE_MOVE_CHOKE}) {
        units.clear();
        world.units_all.clear();
        world.units_active.clear();
        unitst &h = make_unit(1, 2, 2);
        unitst &g = make_unit(2, 3, 2);
        make_wrestle_grip(&h, 1, nullptr, &g, 2, nullptr, WRESTLE_GRIP_HELD);
        const unit_actionst &a = move_attack(h, g);
        apply_grip_move(h, g, a, 0, 0, move, 4, 30, 10);
        // The roll of 30 against 10 succeeds, and both records must take the new state together or
        // they would stop mirroring each other.
        const int16_t locked = move == WRESTLE_MOVE_LOCK ? WRESTLE_GRIP_JOINT_LOCK : WRESTLE_GRIP_CHOKE_HOLD;
        ASSERT_EQ(h.holds[0].state, locked);
        EXPECT_EQ(g.holds[0].state, locked);
        // The locked part belongs to the held unit, so the same 4 appears as the counterpart's
        // part on the holder and as the own part on the held unit.
        EXPECT_EQ(h.holds[0].counterpart_locked_part, 4);
        EXPECT_EQ(g.holds[0].own_locked_part, 4);
        ASSERT_TRUE(grip_records_mirror(h.holds[0], h.id, g.holds[0], g.id));
        // Releasing a lock or choke goes back one stage to a held grip. The roll of 0 against 99
        // does not matter, since the holder is the one acting.
        apply_grip_move(h, g, a, 0, 0, WRESTLE_MOVE_RELEASE, 2, 0, 99);
        ASSERT_EQ(h.holds.size(), 1u) << "loosened, not ended";
        EXPECT_EQ(h.holds[0].state, WRESTLE_GRIP_HELD);
        EXPECT_EQ(g.holds[0].state, WRESTLE_GRIP_HELD);
        // A loosened lock forgets part 4 and goes back to -1, while a loosened choke still names
        // it, so a locked part on a held grip is a valid state.
        const int32_t kept = move == WRESTLE_MOVE_LOCK ? -1 : 4;
        EXPECT_EQ(h.holds[0].counterpart_locked_part, kept);
        EXPECT_EQ(g.holds[0].own_locked_part, kept);
    }
}

TEST_F(wrestling, ALockThatFailsOnlyAdjustsTheGrip)
{
    unitst &h = make_unit(1, 2, 2);
    unitst &g = make_unit(2, 3, 2);
    make_wrestle_grip(&h, 1, nullptr, &g, 2, nullptr, WRESTLE_GRIP_HELD);
    const unit_actionst &a = move_attack(h, g);
    // 9 against 10 loses by one, so the grip stays held and no part is recorded as locked.
    apply_grip_move(h, g, a, 0, 0, WRESTLE_MOVE_LOCK, 4, 9, 10);
    EXPECT_EQ(h.holds[0].state, WRESTLE_GRIP_HELD);
    EXPECT_EQ(h.holds[0].counterpart_locked_part, -1);
}

TEST(WrestlingAmounts, GougesGrowWithTheRollThenJumpToTheirTopValue)
{
    struct casest {
        // The rows fit (ra + 1) * 50000 / f up to 5000000: 49 with f 10 gives 50 * 50000 / 10 =
        // 250000. Past that the amount jumps to 6000000, so 100 with f 1 does not give 5050000.
        int32_t ra, f, amount;
    } cases[] = {{0, 1, 50000}, {9, 1, 500000}, {99, 1, 5000000}, {100, 1, 6000000}, {49, 10, 250000},
                 {999, 10, 5000000}, {1000, 10, 6000000}};
    for (const casest &c : cases) EXPECT_EQ(grip_gouge_amount(c.ra, c.f), c.amount) << c.ra << " " << c.f;
}

TEST(WrestlingAmounts, AThrowAlwaysHasADirectionAndAtMostSpeedFifty)
{
    // This test does not use the fixture, so it pushes and pops its own generator.
    push_random_seed(7);
    for (int i = 0; i < 500; ++i) {
        int32_t dx = 0, dy = 0, v = 0;
        // The rolls run from 0 to 18463 with factors 1 to 3, so the cap of 50 is tried far beyond
        // ordinary rolls. A direction of 0, 0 would leave the thrown unit with nowhere to fly.
        draw_throw_speed(i * 37, 1 + i % 3, dx, dy, v);
        EXPECT_TRUE(dx != 0 || dy != 0);
        EXPECT_LE(v, 50);
        EXPECT_GE(dx, -1);
        EXPECT_LE(dy, 1);
    }
    pop_random_generator();
}

TEST_F(wrestling, AThrownUnitFliesOnceAndAStrangledSleeperGainsNoMoreSleep)
{
    unitst &h = make_unit(1, 2, 2);
    unitst &g = make_unit(2, 3, 2);
    make_wrestle_grip(&h, 1, nullptr, &g, 2, nullptr, WRESTLE_GRIP_HELD);
    const unit_actionst &a = move_attack(h, g);
    apply_grip_move(h, g, a, 0, 0, WRESTLE_MOVE_THROW, 2, 40, 10);
    ASSERT_TRUE(g.flags1 & UNIT_FLAGS1_PROJECTILE);
    int flights = 0;
    for (proj_list_linkst *l = world.proj_list.next; l; l = l->next) {
        ++flights;
        const projst &p = *l->projectile;
        EXPECT_TRUE(p.speed[0] != 0 || p.speed[1] != 0);
        // The projectile starts with the thrower recorded as the last unit hit.
        EXPECT_EQ(p.last_hit_unit_id, h.id);
    }
    EXPECT_EQ(flights, 1);
    // The projectile flag is still set on g, so the same winning roll must add no second
    // projectile to the list.
    apply_grip_move(h, g, a, 0, 0, WRESTLE_MOVE_THROW, 2, 40, 10);
    flights = 0;
    for (proj_list_linkst *l = world.proj_list.next; l; l = l->next) ++flights;
    EXPECT_EQ(flights, 1) << "a flying unit is not thrown again";

    // The grip records survive the throws, so they can be turned into a choke by hand. State and
    // locked part are set on both units to keep the records mirrored.
    h.holds[0].state = g.holds[0].state = WRESTLE_GRIP_CHOKE_HOLD;
    h.holds[0].counterpart_locked_part = g.holds[0].own_locked_part = 2;
    g.unconscious = 5;
    // Even 500 against 0 leaves the count at 5, because the target is already unconscious.
    apply_grip_move(h, g, a, 0, 0, WRESTLE_MOVE_STRANGLE, 2, 500, 0);
    EXPECT_EQ(g.unconscious, 5);
}

TEST_F(wrestling, LettingGoOfEveryGripOnMovingAway)
{
    unitst &h = make_unit(1, 2, 2);
    unitst &g = make_unit(2, 3, 2);
    make_wrestle_grip(&h, 1, nullptr, &g, 2, nullptr, WRESTLE_GRIP_HELD);
    h.release_all_grips();
    EXPECT_TRUE(h.holds.empty()) << "a holder always lets go";
    EXPECT_TRUE(g.holds.empty());

    // A record whose other side is gone frees the unit instead of holding it
    // for ever.
    unit_hold_entryst orphan;
    // No unit here has id 99, and -1 names nobody. Side -1 marks g as the held unit, the side that
    // must otherwise win a roll to get free.
    orphan.target_id = 99;
    orphan.side = -1;
    g.holds.push_back(orphan);
    orphan.target_id = -1;
    g.holds.push_back(orphan);
    g.release_all_grips();
    EXPECT_TRUE(g.holds.empty());

    // A record without a mirror on an existing unit goes too.
    orphan.target_id = h.id;
    // h exists but its holds are empty by now, so nothing on it can match this record.
    orphan.body_part = 7;
    g.holds.push_back(orphan);
    g.release_all_grips();
    EXPECT_TRUE(g.holds.empty());
}

TEST_F(wrestling, AMissedChoiceEndsTheAttackWithoutRecovery)
{
    unitst &h = make_unit(1, 2, 2);
    unitst &g = make_unit(2, 3, 2);
    unit_actionst &a = move_attack(h, g);
    // No grip was made, so the chosen lock matches no option. The move still returns true, meaning
    // the attack has been dealt with, and the recovery time of 4 is wiped.
    a.data.attack.wrestle_detail = WRESTLE_MOVE_LOCK;
    a.data.attack.recover_timer = 4;
    strike_infost strike;
    EXPECT_TRUE(resolve_wrestling_move(h, g, a, strike));
    EXPECT_EQ(a.data.attack.recover_timer, 0);
}

TEST_F(wrestling, AGripMoveThroughTheOptionListIsFound)
{
    unitst &h = make_unit(1, 2, 2);
    unitst &g = make_unit(2, 3, 2);
    make_wrestle_grip(&h, 1, nullptr, &g, 2, nullptr, WRESTLE_GRIP_HELD);
    wrestle_option_listst list;
    list.target = &g;
    list_wrestling_options(h, list);
    ASSERT_EQ(list.actor_grips.size(), 1u);
    bool release = false, takedown = false;
    // The flags gather over the whole list, so neither the order of the options nor extra moves
    // affect the test.
    for (size_t i = 0; i < list.move_kind.size(); ++i) {
        release |= list.move_kind[i] == WRESTLE_MOVE_RELEASE;
        takedown |= list.move_kind[i] == WRESTLE_MOVE_TAKEDOWN;
    }
    EXPECT_TRUE(release);
    EXPECT_TRUE(takedown);
    unit_actionst &a = move_attack(h, g);
    // The choice is found again by its details, so they repeat the grip made above: own part 1,
    // target part 2, and -1 for both items because the grip was made without any.
    a.data.attack.wrestle_detail = WRESTLE_MOVE_RELEASE;
    a.data.attack.wrestle_detail_short = 2;
    a.data.attack.own_grasp_part = 1;
    a.data.attack.target_grasp_part = 2;
    a.data.attack.wrestle_item_id[0] = a.data.attack.wrestle_item_id[1] = -1;
    strike_infost strike;
    EXPECT_TRUE(resolve_wrestling_move(h, g, a, strike));
    EXPECT_TRUE(h.holds.empty()) << "the holder released";
}

TEST_F(wrestling, AHolderThatStepsAwayLetsGoFirst)
{
    unitst &h = make_unit(1, 2, 2);
    unitst &g = make_unit(2, 3, 2);
    make_wrestle_grip(&h, 1, nullptr, &g, 2, nullptr, WRESTLE_GRIP_HELD);
    // A path of one step, from (2, 2) to (2, 3). The grip must be gone from both units and the
    // step still taken.
    h.path_x = {2};
    h.path_y = {3};
    h.path_z = {0};
    EXPECT_TRUE(h.take_step(0));
    EXPECT_TRUE(h.holds.empty());
    EXPECT_TRUE(g.holds.empty());
    EXPECT_EQ(h.pos.y, 3);
}

struct torn_piecest : itemst {
    int16_t get_type() const override { return ITEM_TYPE_CORPSEPIECE; }
    void get_display_name(std::string &out, uint8_t) const override { out += "ear"; }
};
// Never destroyed: an item's destructor reads the world's lists, which may be
// gone when the program's statics are torn down.
torn_piecest &torn_ear = *new torn_piecest();
// A body force service that ignores the force it is given: it reports the ear as torn off and
// returns no wound, so the tests depend on what the shake does with the torn item.
unit_woundst *tear_off(unitst &, int16_t, int32_t, int32_t, int32_t, unitst *, std::vector<itemst *> &torn)
{
    torn.push_back(&torn_ear);
    return nullptr;
}

TEST_F(wrestling, AShakeThatTearsAPartAwayKeepsItAndEndsTheLatch)
{
    unitst &h = make_unit(1, 2, 2);
    unitst &g = make_unit(2, 3, 2);
    torn_ear.id = 950;
    // The ear joins the world's items just for this test. It is a lasting object shared between
    // tests, so it has to be taken out again at the end.
    world.items.all_items.push_back(&torn_ear);
    set_body_force_service(tear_off);
    make_wrestle_grip(&h, 1, nullptr, &g, 2, nullptr, WRESTLE_GRIP_LATCHED);
    const unit_actionst &a = move_attack(h, g);
    apply_grip_move(h, g, a, 0, 0, WRESTLE_MOVE_SHAKE, 2, 30, 10);
    // The service is set globally, so it is put back to null right after the move, before any
    // check.
    set_body_force_service(nullptr);
    EXPECT_TRUE(h.holds.empty());
    EXPECT_TRUE(g.holds.empty());
    bool kept = false;
    // The ear must be carried in the mouth at body part 1, the part that held the grip. Inventory
    // slots may be null, hence the test of e.
    for (const unit_inventory_itemst *e : h.inventory)
        kept |= e && e->item == &torn_ear && e->mode == INVENTORY_IN_MOUTH && e->body_part_id == 1;
    EXPECT_TRUE(kept);
    // Counting down keeps the remaining indices valid as entries go. The ear must leave the
    // inventory before the unit does, as it is not the unit's to destroy.
    for (size_t i = h.inventory.size(); i-- > 0;) h.remove_inventory_item(int32_t(i));
    std::erase(world.items.all_items, &torn_ear);
}

TEST_F(wrestling, ASparringShakeOnlyLetsGo)
{
    unitst &h = make_unit(1, 2, 2);
    unitst &g = make_unit(2, 3, 2);
    // The tearing service is in place and the rolls match the test before, so the sparring flag
    // alone accounts for the empty inventory.
    set_body_force_service(tear_off);
    make_wrestle_grip(&h, 1, nullptr, &g, 2, nullptr, WRESTLE_GRIP_LATCHED);
    unit_actionst &a = move_attack(h, g);
    a.data.attack.attack_flags = ATTACK_FLAG_SPARRING;
    apply_grip_move(h, g, a, 0, 0, WRESTLE_MOVE_SHAKE, 2, 30, 10);
    set_body_force_service(nullptr);
    EXPECT_TRUE(h.holds.empty());
    EXPECT_TRUE(h.inventory.empty()) << "nothing torn in sparring";
}

}  // namespace

// The action runner's pass and its movement kinds.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/item_types.h"
#include "keepstead/report.h"
#include "units/actions/action_fixture.h"
#include "world/constructions.h"
#include "world/tiletype.h"

namespace {

// Drives the action pass of a single unit on a small map. Tests write action records straight into
// the unit's list, call advance_actions, and then read the record's kind, the unit's position and
// the last report. A record whose timer is 1 comes due in the first pass, so tests use 1 for an
// action that should happen and larger timers for one that should still be waiting. References to
// records stay usable after the pass, which is how tests see that a record was freed or reused.
class action_runner : public unit_action_map {
protected:
    action_runner() : unit_action_map(2) {}
    // The record's first field is the unit's tile at the moment of queueing, so call this while
    // the unit still stands where the move should begin; moving the unit afterwards makes the
    // record stale.
    static unit_actionst &queue_move(unitst &u, int32_t timer)
    {
        unit_actionst &a = queue(u, UNIT_ACTION_MOVE);
        a.data.move = {{u.pos.x, u.pos.y, u.pos.z}, timer, 100, 0, 0};
        return a;
    }
    // Builds a path of one step, where the goal and the step are the same tile in the unit's own
    // row. Pass an x next to the unit, such as 3 for a unit at 2. The three path vectors run in
    // parallel and need equal lengths.
    static void give_path(unitst &u, int16_t x)
    {
        u.path_goal = {x, u.pos.y, u.pos.z};
        u.path_x = {x};
        u.path_y = {u.pos.y};
        u.path_z = {u.pos.z};
    }
};

}  // namespace

TEST_F(action_runner, MoveOfAPushedUnitEndsWithoutAStep)
{
    unitst &u = make_unit(1, 2, 2);
    give_path(u, 3);
    unit_actionst &a = queue_move(u, 1);
    // The push comes after queueing, so the record still says (2, 2) while the unit is at (2, 3).
    // With timer 1 the move is due in this pass, so only the mismatch of tiles keeps the unit from
    // stepping.
    u.move_to_tile(2, 3, 0, true);  // pushed aside
    u.advance_actions();
    EXPECT_EQ(a.kind, UNIT_ACTION_NONE);
    EXPECT_EQ(u.pos.x, 2);
    EXPECT_EQ(u.pos.y, 3);
}

TEST_F(action_runner, LedUnitLosesEveryPositionBoundAction)
{
    unitst &leader = make_unit(1, 5, 5);
    unitst &u = make_unit(2, 2, 2);
    u.led_by_unit_id = leader.id;
    give_path(u, 3);
    // The timers are 5 throughout, so nothing here can end by running out in a single pass. The
    // move, dodge and hold records carry tiles and must go because the unit is led; the work pause
    // carries only a timer and must remain.
    queue_move(u, 5);
    unit_actionst &dodge = queue(u, UNIT_ACTION_DODGE);
    dodge.data.dodge = {{2, 2, 0}, 5, {2, 3, 0}};
    unit_actionst &hold = queue(u, UNIT_ACTION_HOLD_TILE);
    hold.data.hold_tile = {{2, 2, 0}, {2, 3, 0}, {2, 4, 0}, 5, 0};
    unit_actionst &pause = queue(u, UNIT_ACTION_WORK_PAUSE);
    pause.data.work_pause.timer = 5;
    u.advance_actions();
    EXPECT_EQ(busy_count(u), 1);
    EXPECT_EQ(pause.kind, UNIT_ACTION_WORK_PAUSE);
}

TEST_F(action_runner, NonSwimmerInDeepWaterFloundersTwoTimesInThree)
{
    int floundered = 0, stepped = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // Each seed starts from empty lists, because the same id and tile are used again and the
        // last report has to come from this round.
        world.reports.reports.clear();
        units.clear();
        world.units_active.clear();
        world.units_all.clear();
        unitst &u = make_unit(1, 2, 2, 0, "Urist");
        set_liquid_at(2, 2, 0, 7, 0);
        u.flags3 |= 1u << 18;
        give_path(u, 3);
        unit_actionst &a = queue_move(u, 1);
        // The draw the runner will make decides the outcome.
        push_random_seed(seed);
        // random_below(3) yields 0, 1 or 2, and the two nonzero results mean floundering. The same
        // seed is pushed again for the real pass, so the runner sees this very draw, provided that
        // it is the first one it makes.
        const bool flounders = random_below(3) != 0;
        pop_random_generator();
        push_random_seed(seed);
        u.advance_actions();
        pop_random_generator();
        EXPECT_EQ(a.kind, UNIT_ACTION_NONE);
        if (flounders) {
            ++floundered;
            EXPECT_EQ(u.pos.x, 2);
            EXPECT_EQ(last_report_text(), "Urist flounders in the water!");
            EXPECT_EQ(world.reports.reports.back()->color, 6);
        } else {
            ++stepped;
            EXPECT_EQ(u.pos.x, 3) << seed;
        }
    }
    // Both outcomes must turn up among the twelve seeds, or one branch of expectations above would
    // never have been checked.
    EXPECT_GT(floundered, 0);
    EXPECT_GT(stepped, 0);
}

TEST_F(action_runner, DodgeLeavesOnlyAFreshRegainFootingForTheNextPass)
{
    unitst &u = make_unit(1, 2, 2);
    unit_actionst &dodge = queue(u, UNIT_ACTION_DODGE);
    dodge.data.dodge = {{2, 2, 0}, 1, {3, 2, 0}};
    // This move would need nine passes, so its absence afterwards shows that the dodge cleared it
    // rather than that it finished.
    queue_move(u, 9);
    u.advance_actions();
    EXPECT_EQ(u.pos.x, 3);
    ASSERT_EQ(busy_count(u), 1);
    EXPECT_EQ(dodge.kind, UNIT_ACTION_REGAIN_FOOTING);  // the first freed record, handed out again
    // The timer still reads its full 3 after the pass that created the record and 2 after the next
    // one, so a record added during a pass is not advanced in that same pass.
    EXPECT_EQ(dodge.data.regain_footing.timer, 3);
    u.advance_actions();
    EXPECT_EQ(dodge.data.regain_footing.timer, 2);
}

TEST_F(action_runner, FailedGripOnTheWayDownMovesTheUnitThenItFalls)
{
    unitst &u = make_unit(1, 2, 2, 1, "Urist");
    set_tile(4, 2, 0, TILETYPE_CONSTRUCTED_PILLAR);  // a smooth surface of blocks
    constructionst pillar;
    pillar.x = 4, pillar.y = 2, pillar.z = 0;
    pillar.item_type = ITEM_TYPE_BLOCKS;
    // The list holds the address of a local object, so it is emptied right after the pass, before
    // an ASSERT can leave the test early and let the pillar go out of scope.
    world.constructions.push_back(&pillar);
    unit_actionst &a = queue(u, UNIT_ACTION_HOLD_TILE);
    // The tiles are, in order, where the unit is, where it goes and the surface it grips: from (2,
    // 2, 1) down to (3, 2, 0), holding (4, 2, 0).
    a.data.hold_tile = {{2, 2, 1}, {3, 2, 0}, {4, 2, 0}, 1, 0};
    u.advance_actions();
    world.constructions.clear();
    EXPECT_EQ(a.kind, UNIT_ACTION_NONE);
    ASSERT_NE(u.get_status_counter(56), nullptr);
    EXPECT_EQ(*u.get_status_counter(56), 1200);
    // The move to the second tile stands even though the grip fails; the failure shows in the
    // prone flag and in the hold left at -30000, which means no tile.
    EXPECT_EQ(u.pos.z, 0);
    EXPECT_EQ(u.pos.x, 3);
    EXPECT_TRUE(u.flags1 & UNIT_FLAGS1_PRONE);
    EXPECT_EQ(u.climb_hold.pos.x, -30000);
    EXPECT_EQ(last_report_type(), 169);
}

TEST_F(action_runner, GripOnARoughSurfaceTakesTheHold)
{
    unitst &u = make_unit(1, 2, 2, 0);
    unit_actionst &a = queue(u, UNIT_ACTION_CLIMB);
    // The gripped tile keeps the surface the fixture gave it, unlike the smooth pillar in the
    // previous test. The unit goes to the second tile, x 3, and the hold records the third, x 4.
    a.data.climb = {{2, 2, 0}, {3, 2, 0}, {4, 2, 0}, 1, 100, 0};
    u.advance_actions();
    EXPECT_EQ(u.pos.x, 3);
    EXPECT_EQ(u.climb_hold.pos.x, 4);
    EXPECT_EQ(u.climb_counter, 10);
    EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_PRONE);
}

TEST_F(action_runner, OneRiderPerSeat)
{
    gamemode = GAMEMODE_ADVENTURE;
    unitst &mount = make_unit(1, 3, 2, 0, "Bessie");
    unitst &first = make_unit(2, 4, 2);
    // An existing rider is described by the riding flag, by the link with its seat, and by an
    // entry in world.riders, so the test fills in all of them.
    first.flags1 |= UNIT_FLAGS1_RIDING;
    first.mount_link_id = mount.id;
    first.mount_seat = 0;
    world.riders.push_back(&first);
    unitst &you = make_unit(3, 2, 2);
    world.adventurer = &you;
    auto mount_action = [&](int32_t seat) -> unit_actionst & {
        unit_actionst &a = queue(you, UNIT_ACTION_MOUNT);
        a.data.mount = {{2, 2, 0}, {3, 2, 0}, mount.id, seat, 1, 0};
        return a;
    };
    mount_action(0);
    you.advance_actions();
    EXPECT_EQ(last_report_text(), "You cannot mount Bessie due to the presence of an existing rider.");
    EXPECT_FALSE(you.flags1 & UNIT_FLAGS1_RIDING);

    // Seat 0 is taken but seat 1 of the same mount is free, so the second try succeeds and the
    // rider list grows from one to two.
    mount_action(1);
    you.advance_actions();
    EXPECT_TRUE(you.flags1 & UNIT_FLAGS1_RIDING);
    EXPECT_EQ(you.mount_link_id, mount.id);
    EXPECT_EQ(you.pos.x, 3);
    EXPECT_TRUE(mount.flags4 & (1u << 18));
    EXPECT_EQ(world.riders.size(), 2u);
    EXPECT_EQ(last_report_text(), "You mount Bessie.");
}

TEST_F(action_runner, StandingUpAndLyingDownReportUnderOneType)
{
    struct {
        bool adventurer;
        int32_t kind;
        const char *text;
    } cases[] = {
        {true, UNIT_ACTION_STAND_UP, "You stand up."},
        {false, UNIT_ACTION_STAND_UP, "Urist stands up."},
        {true, UNIT_ACTION_LIE_DOWN, "You lie on the ground."},
        {false, UNIT_ACTION_LIE_DOWN, "Urist lies on the ground."},
    };
    gamemode = GAMEMODE_ADVENTURE;
    // Serves as both id and column. It takes the values 1, 3, 5 and 7, so each case has its own
    // unit on its own tile.
    int16_t x = 1;
    for (const auto &c : cases) {
        unitst &u = make_unit(x, x, 5, 0, "Urist");
        world.adventurer = c.adventurer ? &u : nullptr;
        if (c.kind == UNIT_ACTION_STAND_UP) {
            // Only a lying unit can show the effect of standing up, so it is put down before the
            // action is queued.
            u.remove_occupancy();
            u.knock_down();
        }
        // The timer is written through stand_up for both kinds, so the lying-down cases rely on
        // the two actions sharing that slot.
        queue(u, c.kind).data.stand_up.timer = 1;
        u.advance_actions();
        EXPECT_EQ(last_report_text(), c.text);
        EXPECT_EQ(last_report_type(), 132);
        EXPECT_EQ(world.reports.reports.back()->color, 7);
        EXPECT_EQ(world.reports.reports.back()->bright, 0);
        EXPECT_EQ(bool(u.flags1 & UNIT_FLAGS1_PRONE), c.kind == UNIT_ACTION_LIE_DOWN);
        x += 2;
    }
}

// The link is stored twice, as an id on the leader and as an id on the animal. Clearing one side
// alone would leave the other pointing at a unit that no longer takes part.
TEST_F(action_runner, StoppingToLeadEndsTheLinkOnBothSides)
{
    unitst &u = make_unit(1, 2, 2);
    unitst &animal = make_unit(2, 3, 2);
    u.leading_unit_id = animal.id;
    animal.led_by_unit_id = u.id;
    unit_actionst &stop = queue(u, UNIT_ACTION_STOP_LEAD_ANIMAL);
    stop.data.stop_lead_animal.animal_id = animal.id;
    u.advance_actions();
    EXPECT_EQ(stop.kind, UNIT_ACTION_NONE);
    EXPECT_EQ(u.leading_unit_id, -1);
    EXPECT_EQ(animal.led_by_unit_id, -1);
}

// What squad orders offer a soldier and why it may not follow them: a station
// needs a place it can reach, a patrol walks its route point by point and
// wraps from the last to the first, a mission heads for its exit tile on the
// map's edge; the ladder's squad rung takes what the order offers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/game_mode.h"

#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "units/actions/action_fixture.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "world/burrow_masks.h"

namespace {

// Checks what each kind of squad order offers a soldier and the reason code it gives when it
// cannot be followed. The fixture puts one soldier on the action map and gives it the single
// position of squad 3, since orders are looked up through the soldier's squad and position. A test
// usually asks for the reason code first and then lets the order write its offer into a behaviour
// choice. Squads, points and routes live in global lists, so the destructor deletes them and
// empties the lists.
class squad_order_behaviour : public unit_action_map {
protected:
    squad_order_behaviour() : soldier(make_unit(1, 5, 5))
    {
        // Marks the walking groups as out of date, so that reachability is worked out for this map
        // and not taken from an earlier one.
        world.walk_groups_dirty = true;
        squad = new squadst();
        squad->id = 3;
        squad->positions.push_back(new squad_positionst());
        world.squads.push_back(squad);
        // The id must match the squad in the world's list and the position must be a valid index
        // into it. The tests break one or the other to get the reason for not being in a squad.
        soldier.squad_id = 3;
        soldier.squad_position = 0;
    }
    ~squad_order_behaviour() override
    {
        // The lists hold plain pointers, so each object is deleted and the list then cleared;
        // otherwise the next test would find dangling entries.
        for (squadst *s : world.squads) delete s;
        world.squads.clear();
        for (patrol_pointst *p : plotinfo.waypoints.points) delete p;
        plotinfo.waypoints.points.clear();
        for (patrol_routest *r : plotinfo.waypoints.routes) delete r;
        plotinfo.waypoints.routes.clear();
    }
    void add_point(int32_t id, int16_t x, int16_t y)
    {
        auto *p = new patrol_pointst();
        p->id = id;
        p->x = x, p->y = y, p->z = 0;
        plotinfo.waypoints.points.push_back(p);
    }
    squad_positionst &slot() { return *squad->positions[0]; }

    unitst &soldier;
    squadst *squad = nullptr;
};

TEST_F(squad_order_behaviour, AStationNeedsAPlaceTheSoldierCanReach)
{
    squad_order_movest order;
    EXPECT_EQ(order.get_reason_code(nullptr), SQUAD_REASON_NO_UNIT);
    EXPECT_EQ(order.get_reason_code(&soldier), SQUAD_REASON_INVALID_LOCATION);
    unit_behaviour_choicest choice;
    order.propose_behaviour(choice, &soldier);
    // A kind of -1 means that nothing was offered. A refused order leaves the choice as it was,
    // which is why the same choice can be used again below.
    EXPECT_EQ(choice.kind, -1);

    order.pos = {20, 21, 7};  // below no floor of this one-level map
    EXPECT_EQ(order.get_reason_code(&soldier), SQUAD_REASON_UNREACHABLE);
    order.propose_behaviour(choice, &soldier);
    EXPECT_EQ(choice.kind, -1);

    order.pos = {20, 21, 0};
    EXPECT_EQ(order.get_reason_code(&soldier), SQUAD_REASON_NONE);
    order.propose_behaviour(choice, &soldier);
    EXPECT_EQ(choice.kind, BEHAVIOUR_SQUAD_STATION);
    EXPECT_EQ(choice.priority, PRIORITY_MAIN);
    EXPECT_EQ(choice.x, 20);
    EXPECT_EQ(choice.y, 21);

    unit_behaviour_choicest taken;
    // The choice already holds a job at the priority the station uses, and an offer has to be
    // higher to take its place.
    taken.offer(BEHAVIOUR_WORK_JOB, PRIORITY_MAIN);
    order.propose_behaviour(taken, &soldier);
    EXPECT_EQ(taken.kind, BEHAVIOUR_WORK_JOB) << "equal priority never replaces";
}

TEST_F(squad_order_behaviour, APatrolHeadsForTheNearestPointThenWalksTheRouteAndWraps)
{
    add_point(1, 10, 5);
    add_point(2, 20, 5);
    add_point(3, 20, 15);
    auto *route = new patrol_routest();
    route->id = 4;
    route->point_ids = {1, 2, 3};
    plotinfo.waypoints.routes.push_back(route);
    squad_order_patrol_routest order;
    // No route has id 9, so the order is refused before any point is looked at.
    order.route_id = 9;
    EXPECT_EQ(order.get_reason_code(&soldier), SQUAD_REASON_NO_PATROL_ROUTE);
    order.route_id = 4;
    EXPECT_EQ(order.get_reason_code(&soldier), SQUAD_REASON_NONE);

    // Each step starts with a new choice, because an earlier offer of equal priority would block
    // the next. The patrol's progress therefore has to be kept outside the choice.
    auto step = [&] {
        unit_behaviour_choicest choice;
        order.propose_behaviour(choice, &soldier);
        EXPECT_EQ(choice.kind, BEHAVIOUR_GO_TO_SPOT_2);
        return std::to_string(choice.x) + "," + std::to_string(choice.y);
    };
    // From (5, 5) the first point is 5 tiles away and the second 15. Starting a route also records
    // its id in the soldier's squad position.
    EXPECT_EQ(step(), "10,5") << "the nearest point first";
    EXPECT_EQ(slot().patrol_route_id, 4);
    EXPECT_EQ(step(), "10,5") << "still on its way";
    soldier.pos.x = 12;  // within 3 tiles: on to the next point
    EXPECT_EQ(step(), "20,5");
    // Two tiles from the third point but eight from the second, which is the one being walked to,
    // so the goal does not change.
    soldier.pos = {20, 13, 0};
    EXPECT_EQ(step(), "20,5") << "the route's order, not the nearest";
    // One tile from the second point counts as arrival, and the third point becomes the goal.
    soldier.pos = {20, 6, 0};
    EXPECT_EQ(step(), "20,15");
    soldier.pos = {20, 15, 0};
    EXPECT_EQ(step(), "10,5") << "from the last point back to the first";

    soldier.squad_position = -1;
    EXPECT_EQ(order.get_reason_code(&soldier), SQUAD_REASON_NOT_IN_SQUAD);
}

TEST_F(squad_order_behaviour, AMissionLeavesByAnExitTileOnTheMapsEdge)
{
    squad_order_raid_sitest order;
    order.exit = {12, 12, 0};
    // Asking for the reason also changes the order: the exit given lies inside the map, so the
    // call looks for an edge tile and stores it in order.exit.
    EXPECT_EQ(order.get_reason_code(&soldier), SQUAD_REASON_NONE) << "a way out is found on the nearer edge";
    EXPECT_TRUE(order.exit.x == 0 || order.exit.y == 0) << order.exit.x << "," << order.exit.y;
    EXPECT_LE(std::abs(order.exit.y - soldier.pos.y), 12) << "within the strip beside the soldier";
    // This tile is already on the edge, so it is kept and the offer below leads to exactly this
    // spot.
    order.exit = {0, 12, 0};
    EXPECT_EQ(order.get_reason_code(&soldier), SQUAD_REASON_NONE);
    unit_behaviour_choicest choice;
    order.propose_behaviour(choice, &soldier);
    EXPECT_EQ(choice.kind, BEHAVIOUR_EXIT_AT_EDGE);
    EXPECT_EQ(choice.x, 0);
    EXPECT_EQ(choice.y, 12);
    soldier.squad_id = -1;
    EXPECT_EQ(order.get_reason_code(&soldier), SQUAD_REASON_NOT_IN_SQUAD);

    EXPECT_EQ(squad_orderst().get_reason_code(&soldier), SQUAD_REASON_NO_ACTIVITY);
    EXPECT_EQ(squad_order_trainst().get_reason_code(&soldier), SQUAD_REASON_NO_ACTIVITY) << "no training event";
    // Training does not count as active service, unlike the mission order checked next.
    EXPECT_FALSE(squad_order_trainst().is_active_service());
    EXPECT_TRUE(order.is_active_service());
    EXPECT_STREQ(squad_order_reason_text(0), " (not following order)");
    EXPECT_STREQ(squad_order_reason_text(20), " (cannot leave site)");
    EXPECT_STREQ(squad_order_reason_text(21), " (location no longer in zone)");
    EXPECT_STREQ(squad_order_reason_text(22), " (cannot follow order)");
}

TEST_F(squad_order_behaviour, TheSquadRungTakesTheStationItsSoldierCanReach)
{
    unit_situationst situation;
    unit_behaviour_choicest choice;
    EXPECT_FALSE(propose_squad_order_duty(soldier, choice, situation)) << "no order";
    auto *order = new squad_order_movest();
    order->pos = {25, 25, 0};
    // The order hangs on the soldier's own squad position, which is where the rung finds it;
    // without one the rung returned false above.
    slot().orders.push_back(order);
    EXPECT_TRUE(propose_squad_order_duty(soldier, choice, situation));
    EXPECT_EQ(choice.kind, BEHAVIOUR_SQUAD_STATION);
    EXPECT_EQ(choice.x, 25);
}

TEST_F(squad_order_behaviour, AKillListSendsTheSoldierAfterItsNearestLiveTargetUntilAllAreDead)
{
    squad_order_kill_listst order;
    EXPECT_TRUE(order.is_complete()) << "an empty list";
    EXPECT_EQ(order.get_reason_code(&soldier), SQUAD_REASON_NO_REACHABLE_TARGET);
    unitst &far = make_unit(2, 25, 5);
    unitst &near = make_unit(3, 9, 5);
    // The near target is 4 tiles from the soldier and the far one 20. An id that names nobody
    // neither stops the order nor keeps it open.
    order.units = {2, 3, 99};  // 99 names nobody
    EXPECT_FALSE(order.is_complete());
    EXPECT_EQ(order.get_reason_code(&soldier), SQUAD_REASON_NONE);
    // Gives -1 when nothing is offered and also when the offer has the wrong kind or priority, so
    // each expected column checks all three.
    auto target_x = [&] {
        unit_behaviour_choicest choice;
        order.propose_behaviour(choice, &soldier);
        return choice.kind == BEHAVIOUR_GO_TO_AREA && choice.priority == PRIORITY_MAIN ? choice.x : int16_t(-1);
    };
    EXPECT_EQ(target_x(), 9) << "the nearer target first";
    // An inactive unit counts as dead: the order moves on to the next target and is complete when
    // none is left.
    near.flags1 |= UNIT_FLAGS1_INACTIVE;
    EXPECT_EQ(target_x(), 25);
    EXPECT_FALSE(order.is_complete());
    far.flags1 |= UNIT_FLAGS1_INACTIVE;
    EXPECT_EQ(target_x(), -1);
    EXPECT_TRUE(order.is_complete()) << "every listed unit is dead or names nobody";
    EXPECT_EQ(order.get_reason_code(&soldier), SQUAD_REASON_NO_REACHABLE_TARGET);
}

TEST_F(squad_order_behaviour, ADefenceGoesForAnIntruderInTheBurrowsElseWalksTheirTiles)
{
    const int32_t saved_mode = gamemode;
    gamemode = GAMEMODE_KEEPSTEAD;
    auto *burrow = new burrowst();
    burrow->id = 0;
    plotinfo.burrows.list.push_back(burrow);
    // One whole map block, so that the random pick of a burrow tile finds one.
    for (int16_t x = 16; x <= 31; ++x)
        for (int16_t y = 0; y <= 15; ++y) add_tile_to_burrow(world, plotinfo.burrows.list, 0, x, y, 0);

    squad_order_defend_burrowsst order;
    EXPECT_EQ(order.get_reason_code(&soldier), SQUAD_REASON_NO_BURROW);
    order.burrows = {0};
    EXPECT_EQ(order.get_reason_code(&soldier), SQUAD_REASON_NONE);
    unit_behaviour_choicest choice;
    order.propose_behaviour(choice, &soldier);
    EXPECT_EQ(choice.kind, BEHAVIOUR_GO_TO_SPOT);
    EXPECT_TRUE(choice.x >= 16 && choice.y <= 15) << "a tile of the burrow";

    // The outsider stands 3 tiles from the soldier and the other intruder 15 tiles away, so
    // distance alone would pick the wrong one.
    unitst &outside = make_unit(2, 6, 8);
    unitst &inside = make_unit(3, 20, 12);
    outside.flags1 |= UNIT_FLAGS1_INVADER_A;
    inside.flags1 |= UNIT_FLAGS1_INVADER_A;
    // A new choice is needed, since the first one already holds an offer from this order and would
    // refuse another of equal priority.
    unit_behaviour_choicest attack;
    order.propose_behaviour(attack, &soldier);
    EXPECT_EQ(attack.kind, BEHAVIOUR_GO_TO_SPOT);
    EXPECT_EQ(attack.x, 20) << "the intruder inside, not the nearer one outside";
    EXPECT_EQ(attack.y, 12);

    // The burrow is taken out of the global list before it is deleted, so the list never holds a
    // dangling pointer.
    plotinfo.burrows.list.clear();
    delete burrow;
    gamemode = saved_mode;
}

}  // namespace

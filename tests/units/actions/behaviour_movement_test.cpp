// The standing-about kinds of the dispatcher: staying near, patrolling,
// roaming, following a leader and leaving by an exit; eating a catch and
// unloading goods into a depot.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/random.h"
#include "history/army_controller.h"
#include "defs/item_types.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/unit_records.h"
#include "units/unit_sub_records.h"
#include "world/map_event_lists.h"
#include "world/walk_groups.h"
#include "world/support/buildings.h"

namespace {

// Runs single behaviour kinds on units placed on a test map and checks what they leave behind: a
// target, a path goal, the flag of a unit that has gone, remains or depot goods. carry_out is the
// way in: it puts the kind into a choice and hands that to the unit with a fresh situation, so one
// call affects the next only through the unit and the world. The constructor pushes a seeded
// random generator and the destructor pops it, so the drawn places repeat from run to run. Tests
// that call twice rely on what the first call stored.
class behaviour_movement : public unit_action_map {
protected:
    behaviour_movement() { push_random_seed(11); }
    ~behaviour_movement() override { pop_random_generator(); }
    // The choice is taken by value, so setting the kind here leaves the caller's choice as it was
    // and the same one can be passed again.
    static void carry_out(unitst &u, int32_t kind, unit_behaviour_choicest choice = {})
    {
        choice.kind = kind;
        unit_situationst situation;
        u.carry_out_behaviour(choice, situation);
    }
    // Enters one heap record in both the vermin list and the colony list. The eating test watches
    // the colony list to see the colony go.
    static verminst &add_colony(int16_t x, int16_t y, int32_t count)
    {
        auto *v = new verminst();
        v->flags |= VERMIN_FLAG_COLONY;
        v->race = 0;
        v->caste = 0;
        v->x = x;
        v->y = y;
        v->z = 0;
        v->count = count;
        world.vermin.push_back(v);
        world.vermin_colonies.push_back(v);
        return *v;
    }
    static int count_remains()
    {
        int n = 0;
        // The comparison adds 0 or 1. The count covers the whole world, so a test has to start
        // without remains.
        for (const itemst *item : world.items.all_items) n += item->get_type() == ITEM_TYPE_REMAINS;
        return n;
    }
};

}  // namespace

TEST_F(behaviour_movement, StayingNearbyKeepsACloseTargetAndTakesItsOwnTileOtherwise)
{
    unitst &u = make_unit(1, 10, 10);
    // Two tiles east and one south of the unit counts as close, so the target and its parameter 20
    // both survive the call.
    u.set_target_position(12, 11, 0, 1, 20);
    carry_out(u, BEHAVIOUR_STAY_NEARBY);
    EXPECT_EQ(u.target_pos.x, 12);
    EXPECT_EQ(u.target_param, 20);
    // Ten tiles away is too far: the target becomes the unit's own tile (10, 10), with kind 3 and
    // parameter 38 in place of 1 and 20.
    u.set_target_position(20, 10, 0, 1, 20);
    carry_out(u, BEHAVIOUR_STAY_NEARBY);
    EXPECT_EQ(u.target_pos.x, 10);
    EXPECT_EQ(u.target_pos.y, 10);
    EXPECT_EQ(u.target_kind, 3);
    EXPECT_EQ(u.target_param, 38);
}

TEST_F(behaviour_movement, APatrolDrawsOnePointNearbyAndGoesBackToIt)
{
    unitst &u = make_unit(1, 15, 15);
    carry_out(u, BEHAVIOUR_PATROL_ROUTE);
    // Has to stop the test when no point was drawn, since the next line reads the first element of
    // both route lists.
    ASSERT_EQ(u.item_route_x.size(), 1u);
    const int16_t px = u.item_route_x[0], py = u.item_route_y[0];
    // The point lies at most ten tiles off on each axis, so for a unit at (15, 15) both
    // coordinates fall between 5 and 25.
    EXPECT_LE(std::abs(px - 15), 10);
    EXPECT_LE(std::abs(py - 15), 10);
    EXPECT_EQ(u.target_pos.x, px);
    EXPECT_EQ(u.target_param, 6);
    // Sent elsewhere meanwhile, it returns to its point.
    u.set_target_position(2, 2, 0, 0, 20);
    // The second call reuses the stored point instead of drawing another. It sets parameter 7
    // where the first call set 6, which tells a return from a fresh draw.
    carry_out(u, BEHAVIOUR_PATROL_ROUTE);
    EXPECT_EQ(u.item_route_x.size(), 1u);
    EXPECT_EQ(u.target_pos.x, px);
    EXPECT_EQ(u.target_pos.y, py);
    EXPECT_EQ(u.target_kind, 3);
    EXPECT_EQ(u.target_param, 7);
}

TEST_F(behaviour_movement, RoamingFarDrawsAPlaceOnTheMap)
{
    unitst &u = make_unit(1, 15, 15);
    carry_out(u, BEHAVIOUR_ROAM_FAR);
    EXPECT_EQ(u.target_param, 8);
    EXPECT_EQ(u.target_kind, 3);
    EXPECT_GE(u.target_pos.x, 0);
    EXPECT_LT(u.target_pos.x, world.map_size_x);
    // Far from a roaming target it keeps it (but for one draw in 200).
    int kept = 0;
    for (int i = 0; i < 20; ++i) {
        // Set again in each round, because a round that does draw would otherwise leave its new
        // place as the start of the next.
        u.set_target_position(25, 25, 0, 3, 8);
        carry_out(u, BEHAVIOUR_ROAM_FAR);
        kept += u.target_pos.x == 25 && u.target_pos.y == 25;
    }
    // At one draw in 200, twenty rounds lose about 0.1 targets on average, so a bound of 18 leaves
    // room for two.
    EXPECT_GE(kept, 18);
}

TEST_F(behaviour_movement, FollowingTheLeaderTargetsItWithTheFollowRadius)
{
    unitst &leader = make_unit(1, 20, 12);
    unitst &u = make_unit(2, 5, 5);
    u.follow_unit = leader.id;
    u.follow_distance[0] = 4;
    carry_out(u, BEHAVIOUR_FOLLOW_LEADER);
    EXPECT_EQ(u.target_pos.x, 20);
    EXPECT_EQ(u.target_pos.y, 12);
    EXPECT_EQ(u.target_kind, 4);
    EXPECT_EQ(u.target_param, 15);
    // Told to keep a short path, a unit without one aims it at the leader.
    unit_behaviour_choicest choice;
    // The flag goes in with an otherwise default choice. The path is cleared first so that the
    // goal checked below can only come from this call.
    choice.extra_flag = 1;
    u.clear_path();
    carry_out(u, BEHAVIOUR_FOLLOW_LEADER, choice);
    EXPECT_EQ(u.path_goal.x, 20);
    EXPECT_EQ(u.path_goal.y, 12);
    EXPECT_EQ(u.path_goal_kind, 9);
}

TEST_F(behaviour_movement, AnExitOffTheEdgeIsWalkedToAndTakenOnTheEdge)
{
    unitst &u = make_unit(1, 5, 5);
    unit_behaviour_choicest choice;
    // The exit (0, 5) lies on the west edge, five tiles from the unit, so the first call sets a
    // path goal and the unit stays on the map.
    choice.x = 0;
    choice.y = 5;
    choice.z = 0;
    carry_out(u, BEHAVIOUR_EXIT_AT_EDGE, choice);
    EXPECT_EQ(u.path_goal.x, 0);
    EXPECT_EQ(u.path_goal_kind, 205);
    EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_GONE);
    // This unit stands at (0, 8), not on the chosen tile (0, 5), and still leaves: being on the
    // edge is enough.
    unitst &edge = make_unit(2, 0, 8);
    carry_out(edge, BEHAVIOUR_EXIT_AT_EDGE, choice);
    EXPECT_TRUE(edge.flags1 & UNIT_FLAGS1_GONE);
}

TEST_F(behaviour_movement, EatingACatchLeavesRemainsUnlessStarvingAndTheColonyGoes)
{
    unitst &u = make_unit(1, 6, 6);
    add_colony(6, 7, 3);
    unit_behaviour_choicest choice;
    choice.target_param = 0;
    // The starving case: the catch is eaten whole, the hunger timer drops to 0 and no remains are
    // made.
    u.hunger_timer = 45000;
    carry_out(u, BEHAVIOUR_EAT_VERMIN_REMAINS, choice);
    EXPECT_EQ(u.hunger_timer, 0);
    EXPECT_EQ(count_remains(), 0);
    EXPECT_TRUE(world.vermin_colonies.empty()) << "whatever its count";

    add_colony(6, 7, 3);
    // With little hunger the same meal leaves one item of remains, so the count goes from 0 to 1.
    u.hunger_timer = 100;
    carry_out(u, BEHAVIOUR_EAT_VERMIN_REMAINS, choice);
    EXPECT_EQ(count_remains(), 1);
    EXPECT_TRUE(world.vermin_colonies.empty());
    for (itemst *item : world.items.all_items)
        if (item->get_type() == ITEM_TYPE_REMAINS) {
            // The remains lie on the eater's tile (6, 6), not on the colony's tile (6, 7).
            EXPECT_EQ(item->pos.x, 6);
            EXPECT_EQ(item->pos.y, 6);
        }
}

TEST_F(behaviour_movement, GoodsComeOffABeastFiveAtATimeAndOffAWagonTwenty)
{
    auto *depot = place_building<building_tradedepotst>(BUILDING_LIST_IN_PLAY, 10, 10, 0);
    // Each carrier holds more than one call can unload: 7 goods come off as 5 and 2, and a wagon's
    // 25 as 20 and 5.
    struct unload_case {
        bool wagon;
        int goods, first, second;
    } cases[] = {{false, 7, 5, 2}, {true, 25, 20, 5}};
    int32_t id = 1;
    for (const unload_case &c : cases) {
        unitst &u = make_unit(id++, 8, 8);
        // This flag is what makes the carrier unload as a wagon, at twenty goods a call.
        if (c.wagon) u.flags3 |= UNIT_FLAGS3_EQUIPMENT;
        for (int i = 0; i < c.goods; ++i) u.add_inventory_item(new item_barst(false), INVENTORY_HAULED, -1, -1, true);
        unit_behaviour_choicest choice;
        choice.target_unit = &u;
        choice.target_building = depot;
        // Both cases share one depot, which still holds the beast's seven goods when the wagon
        // arrives, so the checks compare against counts taken here.
        const size_t before = depot->contained_items.size();
        const int32_t wagons = depot->depot_value1;
        carry_out(u, BEHAVIOUR_UNLOAD_TRADE_GOODS, choice);
        EXPECT_EQ(depot->contained_items.size() - before, size_t(c.first)) << c.wagon;
        EXPECT_EQ(depot->depot_value1 - wagons, c.wagon ? 1 : 0);
        EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_PRONE) << "goods are still on it";
        // Clears the wait between moves so that the second call can unload at once.
        u.move_cooldown = 0;
        carry_out(u, BEHAVIOUR_UNLOAD_TRADE_GOODS, choice);
        EXPECT_EQ(depot->contained_items.size() - before, size_t(c.first + c.second));
        EXPECT_EQ(depot->depot_value1 - wagons, c.wagon ? 1 : 0) << "a wagon is counted once";
        EXPECT_TRUE(u.flags1 & UNIT_FLAGS1_PRONE) << "the unloaded carrier settles";
        EXPECT_TRUE(u.inventory.empty());
        u.flags3 &= ~UNIT_FLAGS3_EQUIPMENT;
    }
}

// A soulless unit is sent to the first place it was told of and has not seen;
// going there marks the place seen, and only a place of kind 0 is walked to.
TEST_F(behaviour_movement, APlaceTheUnitWasToldOfIsVisitedOnce)
{
    unitst &u = make_unit(1, 10, 10);
    // The entries are kind, visited flag and position. Index 0 is already seen, index 1 is unseen
    // but of kind 3, and index 2 is unseen and of kind 0.
    u.remembered_places = {{0, true, 1, 1, 0}, {3, false, 20, 21, 0}, {0, false, 5, 6, 0}};
    unit_behaviour_choicest choice;
    unit_situationst situation;
    u.choose_behaviour(choice, situation);
    EXPECT_EQ(choice.kind, BEHAVIOUR_VISIT_REMEMBERED_PLACE);
    EXPECT_EQ(choice.target_param, 1) << "the first one not yet seen";

    carry_out(u, BEHAVIOUR_VISIT_REMEMBERED_PLACE, choice);
    EXPECT_TRUE(u.remembered_places[1].visited);
    // An x of -30000 is what a path goal holds when none is set. The place was marked as seen all
    // the same, so it is not chosen again.
    EXPECT_EQ(u.path_goal.x, -30000) << "a place of another kind is not walked to";

    unit_behaviour_choicest next;
    u.choose_behaviour(next, situation);
    // Index 1 now counts as seen, so the choice moves on to index 2, whose kind 0 gives a path
    // goal at (5, 6).
    ASSERT_EQ(next.target_param, 2);
    carry_out(u, BEHAVIOUR_VISIT_REMEMBERED_PLACE, next);
    EXPECT_EQ(u.path_goal_kind, 208);
    EXPECT_EQ(u.path_goal.x, 5);
    EXPECT_EQ(u.path_goal.y, 6);

    // A seen place, or an index off the list, changes nothing.
    u.clear_path();
    // Index 2 was visited just now, 3 is one past the end of the list and -1 lies before its
    // start.
    for (int32_t index : {2, 3, -1}) {
        unit_behaviour_choicest again;
        again.target_param = index;
        carry_out(u, BEHAVIOUR_VISIT_REMEMBERED_PLACE, again);
        EXPECT_EQ(u.path_goal.x, -30000) << index;
    }
}

// Kind 89: a unit of a travelling group heads for the edge that faces the
// group's destination and leaves the map once it stands on that edge.
TEST_F(behaviour_movement, ATravellerHeadsForTheEdgeFacingItsGroupsDestination)
{
    // The walk groups are written by hand, with every tile in group 1 so that the edges can be
    // reached. Leaving the dirty flag off keeps them from being worked out anew.
    world.walk_groups_dirty = false;
    for (int16_t x = 0; x < world.map_size_x; ++x)
        for (int16_t y = 0; y < world.map_size_y; ++y) set_walk_group(world, x, y, 0, 1);
    // A local that dies with the test while the units belong to the fixture, so each unit's
    // pointer to it is cleared before the end.
    army_controllerst group;
    unitst &u = make_unit(1, 5, 5);
    carry_out(u, BEHAVIOUR_TRAVEL_OFF_MAP);
    EXPECT_EQ(u.path_goal.x, -30000) << "no group, nowhere to go";
    u.army_controller = &group;
    carry_out(u, BEHAVIOUR_TRAVEL_OFF_MAP);
    EXPECT_EQ(u.path_goal.x, -30000) << "no destination";

    // Far to the east (the map spans travel units 0 and 1).
    group.pos_x = 40;
    group.pos_y = 0;
    carry_out(u, BEHAVIOUR_TRAVEL_OFF_MAP);
    EXPECT_EQ(u.path_goal_kind, 178);
    EXPECT_EQ(u.path_goal.x, world.map_size_x - 1);
    EXPECT_LE(u.path_goal.y, 5);
    EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_GONE);

    // A kept route's first cell beyond the map leads west instead.
    unitst &routed = make_unit(3, 20, 20);
    routed.army_controller = &group;
    routed.army_travel = std::make_unique<unit_army_travelst>();
    // The lists hold x and y in travel units. (1, 1) is still on the map, (-5, 1) is the first
    // cell off it and lies west, so the goal is x 0 although (40, 0) and the group's destination
    // lie east.
    routed.army_travel->lists[0] = {1, -5, 40};
    routed.army_travel->lists[1] = {1, 1, 0};
    carry_out(routed, BEHAVIOUR_TRAVEL_OFF_MAP);
    EXPECT_EQ(routed.path_goal_kind, 178);
    EXPECT_EQ(routed.path_goal.x, 0);
    routed.army_controller = nullptr;

    // Already on the east edge that faces the destination, so this unit leaves at once and needs
    // no path.
    unitst &edge = make_unit(2, int16_t(world.map_size_x - 1), 8);
    edge.army_controller = &group;
    carry_out(edge, BEHAVIOUR_TRAVEL_OFF_MAP);
    EXPECT_TRUE(edge.flags1 & UNIT_FLAGS1_GONE);
    u.army_controller = edge.army_controller = nullptr;
}

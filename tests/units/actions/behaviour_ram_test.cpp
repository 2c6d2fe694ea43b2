// A battering ram's crew: their places, the wait for all four, the turns
// that never go half round, and the leader's step along the route.
#include <gtest/gtest.h>

#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "units/actions/action_fixture.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/behaviour_ram.h"
#include "units/actions/unit_situation.h"
#include "world/map_block.h"

namespace {

// Drives a battering ram by calling act on its crew and checks the ram's position, facing, tries
// and route. The crew and the ram meet through the group: member gives a unit the group's id and
// lists it with the ram, and route adds an entry to the group under the number the ram refers to.
// crew_in_place reads the ram's direction, so a test has to set that first. The tests steer
// through the first crew member, which is the leader.
constexpr int32_t GROUP = 4;

class ram_crew : public unit_action_map {
protected:
    ram_crew()
    {
        saved_flags_ = plotinfo.keepstead_flags;
        plotinfo.keepstead_flags = 0;
        group.id = GROUP;
        plotinfo.invasions.list.push_back(&group);
        ram.id = 1;
        ram.x = 10;
        ram.y = 10;
        ram.z = 0;
    }
    // The route entries are heap records and are deleted here. The group is a member of the
    // fixture, so just its pointer is taken off the global list, before the group itself is gone.
    ~ram_crew() override
    {
        for (invasion_entryst *r : group.entries) delete r;
        group.entries.clear();
        std::erase(plotinfo.invasions.list, &group);
        plotinfo.keepstead_flags = saved_flags_;
    }
    unitst &member(int16_t x, int16_t y)
    {
        unitst &u = make_unit(int32_t(units.size() + 1), x, y);
        u.invasion_id = GROUP;
        ram.member_ids.push_back(u.id);
        return u;
    }
    // Four members standing at their places around the ram.
    void crew_in_place()
    {
        for (int32_t i = 0; i < 4; ++i) {
            int32_t dx = 0, dy = 0;
            // The place depends on the facing: with the ram at (10, 10) facing east, member 0 gets
            // (10, 9) and member 2 gets (9, 9).
            ram_crew_offset(ram.direction, i, dx, dy);
            member(int16_t(ram.x + dx), int16_t(ram.y + dy));
        }
    }
    void act(unitst &u)
    {
        unit_behaviour_choicest choice;
        choice.kind = BEHAVIOUR_BATTERING_RAM_CREW;
        choice.ram_crew = &ram;
        unit_situationst situation;
        u.carry_out_behaviour(choice, situation);
    }
    void route(std::initializer_list<std::pair<int16_t, int16_t>> points)
    {
        auto *r = new invasion_entryst();
        // The ram finds its route by this value, so it has to equal the route_id set below. The
        // three lists hold x, y and z and must stay equally long.
        r->value = 9;
        for (auto [x, y] : points) {
            r->lists[0].push_back(x);
            r->lists[1].push_back(y);
            r->lists[2].push_back(0);
        }
        group.entries.push_back(r);
        ram.route_id = 9;
    }

    invasionst group;
    ram_crewst ram;

private:
    uint32_t saved_flags_ = 0;
};

}  // namespace

TEST(ram_crew_places, EastFacingPlacesAndTheTurnRules)
{
    // Taken around a ram at (50, 50): two members stand beside it to the north and south, and two
    // stand one tile further back, to the west.
    const int32_t expected[4][2] = {{50, 49}, {50, 51}, {49, 49}, {49, 51}};
    for (int32_t i = 0; i < 4; ++i) {
        int32_t dx = 0, dy = 0;
        ram_crew_offset(1, i, dx, dy);
        EXPECT_EQ(50 + dx, expected[i][0]) << i;
        EXPECT_EQ(50 + dy, expected[i][1]) << i;
    }
    // Facings run 0 north, 1 east, 2 south, 3 west, with y growing southwards. A target straight
    // behind gives one quarter turn clockwise, so facing west with the target east gives 0, north.
    struct casest {
        int32_t facing, dx, dy, result;
    } cases[] = {
        {0, 1, -1, 0},  // diagonally ahead: no turn
        {0, 1, 1, 1},   // diagonally behind: east
        {0, 0, 1, 1},   // straight behind: a quarter turn clockwise
        {1, 0, 1, 2},   {1, -1, 0, 2}, {2, -1, 0, 3}, {3, 0, -1, 0}, {3, 1, 0, 0},
    };
    for (const casest &c : cases)
        EXPECT_EQ(ram_turn_toward(c.facing, c.dx, c.dy), c.result) << c.facing << " " << c.dx << "," << c.dy;
}

TEST_F(ram_crew, MembersKeepTheirPlacesUntilAllFourStandAndTheTurnIsOver)
{
    ram.direction = 1;
    unitst &a = member(3, 3);
    unitst &b = member(4, 4);
    act(a);
    // A goal kind of -1 means no path goal. With three members listed, the same call sends the
    // unit to its place.
    EXPECT_EQ(a.path_goal_kind, -1) << "two are no crew";
    unitst &c = member(5, 5);
    act(a);
    EXPECT_EQ(a.path_goal_kind, 217);
    EXPECT_EQ(a.path_goal.x, 10);
    EXPECT_EQ(a.path_goal.y, 9);
    act(c);
    EXPECT_EQ(c.path_goal.x, 9);
    EXPECT_EQ(c.path_goal.y, 9) << "the third stands behind the north side";
    (void)b;

    // Starts over with a new crew. The unit lists and the ram's ids are emptied together, so
    // nothing still refers to the first three members.
    units.clear();
    world.units_active.clear();
    world.units_all.clear();
    ram.member_ids.clear();
    crew_in_place();
    route({{10, 10}, {11, 10}, {12, 10}});
    // The crew is in place and the route is ready, so the running turn is the one thing that holds
    // the ram at x 10.
    ram.turn_counter = 100;
    unitst &leader = *world.units_active.front();
    act(leader);
    EXPECT_EQ(ram.x, 10) << "the crew waits out the turn";
    EXPECT_EQ(leader.path_goal_kind, 217);
}

TEST_F(ram_crew, TheLeaderTurnsThenStepsAndEndsTheRoute)
{
    ram.direction = 0;
    crew_in_place();
    // The route leads east while the ram faces north, so the first call is spent on turning and
    // the ram does not move yet.
    route({{10, 10}, {11, 10}, {12, 10}});
    unitst &leader = *world.units_active.front();
    act(leader);
    EXPECT_EQ(ram.direction, 1) << "turned east first";
    EXPECT_EQ(ram.turn_counter, 100);
    EXPECT_EQ(leader.pos.x, 10);
    EXPECT_EQ(leader.pos.y, 9) << "the leader steps to its new place";

    // Ends the turn at once. The next call would otherwise be spent waiting, as the test above
    // shows.
    ram.turn_counter = 0;
    act(leader);
    EXPECT_EQ(ram.x, 11);
    // The ram's mark reaches one tile out from its centre. With the centre at (11, 10) it covers
    // the corner (12, 11) and has left (9, 10), which it covered before the step.
    EXPECT_TRUE(world.get_occupancy(12, 11, 0) & (1u << 28));
    EXPECT_FALSE(world.get_occupancy(9, 10, 0) & (1u << 28));
    EXPECT_EQ(leader.pos.x, 11);

    act(leader);
    EXPECT_EQ(ram.x, 12);
    act(leader);
    EXPECT_EQ(ram.route_id, -1) << "at the last point the route is done";
    EXPECT_TRUE(group.entries.empty());
}

TEST_F(ram_crew, ABlockedRamIsGivenUpAfterTenStuckTries)
{
    ram.direction = 1;
    crew_in_place();
    route({{10, 10}, {11, 10}});
    // The wall is two tiles from the ram's centre. A step to (11, 10) would push its front into
    // (12, 10), so the ram is blocked although the route point itself is free.
    set_tile(12, 10, 0, TILETYPE_LAYER_ROUGH_WALL);
    unitst &leader = *world.units_active.front();
    act(leader);
    EXPECT_EQ(ram.x, 10) << "the wall blocks the way";
    EXPECT_EQ(ram.tries, 1);
    act(leader);
    EXPECT_EQ(ram.tries, 1) << "no new try within 3600 ticks";
    ram.tries = 10;
    // A year and tick of -1 mean the ram has never moved, which lifts the wait of 3600 ticks, so
    // the count goes from 10 to 11 at once.
    ram.last_move_year = -1;
    ram.last_move_tick = -1;
    act(leader);
    EXPECT_EQ(ram.tries, 11) << "never moved counts as a new try";
    // Lets the wait pass once more. The count is already above ten, so this try sets the flag, and
    // the call after it no longer moves the ram.
    season_count += 3600;
    act(leader);
    EXPECT_TRUE(ram.flags & 1) << "given up";
    act(leader);
    EXPECT_EQ(ram.x, 10);
}

TEST_F(ram_crew, ARamWithoutARoutePlansOneOnceItHasStoodLongEnough)
{
    ram.direction = 1;
    crew_in_place();
    unitst &leader = *world.units_active.front();
    ram.last_move_year = 0;
    ram.last_move_tick = 0;
    season_count = 100;
    act(leader);
    EXPECT_EQ(ram.route_id, -1) << "it moved 100 ticks ago";
    season_count = 3600;
    act(leader);
    ASSERT_NE(ram.route_id, -1);
    ASSERT_EQ(group.entries.size(), 1u);
    const invasion_entryst &r = *group.entries.front();
    // A route needs its starting point and at least one further point to lead anywhere.
    ASSERT_GE(r.lists[0].size(), 2u);
    EXPECT_EQ(r.lists[0].front(), 10) << "the route starts at the ram";
    EXPECT_EQ(r.value2, ram.id);
    // The planning call renews the time stamp, so the wait is counted from tick 3600 onwards.
    EXPECT_EQ(ram.last_move_tick, 3600);
}

// Residents walking a realized site: the evening that sends them home, the
// zone that ends the walk, and the line a walker without a home zone leaves
// in the error log (once, while it keeps trying).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "history/site_streets.h"
#include "history/world_site.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "units/actions/action_fixture.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/site_walk.h"
#include "units/actions/unit_situation.h"
#include "units/site_walker_state.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Drives residents through walk_site under a fixed hour and watches the walker state, which holds
// the destination, the route and the going-home flag and is freed when the walk ends. The fixture
// lays out a site whose streets form cells of 16 tiles; tests add a home zone or a route where
// they need one. Two plain tests check the parts below that: the site's local clock and the search
// for a route over street cells.
constexpr int32_t SITE_ID = 3, HOME = 5;

class site_walk : public unit_action_map {
protected:
    site_walk()
    {
        saved_gametype_ = gametype;
        saved_data_ = world.world_data;
        saved_hour_ = world.fixed_time_of_day;
        // Under this game type world.fixed_time_of_day decides the hour, which lets each test
        // choose it.
        gametype = 4;  // the arena keeps its own hour
        world.world_data = &data_;
        site_.id = SITE_ID;
        site_.type = 2;
        site_.realization = std::make_unique<site_realizationst>();
        site_.realization->streets = std::make_unique<site_street_mapst>();
        site_street_mapst &s = *site_.realization->streets;
        for (int32_t x = 0; x < 3; ++x)
            for (int32_t y = 0; y < 3; ++y) {
                s.street[x][y] = 1;
                s.has_point[x][y] = true;
                // The point lies within its cell of 16 tiles, so cell 3, 0 has its point at 3 x 16
                // + 8 = 56 and 8 on the map.
                s.point[x][y] = {8, 8};
            }
        data_.sites = {&site_};
    }
    ~site_walk() override
    {
        // Few tests list the zone; for the others the erase finds nothing and changes nothing.
        std::erase(world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE], &zone_);
        data_.sites.clear();
        world.world_data = saved_data_;
        world.fixed_time_of_day = saved_hour_;
        gametype = saved_gametype_;
    }
    // A resident standing at its walk's destination cell, not going home.
    unitst &walker(int32_t id, int16_t x, int16_t y)
    {
        unitst &u = make_unit(id, x, y);
        u.home_site = std::make_unique<unit_home_sitest>();
        u.home_site->site_id = SITE_ID;
        u.home_site->structure_id = HOME;  // not laid out: no street cell is chosen for it
        u.site_walker = std::make_unique<site_walker_statest>();
        u.site_walker->home_location_id = HOME;
        // Tile 20 lies in cell 20 / 16 = 1, so the walker already stands in the cell it was sent
        // to.
        u.site_walker->destination_x = x / 16;
        u.site_walker->destination_y = y / 16;
        return u;
    }
    // Both corners belong to the zone: 18 to 22 gives a width of 5 and, squared, 25 extent bytes,
    // each set to 1.
    void home_zone_over(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
    {
        zone_.id = 77;
        zone_.site_id = SITE_ID;
        zone_.site_structure_id = HOME;
        zone_.z = 0;
        zone_.room.x = x1;
        zone_.room.y = y1;
        zone_.room.width = x2 - x1 + 1;
        zone_.room.height = y2 - y1 + 1;
        const int32_t n = zone_.room.width * zone_.room.height;
        zone_.room.extents = new uint8_t[size_t(n)];
        std::fill(zone_.room.extents, zone_.room.extents + n, uint8_t(1));
        world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE].push_back(&zone_);
    }
    // Gives the whole log as one string, empty if the file cannot be opened.
    static std::string error_log()
    {
        std::ifstream in("errorlog.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    unit_situationst situation{};
    world_sitest site_;
    building_civzonest zone_;

private:
    world_datast data_;
    world_datast *saved_data_ = nullptr;
    int32_t saved_gametype_ = 0;
    int16_t saved_hour_ = 0;
};

TEST(site_time, TheClockIsShiftedByTheSitesDistanceFromTheMiddle)
{
    const int32_t saved_timer = season_timer, saved_count = season_count;
    world_datast *saved_data = world.world_data;
    world.world_data = nullptr;  // a world of width 0: the middle is column 0
    world_sitest site;
    season_count = 0;
    // The clock is (count + 10 x timer + the site's offset) mod 1200, doubled: 500 gives 1000
    // here, and 30 columns from the middle make it 530, so 1060.
    season_timer = 50;
    EXPECT_EQ(site_time_of_day(site), 1000);
    site.pos_x = 30;
    EXPECT_EQ(site_time_of_day(site), 1060);
    season_timer = 119;
    site.pos_x = 12;
    EXPECT_EQ(site_time_of_day(site), 4);  // (1190 + 12) mod 1200, doubled
    season_timer = saved_timer;
    season_count = saved_count;
    world.world_data = saved_data;
}

TEST_F(site_walk, TheEveningSendsWalkersHomeAtOnceOrOneTimeInFive)
{
    struct hour_case {
        int16_t hour;
        int16_t mode;
        int low, high;  // of 1000 walkers, how many turn home
    };
    // At 2050 each walker has one chance in five, so about 200 of 1000 turn home. The spread is
    // near 12.6, which puts the bounds of 150 and 250 about four spreads away and makes a chance
    // failure rare.
    const hour_case cases[] = {
        {2100, 0, 1000, 1000},
        {400, 0, 1000, 1000},
        {2050, 0, 150, 250},
        {1000, 0, 0, 0},
        {2100, SITE_WALKER_MODE_NEVER_HOME, 0, 0},
    };
    unitst &u = walker(1, 20, 20);
    for (const hour_case &c : cases) {
        world.fixed_time_of_day = c.hour;
        int home = 0;
        for (int i = 0; i < 1000; ++i) {
            *u.site_walker = {};
            // The state is wiped for each trial, because a going-home flag left from the last one
            // would be counted again.
            u.site_walker->home_location_id = HOME;
            u.site_walker->mode = c.mode;
            u.site_walker->destination_x = 1;
            u.site_walker->destination_y = 1;
            u.walk_site(situation);
            // The walk may free the state, so it has to be checked before the flags are read.
            ASSERT_TRUE(u.site_walker);
            home += (u.site_walker->flags & SITE_WALKER_GOING_HOME) != 0;
        }
        EXPECT_GE(home, c.low) << c.hour;
        EXPECT_LE(home, c.high) << c.hour;
    }
}

TEST_F(site_walk, TheChosenSiteWalkIsCarriedOutByTheDispatcher)
{
    world.fixed_time_of_day = 2100;
    unitst &u = walker(1, 20, 20);
    unit_behaviour_choicest choice;
    choice.kind = BEHAVIOUR_SITE_WALK;
    u.carry_out_behaviour(choice, situation);
    ASSERT_TRUE(u.site_walker);
    EXPECT_TRUE(u.site_walker->flags & SITE_WALKER_GOING_HOME);
}

TEST_F(site_walk, AWalkerInsideItsHomeZoneMovesInAndEndsTheWalk)
{
    world.fixed_time_of_day = 2200;
    home_zone_over(18, 18, 22, 22);
    unitst &u = walker(1, 20, 20);
    u.walk_site(situation);
    EXPECT_FALSE(u.site_walker);
    // Moving in is recorded on both sides: the zone lists the unit and the unit holds a reference
    // to the zone.
    EXPECT_EQ(zone_.assigned_units, std::vector<int32_t>{1});
    EXPECT_TRUE(u.has_general_ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED, zone_.id));
}

TEST_F(site_walk, AWalkerOutsideItsZoneHeadsForATileOfIt)
{
    world.fixed_time_of_day = 2200;
    home_zone_over(2, 2, 3, 3);
    unitst &u = walker(1, 20, 20);
    u.walk_site(situation);
    ASSERT_TRUE(u.site_walker);
    EXPECT_EQ(u.path_goal_kind, 176);
    // Either column of the zone is a valid goal, so the test accepts a range and not one tile.
    EXPECT_GE(u.path_goal.x, 2);
    EXPECT_LE(u.path_goal.x, 3);
}

TEST_F(site_walk, AMissingHomeZoneIsLoggedOnceWhileTheWalkerKeepsTrying)
{
    world.fixed_time_of_day = 2200;
    unitst &u = walker(1, 20, 20);
    // The failure repeats on every call; the first should write the line and the later ones stay
    // quiet without giving up the way home.
    for (int i = 0; i < 3; ++i) u.walk_site(situation);
    ASSERT_TRUE(u.site_walker);
    EXPECT_TRUE(u.site_walker->flags & SITE_WALKER_GOING_HOME);
    const std::string log = error_log();
    const std::string line = ": site walker could not return to home zone";
    const size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    // Searching again from just past the first hit must find nothing, which proves that the line
    // was written once.
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
}

TEST_F(site_walk, ALegBeyondTheLocalMapAimsAtTheEdgeOnTheWayThere)
{
    world.fixed_time_of_day = 1000;
    site_.global_x2 = 1;  // a second embark tile east of the 32-tile map
    site_.realization->streets->has_point[3][0] = true;
    site_.realization->streets->point[3][0] = {8, 8};
    unitst &u = walker(1, 10, 10);
    u.site_walker->route_length = 1;
    u.site_walker->route_x[0] = 4;
    u.site_walker->route_y[0] = 0;
    u.walk_site(situation);
    ASSERT_TRUE(u.site_walker);
    EXPECT_EQ(u.path_goal_kind, 175);
    EXPECT_EQ(u.path_goal.x, world.map_size_x - 1) << "the edge tile on the line toward (56, 8)";
    // From 10, 10 toward 56, 8 the line falls by 2 over 46 tiles; at x 31 that is 10 - 2 x 21 /
    // 46, about 9.1, so row 9 with one tile to spare.
    EXPECT_LE(std::abs(u.path_goal.y - 9), 1);
}

TEST(site_route, TheStreetsLeadAroundWhatCannotBeWalked)
{
    site_street_mapst map;
    // Two rows of streets joined just at column 4, so the way from one row to the other has to go
    // round by 4, 1.
    for (int32_t x = 0; x < 5; ++x) map.street[x][0] = map.street[x][2] = 1;
    map.street[4][1] = 1;
    const std::vector<site_route_cellst> route = find_site_route(map, {0, 2}, {0, 0}, 1);
    // The start is left out and the goal counted: four steps east, two across and four back west
    // make 10, which puts the crossing at index 4.
    ASSERT_EQ(route.size(), 10u);
    EXPECT_EQ(route.back().x, 0);
    EXPECT_EQ(route.back().y, 0);
    EXPECT_EQ(route[4].x, 4);
    EXPECT_EQ(route[4].y, 1);
    // Cell 2, 1 is no street, and a goal that cannot be reached gives an empty route.
    EXPECT_TRUE(find_site_route(map, {0, 2}, {2, 1}, 1).empty());
}

}  // namespace

// Moving the local map's origin moves what the play modes keep beside the world.
#include <gtest/gtest.h>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "world/loaded_area.h"
#include "world/world.h"

namespace {

// Copies the globals as the fixture is built, before the test body changes them, and puts them
// back in the destructor, which runs even after a failed assertion. The waypoints and hauling
// routes are not covered; the test that fills them empties them itself.
struct ShiftPlayState : ::testing::Test {
    int32_t saved_mode = gamemode;
    int32_t saved_scroll[3] = {scrollx, scrolly, scrollz};
    uint8_t saved_refresh = game.view_refresh_request;
    noise_recordst saved_noises[2] = {adventure.noises[0], adventure.noises[1]};

    ~ShiftPlayState() override
    {
        gamemode = saved_mode;
        scrollx = saved_scroll[0], scrolly = saved_scroll[1], scrollz = saved_scroll[2];
        game.view_refresh_request = saved_refresh;
        adventure.noises[0] = saved_noises[0];
        adventure.noises[1] = saved_noises[1];
    }
};

// Everything shifts by (48, -48, 1): the waypoint at (10, 10, 5) must land on (58, -38, 6), and
// the scroll position (20, 30, 4) on (68, -18, 5).
TEST_F(ShiftPlayState, KeepsteadPlacesAndTheViewMoveWithTheMap)
{
    gamemode = GAMEMODE_KEEPSTEAD;
    auto *point = new patrol_pointst;
    point->x = 10, point->y = 10, point->z = 5;
    auto *unset_point = new patrol_pointst;  // waypoints move whatever they hold
    plotinfo.waypoints.points = {point, unset_point};
    auto *route = new hauling_routest;
    auto *stop = new hauling_stopst;
    stop->x = 0, stop->y = 47, stop->z = 0;
    route->stops.push_back(stop);
    auto *other_record = new plotinfo_owned_recordst;  // not a route: left alone
    plotinfo.hauling_routes.list = {other_record, route};
    scrollx = 20, scrolly = 30, scrollz = 4;
    // Cleared first, so that the 1 expected below can only come from the shift.
    game.view_refresh_request = 0;
    adventure.noises[0].x = 7, adventure.noises[0].y = 7, adventure.noises[0].z = 7;

    shift_local_coordinates(world, 48, -48, 1);

    EXPECT_EQ(point->x, 58);
    EXPECT_EQ(point->y, -38);
    EXPECT_EQ(point->z, 6);
    // The unset value -30000 plus 48: waypoints have no exception for it, while the adventure's
    // noises below do.
    EXPECT_EQ(unset_point->x, -29952);
    EXPECT_EQ(stop->x, 48);
    // 47 - 48 gives -1, so a place that leaves the map on the low side is kept and not held at 0.
    EXPECT_EQ(stop->y, -1);
    EXPECT_EQ(stop->z, 1);
    EXPECT_EQ(scrollx, 68);
    EXPECT_EQ(scrolly, -18);
    EXPECT_EQ(scrollz, 5);
    EXPECT_EQ(game.view_refresh_request, 1);
    // The adventure's noises stay outside adventure mode.
    EXPECT_EQ(adventure.noises[0].x, 7);

    // The lists hold plain pointers, so they are emptied as well as their records deleted; later
    // tests would otherwise meet dangling entries.
    for (patrol_pointst *p : plotinfo.waypoints.points) delete p;
    plotinfo.waypoints.points.clear();
    for (plotinfo_owned_recordst *r : plotinfo.hauling_routes.list) delete r;
    plotinfo.hauling_routes.list.clear();
}

// One noise has its place set and its shown place unset, the other the reverse, so the check for
// -30000 must be made for each of the two on its own. The set shown place goes from (1, 2, 3) to
// (49, -46, 4).
TEST_F(ShiftPlayState, AdventureNoisesMoveUnlessUnset)
{
    gamemode = GAMEMODE_ADVENTURE;
    noise_recordst &heard = adventure.noises[0];
    heard.x = 10, heard.y = 10, heard.z = 5;
    heard.shown_x = -30000, heard.shown_y = -30000, heard.shown_z = -30000;
    noise_recordst &blurred = adventure.noises[1];
    blurred.x = -30000, blurred.y = -30000, blurred.z = -30000;
    blurred.shown_x = 1, blurred.shown_y = 2, blurred.shown_z = 3;

    shift_local_coordinates(world, 48, -48, 1);

    EXPECT_EQ(heard.x, 58);
    EXPECT_EQ(heard.y, -38);
    EXPECT_EQ(heard.z, 6);
    EXPECT_EQ(heard.shown_x, -30000);
    EXPECT_EQ(heard.shown_z, -30000);
    EXPECT_EQ(blurred.x, -30000);
    EXPECT_EQ(blurred.z, -30000);
    EXPECT_EQ(blurred.shown_x, 49);
    EXPECT_EQ(blurred.shown_y, -46);
    EXPECT_EQ(blurred.shown_z, 4);
}

}  // namespace

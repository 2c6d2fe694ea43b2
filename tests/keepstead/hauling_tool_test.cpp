// The hauling tool: routes added to the list's end, stops placed with their
// ids, names and default conditions, deleting stops and routes with their
// vehicles, the legs' status, and placing for a route that went.
#include <gtest/gtest.h>

#include <memory>

#include "core/enabler.h"
#include "keepstead/game.h"
#include "keepstead/hauling_tool.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "units/hauling_departures.h"
#include "world/world.h"

namespace {

constexpr int32_t LEFT = 0, ROWS = 45;  // ten rows shown

// Runs the tool against the real route list on a map of 48 by 48 tiles. The map size is saved by a
// member initialiser, before the constructor body overwrites it.
struct HaulingToolTest : testing::Test {
    game_interfacest &gi = game.main_interface;
    hauling_toolst &tool = game.main_interface.hauling_tool;
    int32_t saved_size[2] = {world.map_size_x, world.map_size_y};

    HaulingToolTest()
    {
        gi.reset(0);
        gi.main_mode = MAIN_MODE_HAULING;
        world.map_size_x = world.map_size_y = 48;
    }
    ~HaulingToolTest() override
    {
        enabler.mouse_left_click = enabler.mouse_right_click = false;
        enabler.mouse_in_grid = false;
        for (plotinfo_owned_recordst *r : plotinfo.hauling_routes.list) delete r;
        plotinfo.hauling_routes.list.clear();
        plotinfo.hauling_routes.next_id = 1;
        // One test puts a trap from its own stack into this list, so the pointer must not outlive
        // it.
        world.building_handler.lists[BUILDING_LIST_TRAP].clear();
        world.map_size_x = saved_size[0];
        world.map_size_y = saved_size[1];
        gi.reset(0);
    }
    main_input_result click(int32_t col, int32_t row)
    {
        main_input_framest f;
        f.left_col = LEFT;
        f.right_col = 159;
        f.grid_rows = ROWS;
        f.mouse_col = col;
        f.mouse_row = row;
        enabler.mouse_in_grid = true;
        enabler.mouse_left_click = true;
        ui_key_set keys;
        return hauling_tool_input(f, keys);
    }
    // Switches placing on itself, since a successful placing ends it. It returns the route's last
    // stop, which is the new one only if a stop was made; after a refused tile it would be an
    // older one.
    hauling_stopst *place(hauling_routest &route, int32_t x, int32_t y)
    {
        tool.placing_stop = true;
        tool.placing_route_id = route.id;
        place_hauling_stop(tool, x, y, 0);
        return route.stops.empty() ? nullptr : route.stops.back();
    }
    std::vector<int32_t> stop_ids(const hauling_routest &route)
    {
        std::vector<int32_t> ids;
        for (const hauling_stopst *s : route.stops) ids.push_back(s->id);
        return ids;
    }
};

TEST_F(HaulingToolTest, ANewRouteBecomesTheLastShownRowAndItsStopsTakeTheNextIds)
{
    hauling_routest *first = new_hauling_route();
    // Eleven stops and the route's own row make 12 rows, more than the ten that fit.
    for (int32_t i = 0; i < 11; ++i) first->stops.push_back(new hauling_stopst());
    reset_hauling_routes(tool);
    ASSERT_EQ(tool.row_routes.size(), 12u);
    EXPECT_EQ(click(LEFT + 45, 7), MAIN_INPUT_DONE);
    ASSERT_EQ(plotinfo.hauling_routes.list.size(), 2u);
    // The new route is row 13, so scrolling by 3 puts it last among the ten shown.
    EXPECT_EQ(tool.scroll, 3);

    hauling_routest &route = *find_hauling_route(plotinfo.hauling_routes.list.back()->id);
    EXPECT_EQ(route.id, 2);
    for (int32_t x : {1, 2, 3}) place(route, x, 1);
    EXPECT_EQ(stop_ids(route), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(tool.placing_stop);
    // The freed id 1 isn't handed out again: with 2 and 3 left, the next stop gets 4.
    delete_hauling_stop(tool, route, *route.stops[0], ROWS);
    place(route, 4, 1);
    EXPECT_EQ(stop_ids(route), (std::vector<int32_t>{2, 3, 4}));

    // The default departure conditions: guide north at once, after 16800 and
    // 33600 ticks, with desired items at 100, 50 and 0 percent.
    const hauling_stopst &stop = *route.stops.back();
    // Asserted, because the loop below indexes three rules.
    ASSERT_EQ(stop.rules.size(), 3u);
    const int32_t timers[3] = {0, 16800, 33600}, fill[3] = {100, 50, 0};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(stop.rules[i].values[HAULING_RULE_TIME], timers[i]);
        EXPECT_EQ(stop.rules[i].values[HAULING_RULE_DIRECTION], 0);
        EXPECT_EQ(stop.rules[i].values[HAULING_RULE_MODE], STOP_CONDITION_GUIDE);
        EXPECT_EQ(stop.rules[i].values[HAULING_RULE_PERCENT], fill[i]);
        EXPECT_EQ(stop.rules[i].values[HAULING_RULE_FLAGS], STOP_CONDITION_DESIRED_ITEMS);
    }
}

TEST_F(HaulingToolTest, StopsOnNamedTrackStopsTakeTheNameAndClicksOffTheMapMakeNothing)
{
    building_trapst track_stop;
    // The name is taken only when the stop's tile matches this centre, as the unnamed stop two
    // columns further on shows.
    track_stop.centerx = 5;
    track_stop.centery = 6;
    track_stop.z = 0;
    track_stop.name = "Upper dock";
    world.building_handler.lists[BUILDING_LIST_TRAP] = {&track_stop};
    hauling_routest &route = *new_hauling_route();
    reset_hauling_routes(tool);
    EXPECT_EQ(place(route, 5, 6)->name, "Upper dock");
    EXPECT_EQ(place(route, 7, 6)->name, "");
    tool.placing_stop = true;
    tool.placing_route_id = route.id;
    // Columns run from 0 to 47, so 48 is the first one off the map. The call still returns true,
    // but no stop is made and the tool goes on waiting for a tile.
    EXPECT_TRUE(place_hauling_stop(tool, 48, 1, 0));
    EXPECT_EQ(route.stops.size(), 2u);
    EXPECT_TRUE(tool.placing_stop);
}

TEST_F(HaulingToolTest, DeletingStopsMovesVehiclesBackAndTheLastStopFreesThem)
{
    hauling_routest &route = *new_hauling_route();
    reset_hauling_routes(tool);
    for (int32_t x : {1, 2, 3}) place(route, x, 1);
    route.first_ids = {5, 6, 7};
    // Each number is the index of a stop, paired with the vehicle at the same place in first_ids.
    // Removing stop 0 shifts 2 and 1 down to 1 and 0, while the 0 itself wraps to the last of the
    // two remaining stops, 1.
    route.second_ids = {0, 2, 1};
    delete_hauling_stop(tool, route, *route.stops[0], ROWS);
    // Heading for the deleted first stop: back one, wrapping to the last.
    EXPECT_EQ(route.second_ids, (std::vector<int32_t>{1, 1, 0}));
    delete_hauling_stop(tool, route, *route.stops[0], ROWS);
    // With one stop left, 0 is the only valid index, both for the shifted entries and for the
    // wrapped one.
    EXPECT_EQ(route.second_ids, (std::vector<int32_t>{0, 0, 0}));
    delete_hauling_stop(tool, route, *route.stops[0], ROWS);
    EXPECT_TRUE(route.first_ids.empty());
    EXPECT_TRUE(route.second_ids.empty());
    // The route outlives its last stop, and its own row remains.
    EXPECT_EQ(tool.row_routes.size(), 1u);
}

TEST_F(HaulingToolTest, LegsWithoutTrackAreFlaggedAndARouteOfOneStopIsNot)
{
    hauling_routest &route = *new_hauling_route();
    reset_hauling_routes(tool);
    place(route, 1, 1);
    // One entry for the route's row and one for each stop. A single stop has no leg to check.
    EXPECT_EQ(tool.row_status, (std::vector<int32_t>{0, 0}));
    place(route, 9, 9);  // no track between them (no map at all)
    // Both stops are flagged because the route runs in a circle: the second one's leg leads back
    // to the first.
    EXPECT_EQ(tool.row_status, (std::vector<int32_t>{0, 1, 1}));
}

TEST_F(HaulingToolTest, TheRowButtonsPlaceRenameAndDeleteAndPlacingForAGoneRouteEnds)
{
    hauling_routest &route = *new_hauling_route();
    reset_hauling_routes(tool);
    // The column from which the row buttons are counted backwards. Row 11 belongs to the route and
    // row 14 to its first stop.
    const int32_t r = LEFT + 57;  // no scroll bar
    EXPECT_EQ(click(r - 15, 11), MAIN_INPUT_DONE);  // add a stop
    ASSERT_TRUE(tool.placing_stop);
    // While placing, the list takes no click.
    EXPECT_EQ(click(r - 3, 11), MAIN_INPUT_GO_ON);
    // The click is used up even though the result is to go on. It falls in the column of the
    // delete button, and the route is still there.
    EXPECT_FALSE(enabler.mouse_left_click);
    EXPECT_EQ(plotinfo.hauling_routes.list.size(), 1u);
    place_hauling_stop(tool, 2, 2, 0);
    // The stop's rename button, then its delete button.
    click(r - 7, 14);
    EXPECT_TRUE(tool.renaming);
    EXPECT_EQ(tool.renaming_stop_id, 1);
    // The same button ends the renaming it began.
    click(r - 7, 14);
    EXPECT_FALSE(tool.renaming);
    click(r - 3, 14);
    EXPECT_TRUE(route.stops.empty());

    // The route deleted while one of its stops is being placed: the
    // placing ends instead of swallowing every later click.
    click(r - 15, 11);
    ASSERT_TRUE(tool.placing_stop);
    // Copied while route still refers to a live record, so the lookup after the deletion needs
    // only the number.
    const int32_t id = route.id;
    delete_hauling_route(tool, route, ROWS);
    EXPECT_FALSE(find_hauling_route(id));
    tool.placing_stop = true;  // as if the route had gone elsewhere
    EXPECT_EQ(click(LEFT + 45, 7), MAIN_INPUT_DONE);
    EXPECT_FALSE(tool.placing_stop);
    // The deletion left no routes, so the one counted here was added by this very click: it ended
    // the placing and still reached the button.
    EXPECT_EQ(plotinfo.hauling_routes.list.size(), 1u);
}

} // namespace

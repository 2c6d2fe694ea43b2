// The hauling routes list as drawn: row names, the fill of a cart, where the
// route's vehicle is, and the panel hidden under the stockpile settings.
#include <gtest/gtest.h>

#include "keepstead/game.h"
#include "keepstead/hauling_route_panel.h"
#include "keepstead/hauling_tool.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/item.h"
#include "ui/support/grid_reading.h"
#include "units/vehicle.h"
#include "world/world.h"

namespace {

// A bare item for the vehicle to find through item_id. The name is appended to out, so text
// already there is kept.
struct cart_item : itemst {
    int16_t get_type() const override { return 0; }
    void get_display_name(std::string &out, uint8_t) const override { out += "cart"; }
};

// Everything here is a member and the world gets only pointers, so the destructor empties those
// lists before the members go. The stops are declared after the route and so are destroyed first,
// which is why the route lets go of them too.
struct HaulingRoutePanelTest : testing::Test {
    game_interfacest &gi = game.main_interface;
    scoped_screen grid{160, 45};
    hauling_routest route;
    hauling_stopst first, second;
    cart_item cart;
    vehiclest vehicle;

    HaulingRoutePanelTest()
    {
        gi.reset(0);
        route.id = 3;
        first.id = 1;
        first.x = 4;
        first.y = 5;
        first.z = 0;
        second.id = 2;
        route.stops = {&first, &second};
        cart.id = 70;
        // The same tile as the first stop, so the cart counts as standing there until a test moves
        // it.
        cart.pos = {4, 5, 0};
        cart.flags = ITEM_FLAG_ON_GROUND;
        vehicle.id = 9;
        vehicle.item_id = cart.id;
        vehicle.idle_ticks = 10;
        world.items.all_items = {&cart};
        world.vehicles = {&vehicle};
    }
    ~HaulingRoutePanelTest() override
    {
        route.stops.clear();
        world.items.all_items.clear();
        world.vehicles.clear();
        gi.reset(0);
    }
};

TEST_F(HaulingRoutePanelTest, NamesFillAndTheCutOfLongNames)
{
    EXPECT_EQ(hauling_route_label(route), "Route 3");
    EXPECT_EQ(hauling_stop_label(second), "Stop 2");
    route.name = "Ore run";
    EXPECT_EQ(hauling_route_label(route), "Ore run");
    // Three columns of the width are kept free. Width 11 leaves 8: eight letters fit whole, and
    // nine become five letters and three dots. Width 6 leaves 3, which the dots alone would fill.
    EXPECT_EQ(hauling_field_text("abcdefgh", 11), "abcdefgh");
    EXPECT_EQ(hauling_field_text("abcdefghi", 11), "abcde...");
    EXPECT_EQ(hauling_field_text("abcdef", 6), "abc");  // too narrow for dots

    // 5 in 9 is 55.6 and reads 56, and an overfull cart stops at 100. A capacity of 0 must not be
    // divided by: it gives 0 when empty and 100 with any load.
    struct casest {
        int64_t volume;
        int32_t capacity, percent;
    };
    for (const casest &c : {casest{0, 10, 0}, casest{1, 10, 10}, casest{5, 9, 56}, casest{30, 10, 100},
                            casest{0, 0, 0}, casest{1, 0, 100}})
        EXPECT_EQ(hauling_fill_percent(c.volume, c.capacity), c.percent) << c.volume << " in " << c.capacity;
}

TEST_F(HaulingRoutePanelTest, TheVehicleIsAtItsStopOnItsWayOrInTrouble)
{
    // Starts at -1, so the 0 read later shows that the call wrote it.
    int32_t fill = -1;
    EXPECT_EQ(hauling_stop_vehicle_state(route, first, fill), HAULING_NO_VEHICLE);
    route.first_ids = {9};
    // second_ids holds an index into the route's stops, where 0 and 1 are valid here. Both -1 and
    // 2 must be turned away before they are used as one.
    route.second_ids = {-1};
    EXPECT_EQ(hauling_stop_vehicle_state(route, first, fill), HAULING_NO_VEHICLE);
    route.second_ids = {2};  // past the last stop
    EXPECT_EQ(hauling_stop_vehicle_state(route, first, fill), HAULING_NO_VEHICLE);
    route.second_ids = {0};
    EXPECT_EQ(hauling_stop_vehicle_state(route, first, fill), HAULING_VEHICLE_AT_STOP);
    EXPECT_EQ(fill, 0);
    EXPECT_EQ(hauling_stop_vehicle_state(route, second, fill), HAULING_NO_VEHICLE);
    // Movement decides first: the cart is still on the stop's tile but counts as on its way.
    // Standing still on another tile is trouble.
    vehicle.speed_x = 100;
    EXPECT_EQ(hauling_stop_vehicle_state(route, first, fill), HAULING_VEHICLE_ON_ITS_WAY);
    vehicle.speed_x = 0;
    cart.pos = {9, 9, 0};
    EXPECT_EQ(hauling_stop_vehicle_state(route, first, fill), HAULING_VEHICLE_IN_TROUBLE);
}

TEST_F(HaulingRoutePanelTest, TheListIsDrawnUnlessTheStockpileSettingsAreOpen)
{
    hauling_toolst &tool = gi.hauling_tool;
    // The three row lists run in parallel, and a null stop marks the route's own row. They are
    // filled by hand because this route isn't in plotinfo's list.
    tool.row_routes = {&route, &route, &route};
    tool.row_stops = {nullptr, &first, &second};
    tool.row_status = {0, 0, 0};
    blank_grids();
    gi.stockpile_settings_panel.open = 1;
    draw_hauling_route_panel(gi, 0);
    EXPECT_FALSE(shows("Add new route"));
    gi.stockpile_settings_panel.open = 0;
    draw_hauling_route_panel(gi, 0);
    EXPECT_TRUE(shows("Add new route"));
    EXPECT_TRUE(shows("Route 3"));
    EXPECT_TRUE(shows("Stop 1"));
    EXPECT_TRUE(shows("Stop 2"));
    tool.placing_stop = true;
    blank_grids();
    draw_hauling_route_panel(gi, 0);
    EXPECT_TRUE(shows("Click a tile to position the stop."));
    // Drops the rows, which point at the fixture's own route and stops.
    tool = hauling_toolst{};
}

} // namespace

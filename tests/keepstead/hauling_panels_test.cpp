// The hauling panels: a stop's departure conditions edited by their buttons
// and the choice of a route's one vehicle.
#include <gtest/gtest.h>

#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/hauling_panels.h"
#include "keepstead/hauling_route_panel.h"
#include "keepstead/hauling_tool.h"
#include "keepstead/panel_drags.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "render/screen.h"
#include "units/hauling_departures.h"
#include "world/world.h"
#include "ui/support/grid_reading.h"

namespace {

// The first and last columns handed to both panels, together a width of 160.
constexpr int32_t LEFT = 0, RIGHT = 159;

// Gives each test one route with one stop, registered in plotinfo as in play. The panels keep ids
// and look the records up, which lets a test change the stop's id to make it vanish.
struct HaulingPanelsTest : testing::Test {
    game_interfacest &gi = game.main_interface;
    hauling_routest *route = nullptr;
    hauling_stopst *stop = nullptr;

    HaulingPanelsTest()
    {
        gi.reset(0);
        route = new_hauling_route();
        stop = new hauling_stopst();
        stop->id = 1;
        route->stops.push_back(stop);
        // Comes after the stop is attached, so that the tool's rows are built with it.
        reset_hauling_routes(gi.hauling_tool);
    }
    ~HaulingPanelsTest() override
    {
        enabler.mouse_left_click = enabler.mouse_right_click = false;
        enabler.mouse_in_grid = false;
        // The list holds plain pointers, so the records are deleted before it is cleared. Setting
        // next_id back to 1 lets the next test count its routes from the start.
        for (plotinfo_owned_recordst *r : plotinfo.hauling_routes.list) delete r;
        plotinfo.hauling_routes.list.clear();
        plotinfo.hauling_routes.next_id = 1;
        gi.reset(0);
    }
    // Sends one input frame to the conditions panel. A negative column stands for no mouse at all:
    // neither the grid flag nor the click is set, and only the keys can act.
    main_input_result conditions_click(int32_t col, int32_t row, ui_key_set keys = {})
    {
        main_input_framest f;
        f.left_col = LEFT;
        f.right_col = RIGHT;
        f.mouse_col = col;
        f.mouse_row = row;
        enabler.mouse_in_grid = col >= 0;
        enabler.mouse_left_click = col >= 0;
        return hauling_stop_conditions_link(f, keys);
    }
    main_input_result vehicle_click(int32_t col, int32_t row)
    {
        main_input_framest f;
        f.left_col = LEFT;
        f.right_col = RIGHT;
        f.mouse_col = col;
        f.mouse_row = row;
        enabler.mouse_in_grid = true;
        enabler.mouse_left_click = true;
        ui_key_set keys;
        return vehicle_choice_link(f, keys);
    }
};

TEST_F(HaulingPanelsTest, ConditionButtonsStepWithinTheirRanges)
{
    open_stop_conditions_panel(route->id, stop->id);
    // Button offsets are counted from b, column 62. Clicks add 1 to land inside a button, and r +
    // 4 gives row 17, where the condition's buttons are.
    const int32_t b = LEFT + 62, r = 13;  // the first condition's top row
    EXPECT_EQ(conditions_click(b + 1, 10), MAIN_INPUT_DONE);  // add
    ASSERT_EQ(stop->rules.size(), 1u);
    // Points into the first rule, so it holds only while the rules list neither grows nor shrinks.
    // The steps below edit values in place, and the deletion comes after its last use.
    const int32_t *v = stop->rules[0].values;
    // Guide north, immediately, when at most 0 percent of the desired items.
    EXPECT_EQ(v[HAULING_RULE_TIME], 0);
    EXPECT_EQ(v[HAULING_RULE_DIRECTION], 0);
    EXPECT_EQ(v[HAULING_RULE_MODE], STOP_CONDITION_GUIDE);
    EXPECT_EQ(v[HAULING_RULE_PERCENT], 0);
    EXPECT_EQ(v[HAULING_RULE_FLAGS], 3);

    struct stepst {
        int32_t offset, value, expected;
    };
    // The steps run in order and each starts from what the last one left. The flags go from 3 to 2
    // when the first bit is switched, then to 0 with the second, and the time goes up to 1200 and
    // back.
    const stepst steps[] = {
        {12, HAULING_RULE_TIME, 0},      // sooner stays at 0
        {0, HAULING_RULE_TIME, 1200},    // a day later
        {12, HAULING_RULE_TIME, 0},
        {44, HAULING_RULE_PERCENT, 0},   // less stays at 0
        {34, HAULING_RULE_PERCENT, 25},
        {17, HAULING_RULE_MODE, 0},      // guide wraps to push off
        {21, HAULING_RULE_DIRECTION, 1},
        {30, HAULING_RULE_FLAGS, 2},
        {48, HAULING_RULE_FLAGS, 0},
    };
    for (const stepst &s : steps) {
        SCOPED_TRACE(s.offset);
        conditions_click(b + s.offset + 1, r + 4);
        EXPECT_EQ(v[s.value], s.expected);
    }
    // The percentage stands at 25 here. Five more steps of 25 would make 150, so the result shows
    // the stop at 100.
    for (int32_t i = 0; i < 5; ++i) conditions_click(b + 35, r + 4);
    EXPECT_EQ(v[HAULING_RULE_PERCENT], 100);

    // A direction change empties the item lists.
    stop->rules[0].lists[1] = {4, 5};
    conditions_click(b + 22, r + 4);
    EXPECT_TRUE(stop->rules[0].lists[1].empty());
    // The delete icon at the right edge.
    conditions_click(RIGHT - 32 - 2 - 3, r + 1);
    EXPECT_TRUE(stop->rules.empty());
}

TEST_F(HaulingPanelsTest, AGoneStopLeavesThePanelOnlyToLeaving)
{
    // The fixture's only stop has id 1, so 9 names a stop that doesn't exist.
    open_stop_conditions_panel(route->id, 9);
    // The same spot added a condition in the test above. Here the click is passed on unused, so
    // the flag stays set for whoever reads it next.
    EXPECT_EQ(conditions_click(LEFT + 63, 10), MAIN_INPUT_GO_ON);
    EXPECT_TRUE(stop->rules.empty());
    EXPECT_TRUE(enabler.mouse_left_click);
    EXPECT_EQ(conditions_click(-1, -1, {interface_key::LEAVESCREEN}), MAIN_INPUT_DONE);
    EXPECT_FALSE(gi.hauling_stop_conditions_panel.open);
}

TEST_F(HaulingPanelsTest, AChosenVehicleLeavesItsOldRouteAndNoVehicleFreesTheRoute)
{
    hauling_routest *other = new_hauling_route();
    // The two lists run in parallel, so vehicle 8 goes with the 2 at the same index. Taking the
    // vehicle away must remove both entries, or the remaining ones would no longer match.
    other->first_ids = {4, 8};
    other->second_ids = {1, 2};
    route->first_ids = {3};
    route->second_ids = {5};
    choose_route_vehicle(*route, 8);
    EXPECT_EQ(route->first_ids, (std::vector<int32_t>{8}));
    // The new vehicle starts with 0, whatever the replaced vehicle 3 had.
    EXPECT_EQ(route->second_ids, (std::vector<int32_t>{0}));
    EXPECT_EQ(other->first_ids, (std::vector<int32_t>{4}));
    EXPECT_EQ(other->second_ids, (std::vector<int32_t>{1}));

    // Through the panel: the first row is "no vehicle"; any click is taken.
    open_vehicle_choice_panel(route->id);
    ASSERT_EQ(gi.vehicle_choice_panel.candidates, (std::vector<int32_t>{-1}));
    // This click hits no row, yet it is used up and the panel stays open, so it cannot reach what
    // lies beneath.
    EXPECT_EQ(vehicle_click(LEFT + 100, 30), MAIN_INPUT_DONE);
    EXPECT_FALSE(enabler.mouse_left_click);
    EXPECT_TRUE(gi.vehicle_choice_panel.open);
    vehicle_click(LEFT + 70, 9);
    EXPECT_TRUE(route->first_ids.empty());
    EXPECT_FALSE(gi.vehicle_choice_panel.open);
}

} // namespace

namespace {

hauling_stop_rulest condition(int32_t mode, int32_t direction, int32_t ticks, int32_t percent, int32_t flags)
{
    hauling_stop_rulest rule;
    rule.values[HAULING_RULE_MODE] = mode;
    rule.values[HAULING_RULE_DIRECTION] = direction;
    rule.values[HAULING_RULE_TIME] = ticks;
    rule.values[HAULING_RULE_PERCENT] = percent;
    rule.values[HAULING_RULE_FLAGS] = flags;
    return rule;
}

} // namespace

TEST(StopConditionWords, EachLoadAndTimeReadsAsTheConditionSays)
{
    // In flags, bit 1 turns "at least" into "at most" and bit 2 turns "any" into "desired". At
    // least 100 reads "full", at most 0 "empty", and a limit that any load meets "always". Times
    // count whole days of 1200 ticks, rounded down: 3600 is 3 days, while 1199 is "immediately".
    const struct {
        hauling_stop_rulest rule;
        const char *words;
    } cases[] = {
        {condition(0, 2, 2400, 75, 0), "Push off east in 2 days when at least 75% of any items"},
        {condition(1, 0, 1200, 0, 1), "Ride north in 1 day when empty of any items"},
        {condition(2, 3, 0, 0, 0), "Guide west immediately always (at least 0%)"},
        {condition(2, 1, 1199, 100, 1), "Guide south immediately always (at most 100%)"},
        {condition(0, 1, 3600, 100, 2), "Push off south in 3 days when full of desired items"},
        {condition(1, 0, 0, 25, 3), "Ride north immediately when at most 25% of desired items"},
    };
    for (const auto &c : cases) EXPECT_EQ(stop_condition_summary(c.rule), c.words);
}

// On a 160 x 60 grid both panels span columns 60 to 127 from row 4.
TEST_F(HaulingPanelsTest, ThePanelsDrawTheirListsAndCloseWhenTheirRouteIsGone)
{
    scoped_screen grid{160, 60};
    stop->rules.push_back(condition(0, 2, 2400, 75, 0));
    open_stop_conditions_panel(route->id, stop->id);
    render_stop_conditions_panel(LEFT, RIGHT);
    EXPECT_EQ(seen_row(6, 62, 26), "Set conditions for Stop 1.");
    EXPECT_EQ(seen_row(14, 62, 54), "Push off east in 2 days when at least 75% of any items");
    // H is column 62 here: six letters from 67 end at 72, and the three of "75%" from 102 end at
    // 104.
    EXPECT_EQ(seen_row(17, 67, 6), "2 days") << "the wait ends at column H + 10";
    EXPECT_EQ(seen_row(17, 102, 3), "75%") << "the load ends at column H + 42";
    EXPECT_EQ(seen_row(6, 115, 4), "Done");

    open_vehicle_choice_panel(route->id);
    render_vehicle_choice_panel(LEFT, RIGHT, 0);
    EXPECT_TRUE(shows("Choose a vehicle for " + hauling_route_label(*route) + "."));
    EXPECT_EQ(seen_row(9, 67, 4), "None");

    // Without this, the heading from the first drawing would still be on the grid and the last
    // check would fail.
    blank_grids();
    stop->id = 9;  // the stop the panel names is gone
    render_stop_conditions_panel(LEFT, RIGHT);
    EXPECT_FALSE(gi.hauling_stop_conditions_panel.open);
    EXPECT_FALSE(shows("Set conditions"));
}

// The tick's upkeep moves a dragged condition list on frames without input;
// letting go, or the stop going away, ends the drag.
TEST_F(HaulingPanelsTest, ADraggedConditionListFollowsTheMouseBetweenInputs)
{
    scoped_screen grid{160, 60};
    stop->rules.assign(9, new_stop_condition());
    open_stop_conditions_panel(route->id, stop->id);
    // Set directly, as though the bar had already been grabbed; the upkeep only carries on a drag.
    gi.hauling_stop_conditions_panel.scroll_drag = true;
    const bool saved_grid = enabler.mouse_in_grid, saved_held = enabler.mouse_left_held;
    const int32_t saved_col = gps.mouse_column, saved_row = gps.mouse_row;
    enabler.mouse_in_grid = enabler.mouse_left_held = true;
    gps.mouse_column = 100;
    gps.mouse_row = 40;  // below the track (rows 14 to 32)
    run_second_group_panel_drags(gi);
    EXPECT_EQ(gi.hauling_stop_conditions_panel.scroll, 6) << "nine conditions, three shown: the last page";
    EXPECT_TRUE(gi.hauling_stop_conditions_panel.scroll_drag);

    // The mouse hasn't moved, so ending the drag must leave the scroll where it was.
    enabler.mouse_left_held = false;
    run_second_group_panel_drags(gi);
    EXPECT_FALSE(gi.hauling_stop_conditions_panel.scroll_drag);
    EXPECT_EQ(gi.hauling_stop_conditions_panel.scroll, 6);

    enabler.mouse_left_held = true;
    gi.hauling_stop_conditions_panel.scroll_drag = true;
    stop->id = 9;
    // Row 14 is the top of the track and would scroll to 0. The scroll staying at 6 shows that the
    // missing stop ends the drag before the list moves.
    gps.mouse_row = 14;
    run_second_group_panel_drags(gi);
    EXPECT_FALSE(gi.hauling_stop_conditions_panel.scroll_drag) << "a stop gone ends the drag";
    EXPECT_EQ(gi.hauling_stop_conditions_panel.scroll, 6);
    // Put back by hand, because the fixture doesn't restore the held button or the mouse position.
    enabler.mouse_in_grid = saved_grid;
    enabler.mouse_left_held = saved_held;
    gps.mouse_column = saved_col;
    gps.mouse_row = saved_row;
}

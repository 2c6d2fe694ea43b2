// The zone tools' panels: stepping through the zones under the cursor,
// starting a zone of a kind, the flood choice and the drawing panel's buttons.
#include <gtest/gtest.h>

#include "core/enabler.h"
#include "keepstead/game.h"
#include "keepstead/zone_tools.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "keepstead/unit_selector.h"
#include "world/world.h"

namespace {

// Plays mouse clicks into the zone tools and checks what they change in the global interface
// state. From the zone mode, a click on a kind starts the paint mode, and Cancel leads back. A
// click is made by raising the mouse flag and handing over a column and row on a map that spans
// columns 0 to 159. The fixture clears the flag and the interface state at the end, as both are
// shared. A second fixture builds on this one and adds a listed zone for the buttons of each kind.
struct ZoneToolsTest : testing::Test {
    building_civzonest zones[3];
    ZoneToolsTest()
    {
        game.main_interface.reset(0);
        game.main_interface.main_mode = MAIN_MODE_ZONES;
    }
    ~ZoneToolsTest() override
    {
        enabler.mouse_left_click = false;
        game.main_interface.reset(0);
    }
    static bool click(int32_t col, int32_t row)
    {
        // Raised anew for each click, so that a click does not depend on what the handling of the
        // one before left behind.
        enabler.mouse_left_click = true;
        return zone_tools_input(col, row, 0, 159);
    }
};

TEST_F(ZoneToolsTest, PreviousAndNextWrapThroughTheZonesUnderTheCursor)
{
    game_interfacest &gi = game.main_interface;
    gi.zones_at_click = {&zones[0], &zones[1], &zones[2]};
    gi.selected_zone = &zones[1];
    // A step of -1 goes from index 1 to index 0, with no wrapping yet.
    step_zone_selection(-1);
    EXPECT_EQ(gi.selected_zone, &zones[0]);
    gi.selected_zone = &zones[1];
    step_zone_selection(1);
    EXPECT_EQ(gi.selected_zone, &zones[2]);
    // The selection is now the last zone, index 2, so one more step wraps round to index 0.
    step_zone_selection(1);
    EXPECT_EQ(gi.selected_zone, &zones[0]);
    // A selection not among them stays.
    building_civzonest other;
    gi.selected_zone = &other;
    step_zone_selection(1);
    EXPECT_EQ(gi.selected_zone, &other);
}

TEST_F(ZoneToolsTest, RoomKindsStartInTheFloodChoiceAndTheToolReopensFresh)
{
    game_interfacest &gi = game.main_interface;
    // The panel's left column; the clicked columns are given as distances from it.
    const int32_t p = 4;
    // Bedroom (left column, second row of the grid).
    EXPECT_TRUE(click(p + 1, 25));
    // Choosing a kind leaves the zone mode at once and begins painting.
    EXPECT_EQ(gi.main_mode, MAIN_MODE_ZONE_PAINT);
    EXPECT_EQ(gi.zone_paint_kind, 92);
    EXPECT_FALSE(gi.zone_flood);
    // Flood fill is offered for a room kind and remembered.
    EXPECT_TRUE(click(p + 31, 13));
    EXPECT_TRUE(gi.zone_flood);
    // The choice is stored apart from zone_flood, so that it can outlast a change to a kind
    // without flood fill.
    EXPECT_TRUE(gi.zone_room_mode_choice);
    // Nothing made yet: back to the zone kinds.
    EXPECT_TRUE(click(p + 31, 6));
    EXPECT_EQ(gi.main_mode, MAIN_MODE_ZONES);
    EXPECT_TRUE(click(p + 1, 25));
    // The flood is on without a second click on its button, because the remembered choice is
    // applied to the room kind.
    EXPECT_TRUE(gi.zone_flood);
    gi.main_mode = MAIN_MODE_ZONES;
    EXPECT_TRUE(click(p + 1, 31));  // Pen/Pasture
    EXPECT_EQ(gi.zone_paint_kind, 88);
    // A pasture is not a room kind, so the flood is off here although the choice stays remembered,
    // as the last check of this test shows.
    EXPECT_FALSE(gi.zone_flood);

    // Reopening keeps the flood choice but starts plain.
    gi.zone_paint_rectangle = 0;
    gi.zone_erase = 1;
    gi.zone_panel_on_left = 0;
    // The three fields above were set to the opposite of what a reopened tool should have, so each
    // check below proves that the reset changed it.
    reset_zone_tool();
    EXPECT_TRUE(gi.zone_paint_rectangle);
    EXPECT_FALSE(gi.zone_erase);
    EXPECT_TRUE(gi.zone_panel_on_left);
    EXPECT_TRUE(gi.zone_room_mode_choice);
}

TEST_F(ZoneToolsTest, CancelIsNotOfferedWhileAnAreaIsChanged)
{
    game_interfacest &gi = game.main_interface;
    gi.main_mode = MAIN_MODE_ZONE_PAINT;
    gi.zone_repainting = 1;
    EXPECT_TRUE(click(4 + 31, 6));  // swallowed by the panel
    // The click was taken but had no effect, so the paint mode goes on.
    EXPECT_EQ(gi.main_mode, MAIN_MODE_ZONE_PAINT);
    gi.zone_repainting = 0;
    // The same cell cancels once repainting is off, which shows that the first click was refused
    // because of that flag and not because it missed.
    EXPECT_TRUE(click(4 + 31, 6));
    EXPECT_EQ(gi.main_mode, MAIN_MODE_ZONES);
    // The brush and erase buttons.
    gi.main_mode = MAIN_MODE_ZONE_PAINT;
    EXPECT_TRUE(click(4 + 6, 12));
    // Choosing the brush shows as the rectangle flag being turned off.
    EXPECT_FALSE(gi.zone_paint_rectangle);
    EXPECT_TRUE(click(4 + 10, 12));
    EXPECT_TRUE(gi.zone_erase);
}

} // namespace

namespace {

// A selected zone of one kind with a one-tile area, listed as the world's
// only activity zone.
struct ZoneKindButtonsTest : ZoneToolsTest {
    building_civzonest zone;
    ZoneKindButtonsTest()
    {
        // An id of its own, so that the choosers can be checked for having been opened for this
        // zone.
        zone.id = 21;
        zone.room.width = zone.room.height = 1;
        zone.room.extents = new uint8_t[1]{1};
        world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE] = {&zone};
    }
    ~ZoneKindButtonsTest() override
    {
        // The zone is destroyed with the fixture, so the world's list must not keep pointing to
        // it.
        world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE].clear();
        game.main_interface.unit_selector.close();
        game.main_interface.unit_selector.kind = -1;
        game.main_interface.unit_selector.reset_context();
    }
    void select(int32_t kind)
    {
        zone.set_zone_type(kind);
        // Cleared after the kind is set, so that each case starts from 0 whatever the change of
        // kind does to these fields.
        zone.kind_data = zone.kind_data2 = 0;
        // Both choosers are closed, or one opened by an earlier case would pass for one opened by
        // this click.
        game.main_interface.unit_selector.close();
        game.main_interface.training_space_panel.open = 0;
        select_zone(&zone);
    }
};

TEST_F(ZoneKindButtonsTest, EachKindsButtonsSetItsOptionsOrOpenItsChooser)
{
    game_interfacest &gi = game.main_interface;
    const int32_t p = 4;
    struct casest {
        int32_t kind, column;
        int32_t option, direction_y;  // the option word (the direction's x) and y after the click
        int32_t selector_kind;        // -1: the selector stays closed
        int32_t training_mode;        // -1: the squads panel stays closed
    };
    // Column p + 37 opens a chooser for the kinds listed with it. The archery arrows are four
    // columns wide from p + 1 on, so p + 2 hits the first (x is -1), p + 12 the last column of the
    // third (y is -1) and p + 16 that of the fourth (y is 1). The pasture's click at p + 29
    // changes no option and opens nothing, yet the panel still takes it.
    const casest cases[] = {
        {CIVZONE_TYPE_PLANT_GATHERING, p + 29, 1, 0, -1, -1},
        {CIVZONE_TYPE_PLANT_GATHERING, p + 38, 4, 0, -1, -1},
        {CIVZONE_TYPE_POND, p + 30, 3, 0, -1, -1},
        {CIVZONE_TYPE_POND, p + 37, 0, 0, UNIT_SELECTOR_PIT_POND, -1},
        {CIVZONE_TYPE_PEN, p + 37, 0, 0, UNIT_SELECTOR_PEN_PASTURE, -1},
        {CIVZONE_TYPE_PEN, p + 29, 0, 0, -1, -1},
        {CIVZONE_TYPE_BEDROOM, p + 37, 0, 0, UNIT_SELECTOR_BEDROOM, -1},
        {CIVZONE_TYPE_OFFICE, p + 37, 0, 0, UNIT_SELECTOR_OFFICE, -1},
        {CIVZONE_TYPE_DINING_HALL, p + 37, 0, 0, UNIT_SELECTOR_DINING_HALL, -1},
        {CIVZONE_TYPE_TOMB, p + 29, 2, 0, -1, -1},
        {CIVZONE_TYPE_TOMB, p + 33, 1, 0, -1, -1},
        {CIVZONE_TYPE_TOMB, p + 37, 0, 0, UNIT_SELECTOR_TOMB, -1},
        {95, p + 37, 0, 0, -1, 0},
        {CIVZONE_TYPE_ARCHERY_RANGE, p + 37, 0, 0, -1, 1},
        {CIVZONE_TYPE_ARCHERY_RANGE, p + 2, -1, 0, -1, -1},
        {CIVZONE_TYPE_ARCHERY_RANGE, p + 12, 0, -1, -1, -1},
        {CIVZONE_TYPE_ARCHERY_RANGE, p + 16, 0, 1, -1, -1},
    };
    for (const casest &c : cases) {
        // Names the kind and column in a failure message, since all cases share the checks below.
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.column);
        select(c.kind);
        EXPECT_TRUE(click(c.column, 12));
        EXPECT_EQ(zone.kind_data, c.option);
        EXPECT_EQ(zone.kind_data2, c.direction_y);
        EXPECT_EQ(gi.unit_selector.shown(), c.selector_kind != -1);
        if (c.selector_kind != -1) {
            EXPECT_EQ(gi.unit_selector.kind, c.selector_kind);
            // The chooser must be tied to the clicked zone and not merely be open.
            EXPECT_EQ(gi.unit_selector.target_id, zone.id);
        }
        EXPECT_EQ(bool(gi.training_space_panel.open), c.training_mode != -1);
        if (c.training_mode != -1) {
            EXPECT_EQ(gi.training_space_panel.layout_mode, c.training_mode);
            EXPECT_EQ(gi.training_space_panel.zone_id, zone.id);
        }
    }
}

} // namespace

// The zone tools' panels: stepping through the zones under the cursor,
// starting a zone of a kind, the flood choice and the drawing panel's buttons.
#include <gtest/gtest.h>

#include "core/enabler.h"
#include "keepstead/game.h"
#include "keepstead/zone_tools.h"
#include "objects/building_civzone.h"

namespace {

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
        enabler.mouse_left_click = true;
        return zone_tools_input(col, row, 0, 159);
    }
};

TEST_F(ZoneToolsTest, PreviousAndNextWrapThroughTheZonesUnderTheCursor)
{
    game_interfacest &gi = game.main_interface;
    gi.zones_at_click = {&zones[0], &zones[1], &zones[2]};
    gi.selected_zone = &zones[1];
    step_zone_selection(-1);
    EXPECT_EQ(gi.selected_zone, &zones[0]);
    gi.selected_zone = &zones[1];
    step_zone_selection(1);
    EXPECT_EQ(gi.selected_zone, &zones[2]);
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
    const int32_t p = 4;
    // Bedroom (left column, second row of the grid).
    EXPECT_TRUE(click(p + 1, 25));
    EXPECT_EQ(gi.main_mode, MAIN_MODE_ZONE_PAINT);
    EXPECT_EQ(gi.zone_paint_kind, 92);
    EXPECT_FALSE(gi.zone_flood);
    // Flood fill is offered for a room kind and remembered.
    EXPECT_TRUE(click(p + 31, 13));
    EXPECT_TRUE(gi.zone_flood);
    EXPECT_TRUE(gi.zone_room_mode_choice);
    // Nothing made yet: back to the zone kinds.
    EXPECT_TRUE(click(p + 31, 6));
    EXPECT_EQ(gi.main_mode, MAIN_MODE_ZONES);
    EXPECT_TRUE(click(p + 1, 25));
    EXPECT_TRUE(gi.zone_flood);
    gi.main_mode = MAIN_MODE_ZONES;
    EXPECT_TRUE(click(p + 1, 31));  // Pen/Pasture
    EXPECT_EQ(gi.zone_paint_kind, 88);
    EXPECT_FALSE(gi.zone_flood);

    // Reopening keeps the flood choice but starts plain.
    gi.zone_paint_rectangle = 0;
    gi.zone_erase = 1;
    gi.zone_panel_on_left = 0;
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
    EXPECT_EQ(gi.main_mode, MAIN_MODE_ZONE_PAINT);
    gi.zone_repainting = 0;
    EXPECT_TRUE(click(4 + 31, 6));
    EXPECT_EQ(gi.main_mode, MAIN_MODE_ZONES);
    // The brush and erase buttons.
    gi.main_mode = MAIN_MODE_ZONE_PAINT;
    EXPECT_TRUE(click(4 + 6, 12));
    EXPECT_FALSE(gi.zone_paint_rectangle);
    EXPECT_TRUE(click(4 + 10, 12));
    EXPECT_TRUE(gi.zone_erase);
}

} // namespace

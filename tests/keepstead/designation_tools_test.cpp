// An active designation tool: the option row's buttons and keys, the traffic
// cost panel, and the tool applied to the map by rectangle, free draw, the
// keyboard cursor and carved-track routes.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "defs/d_init.h"
#include "input/interface_key_ids.h"
#include "keepstead/callbacks.h"
#include "keepstead/designation_tools.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "keepstead/work_switches.h"
#include "keepstead/viewscreen_stoutlingmode.h"
#include "render/support/screen_fixture.h"
#include "world/block_square_events.h"
#include "world/burrow_masks.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"

namespace {

// The option row's buttons begin at row ROWS - 6 = 44, so the clicks at ROWS - 5 hit their middle
// row.
constexpr int32_t COLS = 160, ROWS = 50;

// Fixture that sends clicks and keys to the two input handlers, one for the option row and its
// panel and one for the map, and then reads the tool state and the tiles. Both handlers work on
// global interface, mouse and scroll state, which is saved by the member initializers before the
// constructor changes it and is restored or reset in the destructor.
struct DesignationToolsTest : local_map_test {
    scoped_screen grid{COLS, ROWS};
    keepstead_hooksst saved_hooks = keepstead_hooks;
    int32_t saved_scroll[3] = {scrollx, scrolly, scrollz};
    map_cursorst saved_cursor = cursor;
    int32_t saved_costs[4] = {plotinfo.path_cost[0], plotinfo.path_cost[1], plotinfo.path_cost[2],
                              plotinfo.path_cost[3]};
    int32_t saved_tile_width = gps.tile_width;
    main_input_framest frame;

    DesignationToolsTest()
    {
        // Pins the cell width on which the pixel positions depend, so column 10 begins at pixel
        // 80.
        gps.tile_width = 8;
        make_map(2, 2, 3, TILETYPE_LAYER_FLOOR_1);
        game.main_interface.reset(0);
        game.main_interface.main_mode = MAIN_MODE_NONE;
        assigndesjobs = 0;
        // With no scrolling, a grid cell's column and row are also the x and y of the map tile
        // under it. The view starts on the middle one of three levels, leaving one above and one
        // below.
        scrollx = scrolly = 0;
        scrollz = 1;
        frame.left_col = 0;
        frame.right_col = COLS - 1;
        frame.grid_cols = COLS;
        frame.grid_rows = ROWS;
    }
    ~DesignationToolsTest() override
    {
        keepstead_hooks = saved_hooks;
        gps.tile_width = saved_tile_width;
        scrollx = saved_scroll[0];
        scrolly = saved_scroll[1];
        scrollz = saved_scroll[2];
        cursor = saved_cursor;
        for (int32_t k = 0; k < 4; ++k) plotinfo.path_cost[k] = saved_costs[k];
        d_init.play_flags.clear_flag(D_INIT_PLAY_KEYBOARD_CURSOR);
        // The button state is global as well, and a held button left set would go on painting or
        // dragging in a later test.
        enabler.mouse_left_click = enabler.mouse_left_held = enabler.mouse_in_grid = false;
        gps.mouse_column = gps.mouse_row = gps.mouse_pixel_x = gps.mouse_pixel_y = -1;
        game.main_interface.reset(0);
    }

    // The mouse on a grid cell (text display: the cell is the map tile).
    void mouse_at(int32_t col, int32_t row, bool click)
    {
        // The position is written both to the frame passed to the handlers and to the global mouse
        // state, so the two agree. The pixel values are the cell's left and top edges, with 12
        // pixels to a row.
        frame.mouse_col = gps.mouse_column = col;
        frame.mouse_row = gps.mouse_row = row;
        frame.mouse_px = gps.mouse_pixel_x = col * gps.tile_width;
        frame.mouse_py = gps.mouse_pixel_y = row * 12;
        enabler.mouse_in_grid = true;
        enabler.mouse_left_click = click;
    }
    // Clicks the option row with an empty key set, so that the result comes from the mouse alone.
    main_input_result click_row(int32_t col)
    {
        mouse_at(col, ROWS - 5, true);
        ui_key_set keys;
        return designation_options_link(frame, keys);
    }
    // Sends a single key. The mouse stays as the previous helper left it.
    main_input_result press(int32_t key)
    {
        ui_key_set keys{key};
        return designation_options_link(frame, keys);
    }
    // Clicks the map on the level in scrollz; a test chooses another level by changing scrollz
    // before the call.
    main_input_result click_map(int32_t x, int32_t y)
    {
        mouse_at(x, y, true);
        ui_key_set keys;
        return designate_on_map_link(frame, keys);
    }
    static game_interfacest &gi() { return game.main_interface; }
    // The traffic level a box wrote (the traffic tools mark the tiles these
    // tests follow); applying any box asks for job assignment.
    static uint32_t traffic(int32_t x, int32_t y, int32_t z)
    {
        // Bits 24 and 25 hold the level. Tool 31 writes 2 and tool 33 writes 1, so 0 marks a tile
        // that neither has reached.
        return (get_tile_designation(world, int16_t(x), int16_t(y), int16_t(z)) >> 24) & 3;
    }
    // The flag stays set once a box has raised it, so a test zeroes assigndesjobs before it asks
    // about a later box.
    static bool box_applied() { return assigndesjobs != 0; }
};

TEST_F(DesignationToolsTest, TheRowSlidesInsideTheInterfaceAndItsToggleMovesWithTheTool)
{
    // Wide: each group starts at its toolbar button.
    const int32_t anchor = 299 / 2 - 24;
    EXPECT_EQ(designation_row_start(DESIGNATION_GROUP_DIG, 0, 299), anchor);
    EXPECT_EQ(designation_row_start(DESIGNATION_GROUP_TRAFFIC, 0, 299), anchor + 42);
    // Narrow: pulled left to fit, but never left of the interface.
    EXPECT_EQ(designation_row_start(DESIGNATION_GROUP_DIG, 10, 140), 140 - 112);
    // Fitting the right end would need 100 - 112 = -12, so the left edge wins and the row starts
    // at 10.
    EXPECT_EQ(designation_row_start(DESIGNATION_GROUP_DIG, 10, 100), 10);

    // The offset counts from the start of the tool's row; -1 stands for a tool without a toggle.
    struct toggle_case {
        int32_t tool, offset;
    };
    for (const toggle_case &c : {toggle_case{0, 36}, toggle_case{3, 36}, toggle_case{7, 20}, toggle_case{9, 32},
                                 toggle_case{10, 20}, toggle_case{31, 32}, toggle_case{14, -1},
                                 toggle_case{35, -1}}) {
        const int32_t x0 = designation_row_start(group_of_designation_tool(c.tool), 0, COLS - 1);
        // A missing toggle must come back as plain -1, not as the row start minus one.
        EXPECT_EQ(designation_toggle_column(c.tool, x0), c.offset < 0 ? -1 : x0 + c.offset) << c.tool;
    }

    // The stairs tool has no rectangle pair: its columns do nothing, the
    // toggle at 36 still works.
    gi().designation_tool = 3;
    const int32_t x0 = designation_row_start(DESIGNATION_GROUP_DIG, 0, COLS - 1);
    // Offset 24 holds the rectangle button for other dig tools. The click is passed on, not
    // swallowed, and the rectangle key is treated the same way.
    EXPECT_EQ(click_row(x0 + 24), MAIN_INPUT_GO_ON);
    EXPECT_EQ(press(interface_key::DESIGNATE_RECTANGLE), MAIN_INPUT_GO_ON);
    // The toggle covers offsets 36 to 39, so 37 checks a cell inside it, not its edge.
    EXPECT_EQ(click_row(x0 + 37), MAIN_INPUT_DONE);
    EXPECT_EQ(gi().advanced_options_shown, 1);
    // A handler that acts on a click clears it, so that nothing later acts on it again.
    EXPECT_FALSE(enabler.mouse_left_click);
}

TEST_F(DesignationToolsTest, ToolsOfNoGroupShowNoRowAndTheHiddenDigModesAreDigTools)
{
    for (int32_t tool : {13, 22}) {
        gi().designation_tool = tool;
        // The keys would be valid for a dig tool. Here both must remain in the set, so that other
        // handlers can still use them.
        ui_key_set keys{interface_key::DESIGNATE_DIG, interface_key::DESIGNATE_RECTANGLE};
        EXPECT_EQ(designation_options_link(frame, keys), MAIN_INPUT_GO_ON);
        EXPECT_EQ(keys.size(), 2u);
        EXPECT_EQ(click_map(5, 5), MAIN_INPUT_GO_ON);
        EXPECT_TRUE(enabler.mouse_left_click);
        // The value -30000 marks an unset corner, so the map click did not start a selection.
        EXPECT_EQ(point.x, -30000);
    }
    for (int32_t tool : {2, 4}) {
        gi().designation_tool = tool;
        // The channel key works only if tools 2 and 4 count as part of the dig group, since the
        // key is looked up through the active tool's row.
        EXPECT_EQ(press(interface_key::DESIGNATE_CHANNEL), MAIN_INPUT_DONE) << tool;
        EXPECT_EQ(gi().designation_tool, 6);
    }
}

TEST_F(DesignationToolsTest, AButtonClickDropsTheSelectionAndAKeyKeepsIt)
{
    gi().designation_tool = 9;
    const int32_t x0 = designation_row_start(DESIGNATION_GROUP_SMOOTH, 0, COLS - 1);
    // Sets a first corner by hand. Changing the tool by key must keep it, while changing by button
    // must clear it.
    point = map_cursorst{4, 4, 1};
    EXPECT_EQ(press(interface_key::DESIGNATE_TRACK), MAIN_INPUT_DONE);
    EXPECT_EQ(gi().designation_tool, 10);
    EXPECT_EQ(point.x, 4);
    EXPECT_EQ(click_row(x0 + 12), MAIN_INPUT_DONE);
    EXPECT_EQ(gi().designation_tool, 12);
    EXPECT_EQ(point.x, -30000);
    // Offset 20 is the toggle while the track tool 10 is active, but the click before has switched
    // to tool 12, where it is the rectangle button.
    EXPECT_EQ(click_row(x0 + 21), MAIN_INPUT_DONE);
    EXPECT_EQ(gi().paint_rectangle_mode, 1);
}

TEST_F(DesignationToolsTest, AdvancedOptionsFilterPriorityAndBlueprints)
{
    // Tool 5 shares the dig row but is not the dig tool, so it separates the two conditions on the
    // filter keys: the first press fails because the options are closed, the second because of the
    // tool.
    gi().designation_tool = 5;
    const int32_t t = designation_toggle_column(5, designation_row_start(DESIGNATION_GROUP_DIG, 0, COLS - 1));
    // The dig filter keys need the advanced options and the dig tool itself.
    EXPECT_EQ(press(interface_key::DESIGNATE_MINE_MODE_GEM), MAIN_INPUT_GO_ON);
    EXPECT_EQ(press(interface_key::DESIGNATE_TOGGLE_ADVANCED_OPTIONS), MAIN_INPUT_DONE);
    EXPECT_EQ(press(interface_key::DESIGNATE_MINE_MODE_GEM), MAIN_INPUT_GO_ON);
    gi().designation_tool = 0;
    EXPECT_EQ(press(interface_key::DESIGNATE_MINE_MODE_GEM), MAIN_INPUT_DONE);
    EXPECT_EQ(gi().dig_filter_mode, 3);
    // Priorities start 28 past the toggle in the dig group.
    EXPECT_EQ(click_row(t + 28 + 4 * 2), MAIN_INPUT_DONE);
    EXPECT_EQ(gi().designation_priority, 3000);
    EXPECT_EQ(gi().show_designation_priorities, 1);
    EXPECT_EQ(press(interface_key::DESIGNATE_TOGGLE_MARKER), MAIN_INPUT_DONE);
    EXPECT_EQ(gi().blueprint_mode, 1);
    // The conversion buttons come after the priorities, and offset 28 + 32 + 8 picks tool 24,
    // which turns orders into blueprints.
    EXPECT_EQ(click_row(t + 28 + 32 + 8), MAIN_INPUT_DONE);
    EXPECT_EQ(gi().designation_tool, 24);
    // Chop: priorities right after the toggle, its own conversion tools.
    gi().designation_tool = 7;
    const int32_t tc = designation_toggle_column(7, designation_row_start(DESIGNATION_GROUP_CHOP, 0, COLS - 1));
    // No filter buttons stand between in this group, so the first priority, 1000, is only 8 past
    // the toggle.
    EXPECT_EQ(click_row(tc + 8), MAIN_INPUT_DONE);
    EXPECT_EQ(gi().designation_priority, 1000);
    // The same key means another tool in each group: for chopping it selects 25, where mining has
    // its own pair, 23 and 24.
    EXPECT_EQ(press(interface_key::DESIGNATE_MARKER_TO_STANDARD), MAIN_INPUT_DONE);
    EXPECT_EQ(gi().designation_tool, 25);
    EXPECT_EQ(press(interface_key::DESIGNATE_TOGGLE_ADVANCED_OPTIONS), MAIN_INPUT_DONE);
    EXPECT_EQ(gi().advanced_options_shown, 0);
}

TEST_F(DesignationToolsTest, TrafficSlidersFollowTheHeldButtonAndBoxesOpenEmpty)
{
    gi().designation_tool = 33;
    gi().advanced_options_shown = 1;
    const int32_t t = designation_toggle_column(33, designation_row_start(DESIGNATION_GROUP_TRAFFIC, 0, COLS - 1));
    const int32_t cw = gps.tile_width;
    // Row 2 (low) of the panel.
    mouse_at(t + 20, ROWS - 15 + 6, true);
    ui_key_set keys;
    EXPECT_EQ(designation_options_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(gi().traffic_cost_dragging[2], 1);

    enabler.mouse_left_held = true;
    struct drag_case {
        int32_t px, value;
    };
    // The ends of the slider are pixels (t + 13) * 8 + 2 for cost 1 and (t + 37) * 8 - 3 for cost
    // 100. Positions beyond them, such as pixel 0 or column t + 60, are clamped to the same two
    // costs.
    for (const drag_case &c : {drag_case{(t + 13) * cw + 2, 1}, drag_case{0, 1}, drag_case{(t + 37) * cw - 3, 100},
                               drag_case{(t + 60) * cw, 100}}) {
        // This row is outside the panel. Once a drag has begun only the horizontal position
        // counts, so the pointer may leave the slider's row.
        mouse_at(t + 20, ROWS - 5, true);
        // Written after mouse_at, which would otherwise set the pixel to the left edge of its
        // column.
        frame.mouse_px = c.px;
        EXPECT_EQ(designation_options_link(frame, keys), MAIN_INPUT_GO_ON) << c.px;
        EXPECT_TRUE(enabler.mouse_left_click) << "a drag frame consumes nothing";
        EXPECT_EQ(plotinfo.path_cost[2], c.value) << c.px;
    }
    // Dragging row 2 must not change the costs of the other rows.
    EXPECT_EQ(plotinfo.path_cost[0], saved_costs[0]);
    enabler.mouse_left_held = false;
    // The first frame without the held button ends the drag, wherever the pointer is.
    mouse_at(t + 20, ROWS - 30, false);
    designation_options_link(frame, keys);
    EXPECT_EQ(gi().traffic_cost_dragging[2], 0);

    // Text left from an earlier edit must be gone when the box opens, so that typing starts from
    // nothing.
    gi().traffic_cost_entry[1] = "12";
    mouse_at(t + 40, ROWS - 15 + 3, true);
    EXPECT_EQ(designation_options_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(gi().traffic_cost_editing[1], 1);
    EXPECT_TRUE(gi().traffic_cost_entry[1].empty());
}

TEST_F(DesignationToolsTest, RectanglesTakeTwoClicksAndStairsNeedTwoLevels)
{
    gi().designation_tool = 31;
    gi().paint_rectangle_mode = 1;
    EXPECT_EQ(click_map(3, 4), MAIN_INPUT_DONE);
    EXPECT_EQ(point.x, 3);
    EXPECT_FALSE(box_applied());
    // The level changes between the two clicks, so the box covers levels 1 and 2 as well as x 3 to
    // 6 and y 4 to 8.
    scrollz = 2;
    EXPECT_EQ(click_map(6, 8), MAIN_INPUT_DONE);
    EXPECT_TRUE(box_applied());
    for (const auto &inside : {std::array<int32_t, 3>{3, 4, 1}, {6, 8, 2}, {4, 6, 1}, {6, 4, 2}})
        EXPECT_EQ(traffic(inside[0], inside[1], inside[2]), 2u) << inside[0] << "," << inside[1] << "," << inside[2];
    // The tiles lie just past the box at its low x, high x, high y and low z sides, so a bound
    // that is off by one shows up.
    for (const auto &outside : {std::array<int32_t, 3>{2, 4, 1}, {7, 8, 2}, {3, 9, 1}, {4, 6, 0}})
        EXPECT_EQ(traffic(outside[0], outside[1], outside[2]), 0u) << outside[0] << "," << outside[1];
    EXPECT_EQ(point.x, -30000);

    // Cleared because the rectangle above has already raised the flag.
    assigndesjobs = 0;
    gi().designation_tool = 3;
    gi().paint_rectangle_mode = 0;  // the stairs tool always takes corners
    click_map(3, 4);
    // The view is still on level 2 for both corners, so the stairs have no second level. Refusing
    // keeps the first corner, and the user needs only to change level and click again.
    click_map(5, 5);
    EXPECT_FALSE(box_applied()) << "same level refused";
    EXPECT_EQ(point.x, 3) << "the first corner stays";
    // The box now runs from level 2 down to level 0, which is enough for stairs.
    scrollz = 0;
    click_map(5, 5);
    EXPECT_TRUE(box_applied());

    // The top toolbar strip is never the map.
    gi().designation_tool = 0;
    gi().paint_rectangle_mode = 1;
    EXPECT_EQ(click_map(40, 2), MAIN_INPUT_GO_ON);
    EXPECT_EQ(point.x, -30000);
}

TEST_F(DesignationToolsTest, FreeDrawPaintsEveryHeldFrameAndLeavesTheClick)
{
    gi().designation_tool = 33;
    gi().paint_rectangle_mode = 0;
    // Painting depends on the held button. Each pass of the loop stands for one frame with the
    // pointer one tile further along.
    enabler.mouse_left_held = true;
    for (int32_t frame_no = 0; frame_no < 3; ++frame_no) {
        // Free draw reports that input should go on and leaves the click set, unlike a rectangle
        // corner, which consumes it.
        EXPECT_EQ(click_map(10 + frame_no, 5), MAIN_INPUT_GO_ON);
        EXPECT_TRUE(enabler.mouse_left_click);
        EXPECT_EQ(traffic(10 + frame_no, 5, 1), 1u) << frame_no;
    }
    // These two tiles border the last painted one, so a frame paints only the tile under the
    // pointer.
    EXPECT_EQ(traffic(13, 5, 1), 0u);
    EXPECT_EQ(traffic(12, 6, 1), 0u);
    enabler.mouse_left_held = false;
    assigndesjobs = 0;
    // A click without the held button paints nothing in this mode.
    click_map(14, 5);
    EXPECT_FALSE(box_applied());
    EXPECT_EQ(traffic(14, 5, 1), 0u);
}

TEST_F(DesignationToolsTest, PointerAndKeyboardKeepTheirOwnFirstCorners)
{
    // The keyboard path needs this setting, and the destructor turns it off again.
    d_init.play_flags.set_flag(D_INIT_PLAY_KEYBOARD_CURSOR);
    gi().designation_tool = 31;
    gi().paint_rectangle_mode = 1;
    click_map(2, 2);  // pointer corner
    cursor = map_cursorst{9, 9, 1};
    ui_key_set keys{interface_key::SELECT};
    // The select key takes the cursor's tile as a first corner of its own. Had it been paired with
    // the pointer's corner at 2,2, a box up to 9,9 would have been applied here.
    EXPECT_EQ(designate_on_map_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_TRUE(keys.empty());
    EXPECT_FALSE(box_applied()) << "the pointer's corner is not the keyboard's";
    EXPECT_EQ(keyboard_selection_start.x, 9);
    // Pairs with the pointer's corner at 2,2 and not with the later keyboard one, so the box is
    // 2,2 to 4,4 and the tiles 5,5 and 9,9 stay clear.
    click_map(4, 4);  // the pointer's second corner
    EXPECT_TRUE(box_applied());
    EXPECT_EQ(traffic(2, 2, 1), 2u);
    EXPECT_EQ(traffic(4, 4, 1), 2u);
    EXPECT_EQ(traffic(5, 5, 1), 0u);
    EXPECT_EQ(traffic(9, 9, 1), 0u);
    EXPECT_EQ(keyboard_selection_start.x, -30000) << "an applied box clears both corners";

    // Without a rectangle the keyboard marks the single tile.
    gi().paint_rectangle_mode = 0;
    cursor = map_cursorst{7, 6, 1};
    // The earlier select emptied the set, so the key has to be put in again.
    keys = {interface_key::SELECT};
    designate_on_map_link(frame, keys);
    EXPECT_EQ(traffic(7, 6, 1), 2u);
    EXPECT_EQ(traffic(7, 7, 1), 0u);
    EXPECT_EQ(traffic(6, 6, 1), 0u);
}

TEST_F(DesignationToolsTest, ATrackOntoItsFirstTileDesignatesNothingAndKeepsTheCorner)
{
    gi().designation_tool = 10;
    click_map(5, 5);
    // The first click stores only the corner and leaves the route's ends unset.
    EXPECT_EQ(gi().track_path_ends[0], -30000);
    // A route needs two different tiles. Repeating the first one changes nothing, and the kept
    // corner lets the next click at 8,5 finish the track from 5,5.
    click_map(5, 5);
    EXPECT_EQ(point.x, 5);
    EXPECT_EQ(world.get_occupancy(5, 5, 1) & TRACK_MASK, 0u);
    click_map(8, 5);
    EXPECT_EQ(point.x, -30000);
    // The start connects only forward and the end only back, while the tile between has both
    // directions.
    EXPECT_EQ(world.get_occupancy(5, 5, 1) & TRACK_MASK, TRACK_E);
    EXPECT_EQ(world.get_occupancy(6, 5, 1) & TRACK_MASK, TRACK_E | TRACK_W);
    EXPECT_EQ(world.get_occupancy(8, 5, 1) & TRACK_MASK, TRACK_W);
    // A track route does not raise the job assignment flag that applying a box does.
    EXPECT_FALSE(box_applied());
}

TEST_F(DesignationToolsTest, ARouteSkipsHiddenTilesButItsNeighboursConnectTowardThem)
{
    gi().blueprint_mode = 1;
    gi().designation_priority = 2000;
    // Block 0,0 begins at tile 0,0, so its array indices are the same as map coordinates here.
    map_blockst *block = world.get_map_block(0, 0, 1);
    block->designation[3][2] |= DESIG_HIDDEN;
    // Smoothing and engraving are planted on the first tile to show that a track order removes
    // them.
    block->designation[2][2] |= DESIG_SMOOTH | DESIG_ENGRAVE;
    // The three lists are read in step: the route is 2,2 then 3,2 then 4,2 then 4,3, and last a
    // diagonal step to 5,4.
    const std::vector<int16_t> xs{2, 3, 4, 4, 5}, ys{2, 2, 2, 3, 4}, zs{1, 1, 1, 1, 1};
    designate_track_route(world, xs, ys, zs);
    // The east connection points at the hidden tile, which gets no track itself. Tile 4,2 likewise
    // keeps its west connection.
    EXPECT_EQ(world.get_occupancy(2, 2, 1) & TRACK_MASK, TRACK_E);
    EXPECT_EQ(world.get_occupancy(3, 2, 1) & TRACK_MASK, 0u) << "hidden";
    EXPECT_EQ(world.get_occupancy(4, 2, 1) & TRACK_MASK, TRACK_W | TRACK_S);
    // A diagonal step keeps only its north-south connection.
    EXPECT_EQ(world.get_occupancy(4, 3, 1) & TRACK_MASK, TRACK_N | TRACK_S);
    // The step from 4,3 to 5,4 changes both x and y. Only the change in y counts, so one tile gets
    // south, the other north, and neither gets east or west.
    EXPECT_EQ(world.get_occupancy(5, 4, 1) & TRACK_MASK, TRACK_N);
    EXPECT_EQ(block->designation[2][2] & (DESIG_SMOOTH | DESIG_ENGRAVE), 0u);
    EXPECT_NE(world.get_occupancy(2, 2, 1) & 0x1000000u, 0u) << "blueprint";
    ASSERT_NE(get_designation_priority_event(world, 2, 2, 1), nullptr);
    EXPECT_EQ(get_designation_priority_event(world, 2, 2, 1)->priority[2][2], 2000);
    // The hidden tile shares the block's priority record with its neighbours, so the record exists
    // but its entry stays 0.
    EXPECT_EQ(get_designation_priority_event(world, 3, 2, 1)->priority[3][2], 0);

    // A tile already carved that way is left alone.
    gi().blueprint_mode = 0;
    // With blueprint mode off, rewriting the tile would clear its blueprint bit. The bit is still
    // set, which shows that the tile was skipped.
    designate_track_route(world, xs, ys, zs);
    EXPECT_NE(world.get_occupancy(2, 2, 1) & 0x1000000u, 0u);
}

} // namespace

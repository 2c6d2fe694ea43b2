// The drawing side of an active designation tool: the title box with its
// stairs warning, the options bar's help entries where the input's buttons
// are, and the traffic cost panel's knob and typed values.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "keepstead/designation_panels.h"
#include "keepstead/designation_tools.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "render/support/screen_fixture.h"
#include "ui/support/grid_reading.h"

namespace {

// Fixture that draws onto a 200 by 60 grid and then reads back either the text on it or the help
// entry chosen for the mouse position. The drawing functions take their state from globals, so the
// ones changed here are saved first and put back afterwards.
struct DesignationPanels : testing::Test {
    static constexpr int32_t W = 200, H = 60;
    scoped_screen grid{W, H};
    // Member initializers run before the constructor body, so these hold the values from before
    // the test.
    int32_t saved_z = scrollz;
    int32_t saved_costs[4] = {plotinfo.path_cost[0], plotinfo.path_cost[1], plotinfo.path_cost[2],
                              plotinfo.path_cost[3]};

    DesignationPanels() { game.main_interface.reset(0); }
    ~DesignationPanels() override
    {
        scrollz = saved_z;
        for (int32_t k = 0; k < 4; ++k) plotinfo.path_cost[k] = saved_costs[k];
        // Moves the mouse off the grid, so that a later drawing finds nothing under it.
        gps.mouse_column = gps.mouse_row = -1;
        game.main_interface.reset(0);
    }
    static game_interfacest &gi() { return game.main_interface; }
    // Returns the help entry that drawing the options bar picks for a cell. The index is set to -1
    // before the draw, so -1 afterwards means that no button claimed the cell.
    int32_t hovered(int32_t col, int32_t row)
    {
        gps.mouse_column = col;
        gps.mouse_row = row;
        gi().hover_help_index = -1;
        draw_designation_options(0, W - 1, 0);
        return gi().hover_help_index;
    }
};

TEST_F(DesignationPanels, TitlesFollowTheToolTheFilterAndTheBlueprintMode)
{
    // The arguments are the tool, the mining filter and the blueprint mode. The filter changes the
    // title of tool 0, the conversion tool 24 keeps its own wording in blueprint mode, and a tool
    // without a title gives an empty string.
    EXPECT_EQ(designation_title(0, 2, false), "Vein and gem mining");
    EXPECT_EQ(designation_title(0, 0, true), "Regular mining blueprint");
    EXPECT_EQ(designation_title(10, 0, true), "Track carving blueprint");
    EXPECT_EQ(designation_title(24, 0, true), "Converting mining to blueprint");
    EXPECT_EQ(designation_title(13, 0, false), "");

    gi().designation_tool = 3;
    // The first corner is on level 7. While level 7 is viewed, a second corner would give a box of
    // one level, which stairs cannot use, so the warning shows. Viewing level 6 would span two
    // levels and removes it.
    point = map_cursorst{4, 4, 7};
    scrollz = 7;
    draw_designation_title(0);
    EXPECT_TRUE(shows("Stair mining"));
    EXPECT_TRUE(shows("Must span multiple elevations"));
    // Without this the warning from the first draw would still be on the grid.
    gps.clear();
    scrollz = 6;
    draw_designation_title(0);
    EXPECT_FALSE(shows("Must span multiple elevations"));
    // The fixture does not put the corner back, so the test clears it.
    point = map_cursorst{};
}

TEST_F(DesignationPanels, TheBarsHelpSitsOnTheInputsButtons)
{
    gi().designation_tool = 3;
    // S is the column of the row's first button and B its top row. Buttons are 4 columns wide and
    // the checks reach down to B + 2, so S + 5 falls on the second button.
    const int32_t S = designation_row_start(DESIGNATION_GROUP_DIG, 0, W - 1);
    const int32_t B = H - 6;
    EXPECT_EQ(hovered(S + 5, B), 4);
    EXPECT_EQ(hovered(S + 25, B + 1), -1) << "no paint buttons for stairs";
    EXPECT_EQ(hovered(S + 36, B + 2), 24);
    EXPECT_EQ(gi().hover_help_pos[1], B - 2);
    gi().advanced_options_shown = 1;
    // The same toggle gives help 25 in place of 24 once the advanced options are open.
    EXPECT_EQ(hovered(S + 36, B), 25);
    EXPECT_EQ(hovered(S + 44, B), -1) << "the mine filter only for the dig tool";
    // The priorities begin at offset 64, which is 28 past the toggle at 36. Adding 8 skips two
    // buttons and lands on the third.
    EXPECT_EQ(hovered(S + 64 + 8, B), 15);
    EXPECT_EQ(hovered(S + 96, B), 21);
    gi().designation_tool = 0;
    EXPECT_EQ(hovered(S + 52, B), 11);

    gi().designation_tool = 10;
    const int32_t T = designation_row_start(DESIGNATION_GROUP_SMOOTH, 0, W - 1);
    EXPECT_EQ(hovered(T + 20, B), 82) << "the track tool's toggle moves left";
    // The priorities follow 8 past the toggle, so they move left with it.
    EXPECT_EQ(hovered(T + 28, B), 70);
}

TEST_F(DesignationPanels, TrafficCostsShowTheirKnobAndTheTypedValue)
{
    // Positions are in eighths of a column. Cost 1 puts the knob at 10 * 8 + 6 = 86 and cost 100
    // at 275, so 99 steps of cost are spread over 189 eighths.
    EXPECT_EQ(traffic_knob_eighths(10, 1), 10 * 8 + 6);
    EXPECT_EQ(traffic_knob_eighths(10, 100), 10 * 8 + 6 + 189);

    gi().designation_tool = 31;
    gi().advanced_options_shown = 1;
    const int32_t S = designation_row_start(DESIGNATION_GROUP_TRAFFIC, 0, W - 1);
    // The panel starts 8 columns past the toggle at offset 32. Its rows are 3 apart from B - 8, so
    // cost 1 is read at + 3 and cost 2 at + 6.
    const int32_t P = S + 40, B = H - 6;
    plotinfo.path_cost[2] = 37;
    // Only row 1 is being edited, so it shows the typed text with a cursor, while row 2 shows its
    // stored cost.
    gi().traffic_cost_editing[1] = 1;
    gi().traffic_cost_entry[1] = "4";
    draw_designation_options(0, W - 1, 500);
    EXPECT_EQ(seen_row(B - 8 + 6, P + 31, 2), "37");
    EXPECT_EQ(seen_row(B - 8 + 3, P + 31, 2), "4_");
    gps.clear();
    gi().traffic_cost_entry[1].clear();
    // The last argument drives the blinking: the cursor is drawn at 500 and absent at 1500.
    draw_designation_options(0, W - 1, 1500);
    EXPECT_NE(seen_row(B - 8 + 3, P + 31, 1), "_") << "the cursor blinks off";
    EXPECT_EQ(hovered(P + 10, B - 4), 103);
    EXPECT_EQ(hovered(S, B), 97);
    EXPECT_EQ(gi().hover_help_pos[1], B - 14) << "help rises over the open panel";
}

} // namespace

namespace {

TEST_F(DesignationPanels, ToolbarButtonsTakeTheirActiveHelpAndANarrowInterfaceMovesThem)
{
    const int32_t A = (0 + W - 1) / 2 - 24;
    // Draws the toolbar and the main mode buttons after one reset of the index, so the answer may
    // come from either of them.
    auto toolbar_help = [&](int32_t col) {
        gps.mouse_column = col;
        gps.mouse_row = H - 2;
        gi().hover_help_index = -1;
        draw_designation_toolbar(0, W - 1, 0);
        draw_main_mode_buttons(0, W - 1, 0);
        return gi().hover_help_index;
    };
    gi().designation_tool = -1;
    gi().main_mode = MAIN_MODE_NONE;
    EXPECT_EQ(toolbar_help(A + 1), 0);
    EXPECT_EQ(gi().hover_help_pos[1], H - 5);
    EXPECT_EQ(toolbar_help(A + 42), 95);
    // Tool 33 is a traffic tool, so the traffic button is now active and gives its other help.
    // With the cost panel open the help rises from row H - 5 to H - 20.
    gi().designation_tool = 33;
    gi().advanced_options_shown = 1;
    EXPECT_EQ(toolbar_help(A + 42), 96);
    EXPECT_EQ(gi().hover_help_pos[1], H - 20);
    gi().main_mode = MAIN_MODE_MATERIAL_CHOICE;
    EXPECT_EQ(toolbar_help(A + 22), 109);
    EXPECT_EQ(gi().hover_help_pos[1], H - 8);
    EXPECT_EQ(toolbar_help(A + 39), 175);

    // Too narrow for the centre: the toolbar starts 40 past the left edge.
    gps.mouse_column = 10 + 40;
    gps.mouse_row = H - 1;
    gi().hover_help_index = -1;
    gi().designation_tool = -1;
    // Centring as for A would give (10 + 120) / 2 - 24 = 41, which is left of the lower limit 10 +
    // 40 = 50. The mouse at column 50 therefore meets the first button.
    draw_designation_toolbar(10, 120, 0);
    EXPECT_EQ(gi().hover_help_index, 0);
}

} // namespace

namespace {

TEST_F(DesignationPanels, TheMiningTutorialBlinksTheInactiveButtonsItPointsAt)
{
    // The sweep table belongs to the global game state and is overwritten below, so the test keeps
    // a copy and restores it at the end.
    int32_t saved_sweep[24];
    std::copy(std::begin(game.light_sweep_button), std::end(game.light_sweep_button), saved_sweep);
    for (int32_t e = 0; e < 4; ++e)
        for (int32_t k = 0; k < 6; ++k) {
            // Gives the four entries staggered windows. Entry 0 becomes 0, 49, 50, 99, 100, 149
            // and entry 1 becomes 50, 99, 100, 149, 150, 199. At time 10 only the first has begun,
            // so column A is lit and A + 1 is not.
            const int32_t v = 50 * (e + 1);
            const int32_t values[6] = {v - 50, v - 1, v, v + 49, v + 50, v + 99};
            game.light_sweep_button[e * 6 + k] = values[k];
        }
    const int32_t A = (0 + W - 1) / 2 - 24;
    // A blinking cell shows as character 219, the solid block, in the top grid.
    auto lit = [](int32_t x, int32_t y) { return scoped_screen::top_cell(x, y).ch == 219; };
    help_popupst &help = gi().help_popup;
    help.open_topic(4);
    gi().designation_tool = -1;
    draw_designation_toolbar(0, W - 1, 10);
    EXPECT_TRUE(lit(A, H - 3));
    EXPECT_FALSE(lit(A + 1, H - 3)) << "its own window of the sweep";

    gps.clear();
    // The lit check reads the top grid, so its cells from the first draw are emptied here.
    std::fill(gps.top_grid.cells, gps.top_grid.cells_end, screen_cellst{});
    // Tool 5 belongs to the dig group, which makes the toolbar's dig button active. The flag then
    // moves the tutorial on to the stairs button in the options row.
    gi().designation_tool = 5;
    help.flags = 0x1;
    draw_designation_toolbar(0, W - 1, 10);
    draw_designation_options(0, W - 1, 10);
    EXPECT_FALSE(lit(A, H - 3)) << "an active button never blinks";
    const int32_t S = designation_row_start(DESIGNATION_GROUP_DIG, 0, W - 1);
    EXPECT_TRUE(lit(S + 4, H - 6)) << "the stairs button";
    EXPECT_FALSE(lit(S, H - 6)) << "the dig button waits for its own step";

    std::copy(std::begin(saved_sweep), std::end(saved_sweep), game.light_sweep_button);
}

} // namespace

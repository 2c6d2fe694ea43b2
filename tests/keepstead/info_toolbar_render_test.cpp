// The information toolbar: each button's help where the input's button is,
// the gap between the groups, and the reports button's help in the corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/info_toolbar_render.h"
#include "render/interface_icons.h"
#include "render/support/screen_fixture.h"
#include "render/texture_indices.h"

namespace {

// Draws the toolbar along the bottom of a 160 by 50 grid and reads back which help entry the
// drawing registered under the mouse. The help comes from drawing itself, so the mouse is placed
// first. The interface is reset before and after each test, and the mouse is taken off the grid at
// the end.
struct InfoToolbarRender : testing::Test {
    static constexpr int32_t W = 160, H = 50;
    scoped_screen grid{W, H};
    InfoToolbarRender() { game.main_interface.reset(0); }
    ~InfoToolbarRender() override
    {
        gps.mouse_column = gps.mouse_row = -1;
        game.main_interface.reset(0);
    }
    static int32_t hovered(int32_t col, int32_t row)
    {
        gps.mouse_column = col;
        gps.mouse_row = row;
        // Cleared before drawing, so that a cell without a button reads -1 and not the entry found
        // by the previous call.
        game.main_interface.hover_help_index = -1;
        draw_info_toolbar(2, W - 3, 0);
        draw_reports_button(2);
        return game.main_interface.hover_help_index;
    }
};

TEST_F(InfoToolbarRender, ButtonsRegisterTheirHelpAndHotKeys)
{
    const game_interfacest &gi = game.main_interface;
    struct case_t {
        int32_t col, row, entry;
    };
    // Buttons are four columns wide: column 2 + 12 + 3 = 17 is the last of the fourth button, and
    // 2 + 32 = 34 is the first past the eighth, where the gap begins. Row H - 4 is just above the
    // buttons.
    for (const case_t &c : {case_t{2, H - 3, 189}, case_t{2 + 12 + 3, H - 1, 192}, case_t{2 + 28, H - 2, 198},
                            case_t{2 + 32, H - 2, -1}, case_t{2, H - 4, -1}, case_t{W - 3 - 7, H - 2, 196},
                            case_t{W - 3, H - 3, 197}, case_t{4, 2, 386}})
        EXPECT_EQ(hovered(c.col, c.row), c.entry) << c.col << "," << c.row;
    hovered(W - 3 - 5, H - 2);
    EXPECT_EQ(gi.hover_help_hotkey, interface_key::D_SQUADS);
    // The help starts 50 columns left of the toolbar's right end: 157 - 50 = 107.
    EXPECT_EQ(gi.hover_help_pos[0], W - 3 - 50);
    hovered(3, 1);
    EXPECT_EQ(gi.hover_help_in_corner, 1);
    EXPECT_EQ(gi.hover_help_hotkey, interface_key::D_ANNOUNCE);
}

// Only the open tab's button shows its active form, and only while the
// window is open.
TEST_F(InfoToolbarRender, TheOpenTabsButtonAloneIsActive)
{
    const bool saved_holds = gps.interface_tile_set.holds_textures;
    gps.interface_tile_set.holds_textures = false;
    grid.set_graphics(true);
    // Each icon takes 12 texture slots, so icon k starts at first + k * 12.
    const int32_t first = TS_INTERFACE_ICON + int32_t(interface_icon::BUTTON_INFO_CREATURES) * 12;
    std::vector<int32_t> saved(gps.texture_indices.slot + first, gps.texture_indices.slot + first + 16 * 12);
    // Marks the first slot of 16 icons, eight inactive forms and then the eight active ones. Tab 7
    // thus reads 7007 while inactive and 7007 + 8 = 7015 while active.
    for (int32_t k = 0; k < 16; ++k) gps.texture_indices.slot[first + k * 12] = 7000 + k;
    // Row H - 3 is the buttons' top row, where an icon's first slot is drawn.
    auto tile = [](int32_t x) { return gps.main_grid.lower_texture[scoped_screen::index(x, H - 3)]; };

    game_interfacest &gi = game.main_interface;
    const uint32_t saved_tab = gi.info_window.current_tab;  // the window keeps its tab over a reset
    gi.info_window.current_tab = 7;
    draw_info_toolbar(2, W - 3, 0);
    EXPECT_EQ(tile(2 + 28), 7000 + 7) << "closed: inactive whatever the tab";
    gi.info_window.is_open = 1;
    draw_info_toolbar(2, W - 3, 0);
    EXPECT_EQ(tile(2 + 28), 7000 + 15);
    EXPECT_EQ(tile(2), 7000 + 0);

    gi.info_window.is_open = 0;
    gi.info_window.current_tab = saved_tab;
    // The texture table outlives the test, so the marked range is copied back.
    std::copy(saved.begin(), saved.end(), gps.texture_indices.slot + first);
    gps.interface_tile_set.holds_textures = saved_holds;
    grid.set_graphics(false);
}

} // namespace

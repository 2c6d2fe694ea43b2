// The view controls around the minimap: which controls a display and game
// type show and hover, the elevation bar's pieces and number, and the
// arena's status boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_mode.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/view_controls_render.h"
#include "render/support/screen_fixture.h"
#include "render/texture_indices.h"
#include "ui/support/grid_reading.h"
#include "world/world.h"

namespace {

// Draws the view controls into a 200 by 80 screen and checks what comes out: hover help indices,
// text cells and texture numbers. The drawing code takes its input from globals, so the members
// copy the game type, view level, arena settings and region height before the constructor body
// runs, and the destructor writes them back. Tests set those globals first, then draw with the
// right edge at column W - 1, then read the result. State outside those five values is put back by
// the test that changes it.
struct ViewControlsRender : testing::Test {
    static constexpr int32_t W = 200, H = 80;
    scoped_screen grid{W, H};
    int32_t saved_type = gametype;
    int32_t saved_z = scrollz;
    int32_t saved_conflict = world.arena_conflict_level;
    int32_t saved_morale = world.arena_morale;
    int32_t saved_region_z = world.region_z;

    ViewControlsRender() { game.main_interface.reset(0); }
    ~ViewControlsRender() override
    {
        gametype = saved_type;
        scrollz = saved_z;
        world.arena_conflict_level = saved_conflict;
        world.arena_morale = saved_morale;
        world.region_z = saved_region_z;
        // A mouse at -1, -1 is on no cell, so a position left by hovered() can't carry over into a
        // later test.
        gps.mouse_column = gps.mouse_row = -1;
        game.main_interface.reset(0);
    }
    // The help entry the controls register with the mouse on the cell.
    int32_t hovered(int32_t col, int32_t row)
    {
        gps.mouse_column = col;
        gps.mouse_row = row;
        // Cleared before each draw, so a result of -1 means that no control claimed the cell, not
        // that an old index survived.
        game.main_interface.hover_help_index = -1;
        game.main_interface.hover_help_in_corner = 0;
        draw_view_controls(W - 1, 0);
        return game.main_interface.hover_help_index;
    }
};

TEST_F(ViewControlsRender, TextDisplayAndTheArenaDropTheirControls)
{
    struct shown_case {
        view_control control;
        bool graphics, arena, shown;
    };
    // The zoom-out and surface rows both have graphics and the arena on, so their different
    // results come from the control itself.
    for (const shown_case &c : {
             shown_case{VIEW_CONTROL_FLUID_NUMBERS, false, false, true},
             shown_case{VIEW_CONTROL_RAMP_ARROWS, false, false, false},
             shown_case{VIEW_CONTROL_ZOOM_IN, false, false, false},
             shown_case{VIEW_CONTROL_ZOOM_OUT, true, true, true},
             shown_case{VIEW_CONTROL_SURFACE, true, true, false},
             shown_case{VIEW_CONTROL_DEEPEST, true, false, true},
             shown_case{VIEW_CONTROL_HELP, false, true, false},
             shown_case{VIEW_CONTROL_HOTKEYS, false, true, true},
         })
        EXPECT_EQ(view_control_shown(c.control, c.graphics, c.arena), c.shown) << c.control;

    gametype = 0;
    EXPECT_EQ(hovered(W - 29, 3), 374);
    // Reads the flag left by the hovered() call just above; another call in between would
    // overwrite it.
    EXPECT_EQ(game.main_interface.hover_help_in_corner, 1);
    EXPECT_EQ(hovered(W - 28, 9), 376);
    EXPECT_EQ(hovered(W - 26, 12), 381);
    EXPECT_EQ(hovered(W - 29, 11), -1) << "no zoom button in text display";
    gametype = 4;
    EXPECT_EQ(hovered(W - 29, 6), -1) << "no surface button in the arena";
    // Index 381 answered at row 12 in game type 0 and answers at row 5 here.
    EXPECT_EQ(hovered(W - 27, 5), 381) << "the toggles move up";

    grid.set_graphics(true);
    gametype = 0;
    // The same cell gave -1 in text display, so only the graphics switch accounts for the button.
    EXPECT_EQ(hovered(W - 29, 11), 383);
    EXPECT_EQ(hovered(W - 28, 14), 384);
    EXPECT_EQ(hovered(W - 27, 13), 382);
    grid.set_graphics(false);
}

TEST_F(ViewControlsRender, TheElevationBarScrollsWithTheViewLevel)
{
    // With H = 80, rb is 76 and mid is 76 - 57 / 2 = 48, the division dropping the half. Row mid
    // stands for the view level itself.
    const int32_t rb = H - 4, mid = rb - (rb - 19) / 2;
    struct piece_case {
        int32_t row, level, surface, piece;
    };
    // Each row up counts one level higher, and the piece follows from the distance below the
    // surface: 0 at it, 1 one below, 2 further down. Row 19 at view level 0 stands for level 48 -
    // 19 = 29, well under a surface of 40, hence piece 2.
    for (const piece_case &c : {piece_case{mid, 10, 10, 0}, piece_case{mid, 9, 10, 1}, piece_case{mid, 8, 10, 2},
                                piece_case{mid - 1, 9, 10, 0}, piece_case{mid + 1, 10, 10, 1},
                                piece_case{19, 0, 40, 2}})
        EXPECT_EQ(elevation_bar_piece(c.row, rb, c.level, c.surface), c.piece) << c.row << " " << c.level;

    gametype = 0;
    scrollz = 12;
    world.region_z = 95;
    draw_view_controls(W - 1, 0);
    // The number combines both globals: 12 + 95 = 107, shown less 100 as 7.
    EXPECT_EQ(seen_row(16, W - 18, 11), "Elevation 7");
}

TEST_F(ViewControlsRender, TheArenaShowsItsConflictLevelAndMorale)
{
    gametype = 4;
    world.arena_conflict_level = 3;
    world.arena_morale = 1;
    draw_view_controls(W - 1, 0);
    EXPECT_EQ(seen_row(19, W - 23, 14), "Conflict Level");
    EXPECT_EQ(seen_row(20, W - 23, 5), "Brawl");
    EXPECT_EQ(seen_row(22, W - 23, 14), "Morale/Fear On");

    // Without the clear, "Brawl" from the first draw could still be on the grid and fail the check
    // for its absence.
    gps.clear();
    world.arena_conflict_level = 9;
    world.arena_morale = 0;
    draw_view_controls(W - 1, 0);
    EXPECT_FALSE(shows("Brawl"));
    EXPECT_TRUE(shows("Morale/Fear Off"));
    // Starts at a value other than the expected 7, so the check proves that the call wrote the
    // colour.
    int8_t fg = 0;
    bool bright = false;
    EXPECT_STREQ(arena_conflict_word(0, fg, bright), "Encounter");
    EXPECT_EQ(fg, 7);
    EXPECT_FALSE(bright);
    // A level below the range gives an empty string rather than null, which EXPECT_STREQ would
    // tell apart.
    EXPECT_STREQ(arena_conflict_word(-1, fg, bright), "");
}

// Marked textures in the slots the pictures come from, read back from the
// grid's texture array.
TEST_F(ViewControlsRender, PausePlayAndZoomPicturesFollowTheHaltAndTheZoom)
{
    const bool saved_holds = gps.interface_tile_set.holds_textures;
    const int32_t saved_zoom = gps.map_zoom;
    const uint8_t saved_paused = paused;
    gps.interface_tile_set.holds_textures = false;  // the live slots hold the graphics form
    grid.set_graphics(true);
    const int32_t slots[] = {TS_BUTTON_PAUSE_ACTIVE, TS_BUTTON_PAUSE_INACTIVE, TS_BUTTON_PLAY_ACTIVE,
                             TS_BUTTON_PLAY_INACTIVE, TS_ZOOM_IN_ON, TS_ZOOM_IN_OFF};
    std::vector<int32_t> saved_slots;
    for (int32_t slot : slots) {
        saved_slots.push_back(gps.texture_indices.slot[slot]);
        // Adding the slot number gives each picture its own texture value, so a cell read back
        // names the exact slot it was drawn from.
        gps.texture_indices.slot[slot] = 5000 + slot;
    }
    auto texture_at = [](int32_t x, int32_t y) { return gps.main_grid.texture[scoped_screen::index(x, y)]; };

    gametype = 0;
    paused = 0;
    game.main_interface.trade_panel.open = 1;  // holds the game though unpaused
    // At 256 the zoom-in button takes its off picture; at 128, further down, it takes the on
    // picture.
    gps.map_zoom = 256;
    draw_view_controls(W - 1, 0);
    EXPECT_EQ(texture_at(W - 33, 0), 5000 + TS_BUTTON_PAUSE_ACTIVE);
    EXPECT_EQ(texture_at(W - 31, 0), 5000 + TS_BUTTON_PLAY_INACTIVE);
    EXPECT_EQ(texture_at(W - 29, 11), 5000 + TS_ZOOM_IN_OFF);

    // With the panel closed and paused still 0, nothing holds the game, so the two buttons swap
    // their active and inactive pictures.
    game.main_interface.trade_panel.open = 0;
    gps.map_zoom = 128;
    draw_view_controls(W - 1, 0);
    EXPECT_EQ(texture_at(W - 33, 0), 5000 + TS_BUTTON_PAUSE_INACTIVE);
    EXPECT_EQ(texture_at(W - 31, 0), 5000 + TS_BUTTON_PLAY_ACTIVE);
    EXPECT_EQ(texture_at(W - 29, 11), 5000 + TS_ZOOM_IN_ON);
    // The arena's pause button sits two columns further right.
    gametype = 4;
    // No clear is needed: this cell held the active play picture after the last draw, so the check
    // passes only if the pause button is drawn over it.
    draw_view_controls(W - 1, 0);
    EXPECT_EQ(texture_at(W - 31, 0), 5000 + TS_BUTTON_PAUSE_INACTIVE);

    // Entry k of saved_slots belongs to slots[k], as both were filled in the same order. The
    // checks above are EXPECT, which don't leave the test on failure, so this restoring still
    // runs.
    for (size_t k = 0; k < saved_slots.size(); ++k) gps.texture_indices.slot[slots[k]] = saved_slots[k];
    gps.interface_tile_set.holds_textures = saved_holds;
    gps.map_zoom = saved_zoom;
    paused = saved_paused;
    grid.set_graphics(false);
}

} // namespace

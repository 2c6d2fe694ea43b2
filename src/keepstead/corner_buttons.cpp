/*
 * Turns left clicks on fixed screen cells, and two toggle keys, into changes of the pause state,
 * the view and the display flags. The link tries the buttons in order; the hit test takes its
 * cells from one table that knows the arena and graphics layouts, and uses up the click on a hit,
 * so a single click triggers one button at most. View jumps set the level and then share one
 * ending that drops the followed unit or item and the cursor. An open help popup can hold back
 * some of the actions, and records a few of them in its flag bits.
 */
#include "keepstead/corner_buttons.h"

#include <algorithm>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "defs/d_init.h"
#include "input/interface_key_ids.h"
#include "keepstead/callbacks.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "keepstead/view_controls.h"
#include "render/screen.h"
#include "world/map_block.h"
#include "world/wall_shapes.h"
#include "world/world.h"

namespace {

// A hit clears the left click, so later tests in the same pass fail; a miss leaves it for them.
// Call it only when the answer will be acted on.
bool clicked(corner_button button, const main_input_framest &frame, bool arena, bool graphics)
{
    int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    if (!enabler.mouse_in_grid || !enabler.mouse_left_click) return false;
    if (!corner_button_cells(button, frame, arena, graphics, x1, x2, y1, y2)) return false;
    if (frame.mouse_col < x1 || frame.mouse_col > x2 || frame.mouse_row < y1 || frame.mouse_row > y2) return false;
    enabler.mouse_left_click = false;
    return true;
}

// The tutorial steps that keep the game paused or the view in place.
bool help_blocks_unpause(const help_popupst &help)
{
    // Topic 3 blocks for as long as it is open, topic 4 until bit 0x4 is set.
    return help.open && (help.topic == 3 || (help.topic == 4 && !(help.flags & 0x4)));
}

void view_centre(int32_t &cx, int32_t &cy, int32_t &w, int32_t &h)
{
    get_display_grid_size(w, h);
    // The inner max keeps the upper bound at 0 or more on an empty map, since clamp needs a low
    // bound that is not above the high one.
    cx = std::clamp(scrollx + w / 2, 0, std::max(world.map_size_x - 1, 0));
    cy = std::clamp(scrolly + h / 2, 0, std::max(world.map_size_y - 1, 0));
}

void jump_to_surface(bool deepest)
{
    int32_t cx = 0, cy = 0, w = 0, h = 0;
    view_centre(cx, cy, w, h);
    const int16_t ground = get_ground_level(world, int16_t(cx), int16_t(cy));
    // -30000 means the column gave no ground level; the view then stays on its current level, and
    // the search below starts from there.
    if (ground != -30000) scrollz = ground;
    if (deepest) {
        // The search covers the window less a cell at the edges, cut to the map: with w = 80 and
        // cx = 100 it runs from 61 to 139.
        const int32_t x1 = std::max(cx - w / 2 + 1, 0), x2 = std::min(cx + w / 2 - 1, world.map_size_x - 1);
        const int32_t y1 = std::max(cy - h / 2 + 1, 0), y2 = std::min(cy + h / 2 - 1, world.map_size_y - 1);
        for (int32_t x = x1; x <= x2; ++x)
            for (int32_t y = y1; y <= y2; ++y)
                for (int32_t z = 0; z < scrollz; ++z) {
                    if (tile_is_below_loaded_column(world, int16_t(x), int16_t(y), int16_t(z))) continue;
                    if (get_tile_designation(world, int16_t(x), int16_t(y), int16_t(z)) & 0x200) continue;
                    scrollz = z;
                    break;
                }
    }
    reset_view_after_jump();
}

} // namespace

void reset_view_after_jump()
{
    plotinfo.followed_unit = -1;
    plotinfo.followed_item = -1;
    cursor = map_cursorst{};
    if (keepstead_hooks.scroll_view_to_cursor) keepstead_hooks.scroll_view_to_cursor();
    game.view_refresh_request = 1;
    game.view_level_changed = 1;
    gps.request_redraw(2);
}

bool corner_button_cells(corner_button button, const main_input_framest &frame, bool arena, bool graphics,
                         int32_t &x1, int32_t &x2, int32_t &y1, int32_t &y2)
{
    // In the arena the help button is gone and pause, play and menu move two columns right: with K
    // = 100 the menu goes from 95-96 to 97-98, the cells help has elsewhere.
    const int32_t K = frame.corner_col, A = arena ? 2 : 0;
    const int32_t lift = arena ? 6 : 0;  // the toggles sit six rows higher in the arena
    switch (button) {
    case CORNER_PAUSE: x1 = K + A - 9, x2 = K + A - 8, y1 = 0, y2 = 1; return true;
    case CORNER_PLAY: x1 = K + A - 7, x2 = K + A - 6, y1 = 0, y2 = 1; return true;
    case CORNER_GAME_MENU: x1 = K + A - 5, x2 = K + A - 4, y1 = 0, y2 = 1; return true;
    case CORNER_HELP: x1 = K - 3, x2 = K - 2, y1 = 0, y2 = 1; return !arena;
    case CORNER_HOT_KEYS: x1 = K - 5, x2 = K - 2, y1 = 2, y2 = 4; return true;
    case CORNER_SURFACE: x1 = K - 5, x2 = K - 2, y1 = 5, y2 = 7; return !arena;
    case CORNER_DEEPEST: x1 = K - 5, x2 = K - 2, y1 = 8, y2 = 10; return !arena;
    case CORNER_FLUID_NUMBERS: x1 = K - 3, x2 = K - 2, y1 = 11 - lift, y2 = 12 - lift; return true;
    case CORNER_RAMPS: x1 = K - 3, x2 = K - 2, y1 = 13 - lift, y2 = 14 - lift; return graphics;
    case CORNER_ZOOM_IN: x1 = K - 5, x2 = K - 4, y1 = 11 - lift, y2 = 12 - lift; return graphics;
    case CORNER_ZOOM_OUT: x1 = K - 5, x2 = K - 4, y1 = 13 - lift, y2 = 14 - lift; return graphics;
    default: return false;
    }
}

main_input_result corner_buttons_link(main_input_framest &frame, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    const bool arena = gametype == 4, graphics = screenst::graphics_mode();
    if (clicked(CORNER_PAUSE, frame, arena, graphics)) {
        keys.clear();
        paused = 1;
        game.view_refresh_request = 1;
        return MAIN_INPUT_DONE;
    }
    if (clicked(CORNER_PLAY, frame, arena, graphics)) {
        keys.clear();
        // The click is used up even when the popup forbids unpausing, so it does not reach the map
        // or another button.
        if (!help_blocks_unpause(gi.help_popup)) {
            paused = 0;
            // Past the block above, topic 4 already has bit 0x4; bit 0x8 is set once, on the first
            // play click, and the redraw is asked for only then.
            if (gi.help_popup.open && gi.help_popup.topic == 4 && !(gi.help_popup.flags & 0x8)) {
                gi.help_popup.flags |= 0x8;
                gps.request_redraw(2);
            }
        }
        return MAIN_INPUT_DONE;
    }
    if (clicked(CORNER_GAME_MENU, frame, arena, graphics)) {
        keys.clear();
        if (keepstead_hooks.open_game_menu) keepstead_hooks.open_game_menu(0);
        return MAIN_INPUT_DONE;
    }
    const bool help_free = !gi.help_popup.open || gi.help_popup.topic == 11 || gi.help_popup.topic == 52;
    // The topic is tested before the click, so a blocked help button leaves the click unused.
    if (help_free && clicked(CORNER_HELP, frame, arena, graphics)) {
        keys.clear();
        if (keepstead_hooks.open_game_menu) keepstead_hooks.open_game_menu(2);
        return MAIN_INPUT_DONE;
    }
    // No return here: the click is spent, the frame carries the news on, and the toggle keys below
    // can still act in the same pass.
    if (clicked(CORNER_HOT_KEYS, frame, arena, graphics)) frame.hotkeys_clicked = true;
    for (const bool deepest : {false, true}) {
        if (!clicked(deepest ? CORNER_DEEPEST : CORNER_SURFACE, frame, arena, graphics)) continue;
        if (!gi.help_popup.blocks_view_jump()) jump_to_surface(deepest);
        return MAIN_INPUT_DONE;
    }
    auto toggle = [&](corner_button button, int32_t key, int32_t flag) {
        const bool by_key = keys.count(key) && !frame.tool_keys_active;
        // A click and a key do the same, but the key counts only while no tool claims the keys,
        // and only the key path empties the key set.
        if (!clicked(button, frame, arena, graphics) && !by_key) return false;
        if (by_key) keys.clear();
        if (d_init.display_flags.is_set(flag))
            d_init.display_flags.clear_flag(flag);
        else
            d_init.display_flags.set_flag(flag);
        gps.request_redraw(2);
        return true;
    };
    if (toggle(CORNER_FLUID_NUMBERS, interface_key::D_TOGGLE_FLUID_NUMBERS, D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS))
        return MAIN_INPUT_DONE;
    // Without graphics the pass ends here, so the ramp key has no effect either, not just the
    // missing button.
    if (!graphics) return MAIN_INPUT_GO_ON;
    if (toggle(CORNER_RAMPS, interface_key::D_TOGGLE_RAMP_INDICATORS, D_INIT_DISPLAY_SHOW_RAMP_ARROWS))
        return MAIN_INPUT_DONE;
    for (const bool in : {true, false}) {
        if (!clicked(in ? CORNER_ZOOM_IN : CORNER_ZOOM_OUT, frame, arena, graphics)) continue;
        // After a zoom the link still answers GO_ON, so the keys are emptied to keep the later
        // links from acting on them.
        keys.clear();
        zoom_map_view(in);
        help_popupst &help = gi.help_popup;
        const uint32_t bit = in ? 0x10 : 0x20;
        // Bits 0x2 and 0x4 must both be set before a zoom counts; 0x10 records zooming in and 0x20
        // zooming out, once each.
        if (help.open && help.topic == 3 && (help.flags & 0x2) && (help.flags & 0x4) && !(help.flags & bit)) {
            help.flags |= bit;
            gps.request_redraw(2);
        }
    }
    return MAIN_INPUT_GO_ON;
}

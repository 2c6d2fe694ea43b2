/*
 * Handles clicks and keys aimed at the map view rather than at an open panel. The steps run in a
 * fixed order: the reports button, the notification icons, squad and plain map clicks, the zoom
 * keys, the keyboard cursor, then scrolling. A click that is used up ends the pass, while the zoom
 * and cursor steps let it run on to the scroll keys. With no scroll key down, the view goes on
 * following its unit or item; a move clears both followed ids so that the next idle pass does not
 * pull the view back. No path returns MAIN_INPUT_GO_ON, so this link ends the chain.
 */
#include "keepstead/view_keys.h"

#include "core/enabler.h"
#include "defs/d_init.h"
#include "input/interface_key_ids.h"
#include "keepstead/callbacks.h"
#include "keepstead/game.h"
#include "keepstead/keepstead_tick.h"
#include "keepstead/main_input.h"
#include "keepstead/main_view.h"
#include "keepstead/map_input.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report_panel.h"
#include "keepstead/squad_order_delivery.h"
#include "keepstead/stockpile_tools.h"
#include "keepstead/view_controls.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile.h"
#include "render/screen.h"
#include "ui/cursor_keys.h"
#include "world/world.h"

namespace {

// Moves the keyboard cursor by the step; a cursor not yet placed starts at
// the view's centre on the view's level rather than off the map.
void move_keyboard_cursor(int32_t dx, int32_t dy, int32_t dz)
{
    // An x of -30000 marks a cursor that is not on the map. The step below is still applied after
    // placing, so on an 80 by 50 grid scrolled to 0,0 a first step right lands on 41,25.
    if (cursor.x == -30000) {
        int32_t w = 0, h = 0;
        get_display_grid_size(w, h);
        cursor = map_cursorst{scrollx + w / 2, scrolly + h / 2, scrollz};
    }
    cursor.x += dx;
    cursor.y += dy;
    cursor.z += dz;
}

// Both ends are inclusive, so a box from row 6 to row 8 covers three rows.
bool in_box(const main_input_framest &frame, int32_t c1, int32_t c2, int32_t r1, int32_t r2)
{
    return frame.mouse_col >= c1 && frame.mouse_col <= c2 && frame.mouse_row >= r1 && frame.mouse_row <= r2;
}

// The notification icons at the top left, stacked up from rows 6..8: the
// new-reports icon keeps the bottom slot, the petitions icon sits above it
// (or in it), the diplomacy icon above the petitions.
main_input_result notification_icon_clicks(const main_input_framest &frame)
{
    if (!enabler.mouse_in_grid) return MAIN_INPUT_GO_ON;
    game_interfacest &gi = game.main_interface;
    const int32_t L = frame.left_col;
    const bool reports = keepstead_hooks.alert_report_count && keepstead_hooks.alert_report_count() > 0;
    const bool petitions = !plotinfo.petitions.empty();
    const bool diplomacy = !plotinfo.diplomat_meetings.empty();
    // A right click on the reports icon dismisses the reports instead of opening them. It is
    // tested before the left click is required below, and its flag is cleared so that nothing
    // later acts on the same click.
    if (enabler.mouse_right_click && reports && in_box(frame, L, L + 6, 6, 8)) {
        enabler.mouse_right_click = false;
        if (keepstead_hooks.clear_new_reports) keepstead_hooks.clear_new_reports();
        if (gi.help_popup.open && gi.help_popup.topic == 9) gi.help_popup.flags |= 0x1;
        gps.request_redraw(2);
        return MAIN_INPUT_DONE;
    }
    if (!enabler.mouse_left_click) return MAIN_INPUT_GO_ON;
    // Top rows of the petitions and diplomacy icons, each three rows high. With all three showing,
    // reports take rows 6 to 8, petitions 3 to 5 and diplomacy 0 to 2; with diplomacy alone, p and
    // d are both 6 and it drops to the bottom slot. This must agree with where the icons are
    // drawn.
    const int32_t p = reports ? 3 : 6;
    const int32_t d = petitions ? p - 3 : p;
    enum { NONE, DIPLOMACY, PETITIONS, REPORTS } hit = NONE;
    if (diplomacy && in_box(frame, L + 4, L + 14, d, d + 2)) hit = DIPLOMACY;
    else if (petitions && in_box(frame, L + 4, L + 14, p, p + 2)) hit = PETITIONS;
    else if (reports && in_box(frame, L, L + 6, 6, 8)) hit = REPORTS;
    if (hit == NONE) return MAIN_INPUT_GO_ON;
    // The click is used up even when the help popup blocks the interface, so it cannot fall
    // through to the map under the icon.
    enabler.mouse_left_click = false;
    if (gi.help_popup.blocks_interface()) return MAIN_INPUT_DONE;
    if (hit == DIPLOMACY) {
        // A second click on the icon closes the panel again; the petitions icon works the same
        // way.
        if (gi.meeting_panel.open) {
            gi.meeting_panel.open = 0;
            gps.request_redraw(2);
        } else if (keepstead_hooks.open_diplomacy_panel) {
            keepstead_hooks.open_diplomacy_panel();
        }
    } else if (hit == PETITIONS) {
        if (gi.petitions_open) {
            gi.petitions_open = 0;
            gps.request_redraw(2);
        } else if (keepstead_hooks.open_petitions_panel) {
            keepstead_hooks.open_petitions_panel();
        }
    } else {
        // The reset comes first so that the fields set after it hold: no group in focus and all
        // reports listed.
        report_panel_reset(gi.report_panel);
        gi.report_panel.is_open = 1;
        gi.report_panel.focused_group = nullptr;
        gi.report_panel.show_all = 1;
        gps.request_redraw(2);
    }
    return MAIN_INPUT_DONE;
}

} // namespace

main_input_result global_view_keys_link(main_input_framest &frame, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    // The reports button at the top left opens the announcements window, or
    // hides it when it shows.
    if (enabler.mouse_in_grid && enabler.mouse_left_click && frame.mouse_col >= frame.left_col &&
        frame.mouse_col <= frame.left_col + 2 && frame.mouse_row >= 0 && frame.mouse_row <= 2) {
        enabler.mouse_left_click = false;
        // Read before cancel_main_mode, so that whatever the cancel closes cannot change the
        // answer. Without a hook the window counts as hidden. Hiding the window leaves the current
        // main mode alone.
        const bool shown = main_input_links.announcements_shown && main_input_links.announcements_shown();
        if (!shown) cancel_main_mode();
        if (keepstead_hooks.show_announcements_window) keepstead_hooks.show_announcements_window(!shown);
        return MAIN_INPUT_DONE;
    }
    if (const main_input_result clicked = notification_icon_clicks(frame); clicked != MAIN_INPUT_GO_ON) return clicked;
    if (const main_input_result clicked = squad_map_clicks(); clicked != MAIN_INPUT_GO_ON) return clicked;
    if (plain_map_click()) return MAIN_INPUT_DONE;
    // The zoom keys: in graphics mode as the zoom buttons (each clears the
    // keys, so at most one acts); in text mode the engine zooms the grid and
    // the keys stay for the links after.
    const bool graphics = screenst::graphics_mode();
    // In graphics mode zooming in empties the key set, so a zoom out pressed in the same pass is
    // not seen and the cursor reads below find no keys. In text mode both may act, and scrolling
    // can follow in the same pass.
    for (const bool in : {true, false}) {
        if (!keys.count(in ? interface_key::ZOOM_IN : interface_key::ZOOM_OUT)) continue;
        if (graphics) {
            keys.clear();
            zoom_map_view(in);
        } else {
            enabler.post_zoom_command(in ? ZOOM_COMMAND_IN : ZOOM_COMMAND_OUT);
        }
        help_popupst &tutorial = gi.help_popup;
        // Zooming counts for the camera page only once bits 0x2 and 0x4, the level up and level
        // down steps set further below, are both present. In text mode only zooming in sets its
        // bit.
        const uint32_t bit = in ? 0x10 : 0x20;
        if ((graphics || in) && tutorial.open && tutorial.topic == 3 && (tutorial.flags & 0x2) &&
            (tutorial.flags & 0x4) && !(tutorial.flags & bit)) {
            tutorial.flags |= bit;
            if (graphics) gps.request_redraw(2);
        }
    }

    help_popupst &help = gi.help_popup;
    const bool keyboard_cursor = d_init.play_flag(D_INIT_PLAY_KEYBOARD_CURSOR);
    // The separate cursor keys are read only while something needs a tile picked: a designation
    // tool, building placement or an arena mode.
    const bool cursor_tool = gi.designation_tool != -1 || gi.main_mode == MAIN_MODE_BUILDING_PLACEMENT ||
                             (gi.main_mode >= MAIN_MODE_ARENA_FIRST && gi.main_mode <= MAIN_MODE_ARENA_LAST);
    if (keyboard_cursor && cursor_tool) {
        int16_t cx = 0, cy = 0, cz = 0;
        bool cursor_fast = false;
        read_keyboard_cursor_keys(cx, cy, cz, true, cursor_fast, keys);
        if (help.blocks_view_jump()) cz = 0;
        if (cx != 0 || cy != 0 || cz != 0) {
            // A plain press moves one tile; only the fast keys use the scroll speed. With a fast
            // speed of 10, a cx of -1 becomes -10. Levels are not scaled, so cz stays as read.
            if (cursor_fast) {
                cx = int16_t(cx * d_init.scroll_speed[D_INIT_SCROLL_HORIZONTAL_FAST]);
                cy = int16_t(cy * d_init.scroll_speed[D_INIT_SCROLL_VERTICAL_FAST]);
            }
            move_keyboard_cursor(cx, cy, cz);
            if (keepstead_hooks.scroll_view_to_cursor) keepstead_hooks.scroll_view_to_cursor();
            plotinfo.followed_unit = -1;
            plotinfo.followed_item = -1;
            game.view_refresh_request = 1;
            game.view_level_changed = 1;
        }
    }

    int16_t dx = 0, dy = 0, dz = 0;
    bool fast = false;
    read_cursor_keys(dx, dy, dz, true, fast, keys);
    // Following happens only when no scroll key was read. A level key that the help popup blocks
    // is dropped after this test, so that pass neither moves the view nor ends the follow.
    if (dx == 0 && dy == 0 && dz == 0) {
        follow_view_targets();
        return MAIN_INPUT_DONE;
    }
    if (help.blocks_view_jump()) dz = 0;
    if (dx == 0 && dy == 0 && dz == 0) return MAIN_INPUT_DONE;
    dx = int16_t(dx * d_init.scroll_speed[fast ? D_INIT_SCROLL_HORIZONTAL_FAST : D_INIT_SCROLL_HORIZONTAL]);
    dy = int16_t(dy * d_init.scroll_speed[fast ? D_INIT_SCROLL_VERTICAL_FAST : D_INIT_SCROLL_VERTICAL]);
    // The camera page of the tutorial is done step by step: a move across,
    // one level up, one level down.
    if (help.open && help.topic == 3) {
        // Kept for comparison, so a redraw is asked for only when a step is newly done and not on
        // each further scroll.
        const uint32_t before = help.flags;
        if (dx != 0 || dy != 0) help.flags |= 0x1;
        if (dz > 0) help.flags |= 0x2;
        if (dz < 0) help.flags |= 0x4;
        if (help.flags != before) gps.request_redraw(2);
    }
    scrollx += dx;
    scrolly += dy;
    scrollz += dz;
    // The cursor takes the same scaled step as the view, so a placed cursor keeps its offset from
    // the view's corner. This applies even when no cursor tool is active.
    if (keyboard_cursor) move_keyboard_cursor(dx, dy, dz);
    plotinfo.followed_unit = -1;
    plotinfo.followed_item = -1;
    if (keepstead_hooks.scroll_view_to_cursor) keepstead_hooks.scroll_view_to_cursor();
    game.view_refresh_request = 1;
    game.view_level_changed = 1;
    return MAIN_INPUT_DONE;
}

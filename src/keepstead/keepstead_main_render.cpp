/*
 * Draws one frame of the keepstead screen from back to front: the map, the interface's own
 * elements, the open panels, then popups and help. Hover help ties the steps together: the frame
 * starts by clearing the hover fields, the drawing calls may fill them for what lies under the
 * mouse, and only after the last panel is it decided whether a help box appears. The box's timer
 * and the help drawn last live in the interface state and carry over between frames. Many parts
 * are drawn through hooks, and an unset hook draws nothing.
 */
#include "keepstead/keepstead_main_render.h"

#include <algorithm>

#include "core/game_mode.h"
#include "keepstead/alert_icons.h"
#include "keepstead/designation_panels.h"
#include "keepstead/info_toolbar_render.h"
#include "keepstead/arena_tools.h"
#include "keepstead/build_menu.h"
#include "keepstead/building_placement_panel.h"
#include "keepstead/button_help.h"
#include "keepstead/callbacks.h"
#include "keepstead/follow_box.h"
#include "keepstead/game.h"
#include "keepstead/hauling_route_panel.h"
#include "keepstead/location_petitions.h"
#include "keepstead/main_input.h"
#include "keepstead/plotinfo.h"
#include "keepstead/map_input.h"
#include "keepstead/material_choice.h"
#include "keepstead/report_panel.h"
#include "keepstead/sheet_render.h"
#include "keepstead/status_bar.h"
#include "keepstead/view_controls_render.h"
#include "keepstead/status_lights.h"
#include "keepstead/viewscreen_stoutlingmode.h"
#include "keepstead/zone_painting_panel.h"
#include "keepstead/zone_panel.h"
#include "keepstead/burrow_list_panel.h"
#include "keepstead/report.h"
#include "keepstead/stockpile_panel.h"
#include "render/screen.h"
#include "ui/mega_announcement_box.h"
#include "ui/viewscreen.h"
#include "world/world.h"

namespace {

// The mouse has to wait this long for the first box; after one was shown, the carry time lets the
// next appear at once.
constexpr uint32_t HOVER_DELAY_MS = 500;
constexpr uint32_t HOVER_CARRY_MS = 1000;
constexpr int32_t HOVER_BOX_WIDTH = 28;

// Within `span` milliseconds after `since`, and not before it (the clock's
// wrap never counts as recent).
bool within(uint32_t now, uint32_t since, uint32_t span) { return now - since <= span; }

void draw_hover_box(game_interfacest &gi, uint32_t now)
{
    // Stamped on each frame that shows the box, so the carry time runs from the last frame it was
    // visible.
    gi.hover_help_since = int32_t(now);
    const std::vector<std::string> lines = hover_help_lines(gi);
    const int32_t width = gps.columns;
    gps.set_color(7, 0, true);
    int32_t row = 0, column = 0;
    if (gi.hover_help_in_corner) {
        column = width - 24;
    } else {
        const int32_t n = int32_t(lines.size());
        // One blank row above the text and one below, plus two for a hotkey. With 3 lines, a
        // hotkey and position row 40, top is 34: rows 34 to 40 are blanked, the text takes 35 to
        // 37 and the hotkey 39.
        const int32_t top = gi.hover_help_pos[1] - n - 1 - (gi.hover_help_hotkey != 0 ? 2 : 0);
        for (int32_t r = top; r <= gi.hover_help_pos[1]; ++r) {
            gps.set_cursor(r, gi.hover_help_pos[0]);
            gps.print_string(std::string(size_t(HOVER_BOX_WIDTH), ' '));
        }
        row = top + 1;
        column = gi.hover_help_pos[0] + 2;
    }
    for (const std::string &line : lines) {
        // The row is left just past the last line, which is where the hotkey's placing starts
        // from.
        gps.set_cursor(row++, column);
        gps.print_string(line);
    }
    if (gi.hover_help_hotkey != 0) {
        gps.set_color(7, 0, false);
        gps.set_cursor(row + 1, column);
        gps.print_string("Hotkey: ");
    }
}

// The panel of the open main-mode tool.
void draw_main_mode_panel(game_interfacest &gi, int32_t area_left, int32_t area_right)
{
    int32_t col = -1, row = -1;
    gps.get_mouse_pos(col, row);
    // The modes exclude one another, so at most one panel is drawn; a mode not named here draws
    // none.
    if (gi.main_mode == MAIN_MODE_BUILDING_MENU) {
        draw_build_menu(gi.build_menu, area_left, area_right, col, row);
    } else if (gi.main_mode == MAIN_MODE_BUILDING_PLACEMENT) {
        int32_t x = 0, y = 0, z = 0;
        const bool over_map = map_tile_under_mouse(x, y, z);
        draw_building_placement(area_left, area_right, over_map, x, y);
    } else if (gi.main_mode == MAIN_MODE_MATERIAL_CHOICE) {
        render_building_material_choice(area_left, area_right);
    } else if (gi.main_mode == MAIN_MODE_ZONES) {
        draw_zone_panel(gi, area_left, area_right);
    } else if (gi.main_mode == MAIN_MODE_ZONE_PAINT) {
        draw_zone_painting_panel(gi, area_left, area_right);
    } else if (gi.main_mode == MAIN_MODE_BURROWS) {
        draw_burrow_list_panel(gi, area_left);
    } else if (gi.main_mode == MAIN_MODE_HAULING) {
        draw_hauling_route_panel(gi, area_left);
    } else if (gi.main_mode == MAIN_MODE_STOCKPILES) {
        draw_stockpile_panel(gi, area_left, area_right);
    } else if (gi.main_mode == MAIN_MODE_STOCKPILE_PAINT || gi.main_mode == MAIN_MODE_BURROW_PAINT) {
        draw_area_painting_panel(gi, area_left, area_right);
    }
}

void sub_screen(keepstead_sub_screen which, int32_t area_left, int32_t area_right, uint32_t now)
{
    // The enum value is the index into the hook table, so the two must keep the same order.
    if (const auto &render = keepstead_hooks.sub_screens[size_t(which)]) render(area_left, area_right, now);
}

// The open panels' screens in their fixed order, over the status bar; the
// task list, while open, is drawn alone.
void draw_sub_screens(game_interfacest &gi, int32_t area_left, int32_t area_right, uint32_t now)
{
    auto draw = [&](keepstead_sub_screen which) { sub_screen(which, area_left, area_right, now); };
    // Any of these three holds back the task list, the view sheet and the info window, though they
    // stay open and return when it closes.
    const bool image_panels_open = gi.naming_panel.open || gi.image_designer.open || gi.decoration_spec.open;
    if (!image_panels_open && gi.all_tasks_panel.open) {
        draw(SUB_SCREEN_ALL_TASKS);
        return;
    }
    // The squads panel takes the place of the location petitions; one of the two is asked for on
    // each pass that gets this far.
    draw(gi.squads_panel.open ? SUB_SCREEN_SQUADS : SUB_SCREEN_LOCATION_PETITIONS);
    if (gi.create_squad_panel.open) draw(SUB_SCREEN_CREATE_SQUAD);
    if (gi.uniform_choice_open) draw(SUB_SCREEN_UNIFORM_CHOICE);
    if (gi.view_sheet.open && !image_panels_open) render_view_sheet(gi.view_sheet, now, area_left, area_right);
    if (gi.display_items_panel.open) draw(SUB_SCREEN_DISPLAY_ITEMS);
    if (gi.meeting_panel.open) draw(SUB_SCREEN_MEETING);
    if (gi.petitions_open) draw(SUB_SCREEN_PETITIONS);
    if (gi.trade_panel.open) draw(SUB_SCREEN_TRADE);
    if (gi.building_items_panel.open) draw(SUB_SCREEN_BUILDING_ITEMS);
    if (gi.info_window.is_open && !image_panels_open) draw(SUB_SCREEN_INFO_WINDOW);
    if (gi.stocks_panel.open) draw(SUB_SCREEN_STOCKS);
    if (gi.arena_weather_panel.open) draw(SUB_SCREEN_ARENA_WEATHER);
    if (gi.arena_tree_panel.open) draw(SUB_SCREEN_ARENA_TREE);
    if (gi.arena_creature_panel.open) draw(SUB_SCREEN_ARENA_CREATURE);
    if (gi.stockpile_settings_panel.open) draw(SUB_SCREEN_STOCKPILE_SETTINGS);
    if (gi.hauling_stop_conditions_panel.open) draw(SUB_SCREEN_HAULING_STOP_CONDITIONS);
    if (gi.vehicle_choice_panel.open) draw(SUB_SCREEN_VEHICLE_CHOICE);
    // A location being named keeps its details panel from being drawn; the
    // assignment panel waits behind the details panel unless the unit
    // selector stands in front of them.
    const bool naming_location = gi.naming_panel.open && gi.naming_panel.kind == 3;
    // Without a link the selector counts as hidden.
    const bool selector = main_input_links.unit_selector_shown && main_input_links.unit_selector_shown();
    bool assign_tested = true;
    if (gi.location_details_panel.open && !selector) {
        if (!naming_location) draw(SUB_SCREEN_LOCATION_DETAILS);
        // Cleared even when naming kept the details from being drawn, so the assignment panel does
        // not show in their place.
        assign_tested = false;
    }
    if (assign_tested && gi.location_assign_panel.open && !naming_location) draw(SUB_SCREEN_LOCATION_ASSIGN);
    if (gi.report_panel.is_open) render_report_panel(gi.report_panel, area_left);
    // Drawn after the location panels, so it lies over an assignment panel that is still drawn
    // beneath it.
    if (selector) draw(SUB_SCREEN_UNIT_SELECTOR);
    if (gi.training_space_panel.open) draw(SUB_SCREEN_TRAINING_SPACE);
    if (gi.defend_burrows_panel.open) draw(SUB_SCREEN_DEFEND_BURROWS);
    if (gi.patrol_route_panel.open) draw(SUB_SCREEN_PATROL_ROUTE);
    if (gi.squad_equipment_panel.open) draw(SUB_SCREEN_SQUAD_EQUIPMENT);
    if (gi.squad_schedule_panel.open) draw(SUB_SCREEN_SQUAD_SCHEDULE);
    if (gi.stockpile_links_panel.open) draw(SUB_SCREEN_STOCKPILE_LINKS);
    if (gi.storage_panel.open) draw(SUB_SCREEN_STORAGE);
    if (gi.symbol_chooser.is_open) draw(SUB_SCREEN_SYMBOL_CHOOSER);
    // If several are open, only the first in this order is drawn, while each of them still counts
    // for the hold above.
    if (gi.naming_panel.open) draw(SUB_SCREEN_NAMING);
    else if (gi.image_designer.open) draw(SUB_SCREEN_IMAGE_DESIGNER);
    else if (gi.decoration_spec.open) draw(SUB_SCREEN_DECORATION_SPEC);
    if (gi.recenter_panel_open) draw(SUB_SCREEN_RECENTER);
    if (main_input_links.announcements_shown && main_input_links.announcements_shown()) draw(SUB_SCREEN_ANNOUNCEMENTS);
}

} // namespace

// Works as a small timer over two fields, the shown mark and the time stamp, and needs calling on
// each frame to keep them current. It does not look at which button is hovered, so moving to
// another one does not restart the wait.
bool hover_help_box_due(game_interfacest &gi, uint32_t now)
{
    // Stored signed but compared unsigned, so that differences stay right when the millisecond
    // clock wraps.
    const uint32_t since = uint32_t(gi.hover_help_since);
    if (gi.hover_help_index == -1) {
        // With nothing hovered the mark survives for a second after the last box, so crossing a
        // gap between two buttons does not bring the delay back.
        if (!(gi.hover_help_shown && within(now, since, HOVER_CARRY_MS))) gi.hover_help_shown = 0;
        return false;
    }
    if (gi.hover_help_shown) return true;
    if (within(now, since, HOVER_CARRY_MS)) {
        // Within a second of the stamp but before half of it: still waiting, and the stamp is left
        // alone so that the wait can finish.
        if (now - since < HOVER_DELAY_MS) return false;
        gi.hover_help_shown = 1;
        return true;
    }
    // The stamp is too old to belong to this wait, so a new one starts. Hovering at 5000 with a
    // stamp of 0 sets 5000; a frame at 5499 still shows nothing and one at 5500 shows the box.
    gi.hover_help_since = int32_t(now);
    return false;
}

std::vector<std::string> hover_help_lines(const game_interfacest &gi)
{
    std::vector<std::string> lines;
    // Also covers -1, nothing hovered; the result is then empty.
    if (gi.hover_help_index < 0 || gi.hover_help_index >= BUTTON_HELP_COUNT) return lines;
    if (gi.hover_help_index == BUTTON_HELP_CUSTOM_BUILDING && keepstead_hooks.custom_building_help) {
        const std::vector<std::string> *custom = keepstead_hooks.custom_building_help(gi.hover_help_subject);
        // A null answer from the hook falls through to the button's ordinary text.
        if (custom) return *custom;
    }
    for (const std::string *line : gi.button_help[gi.hover_help_index])
        if (line) lines.push_back(*line);
    return lines;
}

void render_keepstead_main(viewscreen_stoutlingmodest &screen, uint32_t now)
{
    gps.set_color(7, 0, true);
    // The map goes first because everything after it is drawn on top.
    if (keepstead_hooks.render_map_view) keepstead_hooks.render_map_view(screen, now);
    int32_t area_left = 0, area_right = 0;
    get_interface_columns(0, area_left, area_right);

    game_interfacest &gi = game.main_interface;
    // Cleared on each frame before anything can set it; otherwise help would stay up after the
    // mouse had left its button.
    gi.hover_help_index = -1;
    for (int32_t &key : gi.hover_help_subject) key = -1;
    // The default place for the box, which stands unless something drawn later moves it.
    gi.hover_help_pos[0] = area_left;
    gi.hover_help_pos[1] = gps.rows - 5;
    gi.hover_help_in_corner = 0;
    gi.hover_help_hotkey = 0;
    draw_reports_button(area_left);

    // The interface's own elements mark what the mouse is over; a panel
    // drawn later overwrites an earlier one.
    draw_status_lights(area_left, now);
    int32_t mouse_col = -1, mouse_row = -1;
    gps.get_mouse_pos(mouse_col, mouse_row);
    // Type 4 has its own toolbar in place of the designation tools and the main-mode panels, and
    // goes without the info toolbar below.
    if (gametype == 4) {
        draw_arena_toolbar(area_left, area_right, mouse_col, mouse_row);
    } else {
        draw_designation_toolbar(area_left, area_right, now);
        draw_designation_title(area_left);
        draw_designation_options(area_left, area_right, now);
        draw_main_mode_buttons(area_left, area_right, now);
        draw_main_mode_panel(gi, area_left, area_right);
    }
    if (keepstead_hooks.render_interface_phases) keepstead_hooks.render_interface_phases(screen, now);
    if (gametype != 4) draw_info_toolbar(area_left, area_right, now);
    draw_status_bar(area_left, area_right);
    draw_view_controls(area_right, now);
    // The result is kept because the popup itself is drawn only after the panels, to lie over
    // them; the follow box needs it too.
    const bool alert_popup = draw_alert_icons(area_left, mouse_col, mouse_row);
    // The petition under the mouse, then at most one of the wealth box, the
    // petition's details and the look list in the same place.
    const agreementst *hovered_petition = find_hovered_petition(area_right, mouse_col, mouse_row);
    // The wealth box is tried first and, once drawn, keeps the place; blocked petition boxes also
    // hold back the look list.
    if (!draw_wealth_box(area_left) && !petition_boxes_blocked(gi)) {
        if (hovered_petition) draw_petition_details(*hovered_petition, area_right);
        else draw_look_list(area_right);
    }
    draw_sub_screens(gi, area_left, area_right, now);

    // An alert popup shuts out the help box. The timer is then not asked at all, so its mark and
    // stamp stay as they were.
    const bool popup_drawn = draw_alert_icon_popup(alert_popup);
    // All -1 means no box, so a box that disappears differs from the last frame just as a new one
    // does.
    int32_t drawn[4] = {-1, -1, -1, -1};
    if (!popup_drawn && hover_help_box_due(gi, now)) {
        draw_hover_box(gi, now);
        drawn[0] = gi.hover_help_index;
        for (int32_t k = 0; k < 3; ++k) drawn[k + 1] = gi.hover_help_subject[k];
    }
    // Compares the button and its three subject keys with the last frame's, so a redraw is
    // requested when the help changes and not on each frame it stays up.
    if (!std::equal(drawn, drawn + 4, gi.hover_help_last)) {
        std::copy(drawn, drawn + 4, gi.hover_help_last);
        gps.request_redraw(2);
    }
    // Drawn over the panels, matching the input side, where a waiting announcement takes the keys
    // before they do. A pending autosave holds it back.
    if (!world.reports.mega_announcements.empty() && !plotinfo.autosave_pending)
        draw_mega_announcement(world.reports, area_left, area_right);
    draw_follow_box(area_left, alert_popup);
    draw_selection_size();
}

/*
 * Builds the table of link bodies and walks it once per call of stoutlingmode_normal. The walk
 * tests a link's condition, hands the shared frame and key set to its body through run_link, and
 * stops at the first body that ends the frame. Position in the walk is therefore precedence: an
 * earlier link takes a click or key before a later one sees it. Links also talk to each other by
 * what they leave behind, namely flags in the frame, erased keys and dropped click flags. The two
 * closing functions at the middle reset interface state for the links and for the map code.
 */
#include "keepstead/main_input.h"

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "input/interface_key_ids.h"
#include "keepstead/corner_buttons.h"
#include "keepstead/designation_keys.h"
#include "keepstead/designation_tools.h"
#include "keepstead/drag_scroll.h"
#include "keepstead/game.h"
#include "keepstead/info_window.h"
#include "keepstead/location_panels.h"
#include "keepstead/main_view.h"
#include "keepstead/map_input.h"
#include "keepstead/panel_drags.h"
#include "keepstead/patrol_routes.h"
#include "keepstead/squad_zone_panels.h"
#include "keepstead/squads_screen.h"
#include "keepstead/depot_goods_panel.h"
#include "keepstead/display_items_panel.h"
#include "keepstead/stocks_panel.h"
#include "keepstead/task_chooser.h"
#include "keepstead/trade_screen.h"
#include "keepstead/arena_tools.h"
#include "keepstead/report_panel_input.h"
#include "keepstead/hauling_panels.h"
#include "keepstead/stockpile_links_panel.h"
#include "keepstead/stockpile_settings_input.h"
#include "keepstead/stockpile_storage_panel.h"
#include "keepstead/toolbars.h"
#include "keepstead/petition_panel.h"
#include "keepstead/view_keys.h"
#include "keepstead/view_sheet_input.h"
#include "objects/building_placement.h"
#include "keepstead/viewscreen_stoutlingmode.h"
#include "render/screen.h"
#include "ui/viewscreen.h"

// Links that get no entry here, such as the arena creature panel or the alert column, keep an
// empty std::function, which run_link treats as letting the input through. announcements_shown and
// sheet_open stay empty as well, so the walk skips the announcements window and reads
// gi.view_sheet.open itself.
main_input_linksst default_main_input_links()
{
    main_input_linksst links;
    links.body[LINK_CORNER_BUTTONS] = corner_buttons_link;
    links.body[LINK_MIDDLE_DRAG] = drag_scroll_link;
    links.body[LINK_MAIN_MODE_TOOLBAR] = main_mode_toolbar_link;
    links.body[LINK_INFO_TOOLBAR] = info_toolbar_link;
    links.body[LINK_DESIGNATION_TOOLBAR] = designation_toolbar_link;
    links.body[LINK_STOCKS_AND_ANNOUNCE] = stocks_button_link;
    links.body[LINK_REPORT_PANEL] = report_panel_link;
    links.body[LINK_INFO_WINDOW] = info_window_link;
    links.body[LINK_STORAGE_PANEL] = storage_panel_link;
    links.body[LINK_PATROL_ROUTE_PANEL] = patrol_route_panel_link;
    links.body[LINK_SQUADS_PANEL] = squads_panel_link;
    links.body[LINK_PETITIONS] = petitions_link;
    links.body[LINK_TRADE_PANEL] = trade_screen_input;
    links.body[LINK_ALL_TASKS_PANEL] = task_chooser_input;
    links.body[LINK_DISPLAY_ITEMS_PANEL] = display_item_panel_input;
    links.body[LINK_STOCKS_PANEL] = stocks_panel_input;
    links.body[LINK_STOCKPILE_SETTINGS_PANEL] = stockpile_settings_panel_link;
    links.body[LINK_STOCKPILE_LINKS] = stockpile_links_panel_link;
    links.body[LINK_HAULING_STOP_CONDITIONS] = hauling_stop_conditions_link;
    links.body[LINK_VEHICLE_CHOICE] = vehicle_choice_link;
    links.body[LINK_BUILDING_ITEMS_PANEL] = depot_goods_panel_input;
    links.body[LINK_LOCATION_DETAILS] = location_details_panel_link;
    links.body[LINK_LOCATION_ASSIGN] = location_assign_panel_link;
    links.body[LINK_DEFEND_BURROWS] = defend_burrows_panel_link;
    links.body[LINK_TRAINING_SPACE] = training_space_panel_link;
    links.body[LINK_VIEW_SHEET] = view_sheet_input;
    // The naming screen stands in front of the image designer that opens it,
    // and the designer in front of the decoration screen.
    links.body[LINK_NAMING_OR_IMAGE] = [](main_input_framest &frame, ui_key_set &keys) {
        game_interfacest &gi = game.main_interface;
        // An open naming screen or image designer ends the frame whatever its feed did, so nothing
        // behind it gets the input.
        if (gi.naming_panel.open) {
            gi.naming_panel.feed(keys, frame.mouse_col, frame.mouse_row, frame.left_col, frame.right_col);
            return MAIN_INPUT_DONE;
        }
        if (gi.image_designer.open) {
            gi.image_designer.feed(keys, frame.left_col, frame.right_col);
            return MAIN_INPUT_DONE;
        }
        // Unlike the two above, the decoration screen ends the frame only when its feed returns
        // true; otherwise the later links still get the input.
        if (gi.decoration_spec.open &&
            gi.decoration_spec.feed(keys, frame.mouse_col, frame.mouse_row, frame.left_col, frame.right_col))
            return MAIN_INPUT_DONE;
        return MAIN_INPUT_GO_ON;
    };
    links.body[LINK_ARENA_CONFLICT] = arena_conflict_link;
    links.body[LINK_ARENA_TOOLS] = arena_tools_link;
    links.body[LINK_DESIGNATION_OPTIONS] = designation_options_link;
    links.body[LINK_DESIGNATE_ON_MAP] = designate_on_map_link;
    links.body[LINK_MAIN_MODE_PANEL] = main_mode_panel_link;
    links.body[LINK_MAP_AREA] = map_area_link;
    links.body[LINK_GLOBAL_VIEW_KEYS] = global_view_keys_link;
    links.unit_selector_shown = [] { return game.main_interface.unit_selector.shown(); };
    // The selector sees the keys and the chain goes on in the same frame.
    links.body[LINK_UNIT_SELECTOR] = [](main_input_framest &, ui_key_set &keys) {
        game.main_interface.unit_selector.feed(keys);
        return MAIN_INPUT_GO_ON;
    };
    return links;
}

main_input_linksst main_input_links = default_main_input_links();

namespace {

constexpr int32_t SOUND_LEAVE = 9002;

main_input_result run_link(int32_t link, main_input_framest &frame, ui_key_set &keys)
{
    // The number indexes the array directly, so it must lie from 0 to MAIN_INPUT_LINK_COUNT - 1.
    // The test for an empty body matters because calling an empty std::function throws.
    const main_input_linkfn &body = main_input_links.body[size_t(link)];
    return body ? body(frame, keys) : MAIN_INPUT_GO_ON;
}

// MAIN_INPUT_DONE and MAIN_INPUT_DONE_STEP both stop the walk; only the second becomes true for
// the caller of stoutlingmode_normal.
bool result_of(main_input_result result) { return result == MAIN_INPUT_DONE_STEP; }

// The leave input of a toolbar: the sound as soon as it holds, the tool
// closed when there is one.
bool leave_tool(main_input_framest &frame, ui_key_set &keys, bool has_tool)
{
    if (!frame.leave_pressed(keys)) return false;
    dispatchSoundEvent(SOUND_LEAVE);
    // Without a tool the click and the keys are left as they were, so the links that follow can
    // still act on the same leave input.
    if (!has_tool) return false;
    // Both sources that leave_pressed reads are emptied, so one press closes one thing and is not
    // seen again by later code. Clearing the set also drops the other keys of the frame.
    enabler.mouse_right_click = false;
    keys.clear();
    cancel_main_mode();
    gps.request_redraw(2);
    return true;
}

} // namespace

bool main_input_framest::leave_pressed(const ui_key_set &keys) const
{
    return (enabler.mouse_in_grid && enabler.mouse_right_click) || keys.count(interface_key::LEAVESCREEN);
}

bool main_input_framest::over_top_toolbar_strip() const
{
    // The leading :: selects the free function of map_input.h, because the member's own name hides
    // it inside this scope.
    return ::over_top_toolbar_strip(mouse_col, mouse_row, left_col, right_col);
}

main_input_result swallow_panel_clicks(const main_input_framest &frame, int32_t x1, int32_t x2, int32_t y1, int32_t y2)
{
    // Both ends count as inside: with x1 = 10 and x2 = 12, columns 10, 11 and 12 are covered. Keys
    // are not touched, so they still reach the later links.
    if (enabler.mouse_in_grid && frame.mouse_col >= x1 && frame.mouse_col <= x2 && frame.mouse_row >= y1 &&
        frame.mouse_row <= y2) {
        enabler.mouse_left_click = false;
        enabler.mouse_right_click = false;
    }
    return MAIN_INPUT_GO_ON;
}

void cancel_main_mode()
{
    game_interfacest &gi = game.main_interface;
    gi.main_mode = MAIN_MODE_NONE;
    gi.designation_tool = -1;
    // A fresh map_cursorst holds -30000 in all three coordinates, the mark for no corner; the
    // building request's first corner below uses the same mark.
    point = map_cursorst{};
    buildreq.first_corner[0] = buildreq.first_corner[1] = buildreq.first_corner[2] = -30000;
    gi.arena_creature_panel.open = 0;
    gi.arena_tree_panel.open = 0;
    gi.arena_weather_panel.open = 0;
    buildreq.problems.clear();
    buildreq.notes.clear();
    gps.request_redraw(2);
}

void close_all_panels(int32_t kind)
{
    // Any other kind, such as the 0 passed for the recentre panel and for a stockpile click,
    // leaves main_mode, the designation tool and a pending corner as they are.
    if (kind == 1 || kind == 2) cancel_main_mode();
    // The choosers commit their choices whenever they close.
    close_building_items_panel(game.main_interface.building_items_panel);
    close_item_holder_panel(game.main_interface.display_items_panel);
    game.main_interface.close_panels();
    game.main_interface.routine_order_squad = -1;
    gps.request_redraw(2);
}

// The return value comes from the link that ended the walk, through result_of, while the branches
// that end the frame by themselves return false. A new link has to be placed with care: moving one
// changes which panel wins when several are open.
bool stoutlingmode_normal(viewscreen_stoutlingmodest &, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    main_input_framest frame = current_panel_frame();
    // Set before the first link runs, so every body can rely on it. A main_mode of 2 turns it on
    // and 3 does not, unless a designation tool is active too.
    frame.tool_keys_active = gi.designation_tool != -1 || (gi.main_mode >= 0 && gi.main_mode <= 2);

    // Runs a link whose condition holds; true when the frame's handling ends.
    main_input_result result = MAIN_INPUT_GO_ON;
    // The result is captured by reference and is written only when the condition holds, so callers
    // read it only after offer returns true. The condition is evaluated at the call, which means a
    // panel opened or closed by an earlier link counts at once for the later ones.
    auto offer = [&](int32_t link, bool condition) {
        if (!condition) return false;
        result = run_link(link, frame, keys);
        return result != MAIN_INPUT_GO_ON;
    };
    // Taken once, before any link runs, so it keeps its value even if a link closes one of these
    // screens. While it is true the task list, the info window and the sheet are passed over,
    // which lets the input reach the naming and image link.
    const bool image_panels_open = gi.naming_panel.open || gi.image_designer.open || gi.decoration_spec.open;

    if (offer(LINK_CORNER_BUTTONS, true)) return result_of(result);
    if (offer(LINK_ARENA_CREATURE_PANEL, gi.arena_creature_panel.open)) return result_of(result);
    if (offer(LINK_ARENA_TREE_PANEL, gi.arena_tree_panel.open)) return result_of(result);
    if (offer(LINK_ARENA_WEATHER_PANEL, gi.arena_weather_panel.open)) return result_of(result);
    if (offer(LINK_RECENTER_PANEL, gi.recenter_panel_open)) return result_of(result);
    if (offer(LINK_DISPLAY_ITEMS_PANEL, gi.display_items_panel.open)) return result_of(result);
    if (offer(LINK_MEETING_PANEL, gi.meeting_panel.open)) return result_of(result);
    if (offer(LINK_PETITIONS, gi.petitions_open)) return result_of(result);
    if (offer(LINK_TRADE_PANEL, gi.trade_panel.open)) return result_of(result);
    if (offer(LINK_BUILDING_ITEMS_PANEL, gi.building_items_panel.open)) return result_of(result);
    if (gi.all_tasks_panel.open && !image_panels_open) {
        // Set before the body runs and never reset during the call, so a task list that lets the
        // input through still keeps the sheet from getting it further down.
        frame.task_list_shown = true;
        if (offer(LINK_ALL_TASKS_PANEL, true)) return result_of(result);
    }
    if (offer(LINK_UNIFORM_CHOICE, gi.uniform_choice_open)) return result_of(result);
    if (offer(LINK_CREATE_SQUAD_PANEL, gi.create_squad_panel.open)) return result_of(result);
    if (offer(LINK_SQUAD_EQUIPMENT_PANEL, gi.squad_equipment_panel.open)) return result_of(result);
    if (offer(LINK_SQUAD_SCHEDULE_PANEL, gi.squad_schedule_panel.open)) return result_of(result);
    if (offer(LINK_PATROL_ROUTE_PANEL, gi.patrol_route_panel.open)) return result_of(result);
    if (offer(LINK_SQUADS_PANEL, gi.squads_panel.open)) return result_of(result);
    if (offer(LINK_INFO_WINDOW, gi.info_window.is_open && !image_panels_open)) return result_of(result);
    if (offer(LINK_STOCKS_PANEL, gi.stocks_panel.open)) return result_of(result);
    if (offer(LINK_STOCKPILE_SETTINGS_PANEL, gi.stockpile_settings_panel.open)) return result_of(result);
    if (offer(LINK_NAMING_OR_IMAGE, image_panels_open)) return result_of(result);
    if (offer(LINK_SYMBOL_CHOOSER, gi.symbol_chooser.is_open)) return result_of(result);
    if (offer(LINK_REPORT_PANEL, gi.report_panel.is_open)) return result_of(result);
    // The link's result is ignored: while the window is shown the frame ends here, even if the
    // link has no body.
    if (main_input_links.announcements_shown && main_input_links.announcements_shown()) {
        run_link(LINK_ANNOUNCEMENTS, frame, keys);
        return false;
    }
    // Here too the result is dropped, but the walk goes on; the links below see the key set as the
    // selector left it.
    if (main_input_links.unit_selector_shown && main_input_links.unit_selector_shown())
        run_link(LINK_UNIT_SELECTOR, frame, keys);
    // A click flagged by an earlier link counts even while a tool owns the keyboard; the key
    // counts only when none does.
    if (frame.hotkeys_clicked || (keys.count(interface_key::D_HOT_KEYS) && !frame.tool_keys_active)) {
        keys.clear();
        // A tutorial page that must be read keeps the screen; the request
        // still ends the frame's input.
        if (gi.help_popup.blocks_interface()) return false;
        // The recentre panel opens over a clear screen; the tool in use stays.
        close_all_panels(0);
        // Set after close_all_panels, so the closing cannot undo it. From the next call the
        // recentre link's condition holds.
        gi.recenter_panel_open = 1;
        gps.request_redraw(2);
        return false;
    }
    if (offer(LINK_HAULING_STOP_CONDITIONS, gi.hauling_stop_conditions_panel.open)) return result_of(result);
    if (offer(LINK_VEHICLE_CHOICE, gi.vehicle_choice_panel.open)) return result_of(result);

    // Both flags are worked out here, for the links below only; an earlier body sees them false. A
    // grid of 149 columns is narrow and one of 150 is not.
    frame.naming_kind3 = gi.naming_panel.open && gi.naming_panel.kind == 3;
    frame.narrow_naming = frame.naming_kind3 && frame.grid_cols < 150;
    // The details panel shuts out the assign panel: when both are open and the details body lets
    // the input through, the assign link is still not offered. With the kind 3 naming panel open
    // neither is.
    if (gi.location_details_panel.open && !frame.naming_kind3) {
        if (offer(LINK_LOCATION_DETAILS, true)) return result_of(result);
    } else if (offer(LINK_LOCATION_ASSIGN, gi.location_assign_panel.open && !frame.naming_kind3)) {
        return result_of(result);
    }
    if (offer(LINK_DEFEND_BURROWS, gi.defend_burrows_panel.open)) return result_of(result);
    if (offer(LINK_TRAINING_SPACE, gi.training_space_panel.open)) return result_of(result);
    if (offer(LINK_STORAGE_PANEL, gi.storage_panel.open)) return result_of(result);
    if (offer(LINK_STOCKPILE_LINKS, gi.stockpile_links_panel.open)) return result_of(result);
    // A registered sheet_open replaces the panel's own flag entirely; the two are not combined.
    const bool sheet = main_input_links.sheet_open ? main_input_links.sheet_open() : gi.view_sheet.open;
    // Returns false directly, so a MAIN_INPUT_DONE_STEP from the sheet is not passed on to the
    // caller.
    if (offer(LINK_VIEW_SHEET, sheet && !image_panels_open && !frame.task_list_shown)) return false;
    if (offer(LINK_ARENA_CONFLICT, gametype == 4)) return result_of(result);
    if (offer(LINK_ALERT_COLUMN, true)) return result_of(result);
    if (offer(LINK_MIDDLE_DRAG, true)) return result_of(result);

    if (gametype == 4) {
        // The arena's own tools stand in for the toolbars, the tools and the map.
        if (offer(LINK_ARENA_TOOLS, true)) return result_of(result);
    } else {
        // While a hauling stop is being placed, leaving only ends the placing.
        if (gi.main_mode == MAIN_MODE_HAULING && gi.hauling_tool.placing_stop && frame.leave_pressed(keys)) {
            dispatchSoundEvent(SOUND_LEAVE);
            enabler.mouse_right_click = false;
            keys.clear();
            // Only the placing flag is dropped and main_mode stays, so a second leave input is
            // needed to close the hauling tool. This has to be tested before leave_tool, which
            // reads the same input.
            gi.hauling_tool.placing_stop = false;
            return false;
        }
        if (leave_tool(frame, keys, gi.main_mode >= 0 && gi.main_mode <= 9)) return false;
        if (offer(LINK_MAIN_MODE_TOOLBAR, true)) return result_of(result);
        if (offer(LINK_INFO_TOOLBAR, true)) return result_of(result);
        // The main mode was tried first and the two toolbars have had their turn, so a designation
        // tool is closed only by a leave input that none of them took.
        if (leave_tool(frame, keys, gi.designation_tool >= 0)) return false;
        if (offer(LINK_DESIGNATION_TOOLBAR, true)) return result_of(result);
        // Tools 13 and 22 belong to no group: no row, and every input goes on.
        const bool tool_in_group = group_of_designation_tool(gi.designation_tool) != DESIGNATION_GROUP_NONE;
        // Runs before the options row and the map, so a frame whose keys were used here gives
        // neither of them its click.
        if (tool_in_group && designation_tool_keys(keys)) return false;
        if (offer(LINK_DESIGNATION_OPTIONS, tool_in_group)) return result_of(result);
        const bool on_map = !frame.over_top_toolbar_strip();
        // Only the range is tested here, not the group, so tools 13 and 22 are offered the map
        // although they have no options row.
        if (offer(LINK_DESIGNATE_ON_MAP, on_map && gi.designation_tool >= 0 && gi.designation_tool <= 35))
            return result_of(result);
        const bool zone_mode = gi.main_mode == MAIN_MODE_ZONES || gi.main_mode == MAIN_MODE_ZONE_PAINT;
        // On a narrow grid with the kind 3 naming panel open, the two zone modes lose their panel
        // and the map link below is withheld as well; other main modes keep their panel.
        if (offer(LINK_MAIN_MODE_PANEL, gi.main_mode >= 0 && gi.main_mode <= 9 && !(zone_mode && frame.narrow_naming)))
            return result_of(result);
        if (offer(LINK_MAP_AREA, on_map && !frame.narrow_naming)) return result_of(result);
        if (offer(LINK_STOCKS_AND_ANNOUNCE, true)) return result_of(result);
    }
    // Last for the arena and the normal game alike, so these keys work only when no link before
    // them ended the frame.
    if (offer(LINK_GLOBAL_VIEW_KEYS, true)) return result_of(result);
    return false;
}

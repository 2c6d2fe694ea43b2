/*
 * Holds the one global play state and the operations that cut across its panels: the help box
 * request, the tutorial's gates, closing and resetting. The gates keep no state of their own; they
 * are worked out from the popup's topic, options and flags at each call. A reset for a new game
 * goes through closing the panels, which does more than lower flags, since it also finishes the
 * info window's tab and applies the petition orders. A panel added to the interface object usually
 * needs a place in both closing and resetting.
 */
#include "keepstead/game.h"

#include "keepstead/petition_answers.h"

#include "keepstead/main_view.h"
#include "keepstead/stockpile_tools.h"
#include "keepstead/zone_tools.h"
#include "render/screen.h"

gamest game;

// The subject keys are cleared so that none left by another element's request is combined with
// this entry. The box's timing fields are left alone; only the request changes.
void request_button_help(game_interfacest &gi, int32_t index, int32_t hotkey)
{
    gi.hover_help_index = index;
    for (int32_t &key : gi.hover_help_subject)
        key = -1;
    gi.hover_help_pos[0] = 0;
    gi.hover_help_pos[1] = 0;
    gi.hover_help_hotkey = hotkey;
    gi.hover_help_in_corner = 1;
}

// Suspending the tutorial lifts the block for topics 3 to 7 only. With the suspended bit set,
// topic 5 returns false but topic 12 still returns true; topics 8 to 10 do not block either way.
bool help_popupst::blocks_interface() const
{
    if (!open) return false;
    const int32_t t = topic;
    if ((t >= 0 && t <= 2) || (t >= 11 && t <= 21) || (t >= 48 && t <= 52) || (t >= 56 && t <= 69)) return true;
    return t >= 3 && t <= 7 && !suspended();
}

// The single-tool gates all begin at topic 3 and end at different topics, so tools come free in
// steps: digging from 4, stockpiles from 5, chopping from 6 and building from 7. A change to the
// topic numbering has to be carried through all of them.
bool help_popupst::blocks_building() const { return open && topic >= 3 && topic <= 6 && !suspended(); }

bool help_popupst::blocks_stockpiles() const { return open && (topic == 3 || topic == 4) && !suspended(); }

bool help_popupst::blocks_zone_tool() const
{
    if (!open) return false;
    if (topic >= 3 && topic <= 6) return !suspended();
    // Topic 7 ignores the suspended bit: only flag value 2 lifts this gate.
    return topic == 7 && !(flags & 0x2);
}

bool help_popupst::blocks_view_jump() const
{
    if (!open) return false;
    // Topic 48 holds the level whatever the options and flags say; 3 and 49 let go once suspended
    // or once flag value 1 is set.
    if (topic == 48) return true;
    return (topic == 3 || topic == 49) && !suspended() && !(flags & 0x1);
}

bool help_popupst::blocks_dig_tool() const { return open && topic == 3 && !suspended(); }

bool help_popupst::blocks_chop_tool() const { return open && topic >= 3 && topic <= 5 && !suspended(); }

// Both corners go together because measure_selection_size falls back from the keyboard's corner to
// point, so one left behind could still start a rectangle.
void game_interfacest::clear_selection_anchor()
{
    point = map_cursorst{};
    keyboard_selection_start = map_cursorst{};
}

// Contents such as lists and scroll positions are not emptied here; reset does that. The casts
// give the list a single element type, which the loop needs.
void game_interfacest::close_panels()
{
    for (interface_panelst *panel :
         {static_cast<interface_panelst *>(&decoration_spec), static_cast<interface_panelst *>(&building_items_panel), static_cast<interface_panelst *>(&trade_panel), &meeting_panel, static_cast<interface_panelst *>(&stocks_panel), static_cast<interface_panelst *>(&display_items_panel),
          static_cast<interface_panelst *>(&image_designer), static_cast<interface_panelst *>(&vehicle_choice_panel), static_cast<interface_panelst *>(&stockpile_settings_panel),
          static_cast<interface_panelst *>(&all_tasks_panel), static_cast<interface_panelst *>(&arena_creature_panel), static_cast<interface_panelst *>(&arena_tree_panel), &arena_weather_panel, &create_squad_panel,
          &squad_equipment_panel, &squad_schedule_panel, static_cast<interface_panelst *>(&hauling_stop_conditions_panel),
          static_cast<interface_panelst *>(&location_details_panel), static_cast<interface_panelst *>(&location_assign_panel),
          static_cast<interface_panelst *>(&defend_burrows_panel),
          static_cast<interface_panelst *>(&training_space_panel),
          static_cast<interface_panelst *>(&storage_panel), static_cast<interface_panelst *>(&stockpile_links_panel)})
        panel->open = 0;
    naming_panel.open = 0;
    // As closing the info window does: the standing answers to petitions.
    info_window.is_open = 0;
    info_window.finish_tab();
    apply_petition_standing_orders();
    if (unit_selector.shown()) unit_selector.close();
    report_panel.is_open = 0;
    recenter_panel_open = 0;
    uniform_choice_open = 0;
    petitions_open = 0;
    squads_panel.open = 0;
    patrol_route_panel.open = 0;
}

void game_interfacest::reset(int32_t mode)
{
    recenter_flags = 0;
    recenter_counter = 0;
    for (int16_t &c : recenter_pos)
        c = -30000;
    // Mode 1 drops only the pending recentre and leaves open panels and the current tool as they
    // are.
    if (mode == 1)
        return;

    reset_view_sheet_state(view_sheet);
    view_sheet.open = false;
    view_sheet.list_scroll = 0;
    decoration_spec = decoration_specificationst{};
    // The colour table is built once at start-up and does not depend on a game.
    const symbol_color_table colors = symbol_chooser.colors;
    symbol_chooser = symbol_chooser_interfacest{};
    // The table was copied by value above because the assignment replaces the whole chooser, and
    // nothing here builds the colours again.
    symbol_chooser.colors = colors;
    // Zero is MAIN_MODE_BUILDING_MENU, not MAIN_MODE_NONE, so code that tests for -1 sees a mode
    // and a tool as active until both are set.
    main_mode = 0;
    designation_tool = 0;
    build_menu.reset();
    building_job_menu.reset();
    material_choice_scroll = 0;
    material_choice_dragging = 0;
    material_filter.clear();
    material_filter_open = 0;
    alert_icon_popup_alert = -1;
    alert_icon_popup_width = 0;
    alert_icon_popup_lines.clear();
    alert_icon_popup_colors.clear();
    alert_icon_popup_brights.clear();
    paint_rectangle_mode = 0;
    blueprint_mode = 0;
    dig_filter_mode = 0;
    reset_zone_tool();
    reset_stockpile_tools();
    storage_panel = storage_panelst{};
    patrol_route_panel = squad_route_panelst{};
    // The choosers and the trade screen point into the world: a new game
    // starts them empty.
    trade_panel = trade_panelst{};
    display_items_panel = item_holder_panelst{};
    stocks_panel = stocks_panelst{};
    hauling_tool = hauling_toolst{};
    reset_stockpile_settings_panel(stockpile_settings_panel);
    stockpile_settings_panel.settings = nullptr;
    building_items_panel.open = 0;
    building_items_panel.depot = nullptr;
    clear_goods_entries(building_items_panel.entries);
    building_items_panel.shown_entries.clear();
    building_items_panel.goods_kinds.clear();
    task_chooser_reset(all_tasks_panel);
    reset_location_details_panel(location_details_panel);
    reset_location_assign_panel(location_assign_panel);
    defend_burrows_panel = defend_burrows_panelst{};
    training_space_panel = training_space_panelst{};
    routine_order_squad = -1;
    routine_order_positions.clear();
    // Pointer and id are cleared as a pair, since the pointer counts only while the id still leads
    // to the same record.
    burrow_painting = nullptr;
    burrow_painting_id = -1;
    burrow_paint_rectangle = 1;
    burrow_erase = 0;
    burrow_list_scroll = 0;
    burrow_list_dragging = 0;
    burrow_name_editing = 0;
    burrow_name_index = -1;
    report_panel_reset(report_panel);
    zone_room_mode_choice = 0;
    building_name_entry = 0;
    track_path_x.clear();
    track_path_y.clear();
    track_path_z.clear();
    keyboard_track_path_x.clear();
    keyboard_track_path_y.clear();
    keyboard_track_path_z.clear();
    designation_priority = 4000;
    // Runs while the petition list and the entities are still filled; both are emptied further
    // down, after the petition orders have been applied.
    close_panels();
    naming_panel = naming_screenst{};
    petitions_open = 0;
    petitions_official_present = 0;
    petition_ids.clear();
    petition_selected = -1;
    petitions_scroll = 0;
    petitions_scroll_dragging = 0;
    squads_panel = squads_panelst{};
    // Replacing the whole popup also forgets the dug tile count and the guide topics already read.
    help_popup = help_popupst{};
    hover_look_time = 0;
    hover_look_tile[0] = hover_look_tile[1] = hover_look_tile[2] = 0;
    middle_drag = 0;
    advanced_options_shown = 0;
    show_designation_priorities = 0;
    for (int32_t k = 0; k < 4; ++k) {
        traffic_cost_dragging[k] = 0;
        traffic_cost_editing[k] = 0;
        traffic_cost_entry[k].clear();
    }
    hover_help_index = -1;
    for (int32_t &key : hover_help_subject)
        key = -1;
    hover_help_hotkey = 0;
    hover_help_in_corner = 0;
    hover_help_pos[0] = hover_help_pos[1] = 0;
    hover_help_shown = 0;
    hover_help_since = 0;
    for (int32_t &key : hover_help_last) key = -1;
    // The vector holds plain pointers, so this forgets the entities without deleting them.
    entities.clear();
    gps.request_redraw(2);
}

/*
 * Lets the scroll bars of open panels follow the mouse, in two groups that the tick runs
 * separately. Each group takes one snapshot of the mouse and the grid and hands it to the
 * followers that need it, so they all work from the same position. The first group tests its
 * panels independently, while the second also has a chain in which at most one follower runs.
 */
#include "keepstead/panel_drags.h"

#include "core/enabler.h"
#include "core/game_mode.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "render/screen.h"
#include "ui/viewscreen.h"

main_input_framest current_panel_frame()
{
    main_input_framest frame;
    // With the mouse off the grid, the frame keeps its default mouse fields, not a stale position.
    if (enabler.mouse_in_grid) {
        gps.get_mouse_pos(frame.mouse_col, frame.mouse_row);
        gps.get_precise_mouse_pos(frame.mouse_px, frame.mouse_py);
    }
    get_interface_columns(0, frame.left_col, frame.right_col);
    frame.grid_cols = gps.columns;
    frame.grid_rows = gps.rows;
    frame.corner_col = frame.grid_cols - 24;
    frame.arena_shift = gametype == 4 ? 2 : 0;
    return frame;
}

void run_first_group_panel_drags(game_interfacest &gi)
{
    const main_input_framest frame = current_panel_frame();
    if (gi.squads_panel.open) follow_squads_panel_drag(frame);
    if (gi.location_details_panel.open) follow_location_details_drag(frame);
    if (gi.location_assign_panel.open) follow_location_assign_drag(frame);
    if (gi.report_panel.is_open) follow_report_panel_drag(frame);
    if (gi.defend_burrows_panel.open) follow_defend_burrows_drag(frame);
    if (gi.patrol_route_panel.open) follow_patrol_route_drag();
    if (gi.training_space_panel.open) follow_barracks_squads_drag(frame);
    if (gi.stockpile_links_panel.open) follow_stockpile_links_drag(frame);
}

void run_second_group_panel_drags(game_interfacest &gi)
{
    const main_input_framest frame = current_panel_frame();
    if (gi.petitions_open) follow_petitions_drag(frame);
    if (gi.hauling_stop_conditions_panel.open) follow_stop_conditions_drag();
    if (gi.vehicle_choice_panel.open) follow_vehicle_choice_drag();
    // One of the goods panels, the first open; else the task list, the
    // info window, the stocks or the stockpile settings.
    const bool image_panels = gi.naming_panel.open || gi.image_designer.open || gi.decoration_spec.open;
    // The order sets which panel wins when several are open. An open naming, image or decoration
    // panel rules out only the task list and the info window, so the chain then goes on to the
    // stocks and the stockpile settings.
    if (gi.display_items_panel.open) follow_display_items_panel_drag(frame);
    else if (gi.trade_panel.open) follow_trade_panel_drag(frame);
    else if (gi.building_items_panel.open) follow_depot_goods_panel_drag(frame);
    else if (gi.all_tasks_panel.open && !image_panels) follow_task_chooser_drag(frame);
    else if (gi.info_window.is_open && !image_panels) follow_info_window_drag(frame);
    else if (gi.stocks_panel.open) follow_stocks_panel_drag(frame);
    else if (gi.stockpile_settings_panel.open) follow_stockpile_settings_drag(frame);
    // No open test is made here; the follower does its own.
    follow_material_choice_drag(frame);
}

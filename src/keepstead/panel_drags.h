#pragma once
// The keepstead tick's panel upkeep: the scroll bars being dragged in the
// open panels follow the mouse every frame, whether or not the frame brought
// input, and even while the game is held. The input only starts a drag (the
// left button going down on a bar); each panel's follower rebuilds the bar
// its render draws, moves it to the mouse row and stores the position back,
// and ends the drag once the button is up or the mouse has left.
//
// The first group runs every frame after the interface upkeep, the second
// only in frames in which no simulation step ran, in the order the tick
// gives them.

struct main_input_framest;
struct game_interfacest;

// The panel followers, each a no-op unless its panel is open and dragging.
void follow_stocks_panel_drag(const main_input_framest &frame);
void follow_display_items_panel_drag(const main_input_framest &frame);
void follow_depot_goods_panel_drag(const main_input_framest &frame);
void follow_trade_panel_drag(const main_input_framest &frame);
void follow_task_chooser_drag(const main_input_framest &frame);
void follow_stockpile_settings_drag(const main_input_framest &frame);
void follow_petitions_drag(const main_input_framest &frame);
// The departure conditions of a hauling stop; the drag ends when the stop is
// gone.
void follow_stop_conditions_drag();
void follow_vehicle_choice_drag();
void follow_squads_panel_drag(const main_input_framest &frame);
void follow_patrol_route_drag();
void follow_location_details_drag(const main_input_framest &frame);
// The locations, or the open list of guilds or of deities.
void follow_location_assign_drag(const main_input_framest &frame);
// The report panel's shown list, once its lines are laid out for the panel.
void follow_report_panel_drag(const main_input_framest &frame);
void follow_defend_burrows_drag(const main_input_framest &frame);
void follow_barracks_squads_drag(const main_input_framest &frame);
void follow_stockpile_links_drag(const main_input_framest &frame);
// The material list of main mode 2.
void follow_material_choice_drag(const main_input_framest &frame);
// The info window's current tab: the list of tasks, of the places' group,
// of the objects' group.
void follow_info_window_drag(const main_input_framest &frame);

// The interface columns, grid size and mouse cell of this frame, as the
// main-mode input sees them.
main_input_framest current_panel_frame();

void run_first_group_panel_drags(game_interfacest &gi);
void run_second_group_panel_drags(game_interfacest &gi);

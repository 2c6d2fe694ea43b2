#pragma once
// The play modes' interface state, global `game` (`gamest`): the parsed command
// line, the interface-state object of the play screens, and fields other
// subsystems keep here. So far only the members the engine and its start-up
// read or write exist; the panels of the play screens join them later.
#include <cstdint>
#include <string>
#include <vector>

#include "keepstead/arena_creature_panel.h"
#include "keepstead/build_menu.h"
#include "keepstead/hauling_panels.h"
#include "keepstead/hauling_tool.h"
#include "keepstead/job_menu.h"
#include "keepstead/location_panels.h"
#include "keepstead/report_panel.h"
#include "keepstead/button_help.h"
#include "keepstead/depot_goods_panel.h"
#include "keepstead/display_items_panel.h"
#include "keepstead/info_window_state.h"
#include "keepstead/interface_panel.h"
#include "keepstead/stocks_panel.h"
#include "keepstead/stockpile_links_panel.h"
#include "keepstead/stockpile_settings_editor.h"
#include "keepstead/task_chooser.h"
#include "keepstead/unit_selector.h"
#include "keepstead/trade_screen.h"
#include "keepstead/meeting_text_view.h"
#include "keepstead/military/symbol_chooser.h"
#include "keepstead/patrol_routes.h"
#include "keepstead/play_screens/decoration_screen.h"
#include "keepstead/play_screens/image_designer.h"
#include "keepstead/play_screens/naming_screen.h"
#include "keepstead/view_sheet.h"
#include "persist/mod_manager.h"
#include "persist/save/game_menu.h"
#include "screens/settings_interface.h"

struct historical_entityst;
struct plant_rawst;
struct building_civzonest;
struct building_stockpilest;
struct burrowst;

// The command line and what was parsed from it.
struct command_linest {
    std::string original;
    std::vector<std::string> arg_vector;
    int32_t gen_id = -1;  // region to generate unattended; -1 none asked for
    uint32_t world_seed = 0;
    bool use_seed = false;
    bool use_param = false;
    std::string world_param;
    // Why the gen option cannot be carried out (a seed that is not a
    // number); empty when it can.
    std::string gen_error;
};


// The storage panel of a stockpile: its rectangle (0 the default, other
// values keep the opener's), the stockpile's building id, which limit takes
// typed digits (at most one) and the digits typed so far.
struct storage_panelst : interface_panelst {
    int32_t layout_mode = 0;
    int32_t stockpile_id = -1;
    uint8_t editing_barrels = 0, editing_bins = 0, editing_wheelbarrows = 0;
    std::string number_text;
};


// The squads list: while one of its choosing flags is set the player is
// picking the target of an order on the map.
struct squads_panelst {
    uint8_t open = 0;
    uint8_t squads_choosing_move = 0;     // the next map click places a station order
    uint8_t squads_choosing_targets = 0;  // map clicks pick kill targets
    uint8_t squads_choosing_route = 0;    // the patrol button is active (the route panel is open)
    uint8_t squads_choosing_burrows = 0;  // the defend-burrows panel chooses burrows
    // The listed squads by id, which of them are selected, the index of the
    // squad whose members take orders one by one (-1 none) and the occupant
    // ids of its selected positions (ascending).
    std::vector<int32_t> squad_ids;
    std::vector<bool> squad_selected;
    int32_t member_squad = -1;
    std::vector<int32_t> members_selected;
    // Kill targets picked on the map (ascending unit ids), one tile a click or
    // every creature of a two-click rectangle.
    std::vector<int32_t> picked_target_ids;
    uint8_t target_pick_rectangle = 0;
    // First shown row of the squad (or soldier) list and its slider drag.
    int32_t scroll = 0;
    bool scroll_drag = false;
};

// The burrows a squad order is to defend: with layout 0 the squads screen's
// default rectangle and rows that toggle, other layouts read-only.
struct defend_burrows_panelst : interface_panelst {
    int32_t layout_mode = 0;
    std::vector<int32_t> burrow_ids;  // the keepstead's burrow order
    std::vector<bool> chosen;
    int32_t scroll = 0;
    bool dragging = false;
};

// How the listed squads use a zone: layout 0 a barracks (sleep, train and
// both kinds of storage), 1 a training space (train only), others no buttons.
struct training_space_panelst : interface_panelst {
    int32_t layout_mode = 0;
    std::vector<int32_t> squad_ids;
    int32_t zone_id = -1;
    int32_t scroll = 0;
    bool dragging = false;
};

// The arena tree panel: the tree kind and the age in years the tree tool
// (main mode 11) plants.
struct arena_tree_panelst : interface_panelst {
    const plant_rawst *plant = nullptr;
    int32_t age = 0;
};

// The help and tutorial popup: its open flag, the topic field the tutorial
// opens with, its mode (3 and 4 are the tutorial's steps), the option byte
// and flag word that decide whether the pause key works while it shows.
struct help_popupst {
    uint8_t open = 0;
    int32_t topic = 0;
    int32_t mode = 0;
    uint8_t options = 0;
    uint32_t flags = 0;
    // Natural floor tiles the player's miners have dug while the tutorial
    // waits at its mining step; at 20 the room step is done. Not saved.
    int32_t dug_tile_count = 0;

    // The tutorial steps that hold the pause key: mode 3 without option bit
    // 1, mode 4 without option bit 1 and flag bit 2.
    bool blocks_pause() const;
    // The tutorial's gates on the toolbars, by its topic: option bit 1 (value
    // 2) marks the tutorial suspended, which lifts the gates of the steps
    // that teach one tool but not those of the pages that must be read.
    bool suspended() const { return (options & 0x2) != 0; }
    bool blocks_interface() const;
    bool blocks_building() const;
    bool blocks_stockpiles() const;
    // The zone pages, and the workshop page until its zone step is done
    // (progress bit 2): a map click opens no sheet.
    bool blocks_zone_tool() const;
    // The camera page until its move across is done, and the pages that
    // keep the view on one level: no view key or jump changes the level.
    bool blocks_view_jump() const;
    bool blocks_dig_tool() const;
    bool blocks_chop_tool() const;
    // Shows the popup on a topic, restored and live unless the topic is one
    // of the reference copies (22-47, 53-55, 70-77), which open marked so;
    // copies 22-29 and 53-55 show the tutorial steps 3-10 and 49-51.
    void open_topic(int32_t topic_number);
    // Opened from the in-game menu's list of guides, and the guide topics
    // the player has opened there, sorted.
    bool from_guide_list = false;
    std::vector<int32_t> read_guide_topics;

    // The popup's cells, inclusive, for the topic it shows.
    void get_rect(int32_t &x1, int32_t &x2, int32_t &y1, int32_t &y2) const;
    // Draws the popup over the screen; the host calls it last.
    void render();
    // The host's input goes here first while the popup is open: true when the
    // click was used and the host must stop handling this frame's input.
    bool handle_mouse(ui_key_set &keys);
};

// Main interaction modes of the keepstead screen (`main_mode`).
enum : int32_t {
    MAIN_MODE_NONE = -1,
    MAIN_MODE_BUILDING_MENU = 0,
    MAIN_MODE_BUILDING_PLACEMENT = 1,
    MAIN_MODE_MATERIAL_CHOICE = 2,
    MAIN_MODE_ZONES = 3,
    MAIN_MODE_ZONE_PAINT = 4,
    MAIN_MODE_STOCKPILES = 5,
    MAIN_MODE_STOCKPILE_PAINT = 6,
    MAIN_MODE_BURROWS = 7,
    MAIN_MODE_BURROW_PAINT = 8,
    MAIN_MODE_HAULING = 9,
    MAIN_MODE_ARENA_FIRST = 10,
    MAIN_MODE_ARENA_LAST = 16,
};

// The interface-state object of the play screens.
struct game_interfacest {
    symbol_chooser_interfacest symbol_chooser;
    view_sheetst view_sheet;
    // The help box of the element under the mouse, asked for anew every frame
    // by the element's tooltip: the button help entry (-1 none), three further
    // keys of entry 387 (-1 none), the interface key whose binding is shown
    // under the text (0 none), where the box goes (in the top-right corner
    // when set, else at the anchor), and the box's timing: whether it shows
    // and since when.
    int32_t hover_help_index = -1;
    int32_t hover_help_subject[3] = {-1, -1, -1};
    int32_t hover_help_hotkey = 0;
    uint8_t hover_help_in_corner = 0;
    int32_t hover_help_pos[2] = {0, 0};
    uint8_t hover_help_shown = 0;
    int32_t hover_help_since = 0;
    // The entry and subject keys of the box drawn last frame (-1 none): a
    // box that changes or goes has the screen redrawn under it.
    int32_t hover_help_last[4] = {-1, -1, -1, -1};
    button_help_tablest button_help;  // filled at start-up
    // The entities the keepstead deals with, each with its wealth tally.
    std::vector<historical_entityst *> entities;
    // The one settings window, opened over the title, keepstead or adventure screen.
    settings_interfacest settings;
    meeting_text_viewst meeting_text_view;
    // Every base content set and mod the mod manager found, in its order; the
    // creation screens and the title read it, never change it.
    std::vector<mod_headerst> mods;

    // A pending recentre of the play view: flags, a companion counter and the
    // place (x, y, z) with a second place kept beside it.
    int32_t recenter_flags = 0;
    int32_t recenter_counter = 0;
    int16_t recenter_pos[6] = {-30000, -30000, -30000, -30000, -30000, -30000};
    // Priority of new designations: 1000 (very high) to 7000 (very low).
    int32_t designation_priority = 4000;
    // The designation panels show their advanced options (the traffic cost
    // sliders); per traffic kind (high, normal, low, restricted) whether its
    // slider is being dragged.
    uint8_t advanced_options_shown = 0;
    uint8_t traffic_cost_dragging[4] = {0, 0, 0, 0};
    // Per traffic kind: its cost is being typed, and the digits so far.
    uint8_t traffic_cost_editing[4] = {0, 0, 0, 0};
    std::string traffic_cost_entry[4];
    // The map view shows each designated tile's priority digit.
    uint8_t show_designation_priorities = 0;

    // The map tile the view marks (x -30000: none); a panel that covers
    // the map clears it.
    int32_t highlight_x = -30000;

    // The panels whose open flag holds the keepstead's game time.
    decoration_specificationst decoration_spec;  // the choices of a job or work order
    building_items_panelst building_items_panel;
    trade_panelst trade_panel;
    interface_panelst meeting_panel;
    uint8_t petitions_open = 0;
    // The petitions panel: filled only when it opens.
    uint8_t petitions_official_present = 0;
    std::vector<int32_t> petition_ids;  // ascending agreement ids
    int32_t petition_selected = -1;     // the agreement shown on the right
    int32_t petitions_scroll = 0;
    uint8_t petitions_scroll_dragging = 0;
    stocks_panelst stocks_panel;
    item_holder_panelst display_items_panel;
    naming_screenst naming_panel;  // the naming screen (kind 3 names a location)
    image_designerst image_designer;
    report_panelst report_panel;
    vehicle_choice_panelst vehicle_choice_panel;
    stockpile_settings_interfacest stockpile_settings_panel;
    info_interfacest info_window;
    unit_selector_interfacest unit_selector;
    hauling_toolst hauling_tool;  // the hauling routes list of main mode 9
    squads_panelst squads_panel;
    task_chooser_panelst all_tasks_panel;
    // The other panels the keepstead's input offers keys and clicks to.
    arena_creature_panelst arena_creature_panel;
    arena_tree_panelst arena_tree_panel;
    interface_panelst arena_weather_panel;
    uint8_t recenter_panel_open = 0;
    uint8_t uniform_choice_open = 0;
    interface_panelst create_squad_panel;
    interface_panelst squad_equipment_panel;
    interface_panelst squad_schedule_panel;
    squad_route_panelst patrol_route_panel;
    hauling_stop_conditions_panelst hauling_stop_conditions_panel;
    location_details_panelst location_details_panel;
    location_assign_panelst location_assign_panel;
    defend_burrows_panelst defend_burrows_panel;
    training_space_panelst training_space_panel;
    storage_panelst storage_panel;
    stockpile_links_panelst stockpile_links_panel;
    uint8_t stockpile_links_picking = 0;  // the links panel chooses its target on the map
    help_popupst help_popup;
    // Where new squad orders go while the schedule screen has chosen a month
    // cell or a whole routine: the squad (-1 none), its routine, the month
    // (0..11, -1 all twelve), whether the target is ready, the chosen
    // position indexes (ascending) and the soldiers wanted when none is chosen.
    int32_t routine_order_squad = -1;
    int32_t routine_order_routine = 0;
    int32_t routine_order_month = -1;
    bool routine_order_ready = false;
    std::vector<int32_t> routine_order_positions;
    int32_t routine_order_min_count = 10;
    // The active designation tool (-1 none) and the main mode (MAIN_MODE_*).
    // Both read 0 from process start until a mode is first entered or left.
    int32_t designation_tool = 0;
    int32_t main_mode = 0;
    // When (milliseconds) and for which map tile the hover description was
    // last built.
    uint32_t hover_look_time = 0;
    int16_t hover_look_tile[3] = {0, 0, 0};
    uint8_t middle_drag = 0;  // the map is being panned with the middle button
    // The view's x and y and the mouse's position (pixels over the map in
    // graphics display, grid cells in text display) when the drag began.
    int32_t middle_drag_view_start[2] = {0, 0};
    int32_t middle_drag_mouse_start[2] = {0, 0};
    // The alert popup's lines: the id of the alert they were built for (-1
    // none; an id, never a pointer, since the alert may be dismissed between
    // frames), their wrap width and each line's colour and brightness.
    int32_t alert_icon_popup_alert = -1;
    int32_t alert_icon_popup_width = 0;
    std::vector<std::string> alert_icon_popup_lines;
    std::vector<uint8_t> alert_icon_popup_colors;
    std::vector<uint8_t> alert_icon_popup_brights;
    // The zone tools (main modes 3 and 4): the zone shown or being drawn, the
    // zones under the last clicked tile, the kind a new zone gets (-1 while
    // an existing zone's area changes), how drawing marks tiles, the rooms
    // the last flood fill made with its counters, and where the panels stand.
    building_civzonest *selected_zone = nullptr;
    int32_t selected_zone_id = -1;  // the pointer is trusted only while listed with this id
    std::vector<building_civzonest *> zones_at_click;
    int32_t zone_paint_kind = -1;
    uint8_t zone_paint_rectangle = 1;
    uint8_t zone_erase = 0;
    uint8_t zone_flood = 0;
    uint8_t zone_room_mode_choice = 0;  // the player's last flood choice for rooms
    std::vector<building_civzonest *> flood_zones;
    int32_t rooms_rejected_in_use = 0, rooms_rejected_not_enclosed = 0;
    uint8_t zone_repainting = 0;
    uint8_t zone_panel_on_left = 1;
    uint8_t building_name_entry = 0;
    // The stockpile tools (main modes 5 and 6): the stockpile shown or being
    // drawn with its id (the pointer is trusted only while a building of that
    // id is still the same record), how drawing marks tiles, whether an
    // existing stockpile's area is being changed, whether the panels stand at
    // the left, and the stockpile the links and storage panels work on.
    building_stockpilest *selected_stockpile = nullptr;
    int32_t selected_stockpile_id = -1;
    uint8_t stockpile_paint_rectangle = 1;
    uint8_t stockpile_erase = 0;
    uint8_t stockpile_repainting = 0;
    uint8_t stockpile_panel_left = 0;
    int32_t stockpile_panel_target = -1;
    // Burrow painting (main mode 8): the burrow painted and its id (trusted
    // only while the keepstead lists that id with this record), box or
    // brush, and whether painting removes tiles.
    burrowst *burrow_painting = nullptr;
    int32_t burrow_painting_id = -1;
    uint8_t burrow_paint_rectangle = 1;
    uint8_t burrow_erase = 0;
    // The burrow list of main mode 7: its first shown burrow, its scroll bar
    // being dragged, and the listed burrow whose name is being typed.
    int32_t burrow_list_scroll = 0;
    uint8_t burrow_list_dragging = 0;
    uint8_t burrow_name_editing = 0;
    int32_t burrow_name_index = -1;
    // The designation tools (and the arena's fluid tools) take a rectangle of
    // two corners (set) or paint single tiles while the button is held.
    uint8_t paint_rectangle_mode = 0;
    // New designations are blueprints (occupancy bit 24) instead of orders.
    uint8_t blueprint_mode = 0;
    // The dig tool's filter: 0 every tile, 1 ore and gems dug automatically,
    // 2 ore and gems, 3 gems only.
    int32_t dig_filter_mode = 0;
    // The building menu of main mode 0.
    build_menust build_menu;
    // The add-job menu of the workshop or furnace on the sheet.
    building_job_menust building_job_menu;
    // The material list of main mode 2: its first row shown, its scroll bar
    // being dragged, and its filter text with whether it is being typed.
    int32_t material_choice_scroll = 0;
    uint8_t material_choice_dragging = 0;
    std::string material_filter;
    uint8_t material_filter_open = 0;
    // The last track path asked for while placing a track: one entry per
    // tile, and the two ends asked for (x, y, z each).
    std::vector<int16_t> track_path_x, track_path_y, track_path_z;
    int16_t track_path_ends[6] = {-30000, -30000, -30000, -30000, -30000, -30000};
    // The same for a track carved from the keyboard cursor's first corner.
    std::vector<int16_t> keyboard_track_path_x, keyboard_track_path_y, keyboard_track_path_z;
    int16_t keyboard_track_path_ends[6] = {-30000, -30000, -30000, -30000, -30000, -30000};

    // Clears the recentre request; any mode but 1 then returns the whole
    // object to its neutral state for a game being set up or loaded (the
    // settings window, the button help table and the mod list stay: they
    // belong to the program, not to the game).
    void reset(int32_t mode);
    // Clears the open flag of every panel.
    void close_panels();
    // Throws away a half-made selection: both corners of `point` and the
    // keyboard's first corner.
    void clear_selection_anchor();
};

// A tooltip's request for the help box of button help entry `index` with its
// hot key (0 none), shown in the corner.
void request_button_help(game_interfacest &gi, int32_t index, int32_t hotkey = 0);

struct gamest {
    command_linest command_line;
    game_interfacest main_interface;
    // The in-game menu of the play screens.
    game_menust game_menu;

    // Set together when the view jumps or a screen is removed in keepstead mode:
    // the map view then refreshes fully.
    uint8_t view_refresh_request = 0;
    uint8_t view_level_changed = 0;

    uint32_t start_tick = 0;     // tick count at the initial preparation
    int32_t autosave_counter = 1;
    // Blink windows of the top-bar lights and toolbar highlights: 11, 7 and 4
    // entries of six values each.
    int32_t light_sweep_wide[66] = {};
    int32_t light_sweep_narrow[42] = {};
    int32_t light_sweep_button[24] = {};

    int32_t external_flag = 0;

    // Asks the running play screen to end and return to the title; a new title
    // clears it.
    bool return_to_title_requested = false;
    // The world reset between games (persist/load/game_reset.cpp): mode 0
    // empties everything of the previous game, mode 2 the local map only,
    // mode 1 what a map moved in place left outside it. Modes 0 and 2 also
    // put the play switches, the standing orders and the adventure's combat
    // preferences (mode 0) back to their defaults.
    void reset_game_state(int32_t mode);
};

extern gamest game;

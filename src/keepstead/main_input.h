#pragma once
// The keepstead screen's main-mode input (`stoutlingmode_normal`): each frame
// the keys and clicks are offered to a fixed chain of links (the corner
// buttons, the open panels in a fixed order, the arena tools, the toolbars,
// the active designation and main-mode tools, the map and the global view
// keys). A link that acts ends the frame's handling; one that does not lets
// the chain go on. The bodies of links whose screens belong to other
// subsystems are registered in `main_input_links` and run only while their
// condition holds; a missing body lets the input through.

#include <array>
#include <cstdint>
#include <functional>

#include "ui/abstract_interface.h"

class viewscreen_stoutlingmodest;

// The frame's mouse and layout, read once per call.
struct main_input_framest {
    int32_t mouse_col = -1, mouse_row = -1;  // -1 off the grid
    int32_t mouse_px = -1, mouse_py = -1;
    int32_t left_col = 0, right_col = 0;
    int32_t grid_cols = 0, grid_rows = 0;
    int32_t corner_col = 0;   // left edge of the map overview
    int32_t arena_shift = 0;  // 2 in the arena
    // The active tool owns the keyboard: the toolbars' hot keys are off.
    bool tool_keys_active = false;
    // Flags one link leaves for a later one.
    bool hotkeys_clicked = false;
    bool task_list_shown = false;
    bool naming_kind3 = false;
    bool narrow_naming = false;

    // A right click on the grid, or the leave key.
    bool leave_pressed(const ui_key_set &keys) const;
    bool over_top_toolbar_strip() const;
};

// What a link did.
enum main_input_result : int32_t {
    MAIN_INPUT_GO_ON = 0,    // the chain goes on
    MAIN_INPUT_DONE = 1,     // the frame's handling ends
    MAIN_INPUT_DONE_STEP = 2 // ends, and the feed skips its one-step and menu keys
};

// Link numbers of the chain, in chain order.
enum main_input_link : int32_t {
    LINK_CORNER_BUTTONS = 1,
    LINK_ARENA_CREATURE_PANEL = 2,
    LINK_ARENA_TREE_PANEL = 3,
    LINK_ARENA_WEATHER_PANEL = 4,
    LINK_RECENTER_PANEL = 5,
    LINK_DISPLAY_ITEMS_PANEL = 6,
    LINK_MEETING_PANEL = 7,
    LINK_PETITIONS = 8,
    LINK_TRADE_PANEL = 9,
    LINK_BUILDING_ITEMS_PANEL = 10,
    LINK_ALL_TASKS_PANEL = 11,
    LINK_UNIFORM_CHOICE = 12,
    LINK_CREATE_SQUAD_PANEL = 13,
    LINK_SQUAD_EQUIPMENT_PANEL = 14,
    LINK_SQUAD_SCHEDULE_PANEL = 15,
    LINK_PATROL_ROUTE_PANEL = 16,
    LINK_SQUADS_PANEL = 17,
    LINK_INFO_WINDOW = 18,
    LINK_STOCKS_PANEL = 19,
    LINK_STOCKPILE_SETTINGS_PANEL = 20,
    LINK_NAMING_OR_IMAGE = 21,
    LINK_SYMBOL_CHOOSER = 22,
    LINK_REPORT_PANEL = 23,
    LINK_ANNOUNCEMENTS = 24,
    LINK_UNIT_SELECTOR = 25,
    LINK_HOT_KEYS = 26,
    LINK_HAULING_STOP_CONDITIONS = 27,
    LINK_VEHICLE_CHOICE = 28,
    LINK_NAMING_KIND = 29,
    LINK_LOCATION_DETAILS = 30,
    LINK_LOCATION_ASSIGN = 31,
    LINK_DEFEND_BURROWS = 32,
    LINK_TRAINING_SPACE = 33,
    LINK_STORAGE_PANEL = 34,
    LINK_STOCKPILE_LINKS = 35,
    LINK_VIEW_SHEET = 36,
    LINK_ARENA_CONFLICT = 37,
    LINK_ALERT_COLUMN = 38,
    LINK_MIDDLE_DRAG = 39,
    LINK_ARENA_TOOLS = 40,
    LINK_LEAVE_MAIN_MODE = 41,
    LINK_MAIN_MODE_TOOLBAR = 42,
    LINK_INFO_TOOLBAR = 43,
    LINK_LEAVE_DESIGNATION = 44,
    LINK_DESIGNATION_TOOLBAR = 45,
    LINK_DESIGNATION_OPTIONS = 46,
    LINK_DESIGNATE_ON_MAP = 47,
    LINK_MAIN_MODE_PANEL = 48,
    LINK_MAP_AREA = 49,
    LINK_STOCKS_AND_ANNOUNCE = 50,
    LINK_GLOBAL_VIEW_KEYS = 51,
    MAIN_INPUT_LINK_COUNT = 52
};

using main_input_linkfn = std::function<main_input_result(main_input_framest &, ui_key_set &)>;

struct main_input_linksst {
    std::array<main_input_linkfn, MAIN_INPUT_LINK_COUNT> body;
    // Whether the announcements window and the unit selector are shown.
    std::function<bool()> announcements_shown;
    std::function<bool()> unit_selector_shown;
    // Whether the selected-object sheet's input is offered (it is open).
    std::function<bool()> sheet_open;
};

// The bodies in force; tests put recording stand-ins in and restore them.
extern main_input_linksst main_input_links;
// The bodies of the links built so far.
main_input_linksst default_main_input_links();

// True only where a tool switched to another step this frame.
bool stoutlingmode_normal(viewscreen_stoutlingmodest &screen, ui_key_set &keys);

// The side-panel swallow: a panel that did not act drops both click flags
// while the mouse is on the grid over its rectangle; the chain goes on.
main_input_result swallow_panel_clicks(const main_input_framest &frame, int32_t x1, int32_t x2, int32_t y1, int32_t y2);

// Ends the active designation tool and main-mode tool (both -1) and drops a
// half-made selection and a half-placed building.
void cancel_main_mode();
// Closes every panel of the interface; kinds 1 and 2 first end the main-mode
// tool.
void close_all_panels(int32_t kind);

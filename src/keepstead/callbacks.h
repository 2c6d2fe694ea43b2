#pragma once
// What the keepstead area plugs into the ground floor at start-up (the crash
// report's lines for a squad, the race of the keepstead in play), and the
// services of other subsystems that the keepstead screen's tick, step and
// input reach through registered hooks. A hook not yet registered is a safe
// default: a pass does nothing, a hand-off answers false, so the subsystems
// built later plug in without touching the screen.

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

struct history_figurest;
struct itemst;
struct unitst;
struct worldst;
struct buildreqst;
struct save_stage_recordst;
class viewscreen_stoutlingmodest;

void register_keepstead_callbacks();

// The passes of the simulation step, each run with the world.
enum keepstead_pass : int32_t {
    PASS_UPDATE_BUILDING_JOBS,      // jobs of workshops and furnaces
    PASS_ASSIGN_DESIGNATION_JOBS,   // jobs from designated tiles
    PASS_CHECK_STRANGE_MOODS,       // fey moods, possessions, withdrawals
    PASS_WORLD_EVENT_STEP,          // the world's history, 16 times a step
    PASS_ASSIGN_IDLE_JOBS,          // job assignment
    PASS_ADVANCE_SEASON,            // the season step of the calendar
    PASS_CIV_EVENTS,                // civilisation events of the keepstead
    PASS_CAVE_IN,                   // map blocks and cave-ins
    PASS_VERMIN,
    PASS_UPDATE_FLOWS,
    PASS_COUNT_DOWN_TIMED_ENTRIES,
    PASS_DEPARTURES,                // units leaving the map
    PASS_ACTIVITY_SIDE,
    PASS_ASSIGN_CONTAINERS,         // barrels and bins to stockpiles
    PASS_COUNT_PENDING_JOBS,
    PASS_CULL_SEEDS,                // seeds over the keepstead's cap
    PASS_PERIODIC_CLEANUP,
    PASS_REFRESH_BUILDING_IDS,
    PASS_ADVANCE_PROJECTILES,
    PASS_ADVANCE_ACTIVITIES,
    PASS_UPDATE_UNITS,
    PASS_ITEM_EXPOSURE,             // outdoor and wet state of items
    PASS_ADVANCE_VEGETATION,
    PASS_UPDATE_BUILDINGS,
    PASS_UNIT_LEAP_A,
    PASS_UNIT_LEAP_B,
    PASS_SEARCH_GENERATION,
    PASS_APPLY_SEASONAL_TEMPERATURES,
    PASS_UPDATE_LOADED_AREA,        // the keepstead site's area moved in
    PASS_UPDATE_ROTTING_ITEMS,      // rot clocks, miasma, rotted-away items
    PASS_ADVANCE_VEHICLES,          // carts rolling on their tracks
    PASS_HAULING_ROUTES,            // carts sent on from their stops
    PASS_COUNT
};

// The sub-screens the main render draws after the status bar, in its order;
// each is drawn while its panel is open, by the render registered for it.
enum keepstead_sub_screen : int32_t {
    SUB_SCREEN_ALL_TASKS,          // alone, when open: nothing else of the order is drawn
    SUB_SCREEN_SQUADS,
    SUB_SCREEN_LOCATION_PETITIONS, // in the squads screen's place while it is closed
    SUB_SCREEN_CREATE_SQUAD,
    SUB_SCREEN_UNIFORM_CHOICE,
    SUB_SCREEN_DISPLAY_ITEMS,
    SUB_SCREEN_MEETING,
    SUB_SCREEN_PETITIONS,
    SUB_SCREEN_TRADE,
    SUB_SCREEN_BUILDING_ITEMS,
    SUB_SCREEN_INFO_WINDOW,
    SUB_SCREEN_STOCKS,
    SUB_SCREEN_ARENA_WEATHER,
    SUB_SCREEN_ARENA_TREE,
    SUB_SCREEN_ARENA_CREATURE,
    SUB_SCREEN_STOCKPILE_SETTINGS,
    SUB_SCREEN_HAULING_STOP_CONDITIONS, // a hauling stop's departure conditions
    SUB_SCREEN_VEHICLE_CHOICE,
    SUB_SCREEN_LOCATION_DETAILS,
    SUB_SCREEN_LOCATION_ASSIGN,
    SUB_SCREEN_UNIT_SELECTOR,
    SUB_SCREEN_TRAINING_SPACE,
    SUB_SCREEN_DEFEND_BURROWS,
    SUB_SCREEN_PATROL_ROUTE,
    SUB_SCREEN_SQUAD_EQUIPMENT,
    SUB_SCREEN_SQUAD_SCHEDULE,
    SUB_SCREEN_STOCKPILE_LINKS,
    SUB_SCREEN_STORAGE,
    SUB_SCREEN_SYMBOL_CHOOSER,
    SUB_SCREEN_NAMING,
    SUB_SCREEN_IMAGE_DESIGNER,
    SUB_SCREEN_DECORATION_SPEC,
    SUB_SCREEN_RECENTER,
    SUB_SCREEN_ANNOUNCEMENTS,
    SUB_SCREEN_COUNT
};

struct keepstead_hooksst {
    std::array<std::function<void(worldst &)>, PASS_COUNT> passes;
    // An item's own upkeep when its countdown runs out.
    std::function<void(itemst &)> item_periodic_update;
    // One stage of the staged save of the autosave, into save/current, for
    // the folder named; the stage word is advanced by the stage.
    std::function<void(save_stage_recordst &, const std::string &folder)> save_game_stage;
    // Copies save/current into save/<folder> and empties save/current;
    // false when the copy did not complete, save/current then kept.
    std::function<bool(const std::string &folder)> copy_current_save;
    // One batch of the periodic unit offload.
    std::function<void(worldst &)> offload_units_batch;
    // The look list of the map tile under the mouse, and its emptying.
    std::function<void(worldst &, int16_t x, int16_t y, int16_t z)> build_hover_description;
    std::function<void()> clear_look_list;
    // The in-game menu, opened in a mode (0 the menu, 1 the end of the game).
    std::function<void(int32_t mode)> open_game_menu;
    // The kinds the entries of a figure's profile report (empty: no
    // profile); a member of the government whose profile holds a kind 0 is
    // not counted as away.
    std::function<std::vector<int32_t>(const history_figurest &)> profile_entry_kinds;
    // The map view, and the interface elements of the main render drawn
    // before the status bar (lights, toolbars, the main mode's panel).
    std::function<void(viewscreen_stoutlingmodest &, uint32_t tick)> render_map_view;
    std::function<void(viewscreen_stoutlingmodest &, uint32_t tick)> render_interface_phases;
    // The sub-screens' renders, with the interface columns and the time.
    std::array<std::function<void(int32_t left, int32_t right, uint32_t tick)>, SUB_SCREEN_COUNT> sub_screens;
    // The help lines of a custom workshop or furnace for the subject keys of
    // the custom building help entry; null when no definition is found.
    std::function<const std::vector<std::string> *(const int32_t subject[3])> custom_building_help;
    // Whether an invasion is under way, and how many alert reports wait.
    std::function<bool()> siege_active;
    std::function<int32_t()> alert_report_count;
    // The screens of the top-left notification icons: the meeting with a
    // waiting diplomat and the waiting petitions (0.32); and forgetting
    // which reports are new (a right click on the new-reports icon).
    std::function<void()> open_diplomacy_panel;
    std::function<void()> open_petitions_panel;
    std::function<void()> clear_new_reports;
    // The arena side of a creature (0: none).
    std::function<int32_t(const unitst &)> arena_side_of;
    // Shows or hides the announcements window.
    std::function<void(bool shown)> show_announcements_window;
    // Keeps the view inside the map after a jump.
    std::function<void()> scroll_view_to_cursor;
    // The appraisal level of the keepstead's broker (0 without one).
    std::function<int32_t()> appraisal_level;
    // Creates the placed building from `buildreq` with its chosen items and
    // starts its construction.
    std::function<void(buildreqst &)> finish_building_placement;

    // Runs a pass when one is registered.
    void run(keepstead_pass pass, worldst &world) const
    {
        if (passes[size_t(pass)]) passes[size_t(pass)](world);
    }
};

// The hooks in force; tests put recording stand-ins in and restore them.
extern keepstead_hooksst keepstead_hooks;
// The hooks of the subsystems built so far.
keepstead_hooksst default_keepstead_hooks();

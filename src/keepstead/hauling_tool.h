#pragma once
// The hauling tool (main mode 9): the side list of the keepstead's hauling
// routes, each followed by its stops, with the buttons that add and delete
// routes and stops, rename them, open a stop's item settings and stockpile
// links, and the map click that places a new stop with its three default
// departure conditions. Each stop's row also flags a leg to the next stop
// that a cart cannot travel.

#include <cstdint>
#include <vector>

#include "keepstead/main_input.h"

struct hauling_routest;
struct hauling_stopst;

// The tool's list state; transient (rebuilt each time the tool opens).
struct hauling_toolst {
    int32_t scroll = 0;
    bool scroll_drag = false;
    // Parallel: the route of each row, its stop (null on the route's own
    // row) and bit 0 set when the leg from that stop to the next cannot be
    // travelled.
    std::vector<hauling_routest *> row_routes;
    std::vector<hauling_stopst *> row_stops;
    std::vector<int32_t> row_status;
    bool placing_stop = false;
    int32_t placing_route_id = -1;
    bool renaming = false;
    int32_t renaming_route_id = -1;
    int32_t renaming_stop_id = -1;  // -1: the route's own name
};

// Departure condition values (hauling_stop_rulest::values).
enum : int32_t {
    STOP_CONDITION_GUIDE = 2,
    STOP_CONDITION_DESIRED_ITEMS = 1 << 1,
};

// A new route with the next route id, listed in the keepstead's routes.
hauling_routest *new_hauling_route();
// The route of that id among the keepstead's routes, or null.
hauling_routest *find_hauling_route(int32_t id);
// Rebuilds the rows: each route in order, followed by its stops.
void reset_hauling_routes(hauling_toolst &tool);
// Rechecks each of the route's legs and writes the result to its stops' rows.
void recheck_route_legs(hauling_toolst &tool, const hauling_routest &route);
// The row index of the route's own row (stop null) or of its stop; -1 none.
int32_t find_hauling_row(const hauling_toolst &tool, const hauling_routest *route, const hauling_stopst *stop);
// Rows shown at once on a grid of `rows` rows.
inline int32_t hauling_rows_shown(int32_t grid_rows) { return (grid_rows - 15) / 3; }

// Deletes the route (its vehicles are freed first) or one of its stops.
void delete_hauling_route(hauling_toolst &tool, hauling_routest &route, int32_t grid_rows);
void delete_hauling_stop(hauling_toolst &tool, hauling_routest &route, hauling_stopst &stop, int32_t grid_rows);
// The map click while a stop is placed: makes the stop at the tile (z the
// level shown); true when the click was taken.
bool place_hauling_stop(hauling_toolst &tool, int32_t x, int32_t y, int32_t z);

// The map click of main mode 9: completes a stop's stockpile link being
// chosen, or places the stop being placed; true when it took the click.
bool hauling_map_input();

// The list's input of main mode 9.
main_input_result hauling_tool_input(main_input_framest &frame, ui_key_set &keys);

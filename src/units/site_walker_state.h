#pragma once
// What a resident walking the streets of a realized site keeps: its home
// site and structure, and the walker record of the walk under way.

#include <cstdint>

// The site a resident lives at and the structure that is its home (-1 none).
struct unit_home_sitest {
    int32_t site_id = -1;
    int32_t structure_id = -1;
};

inline constexpr int32_t SITE_WALKER_ROUTE_CELLS = 20;
inline constexpr int16_t SITE_WALKER_MODE_NEVER_HOME = 6;
inline constexpr int32_t SITE_WALKER_ARRIVED = 1, SITE_WALKER_GOING_HOME = 2;
// The walker's own flags: the missing-zone line was written (kept off the
// log until the walker finds its zone).
inline constexpr int32_t SITE_WALKER_LOGGED_NO_ZONE = 1 << 8;

// One walk: where it goes (a structure and a cell of the site's grid in
// world cells, x -1 none), the route cells to it and how far along it the
// walker is.
struct site_walker_statest {
    int32_t home_location_id = -1;
    int16_t mode = 0;
    int32_t destination_structure_id = -1;
    int32_t destination_x = -1, destination_y = -1;
    int32_t route_x[SITE_WALKER_ROUTE_CELLS] = {};
    int32_t route_y[SITE_WALKER_ROUTE_CELLS] = {};
    int16_t route_length = 0;
    int16_t route_index = 0;
    int32_t flags = 0;
};

#pragma once
// Fitting the load window to the world sites it touches: a site is loaded
// whole or not at all.

#include <cstdint>

struct world_datast;
struct world_sitest;

// Whether the site is of a kind that enters the local map with the window
// (every type but 1, 3, 4, 5, 8 and 10, and a type-2 site only without its
// kept-out bit). The player's keepstead (type 0) is one.
bool site_loads_with_window(const world_sitest &site);
// For every site that loads with the window and has a mid-level tile in it
// (its region details hold that tile wanted): marks it in the window, widens
// the window x1..x2, y1..y2 (world mid-level tiles) to its bounds and marks
// all its tiles wanted. Every other site leaves the window and, when it was
// in the map, the map. Sites lying more than 45 mid-level tiles outside a
// window (x1 not -1) drop their realized layout. The level range is left to
// the tiles' own elevations.
void fit_window_to_sites(world_datast &data, int32_t &x1, int32_t &x2, int32_t &y1, int32_t &y2, int32_t &z_low,
                         int32_t &z_high);

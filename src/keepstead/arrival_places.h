#pragma once
// The wagon arrival location of a new keepstead: the open surface tile
// nearest the middle of the map that the map's edge reaches, land before
// mountain before water. It becomes the first recenter location and the view
// opens on it.

#include <cstdint>

// The lowest level of the column one may stand on under the open sky (both
// open-air designation bits); -30000 when there is none.
int16_t lowest_open_air_level(int16_t x, int16_t y);

// Picks and stores it ("Wagon arrival location", the first recenter slot),
// then centres the view on it with no cursor, and works out which tiles of
// the new map are seen. With no tile to pick the slot keeps what it held and
// the view goes there.
void choose_wagon_arrival_location();

// Where later arrivals enter (the play record's layer entry lists): over
// the surface, the map-edge tiles in the wagon arrival location's walk group
// (all of them when none is); from below, every standable tile on the map
// border of each underground depth. Needs the edge tiles listed first.
void build_layer_entry_lists();

#pragma once
// Placing the chosen building on the keepstead's map (main mode 1): a click
// on the map, or the select key at the keyboard cursor, refuses with the
// placement check's texts, sets the first corner of a kind placed by its
// corners, or hands the building over to the material choice.

#include <cstdint>

#include "ui/abstract_interface.h"

// The map-area input of main mode 1. True when it used the input (the frame's
// handling then ends).
bool building_placement_map_input(ui_key_set &keys);

// Places `buildreq` with its anchor at (x, y) on the level shown.
void place_building_at(int32_t x, int32_t y);

// Ends the positioning: the building goes on to its material choice.
void confirm_building_placement();

#pragma once
// The arena's creature tool (main mode 10): each click on the map, or the
// select key at the keyboard cursor, makes a new creature to the arena
// creature panel's choices on that tile of the level shown, named by
// its kind's arena count, skilled, equipped, given a random profession and
// groomed.

#include <cstdint>

#include "ui/abstract_interface.h"

struct arena_creature_panelst;
struct unitst;
struct worldst;

// The professions a placed creature may get, by a draw of 0 to 14.
int16_t arena_creature_profession(int32_t draw);

// Makes the chosen creature at (x, y, z); null when the panel names no
// race the definitions hold. The tile is not tested beyond a unit already
// standing there, which leaves the new one prone.
unitst *place_arena_creature(worldst &world, const arena_creature_panelst &panel, int16_t x, int16_t y, int16_t z);

// The tool's step: true when a creature was placed (the frame's input ends).
bool arena_creature_tool(ui_key_set &keys);

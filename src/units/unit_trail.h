#pragma once
// The short trail a unit whose guts hang out (flags2 bit 14) leaves behind:
// its last two positions, the newer first. Every way of moving a unit keeps
// it: a step shifts it, a jump or a placement starts it again where the unit
// lands. Units without the mark keep no trail.

#include <cstdint>

struct unitst;

// Before a step to (x, y, z) by `move_to_tile`: a move of more than one tile
// on any axis (a jump, a teleport) sets both entries to the new place; else
// the older entry takes the newer and the newer the current position.
void shift_trail_for_step(unitst &unit, int16_t x, int16_t y, int16_t z);

// Before the unit is carried or flung to (x, y, z): a move to a neighbouring
// tile on the same level shifts the trail; any other sets both entries there.
void shift_trail_for_displacement(unitst &unit, int16_t x, int16_t y, int16_t z);

// Both entries become the unit's present position when it keeps a trail
// (placed on the map, brought back to life), else none.
void restart_trail_at_position(unitst &unit);

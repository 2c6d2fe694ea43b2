#pragma once
// The rot pass of both play modes: every item that can rot ages its rot clock
// by one a pass; items kept safe (stored in a cellar, carried, on a farm plot,
// depot, nest or hive) start over; rotting remains give off miasma, and what
// has rotted away or vanishes goes, the latter in a puff of smoke.

#include <cstdint>

// One pass over the world's perishable items. Allocates nothing unless an
// item goes.
void update_rotting_items();
// Adds miasma to the tile (at most 100): nothing off the map, in a wall or a
// closed door, or where an ocean wave flows.
void add_miasma_at(int16_t x, int16_t y, int16_t z, int32_t amount);

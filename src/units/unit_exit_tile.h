#pragma once
// Where a unit can leave the map: a tile of the map's outermost ring it can
// stand on and reach, looked for first on the nearer edge beside it.

#include <cstdint>

struct unitst;

// The nearer edge's strip 12 tiles either side of the unit first, then
// random tries over every edge; false (and -30000 in all three) when none is
// found or the unit's tile belongs to no walk group.
bool find_exit_tile(const unitst &unit, int16_t &x, int16_t &y, int16_t &z);

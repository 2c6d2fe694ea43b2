#pragma once
// The tile a river channel tile of an embark tile takes, by the way its water
// runs: the bed (river or brook) and the sloped bank. The direction comes
// from the flows across the tile's four edges as seen from the border point
// (corner or edge midpoint) nearest the tile. Pure: no draws, no side effects.

#include <cstdint>

// Flow across an edge: +1 toward +y (or +x), -1 toward -y (or -x), 0 none.
struct river_edge_flowsst {
  int32_t north = 0, south = 0, west = 0, east = 0;
};

// x, y: 0..47 inside the embark tile. A river bed of the direction, a brook
// bed with brook set, or the murky pool when no edge is crossed.
int16_t river_bed_tiletype(int32_t x, int32_t y, const river_edge_flowsst &flows, bool brook);
// A river slope of the direction, or the murky pool slope.
int16_t river_slope_tiletype(int32_t x, int32_t y, const river_edge_flowsst &flows);

#pragma once
// The armies standing on a newly built embark tile turn into units on it and
// leave the world's army list; members the tile has no standing room for stay
// with their army for the next build.

#include <cstdint>

struct armyst;
struct embark_tile_requestst;
struct worldst;

// Whether the army's position (travel units) lies in the mid-level tile.
bool army_stands_in_tile(const armyst &army, int32_t square_x, int32_t square_y, int32_t mid_x, int32_t mid_y);

// Every army of the tile not held back by its flags, last to first: its
// living figures get their units back, its groups are made anew as units, all
// standing near its block or in its camp's zones (record_key is the tile's
// record key, -1 when the tile has no record), and the army is removed. When
// the whole-tile search finds no standing room for some, the army stays on
// the tile with only those: its figures that found none and, per group, the
// number of creatures not made.
void place_tile_armies(worldst &world, const embark_tile_requestst &request, int32_t x0, int32_t y0,
                       int32_t record_key);

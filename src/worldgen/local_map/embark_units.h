#pragma once
// The building blocks of putting units on a newly built embark tile: points
// inside activity zones, the least-used zone of a list, the search of a tile
// a unit can stand on, and settling a unit on its tile.

#include <cstdint>
#include <vector>

#include "world/map_pos.h"

struct buildingst;
struct unitst;
struct worldst;

// A point inside the zone's border (x, y drawn in that order), on its level.
map_posst zone_interior_point(const buildingst &zone);
// A point of the zone's rectangle, border included, at ground level.
map_posst zone_rectangle_point(const worldst &world, const buildingst &zone);
// The index of the first zone with the smallest use count; -1 for none.
int32_t least_used_zone(const std::vector<int32_t> &use_counts);

// Whether a unit can stand there; `strict` also wants no unit standing there.
bool unit_can_stand(worldst &world, const map_posst &pos, bool strict);

// The last phase of a unit's tile search over the 48 x 48 tile at (x0, y0):
// up to 1000 random tiles at ground level, then the first standable tile in
// row order. False when the tile has none; the unit is then not made.
bool find_open_tile_in_embark_tile(worldst &world, int32_t x0, int32_t y0, bool strict, map_posst &out);

// Puts the unit there with its station; a unit arriving where another stands
// lies down.
void settle_unit(worldst &world, unitst &unit, const map_posst &pos);

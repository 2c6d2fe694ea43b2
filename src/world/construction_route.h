#pragma once
// The route of a line construction between two points of the local map (a
// building placed from its start to the cursor, or a track between two
// marked points): a best-first search from the second point over the map's
// per-tile stamps, with the path finder's movement test, relaxation and step
// codes (world/path_moves.h) and the world's path search state.

#include <cstdint>
#include <vector>

#include "world/map_pos.h"

struct worldst;

// The placement check of the building being placed, for one tile and one
// ground mode: 0 when the building may stand there, else a problem code. The
// building placement registers it; while none is registered no tile takes a
// placement route.
using building_tile_checkf = int32_t (*)(int16_t x, int16_t y, int16_t z, int32_t ground_mode);
void register_building_tile_check(building_tile_checkf check);

// Fills the three lists with the route from the tile after `first` up to and
// including `second`; leaves them empty when there is none, when the points
// are equal or when either lies outside the map's blocks. `track_mode`: the
// route must run over ground that takes a track; otherwise over tiles where
// the building being placed may stand.
void find_construction_route(worldst &world, map_posst first, map_posst second, std::vector<int16_t> &xs,
                             std::vector<int16_t> &ys, std::vector<int16_t> &zs, bool track_mode);

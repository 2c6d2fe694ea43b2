#pragma once
// The deep features carved into an embark tile: the deep special tube that
// runs from a level of its upper layer down to the top of its lower one, and
// the pillar mound raised on a cavern floor. Both write through the carving
// services of the local map and leave placement records in the world's lists
// for what is to appear in them.

#include <cstdint>

#include "world/carved_tiles.h"

struct worldst;

// Where a deep feature is carved: the tile's origin on the local map, the
// region's z origin (local z = absolute z - z_origin), the generation box and
// the marks that file every carved tile under its feature.
struct deep_feature_sitest {
  int32_t x0 = 0, y0 = 0;
  int32_t z_origin = 0;
  carve_boxst box;
  int16_t local_feature = -1;
  int32_t global_feature = -1;
  int32_t global_square = -1;
  int16_t layer_ref = -1;
};

// The layers a tube runs between: absolute z of the top and bottom of each
// underground layer of the tile.
struct tube_layersst {
  int32_t upper = 0, lower = 1;
  int16_t z_top[5] = {}, z_bottom[5] = {};
};

// Carves one tube under the current generator (the feature's own).
void carve_deep_special_tube(worldst &world, const deep_feature_sitest &site, const tube_layersst &layers);

// Raises a 3 x 3 pillar mound around tile-relative cell (x, y) (2..45) on
// the cavern floor at local level z.
void raise_cavern_pillar_mound(worldst &world, const deep_feature_sitest &site, int32_t x, int32_t y, int16_t z);

// The absolute z range of a portal's upper and lower layers.
struct portal_layersst {
  int16_t upper_top = 0, upper_bottom = 0, lower_top = 0, lower_bottom = 0;
};

// Carves a deep surface portal under the current generator (the feature's
// own): levels of rooms or corridors joined by stairs from under the top of
// the upper layer down to the bottom of the lower one, the guardian post on
// the upper layer's last level and the tunnels from the tile's edges.
void carve_deep_surface_portal(worldst &world, const deep_feature_sitest &site, const portal_layersst &layers);

// The layouts of one portal level grid (codes: 0 outside, 1 area, 2 entry,
// 3 exit, 4 floor, 5 wall between rooms, 20 + r room r).
void lay_out_portal_rooms(uint8_t (&grid)[48][48], int32_t area_size);
// Entry and exit share their parity.
void lay_out_portal_corridor(uint8_t (&grid)[48][48], int32_t entry_x, int32_t entry_y, int32_t exit_x,
                             int32_t exit_y);

// The tile types a creature walks on as on a floor (ramps, stairs, floors of
// every family and more).
bool tiletype_is_floor_like(uint16_t tiletype);

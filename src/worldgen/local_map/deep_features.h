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

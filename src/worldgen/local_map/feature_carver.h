#pragma once
// The writes shared by the deep feature carvers: a carved tile gets its tile
// type, its liquid bits, the sealing of its 3 x 3 and its feature marks, in
// that order; a floor goes over it where the level above is open.

#include <cstdint>

#include "core/random.h"
#include "world/carved_tiles.h"
#include "world/map_block.h"
#include "world/world.h"
#include "worldgen/local_map/deep_features.h"

namespace feature_carving {

inline bool tiletype_is_open(uint16_t tile) { return tile == 1 || tile == 32 || tile == 35 || tile == 42; }

inline int32_t rb(int32_t n) { return int32_t(random_below(uint32_t(n < 0 ? 0 : n))); }

// The four writes of a carved tile and the floor over it.
struct carverst {
  worldst &world;
  const deep_feature_sitest &site;

  void write(int16_t x, int16_t y, int16_t z, uint16_t tile, uint8_t depth, uint32_t kind)
  {
    map_set_tiletype(world, x, y, z, tile);
    finish(x, y, z, depth, kind);
  }

  void finish(int16_t x, int16_t y, int16_t z, uint8_t depth, uint32_t kind)
  {
    set_tile_liquid_bits(world, x, y, z, depth, kind);
    seal_around_carved_tile(world, x, y, z, site.box);
    set_tile_feature_marks(world, x, y, z, site.local_feature, site.global_feature, site.global_square,
                           site.layer_ref);
  }

  // A floor over the carved tile where the level above is open; false when
  // it is not.
  bool roof(int16_t x, int16_t y, int16_t z, uint16_t (*floor_tile)())
  {
    const int16_t above = int16_t(z + 1);
    if (!tiletype_is_open(world.get_tiletype(x, y, above))) return false;
    map_set_tiletype(world, x, y, above, floor_tile());
    seal_around_carved_tile(world, x, y, above, site.box);
    set_tile_feature_marks(world, x, y, above, site.local_feature, site.global_feature, site.global_square,
                           site.layer_ref);
    return true;
  }

  void marks(int16_t x, int16_t y, int16_t z)
  {
    set_tile_feature_marks(world, x, y, z, site.local_feature, site.global_feature, site.global_square,
                           site.layer_ref);
  }

  void seal_and_mark(int16_t x, int16_t y, int16_t z)
  {
    seal_around_carved_tile(world, x, y, z, site.box);
    marks(x, y, z);
  }

  // A dry tile: depth 0 with the magma bit, as the carvers leave stone.
  void write_dry(int16_t x, int16_t y, int16_t z, uint16_t tile) { write(x, y, z, tile, 0, LIQUID_MAGMA); }
};

}  // namespace feature_carving

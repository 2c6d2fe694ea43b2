#pragma once
// The 3 x 3 embark (144 x 144 tiles) of 150 levels that the local map
// benchmarks run on: a floor at the bottom, water of depth 7 in open space
// above it up to level 19, dry open space higher up, every tile settled at
// 10010. Made once per program; a program may ask for a wider square of
// blocks (12 for a 4 x 4 embark) on its first call.

#include <cstdint>

#include "world/map_access.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"

inline constexpr int32_t EMBARK_BLOCKS = 9;  // 144 tiles
inline constexpr int32_t EMBARK_LEVELS = 150;
inline constexpr int32_t EMBARK_LAKE_DEPTH = 20;

inline void make_embark(int32_t blocks = EMBARK_BLOCKS)
{
  static bool made = false;
  if (made) return;
  made = true;
  allocate_map_index(world, blocks, blocks, EMBARK_LEVELS);
  for (int32_t x = 0; x < blocks; ++x)
    for (int32_t y = 0; y < blocks; ++y)
      for (int32_t z = 0; z < EMBARK_LEVELS; ++z)
        ensure_map_block(world, (int16_t)(x * 16), (int16_t)(y * 16), (int16_t)z);
  for (map_blockst *b : world.map_blocks) {
    for (int x = 0; x < 16; ++x) {
      for (int y = 0; y < 16; ++y) {
        int16_t z = b->map_pos.z;
        b->tiletype[x][y] = z == 0 ? TILETYPE_LAYER_FLOOR_1 : TILETYPE_OPEN_SPACE;
        b->designation[x][y] = z < EMBARK_LAKE_DEPTH ? 7u : 0u;
        b->temperature[x][y] = b->ambient_temperature[x][y] = 10010;
      }
    }
    b->flags &= ~BLOCK_TEMPERATURES_PENDING;
  }
}

// A cheap reproducible stream of coordinates for the lookups.
inline uint64_t xorshift(uint64_t &s)
{
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  return s;
}

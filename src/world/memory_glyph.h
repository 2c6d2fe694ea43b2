#pragma once
// The adventurer's memory of the map: per tile the character last seen there
// (0 never seen), kept in the block's per-tile view byte and saved with the
// block. The text map writes it while the tile is in sight and shows it once
// the tile is out of sight; the look list names what it remembers.

#include <cstdint>

#include "world/map_block.h"
#include "world/world.h"

// 0 outside the map or where no block is.
inline uint8_t get_memory_glyph(const worldst &world, int16_t x, int16_t y, int16_t z) {
  const map_blockst *block = world.get_map_block(x, y, z);
  return block ? block->fog_of_war[x & 15][y & 15] : 0;
}

inline void set_memory_glyph(worldst &world, int16_t x, int16_t y, int16_t z, uint8_t glyph) {
  world.set_tile_aux_byte(x, y, z, glyph);
}

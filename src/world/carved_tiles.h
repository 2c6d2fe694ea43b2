#pragma once
// The tile writes of the map generators that carve into the local map: the
// liquid bits of a carved tile, the sealing of the tiles around it against
// the generation box, the feature marks that file it under its map feature,
// and the magma bit. Each does nothing outside the map or where the block is
// missing, which the generators rely on for writes one tile past their area.

#include <cstdint>

struct map_blockst;
struct worldst;

// The area a generator may touch; sealing stops at its edges.
struct carve_boxst {
  int32_t x_min = 0, x_max = -1, y_min = 0, y_max = -1, z_min = 0, z_max = -1;
};

// Liquid of the tile: depth from the flags (bits 0, 1, 2 add 1, 2, 4), magma
// for kind 0x200000 and water for kind 0; the deep-liquid bit for magma of
// depth 1 or more and water of depth 4 or more.
void set_tile_liquid_bits(worldst &world, int16_t x, int16_t y, int16_t z, uint8_t depth_flags, uint32_t kind);
// A layer's liquid placed at generation: the tile's edge-flow bit, and the
// liquid kind as its block's edge value (0 water keeps what reaches the map
// edge on the map).
void set_tile_liquid_occupancy(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t kind);
// Marks the 3 x 3 around the carved tile (inside the box) as seen by the
// generator, turning a murky pool there into wall with a soil floor above (one
// draw each), and marks the tile above too.
void seal_around_carved_tile(worldst &world, int16_t x, int16_t y, int16_t z, const carve_boxst &box);
// Files the tile under its local and global feature (-1 clears the mark);
// layer -2 leaves the block's layer number alone.
void set_tile_feature_marks(worldst &world, int16_t x, int16_t y, int16_t z, int16_t local_feature,
                            int32_t global_feature, int32_t global_square, int16_t layer);
// Writes the geological layer index (designation bits 10-13) of the tile;
// nothing outside the map or where the block is missing.
void set_layer_index(worldst &world, int16_t x, int16_t y, int16_t z, int32_t index);
// The same on a block in hand, tile (lx, ly) of it; a negative index (a
// column without layers) is layer 0.
void set_layer_index(map_blockst &block, int32_t lx, int32_t ly, int32_t index);
// Whether the tile's world square (through its block's biome offset) keeps
// its water as it is: a glacier, tundra or lake, or an ocean where the
// tile's ground lies below level 99. Generators cut no channel there.
bool is_frozen_or_standing_water_tile(worldst &world, int16_t x, int16_t y);
// The magma bit of the tile's designation, or 0.
uint32_t map_get_magma_bit(const worldst &world, int16_t x, int16_t y, int16_t z);

#pragma once
// World-level questions about the spatter lying on a tile: whether there is
// any, whether the tile bears soil, the main solid and liquid spatter with the
// size the map view draws it at, and the glyph of a deep or shallow liquid.
// Each answers for any local position; outside the map or in a missing block
// there is no spatter.

#include <cstdint>

struct worldst;

// The spatter that dominates a tile: its material and state and a drawing
// size of 1 or more. `mat_type` is -1 when none was found.
struct main_spatterst {
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  int16_t mat_state = -1;
  int32_t size = 0;
};

// Any material spatter with a non-zero amount at the tile.
bool tile_has_spatter(worldst &world, int16_t x, int16_t y, int16_t z);
// Grass, furrowed soil and the soil floors, or solid mud lying on the tile.
bool tile_has_soil(worldst &world, int16_t x, int16_t y, int16_t z);
// The largest solid, powder or paste spatter (first of equals); `out` is left
// as it was outside the map or without a block.
void get_main_solid_spatter(worldst &world, int16_t x, int16_t y, int16_t z, main_spatterst &out);
// The same among liquids.
void get_main_liquid_spatter(worldst &world, int16_t x, int16_t y, int16_t z, main_spatterst &out);
// 247 over deep liquid, powder or paste spatter (100 or more), 126 over
// shallow (50 or more), else 0.
int32_t get_spatter_depth_glyph(worldst &world, int16_t x, int16_t y, int16_t z);

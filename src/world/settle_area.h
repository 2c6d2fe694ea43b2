#pragma once
// Settling newly made ground: the floor that the generator's placeholder
// surface (and a burnt-out tile washed by water) turns into, chosen by the
// tile below it, and the settling of one placeholder tile.

#include <cstdint>

struct worldst;

// A floor of the material family of a solid tile below (rough wall, ice,
// column, semi-molten rock, soil wall); 1 over a family-e tile and 32 (open
// space) over anything else or no tile.
uint16_t floor_over_tile_below(worldst &world, int16_t x, int16_t y, int16_t z);
// Turns a placeholder surface (tile types 71 to 76) into its floor; over a
// constructed wall the tile becomes the wall's top (489) with its own
// construction record. Any other tile is left as it is.
void settle_placeholder_surface(worldst &world, int16_t x, int16_t y, int16_t z);

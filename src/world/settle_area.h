#pragma once
// Settling newly made ground: one pass over the blocks of a rectangle that
// gives each tile its natural temperature, fills the water tile types,
// clears stray spatter, turns the generator's placeholder surfaces into the
// floor the tile below calls for, picks vegetation variants, freezes cold
// water and dries or wets the open-air plants by the climate; and the floor
// chosen by the tile below on its own.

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

// Settles every block touching the rectangle x1..x2, y1..y2 on levels
// z1..z2 (local tiles, inclusive; a first coordinate of -30000 takes the
// whole map along that axis); whole blocks are settled. With
// mark_walk_groups the walk groups are rebuilt at their next use.
void settle_area(worldst &world, int16_t x1, int16_t x2, int16_t y1, int16_t y2, int16_t z1, int16_t z2,
                 bool mark_walk_groups);

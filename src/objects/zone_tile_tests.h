#pragma once
// What a tile offers the zones that work it: sand or clay at it or beside it,
// the open tile of a pit, water a worker can draw from beside it, and the
// world's temperature in the game's scale.

#include <cstdint>

// The sand material (an inorganic index) of the soil at the tile or one of
// its eight neighbours (the tile, then west, east, north, south, north-west,
// south-east, north-east, south-west), else -1.
int32_t find_sand_near(int16_t x, int16_t y, int16_t z);
// The same for clay: soil whose material fires ("FIRED_MAT").
int32_t find_clay_near(int16_t x, int16_t y, int16_t z);
// An open tile (things fall through it) with a standable neighbour on its
// level.
bool is_pit_tile(int16_t x, int16_t y, int16_t z);
// The first of the eight tiles around (x, y, z), rows north to south, each
// west to east, holding water (not magma) 2 or more deep whose quality is at
// most `limit`; out_x -30000 when none.
void find_water_draw_tile(int16_t &out_x, int16_t &out_y, int16_t &out_z, int16_t x, int16_t y, int16_t z,
                          int32_t limit);
// A world temperature as the game measures it: t * 3 / 4 + 10000, or 0 below
// the scale.
int32_t to_game_temperature(int32_t t);

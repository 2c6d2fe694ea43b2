#pragma once
// Running water and magma as the graphics map shows them from the level
// above: the surface of a brook, and open space over a river or over magma.
// A brook or river is drawn from a bed shaped by its banks, inner bank
// corners over it and the flowing water on top, all three animated by a
// frame that moves along the stream.

#include <cstdint>

struct graphics_map_tilest;
struct worldst;

// The animation frame (0-15) of running water flowing (dx, dy) at local
// column x and row y; 0 without a current.
int32_t running_water_frame(int32_t dx, int32_t dy, int32_t x, int32_t y, int32_t flow_counter);

// Fills the tile's fields when its type is a brook surface (377-380) or open
// space (1, 32, 35); false for any other type, which is then left untouched.
// `flow_counter` (0-10079) moves the water and the magma's glow.
bool select_river_family_tile(worldst &world, int16_t x, int16_t y, int16_t z, int32_t tiletype,
                              int32_t flow_counter, graphics_map_tilest &out);

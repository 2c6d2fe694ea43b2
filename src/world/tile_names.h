#pragma once
// Tile names: the words every screen shows for a tile of the local map,
// composed from its tile type and what else is known of it: its material, an
// engraving, spatter, moss, warmth and damp, the grass or plant on it, the
// construction that made it and, for ramps, whether the ramp can be climbed.

#include <cstdint>
#include <string>

struct worldst;

// Empties the output and writes the tile's name. With `list_growths` the
// growths of the grass, shrub or tree on the tile that are in season and not
// gathered this year follow the name.
void get_tile_name(worldst &world, std::string &out, int16_t x, int16_t y, int16_t z, bool list_growths);
// Whether the ramp at the tile can be walked up: a ramp with its open top
// above and a solid tile beside it (or the map's edge).
bool ramp_is_usable(worldst &world, int16_t x, int16_t y, int16_t z);

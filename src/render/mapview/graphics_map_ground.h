#pragma once
// The graphics map's ground: rock, soil, sand, pebble, ice, ash, smoothed and
// built floors, grass, the ground under boulders and the grass stairs, each
// with one of its look-alike variants fixed by the tile's place, and the
// codes of the neighbouring kinds of ground that bleed over the tile's sides.

#include <cstdint>

struct graphics_map_tilest;
struct worldst;

// The edge codes of the four neighbours (south bits 0-7, west 8-15, east
// 16-23, north 24-31) and their liquid bits (water N 0x200, S 0x2000, W
// 0x20000, E 0x200000; magma twice each). Flags: bit 0 grass edges from every
// grass neighbour, 1 dirt and sand, 2 rock floor, 3 the threshold applies to
// dirt and sand, 4 pebbles, 5 a constructed floor north. Threshold -1 takes
// every class; else only classes below it.
void collect_ground_edges(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t flags, int32_t threshold,
                          uint32_t &edges, uint32_t &liquid_bits);

// Fills the tile's fields when its type is ground; false for any other type,
// which is then left untouched. `frame_counter` paces the embers of ash.
bool select_ground_family_tile(worldst &world, int16_t x, int16_t y, int16_t z, int32_t tiletype,
                               uint32_t frame_counter, graphics_map_tilest &out);

// The ground a shrub, sapling or tree stands on: the grass growing there
// (its `GRASS_1`, and for a tree its seasonal growth's `GROWTH_1` over it) or
// dirt, with the edges of the ground around it. A tree part in the air shows
// no ground of its own but still takes the edges.
void select_plant_ground(worldst &world, int16_t x, int16_t y, int16_t z, bool tree, bool in_air,
                         graphics_map_tilest &out);

// The spatter lying on the tile: the kind, colour and amount of the block's
// largest spatter there, in the spatter word's bits 0-18 (nothing without
// spatter).
void collect_tile_spatter(worldst &world, int16_t x, int16_t y, int16_t z, graphics_map_tilest &out);

#pragma once
// How foul water or a liquid item is, on the scale a unit's limit is
// compared with: 0 clean, 2 grimy (stagnant water, grime, filth, mud), 3
// foul (body fluids, vomit, filth, a live creature), 4 salt water. The
// unit's own searches for wells, drinking water and fishing spots are
// members of unitst (units/unit_drinking_water.cpp).

#include <cstdint>

struct buildingst;
struct itemst;

// The water at the tile: 4 salt, else the worse of stagnant (2) and the
// tile's spatter.
int16_t tile_water_foulness(int16_t x, int16_t y, int16_t z);
// A liquid or glob item by its material and its contaminants; a live
// creature is 3; any other item 0.
int16_t item_foulness(const itemst &item);

// The tile beside a well from which a unit uses it, by the side bit that
// `unitst::find_nearest_well` gives (1 north, 2 south, 4 east, 8 west, 16
// north-east, 32 north-west, 64 south-east, else south-west).
void well_side_tile(const buildingst &well, uint8_t side, int16_t &x, int16_t &y, int16_t &z);

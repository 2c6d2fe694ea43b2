#pragma once
// What an item taken from a tile's water (a scooped liquid, a boulder of ice)
// brings along: the foulness the tile's designation marks and the spatter
// lying on it, as contaminants of the item.

#include <cstdint>

struct itemst;
struct worldst;

// The built-in materials standing for stagnant water (designation bit 30)
// and salt water (bit 31) on an item.
inline constexpr int16_t TILE_FILL_STAGNANT_MATERIAL = 18;  // grime
inline constexpr int16_t TILE_FILL_SALT_MATERIAL = 14;      // salt
inline constexpr int32_t TILE_FILL_MARK_AMOUNT = 100;

// Gives the item the contaminants of the tile: grime for stagnant water,
// salt for salt water, and each material spatter on the tile with its
// amount there. Nothing for an item that keeps no contaminants or a tile
// outside the map.
void fill_from_tile(worldst &world, itemst &item, int16_t x, int16_t y, int16_t z);

#pragma once
// The loose things a dug-out tile leaves (a boulder, a rough gem): made,
// counted in the production tally and, for ice, given the contaminants of the
// tile's water. The digger places what it gets back.

#include <cstdint>

struct itemst;

// A new item of the type and material from the tile at (x, y, z), in the
// world's item lists but not yet on the map; null when it cannot be made.
itemst *create_dug_item(int16_t x, int16_t y, int16_t z, int16_t item_type, int16_t mat_type, int32_t mat_index);

#pragma once
// Where sand lies for the sand collectors: the tile itself or one beside it.

#include <cstdint>

// The inorganic material of the sand at the tile or, failing that, west,
// east, north, south, north-west, south-east, north-east and south-west of
// it; -1 when there is none.
int32_t find_sand_near(int16_t x, int16_t y, int16_t z);

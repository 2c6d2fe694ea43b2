#pragma once
// The shade class of a world square: 0 to 3 from its flags 7 and 8 (3 both, 2
// flag 8 alone, 1 flag 7 alone, 0 neither, and 0 off the map). The text map
// darkens an adventurer's full daylight by one step on a shaded square.

#include <cstdint>

struct world_datast;

int32_t get_square_shade_class(const world_datast &data, int32_t x, int32_t y);

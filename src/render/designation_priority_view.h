#pragma once
// The priority a designation marker on the map shows: the tile's stored
// designation priority in thousands (1000 very high ... 7000 very low, so
// 1-7), shown only while the caller asks for it and the player has switched
// the priority display on; 0 otherwise or where the tile keeps none.

#include <cstdint>

struct worldst;

int32_t shown_designation_priority(worldst &world, int16_t x, int16_t y, int16_t z, uint8_t show_priorities);

#pragma once
// Where a unit really is on the map: a unit inside an item (a cage) is where
// that item is.

#include <cstdint>

struct unitst;

// x is -30000 when the item that holds the unit is nowhere on the map.
void get_unit_position(const unitst &unit, int16_t &x, int16_t &y, int16_t &z);

#pragma once
// Where a unit really is on the map: a unit inside an item (a cage) is where
// that item is.

#include <cstdint>

struct unitst;

// A caged unit is where its cage is (x -30000 when the cage is nowhere on
// the map); x, y and z are all -30000 for a caged unit without a cage.
void get_unit_position(const unitst &unit, int16_t &x, int16_t &y, int16_t &z);

#pragma once
// Small spatial services of the behaviour code: the tile from which a ballista
// or a catapult is worked, and the refresh of the periodic item checks around
// the spot where a unit picks something up.

#include <cstdint>

struct building_siegeenginest;

// The operating tile of an engine facing `direction` (0-7, east first, turning
// toward south): beside its centre for a ballista; a catapult is worked from
// the ballista's tile two turns on. z is the engine's; any other direction
// leaves x and y as they are.
void get_ballista_operating_tile(const building_siegeenginest &engine, int16_t &x, int16_t &y, int16_t &z,
                                 int32_t direction);
void get_catapult_operating_tile(const building_siegeenginest &engine, int16_t &x, int16_t &y, int16_t &z,
                                 int32_t direction);

// Runs at once the periodic check of every item lying in the map blocks that
// touch the 3 x 3 x 3 box around the tile, each rescheduled as the keepstead
// tick does.
void refresh_item_checks_near(int16_t x, int16_t y, int16_t z);

#pragma once
// The keepstead units menu's choice: `modeunit`, the index in the world's
// active unit list of the unit chosen in the menu (-1 none). While the menu is
// the keepstead's main menu mode the map blinks a mark on that unit.

#include <cstdint>

// The keepstead main menu mode of the units menu.
inline constexpr int32_t MAIN_MENU_MODE_UNITS = 24;

extern int32_t modeunit;

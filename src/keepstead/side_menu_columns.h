#pragma once
// Where the keepstead screen's side menu and area map begin, from the layout
// word `menuposition` (menu panel state, area-map state) and the grid width.
#include <cstdint>

// Two layout bytes: the menu panel state and the area-map state (1 to 3 each).
extern int8_t menuposition[2];

// Sets the first and second divider columns for the known layouts; any other
// combination leaves both as they were.
void get_side_menu_columns(int16_t &first, int16_t &second);

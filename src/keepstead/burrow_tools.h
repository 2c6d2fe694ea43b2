#pragma once
// The burrows tool's panel input: main mode 7 (the burrow list: scrolling,
// add, and each burrow's symbol, name, recenter, repaint, delete, workshop
// and suspend buttons) and main mode 8 (the painting tools above the
// toolbar, finish and delete-the-painted-burrow).

#include <cstdint>

#include "ui/abstract_interface.h"

struct burrowst;

// Takes the burrow off every map block of its lists, out of the keepstead's
// list and frees it; the painted burrow and the list scroll follow.
void delete_burrow(burrowst *burrow);
// Centres the view on the burrow tile nearest the mean of its tiles; false
// (nothing moved) when none of its tiles lies on the map.
bool recenter_on_burrow(const burrowst &burrow);

// The panel input of main modes 7 and 8; true when it used the input and the
// chain ends here.
bool burrow_tools_input(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right,
                        int32_t grid_rows);

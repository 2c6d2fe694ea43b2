#pragma once
// The plain mouse tests of the front-end screens that draw straight into the
// grid: whether the mouse is over the grid, a pending left click there, using
// the click up, and whether a cell lies inside a box.

#include <cstdint>

bool mouse_on_grid();
bool grid_left_click();
// Clears the pending left click and asks for a redraw.
void consume_grid_click();
// Whether (x, y) lies in columns x1..x2 and rows y1..y2, both ends included.
bool cell_in_box(int32_t x, int32_t y, int32_t x1, int32_t x2, int32_t y1, int32_t y2);

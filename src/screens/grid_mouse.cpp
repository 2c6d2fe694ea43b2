/*
 * Reads enabler's shared mouse state; testing a click leaves it pending, so a handler calls
 * consume_grid_click to keep later tests from seeing it.
 */
#include "screens/grid_mouse.h"

#include "core/enabler.h"
#include "render/screen.h"

bool mouse_on_grid() { return enabler.mouse_in_grid; }

bool grid_left_click() { return enabler.mouse_in_grid && enabler.mouse_left_click; }

void consume_grid_click()
{
    enabler.mouse_left_click = false;
    gps.request_redraw(2);
}

bool cell_in_box(int32_t x, int32_t y, int32_t x1, int32_t x2, int32_t y1, int32_t y2)
{
    // Reversed bounds, such as x1 = 5 and x2 = 4, match no cell.
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

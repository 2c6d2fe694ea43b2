#pragma once
// A walker over the tiles of a rectangle, row by row, that the site
// furnishing uses to fill rooms: a main direction along a row, a cross
// direction from row to row, the row length and count, and the corner it
// starts from.

#include <cstdint>

struct rect_walkerst {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t dx = 0, dy = 0;  // along a row
    int16_t px = 0, py = 0;  // from one row to the next
    int32_t row_length = 0;
    int32_t row_count = 0;
    int16_t start_x = 0, start_y = 0;
};

// Kind 0 walks south, 1 west, 2 north, 3 east; any other kind draws the axis
// and the sign. Then the cross direction (sign drawn too), the row length and
// count and the start corner follow; the result is px.
int16_t rect_walk_set_direction(rect_walkerst &walker, int32_t kind);

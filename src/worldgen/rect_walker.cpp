/*
 * Sets up a row-by-row walk over a rectangle. The main direction comes from the kind or from
 * random draws, and a last draw picks the side the rows advance to. Sizes and start corner follow
 * from both. Kinds 0 to 3 use one draw, others three, so the kind changes the random sequence that
 * later callers see.
 */
#include "worldgen/rect_walker.h"

#include <cstdlib>

#include "core/random.h"

namespace {

int16_t prepare(rect_walkerst &w)
{
    // One of dx and dy is 0, so swapping them gives a perpendicular step.
    w.px = w.dy;
    w.py = w.dx;
    if (mt_genrand() % 2147483647u > 0x3fffffffu) {
        w.px = int16_t(-w.px);
        w.py = int16_t(-w.py);
    }
    const int32_t width = std::abs(w.x2 - w.x1) + 1, height = std::abs(w.y2 - w.y1) + 1;
    // For x 2..5, y 1..3 walked south, rows are 3 long and there are 4; px -1 starts them at x 5.
    w.row_length = w.dy != 0 ? height : width;
    w.row_count = w.dy != 0 ? width : height;
    // The start lies where the main direction and then the cross direction begin.
    w.start_x = w.x1;
    w.start_y = w.y1;
    if (w.dy == 1)
        w.start_y = w.y1;
    else if (w.dy == -1)
        w.start_y = w.y2;
    if (w.dx == 1)
        w.start_x = w.x1;
    else if (w.dx == -1)
        w.start_x = w.x2;
    if (w.py == 1)
        w.start_y = w.y1;
    else if (w.py == -1)
        w.start_y = w.y2;
    if (w.px == 1)
        w.start_x = w.x1;
    else if (w.px == -1)
        w.start_x = w.x2;
    return w.px;
}

} // namespace

int16_t rect_walk_set_direction(rect_walkerst &w, int32_t kind)
{
    switch (kind) {
    case 0: w.dx = 0; w.dy = 1; break;
    case 1: w.dx = -1; w.dy = 0; break;
    case 2: w.dx = 0; w.dy = -1; break;
    case 3: w.dx = 1; w.dy = 0; break;
    default: {
        const bool along_y = mt_genrand() % 2147483647u < 0x40000000u;
        const int16_t sign = ((mt_genrand() >> 30) & 1) ? 1 : -1;
        w.dx = along_y ? 0 : sign;
        w.dy = along_y ? sign : 0;
        break;
    }
    }
    return prepare(w);
}

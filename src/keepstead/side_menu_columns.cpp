/*
 * Derives two divider columns by counting back from the right edge of the grid, using one chain of
 * recognised byte pairs.
 */
#include "keepstead/side_menu_columns.h"

#include "core/init.h"

int8_t menuposition[2] = {0, 0};

void get_side_menu_columns(int16_t &first, int16_t &second)
{
    const int32_t w = init.grid_columns;
    const int8_t menu = menuposition[0];
    const int8_t area = menuposition[1];
    auto set = [&](int32_t a, int32_t b) {
        first = static_cast<int16_t>(a);
        second = static_cast<int16_t>(b);
    };
    // In an 80-column grid the pair 1, 2 gives 24 and 55. The initial pair 0, 0 matches no branch.
    if (menu == 1 && area == 2)
        set(w - 56, w - 25);
    else if (menu == 1 && area == 3)
        set(w - 56, w - 1);
    else if (menu == 2 && area == 3)
        set(w - 32, w - 1);
    else if (menu == 2 && area == 2)
        set(w - 1, w - 25);
    else if (menu == 3 && area == 3)
        set(w - 1, w - 1);
}

#include "persist/progress_display.h"

#include <algorithm>

#include "core/init.h"
#include "render/screen.h"

int32_t progress_bar_fill_column(int32_t left, int32_t right, int32_t value, int32_t total)
{
    if (total <= 0) total = 1;
    const int64_t reach = int64_t(std::max(value, 0)) * (right - left) / total;
    int64_t fill = left + reach;
    fill = std::min<int64_t>(fill, right - 1);
    fill = std::max<int64_t>(fill, left);
    return int32_t(fill);
}

void draw_progress_bar(int32_t row, int32_t left, int32_t right, int32_t fill)
{
    gps.set_color(7, 0, true);
    for (int32_t column = left; column <= right; ++column) {
        const int32_t base = INTERFACE_ART_LOAD_BAR + (column <= fill ? 0 : 3);
        const int32_t piece = column == left ? 0 : (column == right ? 2 : 1);
        gps.set_cursor(row, column);
        gps.set_graphic_tile(init.interface_art[base + piece], false);
    }
}

void draw_progress_frame(int32_t left, int32_t right, int32_t bottom, int32_t top)
{
    gps.set_color(6, 0, false);
    const int32_t *frame = &init.interface_art[INTERFACE_ART_BORDER];
    for (int32_t row = top; row <= bottom; ++row) {
        const int32_t band = row == top ? 0 : (row == bottom ? 6 : 3);
        for (int32_t column = left; column <= right; ++column) {
            const int32_t place = column == left ? 0 : (column == right ? 2 : 1);
            gps.set_cursor(row, column);
            gps.set_graphic_tile(frame[band + place], false);
        }
    }
}

/*
 * Draws the saving screen through gps, placing a title, a label and a progress bar from the
 * current screen size, with a border outside graphics mode.
 */
#include "persist/progress_display.h"

#include <algorithm>

#include "core/init.h"
#include "render/screen.h"

// Columns 5 to 73 at 50 of 100 give 5 + 50 * 68 / 100 = 39.
int32_t progress_bar_fill_column(int32_t left, int32_t right, int32_t value, int32_t total)
{
    if (total <= 0) total = 1;
    // Widened to 64 bits before multiplying, so large counts can't overflow; negative values count
    // as zero.
    const int64_t reach = int64_t(std::max(value, 0)) * (right - left) / total;
    int64_t fill = left + reach;
    // Even a finished count stops one short of the right end; the left bound comes last so it wins
    // when both ends coincide.
    fill = std::min<int64_t>(fill, right - 1);
    fill = std::max<int64_t>(fill, left);
    return int32_t(fill);
}

void draw_progress_bar(int32_t row, int32_t left, int32_t right, int32_t fill)
{
    gps.set_color(7, 0, true);
    for (int32_t column = left; column <= right; ++column) {
        // Filled pieces sit at offsets 0 to 2, unfilled at 3 to 5.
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
        // Border tiles run in rows of three, so the bottom right corner is 6 + 2 = 8.
        const int32_t band = row == top ? 0 : (row == bottom ? 6 : 3);
        for (int32_t column = left; column <= right; ++column) {
            const int32_t place = column == left ? 0 : (column == right ? 2 : 1);
            gps.set_cursor(row, column);
            gps.set_graphic_tile(frame[band + place], false);
        }
    }
}

void draw_saving_progress(const std::string &title, const std::string &label, int32_t value, int32_t total)
{
    int32_t L = 0, R = 0;
    get_content_column_range(L, R);
    const int32_t H = gps.rows - 1;
    if (!screenst::graphics_mode()) draw_progress_frame(L, R, H);

    const int32_t left = L + 5, right = R - 6;
    const int32_t row = H / 5;
    // A range too narrow for the bar skips it, but the text is still printed.
    if (right >= left) draw_progress_bar(row + 6, left, right, progress_bar_fill_column(left, right, value, total));
    gps.set_color(7, 0, true);
    gps.set_cursor(row + 1, left);
    gps.print_string(title);
    gps.set_cursor(row + 4, left);
    gps.print_string(label);
}

/*
 * Draws a sort mark and, for a labelled header, a bar with the label over it, from the settings'
 * art or as plain text. A first tile of 0 counts as art that is not loaded. The label is printed
 * at the cursor, so each branch of draw_sort_header() must leave the cursor and colour ready for
 * it.
 */
#include "ui/sort_header.h"

#include "core/init.h"
#include "render/screen.h"

namespace {

// The sort art run holds four marks of four tiles (ascending active, ascending
// inactive, descending active, descending inactive), then the active and the
// inactive header bar (left end, middle, right end).
const int32_t *mark_tiles(bool active, bool descending)
{
    // An inactive descending mark starts at 8 + 4 = 12 within the run.
    return &init.interface_art[INTERFACE_ART_SORT + (descending ? 8 : 0) + (active ? 0 : 4)];
}

// The bars follow the sixteen mark tiles, the active one at 16 and the inactive one at 19.
const int32_t *bar_tiles(bool active) { return &init.interface_art[INTERFACE_ART_SORT + 16 + (active ? 0 : 3)]; }

} // namespace

void draw_sort_mark(int32_t column, int32_t row, bool active, bool descending)
{
    const int32_t *tiles = mark_tiles(active, descending);
    if (tiles[0] != 0) {
        for (int32_t i = 0; i < 4; ++i) {
            gps.set_cursor(row, column + i);
            gps.set_tile_texture(tiles[i]);
        }
        return;
    }
    gps.set_color(active ? 7 : 0, 0, true);
    gps.set_cursor(row, column);
    gps.print_string(descending ? " ^ " : " v ");
}

void draw_sort_header(int32_t column, int32_t row, int32_t right_column, bool active, bool descending,
                      const std::string &label)
{
    draw_sort_mark(column, row, active, descending);
    const int32_t *bar = bar_tiles(active);
    // The active bar's tile decides for both states, so switching a header on or off does not
    // change its layout.
    if (bar_tiles(true)[0] != 0) {
        gps.set_cursor(row, column + 4);
        gps.set_tile_texture(bar[0]);
        for (int32_t x = column + 5; x <= right_column - 1; ++x) {
            gps.set_cursor(row, x);
            gps.set_tile_texture(bar[1]);
        }
        gps.set_cursor(row, right_column);
        gps.set_tile_texture(bar[2]);
        // Drawing the bar ended at its right end, so the cursor goes back to write the label over
        // the middle tiles.
        gps.set_cursor(row, column + 5);
        if (active && screenst::graphics_mode())
            gps.set_color(0, 0, false);
        else
            gps.set_color(active ? 7 : 0, 0, true);
    } else {
        gps.set_cursor(row, column + 3);
        gps.set_color(active ? 7 : 0, 0, true);
    }
    gps.print_string(label);
}

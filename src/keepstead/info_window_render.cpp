// The info window's drawing: frame, tab strip and the widget pages.
#include "keepstead/info_window.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/game_mode.h"
#include "keepstead/game.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"

namespace {

// Columns x1..x2 and rows y1..y2 are inclusive, and the two columns come before the two rows in
// the argument list.
void draw_frame(int32_t x1, int32_t x2, int32_t y1, int32_t y2)
{
    // The caller passes gps.rows - 4 as the bottom, so a screen of fewer than 8 rows gets no
    // frame.
    if (y2 < 4) return;
    const int32_t *pieces = interface_graphic(TS_HOVER_RECTANGLE);
    gps.set_color(7, 0, true);
    for (int32_t r = y1; r <= y2; ++r)
        for (int32_t c = x1; c <= x2; ++c) {
            gps.set_cursor(r, c);
            gps.put_char(' ', 0);
            const int32_t column = c == x1 ? 0 : c == x2 ? 2 : 1;
            const int32_t row = r == y1 ? 0 : r == y2 ? 2 : 1;
            // The nine pieces are stored column by column, three rows each: the bottom right
            // corner is 2 * 3 + 2 = 8, the inside 1 * 3 + 1 = 4.
            gps.set_tile_texture(pieces[column * 3 + row]);
        }
}

void draw_tab(int32_t tab, int32_t from, int32_t to, int32_t row, bool chosen)
{
    const int32_t *set = interface_graphic(chosen ? TS_SHORT_TAB_SELECTED : TS_SHORT_TAB);
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = from; c <= to; ++c) {
            // Each end has two pieces of its own and piece 2 repeats between them: a tab on
            // columns 10..16 takes 0, 1, 2, 2, 2, 3, 4. The upper and lower tile of a piece lie
            // side by side in the set, hence piece * 2 + r.
            const int32_t piece = c == from ? 0 : c == from + 1 ? 1 : c == to ? 4 : c == to - 1 ? 3 : 2;
            gps.set_cursor(row + r, c);
            gps.set_tile_texture(set[piece * 2 + r]);
        }
    const std::string label = info_window_tab_label(uint32_t(tab));
    if (screenst::graphics_mode()) {
        if (chosen) gps.set_fg_rgb(70, 44, 0);
        else gps.set_fg_rgb(255, 255, 255);
        gps.set_bg_rgb(0, 0, 0);
        gps.set_cursor(row, from + 2);
        // The label is printed once per tab row, upper halves then lower halves, so one line of
        // text lies across both rows.
        gps.print_string_top(label, 0, SCREEN_FLAG_UPPER_HALF);
        gps.set_cursor(row + 1, from + 2);
        gps.print_string_top(label, 0, SCREEN_FLAG_LOWER_HALF);
    } else {
        gps.set_color(7, 0, chosen);
        gps.set_cursor(row + 1, from + 2);
        gps.print_string_top(label, 0, 0);
    }
}

// A widget page fills the window's frame below its tabs.
void place_widget_page(widgets::container &page, int32_t top)
{
    page.set_anchor(13);
    page.offset_left = 5;
    page.offset_right = 32;
    page.offset_top = top;
    page.offset_bottom = 4;
    page.arrange();
}

} // namespace

void render_info_window(uint32_t tick, int32_t left, int32_t right)
{
    info_interfacest &window = game.main_interface.info_window;
    const int32_t x1 = left + 4, x2 = right - 28;
    draw_frame(x1, x2, 4, gps.rows - 4);
    // Arena mode gets no tab strip, but the page of current_tab is still drawn.
    if (gametype != GAMETYPE_ARENA)
        for (int32_t tab = 0; tab < 8; ++tab) {
            int32_t from = 0, to = 0, row = 0;
            info_tab_cells(tab, x1, x2, window.current_tab, from, to, row);
            draw_tab(tab, from, to, row, uint32_t(tab) == window.current_tab);
        }
    // The widget pages are arranged and drawn here; the others draw
    // themselves.
    if (window.current_tab == 0) {
        creatures_interfacest &page = window.creatures;
        place_widget_page(page, 8);
        // The width is read after a first arrange with the top at 8; a wide page is then moved and
        // must be arranged again for the new offset to count. 118 columns give a top of 6, 117
        // keep 8.
        if (std::max(page.width(), page.min_width) >= 118) {
            page.offset_top = 6;
            page.arrange();
        }
        page.render(tick);
    } else if (window.current_tab == 3) {
        window.labor.arrange();
        window.labor.render(tick);
    } else if (window.current_tab == 1) {
        window.tasks.render(tick, left, right);
    } else if (window.current_tab == 2) {
        window.places.render(tick, left, right);
    } else if (window.current_tab == 4) {
        window.work_orders.render(tick, left, right);
    } else if (window.current_tab == 6) {
        window.objects.render(tick, left, right);
    } else if (window.current_tab == 7) {
        window.justice.render_tab(tick, left, right);
    }
}

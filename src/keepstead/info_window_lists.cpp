/*
 * Draws the three-row entries, buttons, pictures and texts that info window lists are made of, and
 * turns keys and mouse into scrolling. A caller gets the geometry from info_list_layout and hands
 * it to the drawing and scrolling functions alike, so what is drawn and what is clicked agree. The
 * scroll position and dragging flag stay with the caller; the scrollbar is rebuilt from them at
 * each use. Apart from the lists, a jump to a map position centres the main view and closes the
 * window.
 */
#include "keepstead/info_window_lists.h"

#include <algorithm>
#include <chrono>

#include "core/enabler.h"
#include "keepstead/corner_buttons.h"
#include "keepstead/game.h"
#include "keepstead/info_window.h"
#include "keepstead/main_view.h"
#include "keepstead/sheet_elements.h"
#include "render/interface_icons.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "ui/scrollbar.h"
#include "render/print_text_at.h"

namespace {

void info_put_piece(int32_t column, int32_t row, int32_t texture)
{
    // The cursor takes the row first, the reverse of this function's own parameters.
    gps.set_cursor(row, column);
    gps.set_tile_texture(texture);
    if (screenst::graphics_mode()) gps.put_char(0, 1);
}

// Picks the left edge (0), middle (1) or right edge (2) of a frame. The piece tables run column by
// column, so callers use piece * 3 + row: the right edge's middle row is 2 * 3 + 1 = 7.
int32_t info_piece_column(int32_t c, int32_t first, int32_t last) { return c == first ? 0 : c == last ? 2 : 1; }

scrollbarst info_scroll_bar_of(const info_listst &list, int32_t scroll)
{
    scrollbarst bar;
    // The range leaves out the list's first and last row: top 10 with a page of 5 covers rows 10
    // to 24, the bar 11 to 23.
    bar.configure(scroll, 0, list.count - 1, list.page, list.top + 1, list.top + 3 * list.page - 2);
    bar.compute_slider();
    return bar;
}

} // namespace

// The last page may be only partly filled: with page 5, count 3 and first 0 it is 3. It does not
// go below 0.
int32_t info_listst::shown() const { return std::max(0, std::min(page, count - first)); }

info_listst info_list_layout(int32_t top, int32_t count, int32_t area_right, int32_t scroll, int32_t grid_rows)
{
    info_listst list;
    list.top = top;
    // Five rows stay free at the bottom; 60 grid rows and top 10 give 45 / 3 = 15 entries.
    list.page = std::max(0, (grid_rows - top - 5) / 3);
    list.count = count;
    // Two columns are given up to the scrollbar when not all entries fit.
    list.right = count > list.page ? area_right - 32 : area_right - 30;
    list.first = clamp_list_scroll(scroll, count, list.page);
    return list;
}

void draw_info_entry_frame(int32_t left, int32_t right_edge, int32_t row)
{
    gps.set_color(7, 0, true);
    const int32_t *t = interface_graphic(TS_BUTTON_RECTANGLE);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = left + 6; c <= right_edge; ++c) info_put_piece(c, row + r, t[info_piece_column(c, left + 6, right_edge) * 3 + r]);
}

void draw_info_picture_entry_frame(int32_t left, int32_t right_edge, int32_t row)
{
    gps.set_color(7, 0, true);
    const int32_t *box = interface_graphic(TS_BUTTON_PICTURE_BOX);
    const int32_t *rect = interface_graphic(TS_BUTTON_RECTANGLE);
    const int32_t well = left + 6;
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = well; c <= right_edge; ++c) {
            // The five-column picture box takes the place of the rectangle's left edge, so the
            // rest uses only middle and right pieces.
            if (c < well + 5) info_put_piece(c, row + r, box[info_piece_column(c, well, well + 4) * 3 + r]);
            else info_put_piece(c, row + r, rect[(c == right_edge ? 2 : 1) * 3 + r]);
        }
}

void draw_info_picture_box(int32_t column, int32_t row)
{
    gps.set_color(7, 0, true);
    const int32_t *box = interface_graphic(TS_BUTTON_PICTURE_BOX);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = column; c < column + 5; ++c) info_put_piece(c, row + r, box[info_piece_column(c, column, column + 4) * 3 + r]);
}

void draw_info_picture(int32_t texture, int32_t column, int32_t row)
{
    // Texture 0 stands for no picture.
    if (texture == 0) return;
    gps.set_cursor(row, column);
    gps.fill_layered_rect(texture, 2, 2, 5, 3, 0);
}

void draw_info_button(int32_t slot, int32_t column, int32_t row, int32_t help)
{
    const int32_t *t = interface_graphic(slot);
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t r = 0; r < 3; ++r) {
            gps.set_cursor(row + r, column + c);
            gps.set_graphic_tile(t[c * 3 + r], false);
        }
    int32_t mouse_col = -1, mouse_row = -1;
    gps.get_mouse_pos(mouse_col, mouse_row);
    if (mouse_col >= 0 && info_button_at(mouse_col, mouse_row, column, row))
        request_button_help(game.main_interface, help);
}

void draw_info_icon_button(interface_icon kind, int32_t column, int32_t row, int32_t help)
{
    draw_sheet_main_icon(int32_t(kind), row, column);
    int32_t mouse_col = -1, mouse_row = -1;
    gps.get_mouse_pos(mouse_col, mouse_row);
    // The icon's hit area is four columns by three rows, both ends included.
    if (mouse_col >= column && mouse_col <= column + 3 && mouse_row >= row && mouse_row <= row + 2)
        request_button_help(game.main_interface, help);
}

bool info_typing_cursor_on()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    // On during the first half of each second. The steady clock keeps the blinking even when the
    // system time is changed.
    return ms % 1000 < 500;
}

void info_print(int32_t column, int32_t row, const std::string &text, int8_t fg, bool bright)
{
    print_text_at(row, column, text, fg, bright);
}

std::string info_cut_text(const std::string &text, int32_t width)
{
    // A text of exactly width characters is cut too: at width 22 it keeps 18 characters and ends
    // in "...", 21 in all. Without room for more than three characters the dots are left out.
    if (int32_t(text.size()) < width) return text;
    if (width - 1 < 0) return text;
    std::string out = text.substr(0, size_t(width - 1));
    if (width - 1 > 3) out.replace(out.size() - 3, 3, "...");
    return out;
}

void draw_info_list_bar(const info_listst &list, int32_t scroll, bool dragging)
{
    if (!list.bar()) return;
    int32_t mouse_col = -1, mouse_row = -1;
    gps.get_mouse_pos(mouse_col, mouse_row);
    scrollbarst::render(info_scroll_bar_of(list, scroll), mouse_col, mouse_row, list.right + 1, dragging, 0);
}

bool info_list_scroll_keys(const info_listst &list, ui_key_set &keys, int32_t mouse_col, int32_t mouse_row,
                           int32_t left, int32_t right, int32_t row_from, int32_t row_to, int32_t &scroll,
                           bool &dragging)
{
    if (mouse_col < 0 || !list.bar()) return false;
    if (mouse_col < left + 4 || mouse_col > right - 28 || mouse_row < row_from || mouse_row > row_to) return false;
    scrollbarst bar = info_scroll_bar_of(list, scroll);
    return scrollbarst::feed(bar, keys, scroll, dragging);
}

// Returns true even on the call that ends the drag, so the caller can tell that this input
// belonged to the scrollbar.
bool info_list_drag(const info_listst &list, int32_t mouse_row, int32_t &scroll, bool &dragging)
{
    if (!dragging) return false;
    if (mouse_row >= 0 && enabler.mouse_left_held) {
        scrollbarst bar = info_scroll_bar_of(list, scroll);
        scrollbarst::drag_to(bar, mouse_row);
        scroll = bar.position;
    } else {
        dragging = false;
    }
    return true;
}

bool info_list_bar_click(const info_listst &list, int32_t mouse_col, int32_t mouse_row, int32_t &scroll,
                         bool &dragging)
{
    if (!list.bar()) return false;
    if (mouse_col < list.right + 1 || mouse_col > list.right + 2) return false;
    if (mouse_row < list.top || mouse_row > list.top + 3 * list.page - 1) return false;
    scrollbarst bar = info_scroll_bar_of(list, scroll);
    scrollbarst::click_at(bar, mouse_row, scroll, dragging);
    return true;
}

void info_center_view(int32_t x, int32_t y, int32_t z, bool for_sheet)
{
    // For a sheet, the side panel's columns are passed on to the centring; otherwise 0.
    center_view_on(x, y, z, for_sheet ? MAIN_VIEW_SIDE_PANEL_COLUMNS : 0);
    game_interfacest &gi = game.main_interface;
    gi.recenter_pos[0] = int16_t(x);
    gi.recenter_pos[1] = int16_t(y);
    gi.recenter_pos[2] = int16_t(z);
    reset_view_after_jump();
    close_info_window();
}

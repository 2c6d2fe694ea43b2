#pragma once
// What the info window's list pages (tasks, places, objects) share: the
// three-row entries from a page's top row with their right edge and first
// shown entry, the entry frame and picture box, the 3 x 3 picture buttons
// with their hover help, the scroll bar with its keys, clicks and drag, and
// the centring of the view that every recenter button does.

#include <cstdint>
#include <string>

#include "ui/abstract_interface.h"

enum class interface_icon : int32_t;

// The layout of a page's list of `count` entries from row `top` on a grid of
// `grid_rows` rows, beside the interface area's right column.
struct info_listst {
    int32_t top = 0;
    int32_t page = 0;   // P, entries shown at once
    int32_t count = 0;  // n
    int32_t right = 0;  // E, the entries' right edge
    int32_t first = 0;  // f, the first entry shown
    bool bar() const { return count > page; }
    // The top row of the k-th shown entry.
    int32_t row_of(int32_t k) const { return top + 3 * k; }
    // How many entries are shown.
    int32_t shown() const;
};
info_listst info_list_layout(int32_t top, int32_t count, int32_t area_right, int32_t scroll, int32_t grid_rows);

// The window is narrow below 154 columns of interface area.
inline bool info_window_narrow(int32_t left, int32_t right) { return right - left < 154; }

// An entry's frame of BUTTON_RECTANGLE pieces over left + 6 .. E.
void draw_info_entry_frame(int32_t left, int32_t right_edge, int32_t row);
// The same with its first five columns, from `left + 6`, a picture box.
void draw_info_picture_entry_frame(int32_t left, int32_t right_edge, int32_t row);
// A five-column BUTTON_PICTURE_BOX over the entry's three rows from `column`.
void draw_info_picture_box(int32_t column, int32_t row);
// A 5 x 3 picture anchored at (column, row); nothing for texture 0.
void draw_info_picture(int32_t texture, int32_t column, int32_t row);
// A 3 x 3 picture button of the set at `slot`; with the mouse on it the
// button's help is registered.
void draw_info_button(int32_t slot, int32_t column, int32_t row, int32_t help);
// A 4 x 3 picture button of the sheet's main icons at (column, row); with
// the mouse on it the button's help is registered.
void draw_info_icon_button(interface_icon kind, int32_t column, int32_t row, int32_t help);
// Whether the mouse is over the 4 x 3 icon button drawn at (column, row).
inline bool on_draw_info_icon_button(int32_t mouse_col, int32_t mouse_row, int32_t column, int32_t row)
{
    return mouse_col >= column && mouse_col <= column + 3 && mouse_row >= row && mouse_row <= row + 2;
}
// Whether a typing cursor shows now: half of each second.
bool info_typing_cursor_on();
// Whether the cell lies on the 3 x 3 button at (column, row).
inline bool info_button_at(int32_t mouse_col, int32_t mouse_row, int32_t column, int32_t row)
{
    return mouse_col >= column && mouse_col <= column + 2 && mouse_row >= row && mouse_row <= row + 2;
}
// Prints the text at (column, row) in the colour.
void info_print(int32_t column, int32_t row, const std::string &text, int8_t fg, bool bright);
// A text that must stay below `width` characters: one of `width` or more is
// cut to width - 1, whose last three turn to dots when that is more than 3.
std::string info_cut_text(const std::string &text, int32_t width);

// The list's bar at column E + 1 when it has more entries than it shows.
void draw_info_list_bar(const info_listst &list, int32_t scroll, bool dragging);

// The list input's first steps, in order. Scroll keys with the mouse over
// the window's columns and rows row_from .. row_to: true when a key was used
// (the page input then answers false).
bool info_list_scroll_keys(const info_listst &list, ui_key_set &keys, int32_t mouse_col, int32_t mouse_row,
                           int32_t left, int32_t right, int32_t row_from, int32_t row_to, int32_t &scroll,
                           bool &dragging);
// A drag in progress follows the held left button, or ends: true while the
// drag flag was set (the page input then answers false).
bool info_list_drag(const info_listst &list, int32_t mouse_row, int32_t &scroll, bool &dragging);
// A click on the bar's columns: steps, pages or starts a drag; true when the
// click fell there.
bool info_list_bar_click(const info_listst &list, int32_t mouse_col, int32_t mouse_row, int32_t &scroll,
                         bool &dragging);

// Centres the view on the tile (beside the sheet, which takes 46 columns on
// the right, when `for_sheet`), drops the cursor and the followed unit and
// item, keeps the place as the recentre position and closes the window.
void info_center_view(int32_t x, int32_t y, int32_t z, bool for_sheet);

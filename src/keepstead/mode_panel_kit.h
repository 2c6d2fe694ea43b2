#pragma once
// The drawing conventions the keepstead screen's mode panels share: the
// framed box, the 4 x 3 icon button, the ten-column option button, button
// help registration with its guards, and shortening a label with an ellipsis.

#include <cstdint>
#include <string>

struct game_interfacest;

// Who may register help: the full guard wants the location details panel
// closed besides what the widget guard wants (no unit selector, no barracks
// squads panel); no guard registers whenever the mouse is over the button.
enum panel_help_guard : int32_t { PANEL_GUARD_NONE = 0, PANEL_GUARD_WIDGET = 1, PANEL_GUARD_FULL = 2 };

void draw_panel_box(int32_t top, int32_t bottom, int32_t left, int32_t right);
// The same box lit, for the entry of a list that is currently chosen.
void draw_lit_panel_box(int32_t top, int32_t bottom, int32_t left, int32_t right);
// A 4 x 3 icon stored column by column from texture slot `slot`.
void draw_icon_button(int32_t row, int32_t column, int32_t slot);
// Ten columns of the 3 x 3 tile set at `slot`, the label at (top + 1, left + 2).
void draw_option_button(int32_t top, int32_t left, int32_t slot, const std::string &label, int8_t fg, bool bright);

// Whether the mouse cell lies in the region (columns x1..x2, rows y1..y2).
inline bool cell_in_region(int32_t col, int32_t row, int32_t x1, int32_t x2, int32_t y1, int32_t y2)
{
    return col >= x1 && col <= x2 && row >= y1 && row <= y2;
}

// Registers the help entry when the mouse cell lies in the region (columns
// x1..x2, rows y1..y2) and the guard allows; a later registration of the
// frame overwrites an earlier one. True when it registered.
bool register_button_help(game_interfacest &gi, int32_t mouse_col, int32_t mouse_row, int32_t x1, int32_t x2,
                          int32_t y1, int32_t y2, int32_t entry, int32_t anchor_col, int32_t anchor_row,
                          panel_help_guard guard, int32_t hotkey = 0);

// Cuts a text longer than `limit` to `limit` characters, its last three
// becoming dots.
std::string shorten_with_ellipsis(const std::string &text, size_t limit);

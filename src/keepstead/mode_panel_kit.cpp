/*
 * Draws the boxes and buttons that mode panels share, registers hover help for them and shortens
 * labels. The drawing functions take their tiles from a texture slot through interface_graphic and
 * write to the shared screen, gps, leaving its colour or cursor changed. Help goes into the
 * interface state passed in, where one entry is held at a time.
 */
#include "keepstead/mode_panel_kit.h"

#include "keepstead/game.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "ui/nineslice.h"

void draw_panel_box(int32_t top, int32_t bottom, int32_t left, int32_t right)
{
    gps.set_color(7, 0, true);
    draw_nineslice_horizontal(interface_graphic(TS_HOVER_RECTANGLE), top, left, bottom, right, CLEAR_CELL_CHARACTERS);
}

void draw_lit_panel_box(int32_t top, int32_t bottom, int32_t left, int32_t right)
{
    gps.set_color(7, 0, true);
    draw_nineslice_horizontal(interface_graphic(TS_BUTTON_RECTANGLE_SELECTED), top, left, bottom, right,
                              CLEAR_CELL_CHARACTERS);
}

void draw_icon_button(int32_t row, int32_t column, int32_t slot)
{
    const int32_t *pieces = interface_graphic(slot);
    for (int32_t c = 0; c < 4; ++c)
        for (int32_t r = 0; r < 3; ++r) {
            gps.set_cursor(row + r, column + c);
            // The pieces run down each column first: column 2, row 1 is piece 2 * 3 + 1 = 7.
            gps.set_tile_texture(pieces[c * 3 + r]);
            if (screenst::graphics_mode()) gps.put_char(0, 1);
        }
}

void draw_option_button(int32_t top, int32_t left, int32_t slot, const std::string &label, int8_t fg, bool bright)
{
    draw_nineslice_horizontal(interface_graphic(slot), top, left, top + 2, left + 9, 0);
    gps.set_color(fg, 0, bright);
    gps.set_cursor(top + 1, left + 2);
    gps.print_string(label);
}

bool register_button_help(game_interfacest &gi, int32_t mouse_col, int32_t mouse_row, int32_t x1, int32_t x2,
                          int32_t y1, int32_t y2, int32_t entry, int32_t anchor_col, int32_t anchor_row,
                          panel_help_guard guard, int32_t hotkey)
{
    if (mouse_col < x1 || mouse_col > x2 || mouse_row < y1 || mouse_row > y2) return false;
    if (guard == PANEL_GUARD_FULL && gi.location_details_panel.open) return false;
    gi.hover_help_index = entry;
    gi.hover_help_pos[0] = anchor_col;
    gi.hover_help_pos[1] = anchor_row;
    gi.hover_help_in_corner = 0;
    // A hotkey of 0 leaves the stored hotkey as it was.
    if (hotkey != 0) gi.hover_help_hotkey = hotkey;
    return true;
}

std::string shorten_with_ellipsis(const std::string &text, size_t limit)
{
    // A limit below 3 has no room for the dots, so the text comes back whole.
    if (text.size() <= limit || limit < 3) return text;
    // With a limit of 6, "Training" is cut to "Traini" and then becomes "Tra...".
    std::string out = text.substr(0, limit);
    for (size_t i = limit - 3; i < limit; ++i)
        out[i] = '.';
    return out;
}

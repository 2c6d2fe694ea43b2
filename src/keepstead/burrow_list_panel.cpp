/*
 * Draws the burrow list and works out its geometry. draw_burrow_list_panel asks burrow_list_layout
 * how many entries fit, then hands each visible burrow to draw_entry with its top row. The click
 * handling in list_input uses the same layout function but repeats the cell offsets by hand, so an
 * offset moved here has to move there too. Drawing may also build a burrow's missing symbol
 * texture.
 */
#include "keepstead/burrow_list_panel.h"

#include "keepstead/game.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/sheet_elements.h"
#include "keepstead/symbol_textures.h"
#include "platform/tick.h"
#include "render/interface_icons.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "ui/scrollbar.h"
#include "ui/nineslice.h"
#include "render/print_text_at.h"

namespace {

// The art is indexed column by column, three pieces to a column: filter holds the left edge and
// the repeated middle, end the four closing columns. With last = 35, column 33 is the second
// closing column and takes end[3 + r].
void name_box(int32_t top, int32_t first, int32_t last)
{
    const int32_t *filter = interface_graphic(TS_BUTTON_FILTER);
    const int32_t *end = interface_graphic(TS_BUTTON_FILTER_NAME);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t x = first; x <= last; ++x) {
            const int32_t piece = x == first ? filter[r] : x >= last - 3 ? end[(x - (last - 3)) * 3 + r] : filter[3 + r];
            gps.set_cursor(top + r, x);
            gps.set_tile_texture(piece);
            if (screenst::graphics_mode()) gps.put_char(0, 1);
        }
}

void burrow_button(game_interfacest &gi, int32_t mouse_col, int32_t mouse_row, int32_t row, int32_t column,
                   interface_icon kind, int32_t help, int32_t left)
{
    if (help >= 0)
        register_button_help(gi, mouse_col, mouse_row, column, column + 3, row, row + 2, help, left + 61, 10,
                             PANEL_GUARD_WIDGET);
    gps.set_color(7, 0, true);
    draw_sheet_main_icon(int32_t(kind), row, column);
}

// The buttons counted back from e shift two columns left when the scroll bar appears; the symbol,
// the name's start and the add-unit button count from left and stay put.
void draw_entry(game_interfacest &gi, burrowst &b, int32_t index, int32_t row, int32_t left, int32_t e,
                int32_t mouse_col, int32_t mouse_row)
{
    gps.set_color(7, 0, true);
    draw_nineslice_horizontal(interface_graphic(TS_BUTTON_RECTANGLE), row, left + 6, row + 5, e, CLEAR_CELL_CHARACTERS);
    if (screenst::graphics_mode()) {
        // Zero marks a texture not made yet, so it is built here when first needed, and only for a
        // picture number inside the table.
        if (b.symbol_texture[0] == 0 && b.symbol_picture >= 0 && b.symbol_picture < symbol_picture_count())
            b.make_symbol_texture();
        if (b.symbol_texture[0] != 0) {
            gps.set_cursor(row, left + 6);
            gps.fill_layered_rect(b.symbol_texture[0], 0, 2, 4, 3, false);
        }
    } else {
        gps.set_color(int8_t(b.colour_fore & 7), int8_t(b.colour_back), b.colour_fore >= 8);
        gps.set_cursor(row + 1, left + 8);
        gps.put_char(b.symbol, 1);
    }
    const int32_t last = e - 20;
    name_box(row, left + 11, last);
    std::string text;
    // The edited entry is known by its place in the list, not by burrow id. Its underscore shows
    // for the first half of each second.
    if (gi.burrow_name_editing && index == gi.burrow_name_index) {
        text = b.name;
        if (get_tick_count() % 1000 < 500) text += "_";
    } else {
        // The fallback is shown but not stored, so id 0 reads "Burrow 1" while its name stays
        // empty for editing.
        text = b.name.empty() ? "Burrow " + std::to_string(b.id + 1) : b.name;
    }
    print_text_at(row + 1, left + 12, burrow_field_text(text, last - (left + 11)), 7, true);
    using ic = interface_icon;
    burrow_button(gi, mouse_col, mouse_row, row, e - 14, ic::BURROW_RECENTER, 172, left);
    burrow_button(gi, mouse_col, mouse_row, row, e - 10, ic::BURROW_REPAINT, 169, left);
    burrow_button(gi, mouse_col, mouse_row, row, e - 4, ic::BURROW_DELETE, 171, left);
    burrow_button(gi, mouse_col, mouse_row, row + 3, e - 14,
                  b.burrow_flags & BURROW_WORKSHOPS_INSIDE ? ic::BURROW_WORKSHOPS_BURROW_ONLY
                                                           : ic::BURROW_WORKSHOPS_EVERYWHERE,
                  173, left);
    burrow_button(gi, mouse_col, mouse_row, row + 3, e - 10,
                  b.burrow_flags & BURROW_SUSPENDED ? ic::BURROW_SUSPEND_ACTIVE : ic::BURROW_SUSPEND_INACTIVE, 174,
                  left);
    burrow_button(gi, mouse_col, mouse_row, row + 3, left + 30, ic::BURROW_ADD_UNIT, -1, left);
    const size_t n = b.units.size();
    print_text_at(row + 4, left + 12, n >= 1 ? std::to_string(n) + " assigned" : std::string("Nobody assigned"), 7, true);
}

} // namespace

burrow_list_layoutst burrow_list_layout(int32_t left, int32_t rows, int32_t burrows)
{
    burrow_list_layoutst layout;
    // Each entry takes six rows: a grid of 60 rows gives 45 / 6 = 7 entries, and an eighth burrow
    // brings the scroll bar.
    layout.fits = (rows - 15) / 6;
    layout.scroll_bar = layout.fits < burrows;
    layout.right = layout.scroll_bar ? left + 55 : left + 57;
    return layout;
}

std::string burrow_field_text(const std::string &text, int32_t width)
{
    const int32_t keep = width - 5;
    // With width 24, 19 characters pass unchanged, while 20 or more become 16 characters and three
    // dots. A width below 5 returns the text uncut.
    if (int32_t(text.size()) < width - 4 || keep < 0) return text;
    std::string out = text.substr(0, size_t(keep));
    if (keep >= 4)
        for (int32_t i = keep - 3; i < keep; ++i)
            out[size_t(i)] = '.';
    return out;
}

void draw_burrow_list_panel(game_interfacest &gi, int32_t left)
{
    const int32_t h = gps.rows;
    int32_t mouse_col = -1, mouse_row = -1;
    gps.get_mouse_pos(mouse_col, mouse_row);
    if (h - 4 >= 4) draw_panel_box(4, h - 4, left + 4, left + 59);
    gps.set_color(7, 0, true);
    draw_nineslice_horizontal(interface_graphic(TS_HORIZONTAL_OPTION_CONFIRM), 6, left + 39, 8, left + 56, CLEAR_CELL_CHARACTERS);
    print_text_at(7, left + 41, "Add new burrow", 7, true);
    const std::vector<burrowst *> &list = plotinfo.burrows.list;
    const int32_t n = int32_t(list.size());
    const burrow_list_layoutst layout = burrow_list_layout(left, h, n);
    for (int32_t i = gi.burrow_list_scroll; i >= 0 && i < gi.burrow_list_scroll + layout.fits && i < n; ++i)
        if (list[size_t(i)])
            draw_entry(gi, *list[size_t(i)], i, 10 + 6 * (i - gi.burrow_list_scroll), left, layout.right, mouse_col,
                       mouse_row);
    if (layout.scroll_bar) {
        scrollbarst bar;
        bar.clear();
        // The track stops one row short of the entries at both ends: 7 entries cover rows 10 to 51
        // and the track 11 to 50. list_input configures its bar with the same numbers.
        bar.configure(gi.burrow_list_scroll, 0, n - 1, layout.fits, 11, layout.fits * 6 + 8);
        scrollbarst::render(bar, mouse_col, mouse_row, layout.right + 1, gi.burrow_list_dragging != 0, 0);
    }
}

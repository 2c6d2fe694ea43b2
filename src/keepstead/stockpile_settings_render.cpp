// Drawing the stockpile settings window.

#include "keepstead/stockpile_settings_render.h"

#include <algorithm>
#include <string>

#include "keepstead/mode_panel_kit.h"
#include "keepstead/stockpile_settings_editor.h"
#include "objects/stockpile_settings.h"
#include "render/screen.h"
#include "screens/list_scroll.h"

namespace {

// Green for all allowed, yellow for some, red for none.
int8_t state_colour(int32_t state) { return state == 2 ? 2 : state == 1 ? 6 : 4; }

void settings_text(int32_t row, int32_t column, const std::string &text, int8_t fg, bool bright, int32_t width)
{
    // `width` is the room in grid columns, and longer text is cut to it.
    gps.set_color(fg, 0, bright);
    gps.set_cursor(row, column);
    // In a narrow window the room can come out negative. Converted to size_t it would become huge
    // and cut nothing, so such text is left out altogether.
    gps.print_string(width > 0 ? text.substr(0, size_t(width)) : std::string());
}

void settings_button(int32_t column, const char *label, bool on)
{
    // Row 6 is the middle of rows 5 to 7, which the input accepts as the button.
    settings_text(6, column, label, on ? 2 : 7, true, 8);
}

} // namespace

void render_stockpile_settings(const stockpile_settings_interfacest &panel, int32_t x0, int32_t x1)
{
    if (!panel.open || !panel.settings) return;
    const stockpile_settingsst &s = *panel.settings;
    const int32_t h = gps.rows;
    const int32_t shown = stockpile_settings_rows_shown(h);
    // The same rectangle in which the input uses up clicks; a change to one needs the same change
    // in the other.
    draw_panel_box(4, h - 4, x0 + 4, x1 - 28);

    settings_button(x0 + 6, "All", false);
    settings_button(x0 + 12, "None", false);
    // The two switches turn green while on. The All and None buttons have no state, so they pass
    // false.
    settings_button(x0 + 27, "Org", s.allow_organic);
    settings_button(x0 + 32, "Inor", s.allow_inorganic);
    // Drawn under the same condition as the input tests, so no button shows that would ignore a
    // click.
    if (!panel.list_codes.empty()) {
        settings_button(x0 + 44, "All", false);
        settings_button(x0 + 50, "None", false);
    }
    if (panel.visible_count > 0) {
        settings_button(x0 + 79, "All", false);
        settings_button(x0 + 85, "None", false);
    }
    // The room runs from x0 + 92 to x1 - 30 inclusive, hence the + 1: areas 150 columns apart
    // leave 150 - 30 - 92 + 1 = 29 characters, 8 of them taken by the caption.
    settings_text(6, x0 + 92, "Search: " + panel.search + (panel.search_active ? "_" : ""),
                  panel.search_active ? 6 : 7, true, x1 - 30 - (x0 + 92) + 1);

    // The column's rows from its first shown one, three grid rows each.
    auto first_shown = [shown](int32_t scroll, int32_t count) {
        return std::clamp(scroll, 0, std::max(0, count - shown));
    };
    const int32_t categories = int32_t(panel.category_codes.size());
    const bool category_bar = categories > shown;
    for (int32_t k = 0, i = first_shown(panel.category_scroll, categories); k < shown && i < categories; ++k, ++i) {
        const int32_t code = panel.category_codes[size_t(i)];
        const bool enabled = (s.flags & uint32_t(panel.category_bits[size_t(i)])) != 0;
        const bool selected = code == panel.category;
        // Entry k covers grid rows 9 + 3k to 11 + 3k, and its text goes on the middle one. The
        // selected category is brightest and one not enabled is dimmest.
        settings_text(10 + 3 * k, x0 + 7, stockpile_settings_list_label(code), selected ? 15 : enabled ? 7 : 8,
                      selected || enabled, (category_bar ? x0 + 38 : x0 + 40) - (x0 + 7));
    }
    const int32_t middle = int32_t(panel.list_codes.size());
    const bool middle_bar = middle > shown;
    for (int32_t k = 0, i = first_shown(panel.list_scroll, middle); k < shown && i < middle; ++k, ++i) {
        const int32_t code = panel.list_codes[size_t(i)];
        std::string label;
        int8_t fg = 7;
        if (code != -1) {
            label = stockpile_settings_list_label(code);
            // The sub-list being shown takes the highlight colour in place of the colour of its
            // state.
            fg = code == panel.list ? 15 : state_colour(s.get_list_state(code));
        } else {
            label = stockpile_settings_flag_label(panel.list_flag_ids[size_t(i)]);
            fg = panel.list_flag_targets[size_t(i)].allowed() ? 2 : 4;
        }
        settings_text(10 + 3 * k, x0 + 45, label, fg, true, (middle_bar ? x0 + 73 : x0 + 75) - (x0 + 45));
    }
    const bool entry_bar = panel.visible_count > shown;
    const int32_t rows = std::min(panel.row_count, int32_t(panel.rows.size()));
    // Counts visible rows only, to agree with the input's visible_row. With a scroll of 2 and
    // visible flags 1, 0, 1, 1, rows 0 and 2 are skipped and row 3 is drawn first.
    int32_t skip = first_shown(panel.entry_scroll, panel.visible_count), k = 0;
    for (int32_t i = 0; i < rows && k < shown; ++i) {
        const stockpile_settings_rowst &row = *panel.rows[size_t(i)];
        if (!row.visible) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        settings_text(10 + 3 * k, x0 + 80, row.label, row.target.allowed() ? 2 : 4, true,
                      (entry_bar ? x1 - 32 : x1 - 30) - (x0 + 80));
        // Advances only for a drawn row, so hidden ones leave no gaps.
        ++k;
    }

    // The scroll bars, drawn from copies: drawing changes nothing.
    int32_t scrolls[3] = {panel.category_scroll, panel.list_scroll, panel.entry_scroll};
    bool drags[3] = {panel.category_dragging, panel.list_dragging, panel.entry_dragging};
    const int32_t counts[3] = {categories, middle, panel.visible_count};
    const int32_t columns[3] = {x0 + 39, x0 + 74, x1 - 31};
    for (int32_t c = 0; c < 3; ++c) {
        // The track's ends match those in the input's column_scroll, so the slider is drawn where
        // it can be grabbed.
        const list_scrollst bar{scrolls[c], drags[c], counts[c], shown, 10, 7 + 3 * shown};
        if (bar.scrolls()) bar.render(columns[c]);
    }
}

/*
 * Draws the chooser from its current state without changing it: the frame, the category column,
 * the filter box, then the shown tasks. Each list gets a bar only when it has more entries than
 * fit, and its buttons then end two columns earlier. Positions repeat the arithmetic of
 * chooser_lists and task_chooser_input, so a change of layout has to be made in both places.
 */
#include "keepstead/task_chooser_render.h"

#include <algorithm>
#include <string>

#include "keepstead/building_icons.h"
#include "keepstead/task_chooser.h"
#include "render/print_text_at.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "ui/nineslice.h"
#include "ui/scrollbar.h"

namespace {

// One cell of a frame drawn from a set stored column by column.
void frame_cell(const int32_t *set, int32_t sets_rows, int32_t row, int32_t column, int32_t piece_column,
                int32_t piece_row)
{
    gps.set_cursor(row, column);
    gps.set_color(7, 0, true);
    gps.put_char(' ', 0);
    // In a set of 3 rows, piece column 2 and piece row 1 are found at 2 * 3 + 1 = 7.
    gps.set_tile_texture(set[piece_column * sets_rows + piece_row]);
}

// A name cut to fit: `limit` characters or more lose all but `keep`, and the
// last three of those become dots when `dots` allows.
std::string cut_name(const std::string &name, int32_t limit, int32_t keep, bool dots)
{
    // A negative keep must return here, as it would turn into a huge length in substr. With limit
    // 10 and keep 9, a name of 9 characters stays whole and one of 10 becomes 6 characters and
    // three dots.
    if (int32_t(name.size()) < limit || keep < 0) return name;
    std::string out = name.substr(0, size_t(keep));
    if (dots && keep >= 3)
        for (size_t i = out.size() - 3; i < out.size(); ++i) out[i] = '.';
    return out;
}

int32_t category_icon(const task_category &category)
{
    // The category of all tasks has no building type and takes the general icon. A result of 0
    // means no icon, and the caller then draws none.
    if (category.building_type == -1) return gps.texture_indices.slot[TS_BUILDING_ICON_WORKSHOPS];
    if (category.building_type != TASK_BUILDING_FURNACE && category.building_type != TASK_BUILDING_WORKSHOP) return 0;
    return building_kind_icon(int16_t(category.building_type), int16_t(category.building_subtype),
                              category.custom_building, 0);
}

} // namespace

void render_task_chooser(const task_chooser_panelst &chooser, int32_t left, int32_t right, uint32_t now)
{
    const int32_t h = gps.rows;
    const int32_t x0 = left + 4, x1 = right - 28;
    const int32_t mid = x0 + (x1 - x0 + 1) / 2;
    const int32_t fit_categories = (h - 11) / 3, fit_tasks = (h - 14) / 3;
    const int32_t count = int32_t(chooser.task_categories.size());
    const int32_t e1 = count > fit_categories ? mid - 4 : mid - 2;
    int32_t mouse_col = -1, mouse_row = -1;
    gps.get_mouse_pos(mouse_col, mouse_row);

    if (h - 4 >= 4) {
        const int32_t *frame = interface_graphic(TS_HOVER_RECTANGLE);
        for (int32_t row = 4; row <= h - 4; ++row)
            for (int32_t col = x0; col <= x1; ++col) {
                const int32_t piece_row = row == 4 ? 0 : row == h - 4 ? 2 : 1;
                int32_t piece_col = col == x0 ? 0 : col == x1 ? 2 : 1;
                // Only the middle rows are changed, so the top and bottom edges run unbroken
                // across the divider.
                if (piece_row == 1 && col == mid) piece_col = 0;  // the divider between the halves
                frame_cell(frame, 3, row, col, piece_col, piece_row);
            }
    }

    // With 20 categories, 13 fitting and a scroll of 9, the first drawn is 7, so the column stays
    // full. The outer max covers a list shorter than the column, where the difference is negative.
    const int32_t first = std::max(0, std::min(chooser.category_scroll, count - fit_categories));
    for (int32_t i = first; i < first + fit_categories && i < count; ++i) {
        const task_category *category = chooser.task_categories[size_t(i)];
        if (!category) continue;
        // The row follows from the index, so a null entry leaves a gap and the rest stay where
        // clicks expect them.
        const int32_t r = 6 + 3 * (i - first);
        gps.set_color(7, 0, true);
        draw_nineslice_horizontal(interface_graphic(i == chooser.selected_category ? TS_BUTTON_CATEGORY_RECTANGLE_SELECTED
                                                                                    : TS_BUTTON_CATEGORY_RECTANGLE),
                                  r, left + 6, r + 2, e1, CLEAR_CELL_CHARACTERS);
        if (const int32_t icon = category_icon(*category)) {
            gps.set_cursor(r, left + 6);
            gps.fill_layered_rect(icon, 2, 2, 5, 3, false);
        }
        const int32_t w = e1 - (left + 6);
        // The text starts seven columns in, clear of the icon. With w at 20, names of up to 13
        // characters stay whole and longer ones are cut to 13, dots included.
        print_text_at(r + 1, left + 13, cut_name(category->name, w - 6, w - 7, w - 7 > 3), 7, true);
    }
    if (count > fit_categories) {
        scrollbarst bar;
        bar.clear();
        bar.configure(chooser.category_scroll, 0, count - 1, fit_categories, 7, 3 * fit_categories + 4);
        scrollbarst::render(bar, mouse_col, mouse_row, e1 + 1, chooser.category_drag, 0);
    }

    // Without a valid selection the right half stays an empty frame.
    if (chooser.selected_category < 0 || chooser.selected_category >= count) return;
    const task_category *chosen = chooser.task_categories[size_t(chooser.selected_category)];
    if (!chosen) return;

    // The search box keeps its place whether or not the tasks scroll.
    const int32_t *filter = interface_graphic(TS_BUTTON_FILTER);
    const int32_t box_first = mid + 2, box_last = right - 30;
    for (int32_t row = 6; row <= 8; ++row)
        for (int32_t col = box_first; col <= box_last; ++col) {
            // The last four columns take piece columns 2 to 5, the first takes 0, and piece column
            // 1 is repeated between them.
            const int32_t piece_col = col == box_first ? 0 : col >= box_last - 3 ? 2 + (col - (box_last - 3)) : 1;
            frame_cell(filter, 3, row, col, piece_col, row - 6);
        }
    if (chooser.filter.empty() && !chooser.filter_entry) {
        print_text_at(7, mid + 4, "...", 0, true);
    } else {
        std::string text = chooser.filter;
        // The cursor goes on a copy, so it never enters the filter itself. It shows for the first
        // 500 of every 1000 counts of now.
        if (chooser.filter_entry && now % 1000 < 500) text += "_";
        print_text_at(7, mid + 4, text, 7, true);
    }

    int32_t shown = 0;
    // Counted before drawing, because the button width depends on whether the bar is needed.
    for (const task_record *task : chosen->tasks) shown += task && task->shown;
    const int32_t e2 = shown > fit_tasks ? right - 32 : right - 30;
    int32_t top = 9 - 3 * chooser.task_scroll;
    for (const task_record *task : chosen->tasks) {
        if (!task || !task->shown) continue;
        // The same limit as the input's Y2 - 4: with 50 rows the last button starts at row 42, the
        // twelfth from row 9.
        if (top > h - 8) break;
        if (top >= 9) {
            gps.set_color(7, 0, true);
            draw_nineslice_horizontal(interface_graphic(TS_BUTTON_RECTANGLE), top, mid + 2, top + 2, e2,
                                      CLEAR_CELL_CHARACTERS);
            const int32_t d = e2 - (mid + 2);
            // With d at 20, a name of 18 characters stays whole and one of 19 is cut to 18, dots
            // included.
            print_text_at(top + 1, mid + 2, cut_name(task->display_name, d - 1, d - 2, d > 5), 7, true);
        }
        top += 3;
    }
    if (shown > fit_tasks) {
        scrollbarst bar;
        bar.clear();
        // The range covers the shown tasks only, so the bar shrinks or disappears as the filter
        // narrows the list.
        bar.configure(chooser.task_scroll, 0, shown - 1, fit_tasks, 10, 3 * fit_tasks + 7);
        scrollbarst::render(bar, mouse_col, mouse_row, e2 + 1, chooser.task_drag, 0);
    }
}

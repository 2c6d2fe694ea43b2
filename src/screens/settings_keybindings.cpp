// The Keybindings tab: the interface keys by category with their bindings,
// capturing a new key for a binding, adding and removing bindings, cycling a
// key's repeat mode, restoring the default bindings, and the Macros page.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/enabler.h"
#include "core/paths.h"
#include "input/enabler_input.h"
#include "input/interface_key_ids.h"
#include "platform/tick.h"
#include "render/screen.h"
#include "screens/front_end_art.h"
#include "screens/grid_mouse.h"
#include "ui/nineslice.h"
#include "screens/list_scroll.h"
#include "screens/settings_interface.h"
#include "ui/keybinding_display.h"

namespace {

// Handles input, dragging and drawing for the key list and the Macros page, each with the category
// list at its left. Input enters at feed_keybindings, which serves the category list and the
// restore button first and passes what is left to the page of the chosen category. Binding rows
// live in parallel tables per category, which build_binding_rows fills again after a change to the
// bindings. A capture runs over several calls: a click starts it and notes capture_row, and a
// later KEYBINDING_COMPLETE key ends it and binds the result. Feeding, dragging and drawing work
// out the same list geometry separately, so a change to one must be made in all three.
constexpr const char *CATEGORY_NAMES[BINDING_CATEGORY_COUNT] = {"General", "Keepstead", "Building", "Text entry"};
constexpr const char *DEFAULT_BINDINGS = "data/init/interface.txt";
constexpr const char *PLAYER_BINDINGS = "prefs/interface.txt";

// Columns of a binding row; they move left together when the window is narrow.
struct row_columnsst {
    // Last column of the row panel; the scroll bar, when there is one, stands in the two columns
    // after it.
    int32_t E;
    bool scrolled;
    int32_t binding_first, binding_last, remove_first, add_first, add_last, add_click_last, repeat_first,
        repeat_last;
};

const char *repeat_mode_text(int32_t mode)
{
    switch (mode) {
    case REPEAT_SLOW: return "Delayed repeat";
    case REPEAT_FAST: return "Fast repeat";
    default: return "Don't repeat";
    }
}

} // namespace

// Each row is three grid rows high, and nine rows of the window are kept for the tabs above and
// the margin below. With T = 4 and B = 56 this gives 43 / 3 = 14 rows. At least one row is
// reported even in a tiny window.
int32_t settings_interfacest::binding_rows_shown() const
{
    const framest f = frame();
    return std::max(1, (f.B - f.T - 9) / 3);
}

// Drops a capture without binding anything. The rows are rebuilt because an Add capture puts a
// blank row into the tables that stands for no real binding.
void settings_interfacest::end_capture()
{
    enabler.input->key_capture_active = false;
    capture_row = -1;
    capture_adds = false;
    build_binding_rows();
}

namespace {

// Gives feed_binding_rows and render_keybindings the same columns, so that a click lands on what
// was drawn.
row_columnsst row_columns(const settings_interfacest::framest &f, int32_t row_count, int32_t shown)
{
    row_columnsst c{};
    c.scrolled = row_count > shown;
    c.E = c.scrolled ? f.R - 6 : f.R - 4;
    // The row needs to reach L + 134. If the panel ends earlier, all controls move left by the
    // missing columns and repeat_last falls exactly on E. With L = 4 and E = 126 the shift is 12,
    // so the binding field starts at column 75 instead of 87.
    const int32_t shift = c.E < f.L + 134 ? f.L + 134 - c.E : 0;
    c.binding_first = f.L + 83 - shift;
    c.binding_last = f.L + 103 - shift;
    c.remove_first = f.L + 105 - shift;
    c.add_first = f.L + 110 - shift;
    c.add_last = f.L + 114 - shift;
    c.add_click_last = f.L + 112 - shift;
    c.repeat_first = f.L + 116 - shift;
    c.repeat_last = f.L + 134 - shift;
    return c;
}

} // namespace

// The order matters: scroll keys over the category list come first, then a running drag, then
// clicks, and only input that none of these took reaches the page on the right.
void settings_interfacest::feed_keybindings(ui_key_set &keys, int32_t mx, int32_t my)
{
    const framest f = frame();
    const int32_t N = binding_rows_shown();
    const int32_t categories = int32_t(binding_categories.size());
    list_scrollst category_list{category_scroll, category_scroll_drag, categories, N, f.T + 7, f.T + 3 * N + 4};
    // The buttons give up their last two columns to the scroll bar when the list scrolls, so the
    // two click areas never overlap.
    const int32_t category_right = category_list.scrolls() ? f.L + 19 : f.L + 21;

    if (enabler.mouse_in_grid && category_list.scrolls() && cell_in_box(mx, my, f.L, f.L + 22, f.T + 6, f.B - 4) &&
        category_list.feed_keys(keys))
        return;
    // While the bar is held nothing else may react, or the pointer would press buttons it passes
    // over.
    if (category_scroll_drag) {
        category_list.continue_drag();
        return;
    }
    if (grid_left_click()) {
        if (category_list.scrolls() && cell_in_box(mx, my, f.L + 20, f.L + 21, f.T + 6, f.T + 3 * N + 5)) {
            consume_grid_click();
            category_list.click(my);
            return;
        }
        const int32_t first = category_list.clamped();
        for (int32_t k = 0; k < N && first + k < categories; ++k) {
            if (!cell_in_box(mx, my, f.L + 2, category_right, f.T + 6 + 3 * k, f.T + 8 + 3 * k))
                continue;
            consume_grid_click();
            const int32_t chosen = binding_categories[size_t(first + k)];
            // A click on the category already open is consumed but changes nothing, so the scroll
            // position and a running capture stay as they are.
            if (chosen != binding_category) {
                binding_category = chosen;
                category_scroll_drag = false;
                category_scroll = 0;
                // The new category has its own number of rows, so the old scroll position means
                // nothing there.
                binding_scroll = 0;
                binding_scroll_drag = false;
                if (enabler.input->key_capture_active)
                    end_capture();
                capture_row = -1;
                capture_adds = false;
                // The macro list is read once on entering the page; drawing and clicks then use
                // this stored copy.
                if (binding_category == BINDING_CATEGORY_MACROS)
                    macro_names = enabler.input->list_macros();
            }
            return;
        }
        if (cell_in_box(mx, my, f.L + 2, f.L + 20, f.B - 3, f.B - 1)) {
            consume_grid_click();
            restore_default_bindings();
            return;
        }
    }
    if (binding_category == BINDING_CATEGORY_MACROS)
        feed_macros_page(keys, mx, my);
    else
        feed_binding_rows(keys, mx, my);
}

void settings_interfacest::restore_default_bindings()
{
    // The defaults are read into a table of their own first; a missing or
    // damaged file gives the defaults built into the program instead.
    enabler_inputst defaults;
    defaults.load_bindings(DEFAULT_BINDINGS, true);
    defaults.fall_back_to_shipped_bindings();
    enabler_inputst &input = *enabler.input;
    // The capture must end before the tables are replaced, as capture_row points into rows built
    // from the old bindings.
    end_capture();
    // The three tables are replaced together, because displays and repeat modes belong to the same
    // set of bindings.
    input.key_bindings = std::move(defaults.key_bindings);
    input.key_displays = std::move(defaults.key_displays);
    input.key_repeat_modes = std::move(defaults.key_repeat_modes);
    // With an error code the removal does not throw, and a player who has no file of his own is no
    // error.
    std::error_code ec;
    std::filesystem::remove(path_preferred(relative_pathst(PLAYER_BINDINGS)), ec);
    // end_capture has already built the rows once, but from the old bindings, so they are built
    // again from the new ones.
    build_binding_rows();
}

// Returns true when the input was used. The steps follow the same order as in feed_binding_rows:
// scroll keys, drag, scroll bar, then the rows.
bool settings_interfacest::feed_macros_page(ui_key_set &keys, int32_t mx, int32_t my)
{
    const framest f = frame();
    // The help text pushes this list down to T + 11, five rows lower than the binding rows, so 14
    // rows are taken off here instead of 9. T = 4 and B = 56 give 38 / 3 = 12 macros.
    const int32_t n = std::max(1, (f.B - f.T - 14) / 3);
    list_scrollst list{binding_scroll, binding_scroll_drag, int32_t(macro_names.size()), n, f.T + 12, f.T + 3 * n + 9};
    const int32_t bar_column = (list.scrolls() ? f.R - 6 : f.R - 4) + 1;
    if (enabler.mouse_in_grid && list.scrolls() && cell_in_box(mx, my, f.L + 24, f.R, f.T + 11, f.B - 4) &&
        list.feed_keys(keys))
        return true;
    if (binding_scroll_drag) {
        list.continue_drag();
        return true;
    }
    if (!grid_left_click())
        return false;
    if (list.scrolls() && cell_in_box(mx, my, bar_column, bar_column + 1, f.T + 11, f.T + 3 * n + 10)) {
        consume_grid_click();
        list.click(my);
        return true;
    }
    const int32_t first = list.clamped();
    for (int32_t k = 0; k < n && first + k < int32_t(macro_names.size()); ++k) {
        if (!cell_in_box(mx, my, f.L + 75, f.L + 77, f.T + 11 + 3 * k, f.T + 13 + 3 * k))
            continue;
        consume_grid_click();
        const std::string name = macro_names[size_t(first + k)];
        enabler.input->delete_macro(name);
        // The stored list is shortened along with the deletion, so the page stays right without
        // asking for the list again. The loop must stop here, since the later indexes have moved.
        macro_names.erase(macro_names.begin() + (first + k));
        return true;
    }
    return false;
}

bool settings_interfacest::feed_binding_rows(ui_key_set &keys, int32_t mx, int32_t my)
{
    const int32_t c = binding_category;
    // The category is used as an index into the row tables, and the Macros category has no rows
    // there.
    if (c < 0 || c >= BINDING_CATEGORY_COUNT)
        return false;
    enabler_inputst &input = *enabler.input;
    const int32_t rows = int32_t(row_keys[c].size());

    // A finished capture is handled before scrolling and clicks, so that neither can return early
    // and leave it waiting. If no valid row is noted, the key is still swallowed and nothing is
    // bound.
    if (keys.count(interface_key::KEYBINDING_COMPLETE)) {
        if (capture_row >= 0 && capture_row < rows) {
            const std::vector<std::pair<int32_t, std::string>> captured = input.stop_key_capture();
            // An empty capture leaves the old binding in place, because unbinding happens only
            // once there is something to bind instead.
            if (!captured.empty()) {
                const int32_t key = row_keys[c][size_t(capture_row)];
                const input_matchst binding = row_bindings[c][size_t(capture_row)];
                // Changing a row replaces its binding, so the old one goes first; Add keeps every
                // binding the key has.
                if (!capture_adds)
                    input.unbind_input(key, binding);
                // The kind comes from the row being changed, or for Add from the binding copied
                // into the blank row.
                input.bind_captured_input(binding.kind, key);
                build_binding_rows();
            }
        }
        capture_row = -1;
        capture_adds = false;
        keys.erase(interface_key::KEYBINDING_COMPLETE);
        return true;
    }

    const framest f = frame();
    const int32_t N = binding_rows_shown();
    const row_columnsst col = row_columns(f, rows, N);
    list_scrollst list{binding_scroll, binding_scroll_drag, rows, N, f.T + 7, f.T + 3 * N + 4};
    if (enabler.mouse_in_grid && list.scrolls() && cell_in_box(mx, my, f.L + 24, f.R, f.T + 6, f.B - 4) &&
        list.feed_keys(keys))
        return true;
    if (binding_scroll_drag) {
        list.continue_drag();
        return true;
    }
    if (!grid_left_click())
        return false;
    if (list.scrolls() && cell_in_box(mx, my, col.E + 1, col.E + 2, f.T + 6, f.T + 3 * N + 5)) {
        consume_grid_click();
        list.click(my);
        return true;
    }
    const int32_t first = list.clamped();
    for (int32_t k = 0; k < N && first + k < rows; ++k) {
        const int32_t i = first + k;
        const int32_t y = f.T + 6 + 3 * k;
        if (my < y || my > y + 2)
            continue;
        const int32_t flags = row_flags[c][size_t(i)];
        const int32_t key = row_keys[c][size_t(i)];
        if (cell_in_box(mx, my, col.binding_first, col.binding_last, y, y + 2)) {
            consume_grid_click();
            // A second click on the field being captured cancels the capture; a click on another
            // field moves it there.
            if (input.key_capture_active && capture_row == i) {
                end_capture();
            } else {
                input.start_key_capture();
                capture_row = i;
                capture_adds = false;
            }
            return true;
        }
        // The flag and columns match those under which render_keybindings draws the remove button,
        // so a row without the button has no hidden click area.
        if ((flags & BINDING_ROW_SEVERAL) && cell_in_box(mx, my, col.remove_first, col.remove_first + 2, y, y + 2)) {
            consume_grid_click();
            input.unbind_input(key, row_bindings[c][size_t(i)]);
            build_binding_rows();
            return true;
        }
        if ((flags & BINDING_ROW_FIRST) && cell_in_box(mx, my, col.add_first, col.add_click_last, y, y + 2)) {
            consume_grid_click();
            if (input.key_capture_active)
                end_capture();
            // The new binding is captured into a blank row after the key's last one.
            int32_t last = i;
            // Walks down from the clicked row while the key stays the same. If a key fills rows 5
            // to 7 and row 7 carries BINDING_ROW_LAST, last becomes 7 and the blank row goes in at
            // index 8.
            for (int32_t j = i; j < int32_t(row_keys[c].size()); ++j) {
                if (row_keys[c][size_t(j)] != key)
                    break;
                last = j;
                if (row_flags[c][size_t(j)] & BINDING_ROW_LAST)
                    break;
            }
            input.start_key_capture();
            const size_t at = size_t(last) + 1;
            // The blank row borrows the last binding, as the finished capture reads its kind from
            // there.
            const input_matchst copy = row_bindings[c][size_t(last)];
            // All five tables must grow at the same index, or labels, keys, bindings, texts and
            // flags would no longer describe the same row.
            row_labels[c].insert(row_labels[c].begin() + std::ptrdiff_t(at), std::string());
            row_keys[c].insert(row_keys[c].begin() + std::ptrdiff_t(at), key);
            row_bindings[c].insert(row_bindings[c].begin() + std::ptrdiff_t(at), copy);
            row_binding_texts[c].insert(row_binding_texts[c].begin() + std::ptrdiff_t(at), std::string());
            // Without flags the blank row shows no remove, Add or repeat button while it waits for
            // a key.
            row_flags[c].insert(row_flags[c].begin() + std::ptrdiff_t(at), 0);
            capture_row = int32_t(at);
            capture_adds = true;
            return true;
        }
        if ((flags & BINDING_ROW_FIRST) && cell_in_box(mx, my, col.repeat_first, col.repeat_last, y, y + 2)) {
            consume_grid_click();
            // The mode belongs to the key and not to one binding, which is why only the key's
            // first row offers it. The reference changes the entry in place.
            int32_t &mode = input.repeat_mode_entry(key);
            mode = mode == REPEAT_NOT ? REPEAT_SLOW : (mode == REPEAT_SLOW ? REPEAT_FAST : REPEAT_NOT);
            return true;
        }
    }
    return false;
}

// Keeps held scroll bars following the mouse between inputs. The numbers given to each list must
// equal those in the feed methods, or the bar would jump when control passes from one to the
// other.
void settings_interfacest::logic_keybindings()
{
    const framest f = frame();
    const int32_t N = binding_rows_shown();
    list_scrollst{category_scroll, category_scroll_drag, int32_t(binding_categories.size()), N, f.T + 7,
                  f.T + 3 * N + 4}
        .continue_drag();
    if (binding_category == BINDING_CATEGORY_MACROS) {
        const int32_t n = std::max(1, (f.B - f.T - 14) / 3);
        list_scrollst{binding_scroll, binding_scroll_drag, int32_t(macro_names.size()), n, f.T + 12, f.T + 3 * n + 9}
            .continue_drag();
    } else if (binding_category >= 0 && binding_category < BINDING_CATEGORY_COUNT) {
        list_scrollst{binding_scroll, binding_scroll_drag, int32_t(row_keys[binding_category].size()), N, f.T + 7,
                      f.T + 3 * N + 4}
            .continue_drag();
    }
}

void settings_interfacest::render_keybindings() const
{
    const framest f = frame();
    const int32_t N = binding_rows_shown();
    // Drawing is const, so the list helper gets local copies of the scroll position and drag flag
    // and cannot change the window's own.
    int32_t category_position = category_scroll;
    bool category_drag = category_scroll_drag;
    list_scrollst category_list{category_position, category_drag, int32_t(binding_categories.size()), N, f.T + 7,
                                f.T + 3 * N + 4};
    const int32_t category_right = category_list.scrolls() ? f.L + 19 : f.L + 21;
    const int32_t first_category = category_list.clamped();
    for (int32_t k = 0; k < N && first_category + k < int32_t(binding_categories.size()); ++k) {
        const int32_t c = binding_categories[size_t(first_category + k)];
        const int32_t y = f.T + 6 + 3 * k;
        draw_button_columns(c == binding_category ? selected_button_frame() : unselected_button_frame(), y, f.L + 2,
                            category_right);
        // The Macros category has no entry in CATEGORY_NAMES, so it must be tested before the
        // array is indexed.
        print_text(y + 1, f.L + 4, c == BINDING_CATEGORY_MACROS ? "Macros" : CATEGORY_NAMES[c], 7, true);
    }
    if (category_list.scrolls())
        category_list.render(f.L + 20);
    draw_nineslice(panel_frame(), f.B - 3, f.L + 2, f.B - 1, f.L + 20, 0);
    print_text(f.B - 2, f.L + 4, "Restore defaults", 7, true);

    // On for 500 ticks and off for the next 500, taken from the clock so that no state has to be
    // kept.
    const bool blink_on = get_tick_count() % 1000 < 500;
    if (binding_category == BINDING_CATEGORY_MACROS) {
        struct helpst {
            const char *lead;
            int32_t key;
            const char *tail;
        };
        const helpst help[4] = {
            {"Use ", interface_key::RECORD_MACRO, " to record/stop recording a macro."},
            {"Use ", interface_key::PLAY_MACRO, " to play back a recorded macro."},
            {"Use ", interface_key::SAVE_MACRO, " to save a macro to a file."},
            {"Use ", interface_key::LOAD_MACRO, " to load a macro."},
        };
        for (int32_t i = 0; i < 4; ++i) {
            print_text(f.T + 6 + i, f.L + 27, help[i].lead, 7, false);
            draw_keybinding(help[i].key);
            // The key's text varies in length, so the rest of the sentence starts where
            // draw_keybinding left the cursor.
            const int32_t after = gps.cursor_column;
            print_text(f.T + 6 + i, after, help[i].tail, 7, false);
        }
        if (macro_names.empty()) {
            print_text(f.T + 11, f.L + 27, "No macros created.", 7, true);
            return;
        }
        const int32_t n = std::max(1, (f.B - f.T - 14) / 3);
        int32_t position = binding_scroll;
        bool dragging = binding_scroll_drag;
        list_scrollst list{position, dragging, int32_t(macro_names.size()), n, f.T + 12, f.T + 3 * n + 9};
        const int32_t E = list.scrolls() ? f.R - 6 : f.R - 4;
        const int32_t first = list.clamped();
        for (int32_t k = 0; k < n && first + k < int32_t(macro_names.size()); ++k) {
            const int32_t y = f.T + 11 + 3 * k;
            draw_nineslice(panel_frame(), y, f.L + 25, y + 2, E, 0);
            print_text(y + 1, f.L + 27, macro_names[size_t(first + k)], 7, true);
            draw_nineslice(remove_button(), y, f.L + 75, y + 2, f.L + 77, 0);
        }
        if (list.scrolls())
            list.render(E + 1);
        return;
    }

    const int32_t c = binding_category;
    if (c < 0 || c >= BINDING_CATEGORY_COUNT)
        return;
    const int32_t rows = int32_t(row_keys[c].size());
    const row_columnsst col = row_columns(f, rows, N);
    int32_t position = binding_scroll;
    bool dragging = binding_scroll_drag;
    list_scrollst list{position, dragging, rows, N, f.T + 7, f.T + 3 * N + 4};
    const int32_t first = list.clamped();
    const enabler_inputst &input = *enabler.input;
    // Characters that fit between the label's start at L + 27 and the binding field, with one
    // column left free. Unshifted this is 83 - 25 - 3 = 55. The floor of 0 matters because a
    // negative number cast to size_t would be huge and cut nothing.
    const int32_t label_room = std::max(0, col.binding_first - (f.L + 25) - 3);
    for (int32_t k = 0; k < N && first + k < rows; ++k) {
        const size_t i = size_t(first + k);
        const int32_t y = f.T + 6 + 3 * k;
        draw_nineslice(panel_frame(), y, f.L + 25, y + 2, col.E, 0);
        print_text(y + 1, f.L + 27, row_labels[c][i].substr(0, size_t(label_room)), 7, true);
        draw_nineslice(text_field_frame(), y, col.binding_first, y + 2, col.binding_last, 0);
        // The captured row shows the modifiers held so far, and a blinking underscore while there
        // are none.
        if (input.key_capture_active && capture_row == int32_t(i)) {
            const std::string held = modifier_prefix_text(input.modifier_state);
            print_text(y + 1, col.binding_first + 2, held.empty() ? std::string(blink_on ? "_" : "") : held, 7, true);
        } else {
            print_text(y + 1, col.binding_first + 2, row_binding_texts[c][i], 2, true);
        }
        const int32_t flags = row_flags[c][i];
        if (flags & BINDING_ROW_SEVERAL)
            draw_nineslice(remove_button(), y, col.remove_first, y + 2, col.remove_first + 2, 0);
        if (flags & BINDING_ROW_FIRST) {
            draw_nineslice(plain_button_frame(), y, col.add_first, y + 2, col.add_last, 0);
            print_text(y + 1, col.add_first + 1, "Add", 7, true);
            draw_nineslice(plain_button_frame(), y, col.repeat_first, y + 2, col.repeat_last, 0);
            // Reads the mode through get_repeat_mode, since repeat_mode_entry hands out a
            // reference meant for changing it.
            print_text(y + 1, col.repeat_first + 2, repeat_mode_text(input.get_repeat_mode(row_keys[c][i])), 7, true);
        }
    }
    if (list.scrolls())
        list.render(col.E + 1);
}

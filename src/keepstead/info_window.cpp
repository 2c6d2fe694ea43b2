#include "keepstead/info_window.h"

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "keepstead/game.h"
#include "keepstead/justice_conviction.h"
#include "keepstead/justice_questioning.h"
#include "keepstead/panel_drags.h"
#include "keepstead/petition_answers.h"
#include "render/screen.h"

namespace {

struct tab_spanst {
    int32_t one_row_from, one_row_to, two_rows_from, two_rows_to;
};
const tab_spanst tab_spans[8] = {{1, 13, 1, 13},   {14, 22, 14, 22}, {23, 32, 23, 32}, {33, 41, 33, 41},
                                 {42, 56, 42, 56}, {57, 85, 1, 29},  {86, 96, 30, 40}, {97, 107, 41, 51}};

} // namespace

const char *info_window_tab_label(uint32_t tab)
{
    static const char *const labels[8] = {"Creatures",   "Tasks",  "Places",  "Labor", "Work orders",
                                          "Nobles and administrators", "Objects", "Justice"};
    return tab < 8 ? labels[tab] : "";
}

bool info_tabs_two_rows(int32_t x1, int32_t x2) { return x1 + 121 > x2 - 1; }

void info_tab_cells(int32_t tab, int32_t x1, int32_t x2, uint32_t current_tab, int32_t &from, int32_t &to,
                    int32_t &row)
{
    const int32_t top = 5;
    const tab_spanst &span = tab_spans[tab & 7];
    from = x1 + span.one_row_from;
    to = x1 + span.one_row_to;
    row = top;
    if (info_tabs_two_rows(x1, x2)) {
        from = x1 + span.two_rows_from;
        to = x1 + span.two_rows_to;
        // The group holding the current tab lies next to the page.
        const bool same_group = (tab <= 4) == (current_tab <= 4);
        row = same_group ? top + 2 : top;
    }
}

int32_t info_tab_at(int32_t col, int32_t row, int32_t x1, int32_t x2, uint32_t current_tab)
{
    for (int32_t tab = 0; tab < 8; ++tab) {
        int32_t from = 0, to = 0, y = 0;
        info_tab_cells(tab, x1, x2, current_tab, from, to, y);
        if (col >= from && col <= to && row >= y && row <= y + 1) return tab;
    }
    return -1;
}

void close_info_window()
{
    info_interfacest &window = game.main_interface.info_window;
    window.is_open = 0;
    // The last tab is reset even when the window was already closed.
    window.finish_tab();
    // Every other panel opens through here, so the standing answers to
    // petitions are given as often as the player moves between panels.
    apply_petition_standing_orders();
    gps.request_redraw(2);
}

void open_info_window(uint32_t tab)
{
    close_info_window();
    game.main_interface.view_sheet.open = false;
    info_interfacest &window = game.main_interface.info_window;
    window.is_open = 1;
    window.current_tab = tab;
    window.open_tab(tab);
}

namespace {

// A leave closes what lies on top first: the order conditions, the justice
// tab's interrogation or Convict list, then its chosen case, the nobles tab's choices;
// else the window.
void leave_info_window(info_interfacest &window)
{
    game_interfacest &gi = game.main_interface;
    if (window.current_tab == 4 && window.work_orders.conditions.open) {
        window.work_orders.conditions.open = false;
        if (gi.view_sheet.open) close_info_window();
        gps.request_redraw(2);
    } else if (window.current_tab == 7 && (window.justice.interrogation_host().get_child(INTERROGATE_LIST_NAME) ||
                                           window.justice.interrogation_host().get_child(CONVICT_LIST_NAME))) {
        window.justice.interrogation_host().remove_child_by_name(INTERROGATE_LIST_NAME);
        window.justice.interrogation_host().remove_child_by_name(CONVICT_LIST_NAME);
        window.justice.interrogation_host().arrange();
    } else if (window.current_tab == 7 && window.justice.view == 5 && window.justice.chosen_case) {
        window.justice.chosen_case = nullptr;
    } else if (window.current_tab == 5 && (window.nobles.symbol_choice_open || window.nobles.holder_choice_open)) {
        if (window.nobles.symbol_choice_open) window.nobles.close_symbol_choice();
        else window.nobles.holder_choice_open = false;
    } else {
        close_info_window();
    }
}

bool feed_info_tab(info_interfacest &window, ui_key_set &keys, const main_input_framest &frame)
{
    const int32_t col = frame.mouse_col, row = frame.mouse_row, left = frame.left_col, right = frame.right_col;
    switch (window.current_tab) {
    case 0: window.creatures.feed(keys); return false;
    case 1: return window.tasks.feed(keys, col, row, left, right);
    case 2: return window.places.feed(keys, col, row, left, right);
    case 3: window.labor.feed(keys); return true;
    case 4: return window.work_orders.feed(keys, col, row, left, right);
    case 5: return window.nobles.feed(keys, col, row, left, right);
    case 6: return window.objects.feed(keys, col, row, left, right);
    case 7: return window.justice.feed_page(keys, col, row, left, right);
    default: return false;
    }
}

} // namespace

void follow_info_window_drag(const main_input_framest &frame)
{
    info_interfacest &window = game.main_interface.info_window;
    const int32_t row = frame.mouse_row, left = frame.left_col, right = frame.right_col;
    switch (window.current_tab) {
    case 1: window.tasks.follow_drag(row, left, right); break;
    case 2: window.places.follow_drag(row, left, right); break;
    case 6: window.objects.follow_drag(row, left, right); break;
    default: break;
    }
}

main_input_result info_window_link(main_input_framest &frame, ui_key_set &keys)
{
    info_interfacest &window = game.main_interface.info_window;
    const bool left_click = enabler.mouse_in_grid && enabler.mouse_left_click;
    if (!left_click && frame.leave_pressed(keys)) {
        dispatchSoundEvent(9002);
        enabler.mouse_right_click = false;
        keys.clear();
        leave_info_window(window);
        return MAIN_INPUT_DONE;
    }
    const int32_t x1 = frame.left_col + 4, x2 = frame.right_col - 28;
    if (gametype != 4 && left_click) {
        const int32_t tab = info_tab_at(frame.mouse_col, frame.mouse_row, x1, x2, window.current_tab);
        if (tab != -1 && uint32_t(tab) != window.current_tab) {
            enabler.mouse_left_click = false;
            if (window.current_tab == 5) window.nobles.leave(true);
            window.current_tab = uint32_t(tab);
            window.open_tab(window.current_tab);
            gps.request_redraw(2);
            return MAIN_INPUT_DONE;
        }
    }
    if (feed_info_tab(window, keys, frame)) return MAIN_INPUT_DONE;
    return swallow_panel_clicks(frame, x1, x2, 4, frame.grid_rows - 4);
}

#include "keepstead/info_window.h"

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "keepstead/game.h"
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

int32_t info_tab_at(int32_t col, int32_t row, int32_t x1, int32_t x2, uint32_t current_tab)
{
    const int32_t top = 5;
    const bool two = info_tabs_two_rows(x1, x2);
    for (int32_t tab = 0; tab < 8; ++tab) {
        const tab_spanst &span = tab_spans[tab];
        int32_t from = span.one_row_from, to = span.one_row_to, y = top;
        if (two) {
            from = span.two_rows_from;
            to = span.two_rows_to;
            const bool same_group = (tab <= 4) == (current_tab <= 4);
            y = same_group ? top + 2 : top;
        }
        if (col >= x1 + from && col <= x1 + to && row >= y && row <= y + 1) return tab;
    }
    return -1;
}

void close_info_window()
{
    game.main_interface.info_window.is_open = 0;
    gps.request_redraw(2);
}

main_input_result info_window_link(main_input_framest &frame, ui_key_set &keys)
{
    info_interfacest &window = game.main_interface.info_window;
    const bool left_click = enabler.mouse_in_grid && enabler.mouse_left_click;
    if (!left_click && frame.leave_pressed(keys)) {
        dispatchSoundEvent(9002);
        enabler.mouse_right_click = false;
        keys.clear();
        close_info_window();
        return MAIN_INPUT_DONE;
    }
    if (gametype != 4 && left_click) {
        const int32_t tab = info_tab_at(frame.mouse_col, frame.mouse_row, frame.left_col + 4, frame.right_col - 28,
                                         window.current_tab);
        if (tab != -1 && uint32_t(tab) != window.current_tab) {
            enabler.mouse_left_click = false;
            window.current_tab = uint32_t(tab);
            gps.request_redraw(2);
            return MAIN_INPUT_DONE;
        }
    }
    return MAIN_INPUT_GO_ON;
}

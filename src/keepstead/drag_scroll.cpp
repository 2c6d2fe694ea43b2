/*
 * Works out which alerts fit in their column and moves the map while the middle button is held.
 * The first frame of a drag records the view and the mouse; later frames compute the view from
 * that start, not from the previous frame, so rounding does not build up.
 */
#include "keepstead/drag_scroll.h"

#include <algorithm>

#include "core/enabler.h"
#include "keepstead/corner_buttons.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "render/screen.h"

int32_t alert_column_first_shown(int32_t count, int32_t rows)
{
    // With 50 rows, 10 icons fit, so 12 alerts are shown from index 2.
    const int32_t fit = std::max((rows - 20) / 3, 0);
    return std::max(count - fit, 0);
}

main_input_result drag_scroll_link(main_input_framest &frame, ui_key_set &)
{
    game_interfacest &gi = game.main_interface;
    if (!enabler.mouse_middle_held) {
        gi.middle_drag = 0;
        return MAIN_INPUT_GO_ON;
    }
    const bool graphics = screenst::graphics_mode();
    const int32_t tile = graphics ? gps.map_zoom * 32 / 128 : 1;
    // In graphics mode a zoom below 4 gives a tile size of 0, which the divisions below cannot
    // take.
    if (tile <= 0) return MAIN_INPUT_GO_ON;
    const int32_t mx = graphics ? frame.mouse_px : frame.mouse_col;
    const int32_t my = graphics ? frame.mouse_py : frame.mouse_row;
    if (gi.middle_drag) {
        // Moving the mouse 64 pixels right with 32-pixel tiles takes a view start of 40 to 38.
        const int32_t x = gi.middle_drag_view_start[0] + (gi.middle_drag_mouse_start[0] - mx) / tile;
        const int32_t y = gi.middle_drag_view_start[1] + (gi.middle_drag_mouse_start[1] - my) / tile;
        if (x == scrollx && y == scrolly) return MAIN_INPUT_GO_ON;
        help_popupst &help = gi.help_popup;
        if (help.open && help.topic == 3 && !(help.flags & 0x1)) {
            help.flags |= 0x1;
            gps.request_redraw(2);
        }
        scrollx = x;
        scrolly = y;
        reset_view_after_jump();
        return MAIN_INPUT_DONE;
    }
    if (frame.over_top_toolbar_strip() || mx < 0 || my < 0) return MAIN_INPUT_GO_ON;
    if (graphics) {
        int32_t width = 0, height = 0;
        get_display_grid_size(width, height);
        if (mx / tile >= width || my / tile >= height) return MAIN_INPUT_GO_ON;
    }
    gi.middle_drag = 1;
    gi.middle_drag_view_start[0] = scrollx;
    gi.middle_drag_view_start[1] = scrolly;
    gi.middle_drag_mouse_start[0] = mx;
    gi.middle_drag_mouse_start[1] = my;
    return MAIN_INPUT_GO_ON;
}

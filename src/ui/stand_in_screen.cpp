/*
 * Draws a bordered screen with a heading and a way back, and leaves through `on_leave`, which may
 * be empty.
 */
#include "ui/stand_in_screen.h"

#include <utility>

#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "render/screen.h"
#include "ui/keybinding_display.h"

stand_in_screenst::stand_in_screenst(std::string screen_heading) : heading(std::move(screen_heading)) {}

void stand_in_screenst::feed(ui_key_set &keys)
{
    const bool right_click = enabler.mouse_in_grid && enabler.mouse_right_click;
    if (!keys.count(interface_key::LEAVESCREEN) && !right_click)
        return;
    // The click and keys are used up before the callback, so nothing it runs can react to them
    // again.
    enabler.mouse_right_click = false;
    keys.clear();
    if (on_leave)
        on_leave();
}

void stand_in_screenst::logic() { enabler.flags |= ENABLER_FLAG_RENDER; }

void stand_in_screenst::render(uint32_t)
{
    clear_screen_with_border(nullptr, -1);
    const int32_t mid = gps.rows / 2;
    gps.set_color(7, 0, true);
    gps.set_cursor(mid - 1, (gps.columns - int32_t(heading.size())) / 2);
    gps.print_string(heading);
    const std::string note = "Not available in this version. Back: ";
    gps.set_color(7, 0, false);
    // Three columns are kept for the key: at 80 columns the 37-character note starts at (80 - 37 -
    // 3) / 2 = 20.
    gps.set_cursor(mid + 1, (gps.columns - int32_t(note.size()) - 3) / 2);
    gps.print_string(note);
    draw_keybinding(interface_key::LEAVESCREEN);
}

#include "screens/viewscreen_initial_prep.h"

#include <string>

#include "core/enabler.h"
#include "render/screen.h"

viewscreen_initial_prepst::viewscreen_initial_prepst() = default;

void viewscreen_initial_prepst::logic()
{
    enabler.flags |= ENABLER_FLAG_RENDER;
    viewscreenst::logic();
}

void viewscreen_initial_prepst::render(uint32_t tick)
{
    gps.clear();
    static const std::string title = "Delvenhall";
    gps.set_color(7, 0, true);
    gps.set_cursor(gps.rows / 2, (gps.columns - static_cast<int32_t>(title.size())) / 2);
    gps.print_string(title);
    viewscreenst::render(tick);
}

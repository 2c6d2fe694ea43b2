#include "adventure/viewscreen_dungeonmode.h"

#include "core/crash_context.h"
#include "adventure/adventure_state.h"
#include "core/enabler.h"
#include "platform/tick.h"

viewscreen_dungeonmodest::viewscreen_dungeonmodest()
{
    set_version_crash_header("Adventure mode");
}

void viewscreen_dungeonmodest::logic()
{
    enabler.flags |= ENABLER_FLAG_RENDER;
    // The marks of the last exchange of blows stay up for 400 ms.
    adventure.combat_swing_marks.expire(get_tick_count());
    viewscreenst::logic();
}

void viewscreen_dungeonmodest::refresh()
{
    viewscreenst::refresh();
    if (state != VIEWSCREEN_RUNNING) return;
    const int32_t menu = adventure.menu;
    if (menu >= 5 && menu <= 13) return;
    // Menus 25 and 26 show the adventure log's picture layer, which keeps its
    // own contents.
    if (menu == 25 || menu == 26) return;
    clear_viewport_layer_buffers();
}

#include "adventure/viewscreen_dungeonmode.h"

#include "core/crash_context.h"
#include "adventure/adventure_state.h"
#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "render/screen.h"
#include "platform/tick.h"

viewscreen_dungeonmodest::viewscreen_dungeonmodest()
{
    set_version_crash_header("Adventure mode");
}

void viewscreen_dungeonmodest::feed(ui_key_set &keys)
{
    craft_menust &craft = adventure.craft_menu;
    if (craft.open_flag) {
        craft.feed(keys, 0, gps.columns - 1);
        return;
    }
    if (keys.count(interface_key::A_ACTION)) {
        keys.clear();
        craft.open();
        return;
    }
    viewscreenst::feed(keys);
}

void viewscreen_dungeonmodest::render(uint32_t tick)
{
    viewscreenst::render(tick);
    adventure.craft_menu.render(tick, 0, gps.columns - 1);
}

void viewscreen_dungeonmodest::logic()
{
    enabler.flags |= ENABLER_FLAG_RENDER;
    adventure.craft_menu.logic();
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

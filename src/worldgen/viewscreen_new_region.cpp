#include "worldgen/viewscreen_new_region.h"

#include "core/enabler.h"

viewscreen_new_regionst::viewscreen_new_regionst() : stand_in_screenst("Create New World") {}

void viewscreen_new_regionst::logic()
{
    enabler.flags |= ENABLER_FLAG_RENDER;
    viewscreenst::logic();
}

viewscreen_new_arenast::viewscreen_new_arenast() : stand_in_screenst("Object Testing Arena") {}

void viewscreen_new_arenast::logic()
{
    enabler.flags |= ENABLER_FLAG_RENDER;
    viewscreenst::logic();
}

viewscreen_new_regionst *new_region_screen()
{
    auto *screen = new viewscreen_new_regionst();
    add_viewscreen(screen, VIEWSCREEN_ON_TOP, nullptr);
    return screen;
}

viewscreen_new_arenast *new_arena_screen()
{
    auto *screen = new viewscreen_new_arenast();
    add_viewscreen(screen, VIEWSCREEN_ON_TOP, nullptr);
    return screen;
}

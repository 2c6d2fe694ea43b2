#include "persist/save_screens.h"

#include "core/enabler.h"

viewscreen_loadgamest::viewscreen_loadgamest() : stand_in_screenst("Loading a Saved Game") {}

void viewscreen_loadgamest::logic() { enabler.flags |= ENABLER_FLAG_RENDER; }

viewscreen_adopt_regionst::viewscreen_adopt_regionst() : stand_in_screenst("Starting a New Game") {}

void viewscreen_adopt_regionst::logic() { enabler.flags |= ENABLER_FLAG_RENDER; }

viewscreen_adopt_regionst *viewscreen_adopt_regionst::create()
{
    auto *screen = new viewscreen_adopt_regionst();
    add_viewscreen(screen, VIEWSCREEN_AT_BOTTOM, nullptr);
    return screen;
}

void viewscreen_game_cleanerst::logic()
{
    enabler.flags |= ENABLER_FLAG_RENDER;
    state = VIEWSCREEN_REMOVE;
}

viewscreen_game_cleanerst *viewscreen_game_cleanerst::create(int32_t clean_mode)
{
    auto *screen = new viewscreen_game_cleanerst(clean_mode);
    add_viewscreen(screen, VIEWSCREEN_ON_TOP, nullptr);
    return screen;
}

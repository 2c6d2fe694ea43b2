#include "adventure/viewscreen_dungeonmode.h"

#include "core/crash_context.h"
#include "core/enabler.h"

viewscreen_dungeonmodest::viewscreen_dungeonmodest()
{
    set_version_crash_header("Adventure mode");
}

void viewscreen_dungeonmodest::logic()
{
    enabler.flags |= ENABLER_FLAG_RENDER;
    viewscreenst::logic();
}

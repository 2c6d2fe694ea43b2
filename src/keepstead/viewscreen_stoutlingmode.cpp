#include "keepstead/viewscreen_stoutlingmode.h"

#include "core/crash_context.h"
#include "core/enabler.h"

viewscreen_stoutlingmodest::viewscreen_stoutlingmodest()
{
    set_version_crash_header("Keepstead mode");
}

void viewscreen_stoutlingmodest::logic()
{
    enabler.flags |= ENABLER_FLAG_RENDER;
    viewscreenst::logic();
}

void viewscreen_stoutlingmodest::refresh()
{
    viewscreenst::refresh();
    if (state == VIEWSCREEN_RUNNING) clear_viewport_layer_buffers();
}

#include "worldgen/viewscreen_new_region.h"

#include "core/enabler.h"

void viewscreen_new_regionst::logic()
{
    enabler.flags |= ENABLER_FLAG_RENDER;
    viewscreenst::logic();
}

/*
 * Sets the basic font flag, refreshes a newly made first screen, resets the music selection, then
 * puts that screen on top.
 */
#include "core/initial_prep.h"

#include "audio/musicsound.h"
#include "core/enabler.h"
#include "screens/viewscreen_initial_prep.h"
#include "ui/viewscreen.h"

bool initial_preparation()
{
    auto *first = new viewscreen_initial_prepst();
    enabler.flags |= ENABLER_FLAG_BASIC_FONT;
    first->refresh();
    musicsound.reset_music_selection();
    add_viewscreen(first, VIEWSCREEN_ON_TOP, nullptr);
    return true;
}

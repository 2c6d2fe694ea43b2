#include "audio/musicsound.h"

#include <algorithm>

musicsoundst musicsound;

void musicsoundst::update()
{
    if (!on)
        return;
}

void musicsoundst::reset_music_selection()
{
    current_song = -1;
    queued_song = -1;
    next_song = -1;
    interlude_song = -1;
    interlude_queue.clear();
    std::fill(std::begin(play_count), std::end(play_count), 0);
}

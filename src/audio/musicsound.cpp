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

void musicsoundst::collect_loaded_custom_sounds()
{
    for (const pending_soundst &sound : pending_custom_sounds)
        if (sound.number != -1) custom_sounds[sound.name] = sound.number;
    pending_custom_sounds.clear();
}

int32_t musicsoundst::find_custom_sound(const std::string &name) const
{
    auto found = custom_sounds.find(name);
    return found == custom_sounds.end() ? -1 : found->second;
}

#pragma once
// The audio engine's volume setters for its channel groups: ambience, music and
// sound effects, each a linear gain 0 to 1. The engine is not built yet, so the
// gains are only kept here for it to take up when it starts.

struct audio_volumesst {
    float ambience = 1.0f;
    float music = 1.0f;
    float sfx = 1.0f;
};

void set_ambience_volume(float gain);
void set_music_volume(float gain);
void set_sfx_volume(float gain);
// The gains last set.
const audio_volumesst &audio_volumes();

/*
 * Stores each gain exactly as passed, with no clamping to 0 to 1, and returns them by read-only
 * reference.
 */
#include "audio/audio_volumes.h"

namespace {

audio_volumesst volumes;

} // namespace

void set_ambience_volume(float gain) { volumes.ambience = gain; }
void set_music_volume(float gain) { volumes.music = gain; }
void set_sfx_volume(float gain) { volumes.sfx = gain; }
const audio_volumesst &audio_volumes() { return volumes; }

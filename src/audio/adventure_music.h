#pragma once
// The adventure-mode music state of the audio engine: whether the adventure's
// music has started, and the timer that spaces its song changes. Adventurer
// creation resets it and starts the music; `fadeOutMusic` (audio_engine.h)
// fades it out.
#include <cstdint>

struct adventure_music_statest {
  uint8_t started = 0;
  int64_t timer = -1;  // tick count of the last change, -1 unset
  int64_t next_track_tick = -1;
  int32_t track = -1, previous_track = -1;
};

extern adventure_music_statest adventure_music;
// Set while music plays.
extern uint8_t music_playing;

// Back to the empty state: not started, no timer, no track.
void reset_adventure_music_state();

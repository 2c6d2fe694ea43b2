#pragma once
// The handlers the audio engine registers for single sound events, looked up
// by `dispatchSoundEvent` (sound_events.h) in adventure mode.
#include <cstdint>

struct AudioEngine;

// Engine control events: full and half volume, listing what plays, release
// and start-up of the engine.
enum : int32_t {
  SOUND_EVENT_FULL_VOLUME = -9998,
  SOUND_EVENT_HALF_VOLUME = -9997,
  SOUND_EVENT_LIST_PLAYING = -9996,
  SOUND_EVENT_RELEASE_ENGINE = -9995,
  SOUND_EVENT_START_ENGINE = -9994,
};

using sound_event_handler = void (*)(AudioEngine &engine);
// The handler of one event, or null.
sound_event_handler find_sound_event_handler(int32_t sound_event);

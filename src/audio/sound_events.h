#pragma once
// Numbered sound events (a footstep, a click, the end of a text entry) that
// game code raises and the adventure-mode audio engine plays.

#include <cstdint>
#include <functional>

// Sound events the interface raises.
enum : int32_t {
  SOUND_EVENT_BUTTON = 9000,           // a button that opens or ticks something
  SOUND_EVENT_OKAY = 9001,             // "Okay" and "Next"
  SOUND_EVENT_TEXT_ENTRY_DONE = 9002,  // also a close or an untick
  SOUND_EVENT_MINIMISE = 9700,         // a popup minimised or restored
};

// Plays the event through the engine's handler for it (sound_event_handlers.h);
// callers raise events in every mode, and outside adventure mode none plays.
void dispatchSoundEvent(int32_t sound_event);

// A player put in the engine's place (tests, tools) hears every event in any
// mode and the engine none; an empty function gives them back to the engine.
void set_sound_event_player(std::function<void(int32_t)> player);

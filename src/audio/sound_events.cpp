#include "audio/sound_events.h"

#include <mutex>
#include <utility>

namespace {

// Events come from the simulation thread and the engine registers itself from
// the main thread.
std::mutex player_mutex;
std::function<void(int32_t)> player;

}  // namespace

void dispatchSoundEvent(int32_t sound_event) {
  std::function<void(int32_t)> play;
  {
    std::lock_guard<std::mutex> lock(player_mutex);
    play = player;
  }
  if (play) play(sound_event);
}

void set_sound_event_player(std::function<void(int32_t)> new_player) {
  std::lock_guard<std::mutex> lock(player_mutex);
  player = std::move(new_player);
}

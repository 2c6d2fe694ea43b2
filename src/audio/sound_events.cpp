#include "audio/sound_events.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/sound_event_handlers.h"
#include "core/game_mode.h"

namespace {

// Events come from the simulation thread and a player is put in place from
// the main thread.
std::mutex player_mutex;
std::function<void(int32_t)> player;

void set_all_volumes(AudioEngine &engine, float volume)
{
  engine.setAmbienceVolume(volume);
  engine.setMusicVolume(volume);
  engine.setSfxVolume(volume);
}

// Lists the paths of what plays in every group; nothing is heard of it.
void list_playing_sounds(AudioEngine &engine)
{
  if (!engine.system) return;
  std::vector<sound_channel_ref> listed;
  for (sound_group_id group : getAllChannelGroups(engine)) {
    std::vector<sound_channel_ref> channels;
    if (group != NO_CHANNEL_GROUP && verifyFmodResult(engine.system->group_channels(group, channels)))
      listed.insert(listed.end(), channels.begin(), channels.end());
  }
}

// Filled once, before any event can be raised, and never changed.
const std::map<int32_t, sound_event_handler> soundEventHandlerMap = {
    {SOUND_EVENT_FULL_VOLUME, [](AudioEngine &engine) { set_all_volumes(engine, 1.0f); }},
    {SOUND_EVENT_HALF_VOLUME, [](AudioEngine &engine) { set_all_volumes(engine, 0.5f); }},
    {SOUND_EVENT_LIST_PLAYING, list_playing_sounds},
    {SOUND_EVENT_RELEASE_ENGINE, releaseAudioEngine},
    {SOUND_EVENT_START_ENGINE, initializeAudioEngine},
};

}  // namespace

sound_event_handler find_sound_event_handler(int32_t sound_event)
{
  const auto found = soundEventHandlerMap.find(sound_event);
  return found == soundEventHandlerMap.end() ? nullptr : found->second;
}

// A player put in place (tests and tools that follow the events) takes every
// event in any mode. Otherwise the engine's own handlers play them, and only
// in adventure mode: game code raises events in every mode.
void dispatchSoundEvent(int32_t sound_event)
{
  std::function<void(int32_t)> listener;
  {
    std::lock_guard<std::mutex> lock(player_mutex);
    listener = player;
  }
  if (listener) {
    listener(sound_event);
    return;
  }
  if (gamemode != GAMEMODE_ADVENTURE) return;
  if (const sound_event_handler handler = find_sound_event_handler(sound_event)) handler(audioEngine);
}

void set_sound_event_player(std::function<void(int32_t)> new_player)
{
  std::lock_guard<std::mutex> lock(player_mutex);
  player = std::move(new_player);
}

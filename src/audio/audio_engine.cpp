/*
 * Runs a sound system of its own for adventure audio, with its plays sorted into channel groups.
 * initializeAudioEngine opens it and gives the groups their starting volumes; loadSound then puts
 * a stream on a paused channel and playSound lets it run. Ends are found by polling:
 * updateAudioEngine moves finished plays to a queue and cleanAllCompletedSounds releases their
 * sounds, so both must be called regularly. The two lists are shared between threads under
 * plays_mutex. While engine.system is null, loading and playing report not_initialised and the
 * other operations do nothing to the sound.
 */
#include "audio/audio_engine.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "audio/adventure_music.h"
#include "core/errorlog.h"

AudioEngine audioEngine;

// These values stand for any group the settings file does not give a number for.
std::array<float, STARTING_VOLUME_KEYS> startingVolumes = {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f};
float maxHearingDistance = 10.0f;
std::atomic<int32_t> currentEnvironment{1};
const std::vector<low_pass_gainst> lowPassGainByEnvironment = {{0, 20.0f}, {1, 100.0f}, {2, 42.0f}};
// Audio is not part of the seeded simulation, so the clock serves as its draw.
const float reverbSendLevel =
    float(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) % 11u);
std::atomic<bool> ambianceStopped{true};
std::atomic<bool> songPlaying{false};
// Neither starting nor releasing the engine touches this flag, so its value carries over a
// restart.
std::atomic<bool> oneShotsEnabled{true};
std::atomic<bool> oneShotWorkerStarted{false};
SoundRecord currentOneShot;
std::vector<SoundRecord> playingRegionAmbiances;
std::vector<SoundRecord> playingAlignmentAmbiances;
std::vector<SoundRecord> playingAmbianceLayers;
std::vector<SoundRecord> layerOneShotPool;

namespace {

const char *const STARTING_VOLUME_FILE = "./data/sound/audio/starting-volume.txt";
const char *const SPATIALIZATION_FILE = "./data/sound/audio/spatialization.txt";
// releaseAudioEngine sleeps for this whole time when anything is playing, so a larger value delays
// its caller.
constexpr uint32_t RELEASE_FADE_MS = 500;
constexpr uint32_t MUSIC_FADE_OUT_MS = 2000;

// The position of a name is its index in startingVolumes and must agree with the STARTING_VOLUME_
// constants; reordering the names would send volumes to the wrong groups.
const char *const starting_volume_keys[STARTING_VOLUME_KEYS] = {
    "ambiance", "ambiancelayer", "oneshot", "song", "alignmentambiance", "soundeffects", "userinterface",
    "notification"};

// The engine's own system; `AudioEngine::system` points at it while started.
std::unique_ptr<sound_systemst> engine_system;

// A channel the engine started and the sound it plays. The layer has no end
// callback, so each pass looks for the plays that have ended and queues their
// sound for release, as the end of a channel would.
struct started_playst {
  // The channel tells whether the play is still going; the sound is what has to be released after
  // it.
  sound_channel_ref channel;
  sound_id sound;
};

// Plays start on the caller's thread (a sound event may come from anywhere);
// the pass that ends them runs on the simulation thread.
std::mutex plays_mutex;
// plays_mutex guards both lists. A sound id moves from the first to the second once its channel
// has ended.
std::vector<started_playst> started_plays;
std::vector<sound_id> completedSounds;

// The longest numeric prefix after leading blanks; false when there is none.
bool read_float_prefix(const std::string &line, float &value)
{
  const char *begin = line.c_str();
  char *end = nullptr;
  const float read = std::strtof(begin, &end);
  // The output stays untouched when no number was read, so the caller's default survives: "0.5
  // loud" gives 0.5, "loud" changes nothing.
  if (end == begin) return false;
  value = read;
  return true;
}

// A group that cannot be made is not fatal: with NO_CHANNEL_GROUP the volume setters skip it and
// loadSound uses the master group instead.
sound_group_id make_channel_group(AudioEngine &engine, const char *name, float volume)
{
  sound_group_id group = NO_CHANNEL_GROUP;
  engine.result = engine.system->create_group(name, group);
  if (!verifyFmodResult(engine.result)) return NO_CHANNEL_GROUP;
  engine.system->set_group_volume(group, volume);
  return group;
}

void set_groups_volume(AudioEngine &engine, std::initializer_list<sound_group_id> groups, float volume)
{
  // The volume goes to the live groups and not into startingVolumes, so the next start begins from
  // the starting volumes again.
  if (!engine.system) return;
  for (sound_group_id group : groups)
    if (group != NO_CHANNEL_GROUP) engine.system->set_group_volume(group, volume);
}

// Channels and sound ids mean something only to the system that made them, so both lists are
// emptied at every start and release.
void forget_plays()
{
  std::lock_guard<std::mutex> lock(plays_mutex);
  started_plays.clear();
  completedSounds.clear();
}

}  // namespace

void AudioEngine::setAmbienceVolume(float volume)
{
  // The four background groups get one common volume, so any difference between their starting
  // volumes is gone after the first call.
  set_groups_volume(*this,
                    {ambientChannelGroup, alignmentAmbianceChannelGroup, ambientLayerChannelGroup, oneShotChannelGroup},
                    volume);
}

// Music layers play in the same group as the music, so this governs them too.
void AudioEngine::setMusicVolume(float volume) { set_groups_volume(*this, {foregroundChannelGroup}, volume); }

void AudioEngine::setSfxVolume(float volume)
{
  set_groups_volume(*this, {notificationChannelGroup, soundEffectsChannelGroup, userInterfaceChannelGroup}, volume);
}

bool verifyFmodResult(sound_result result) { return result == sound_result::ok; }

bool audio_engine_started(const AudioEngine &engine) { return engine.system != nullptr; }

sound_group_id getChannelGroup(const AudioEngine &engine, int32_t kind)
{
  // The number may match no kind; it then passes the switch and gets NO_CHANNEL_GROUP.
  switch (PlayKind(kind)) {
  case PlayKind::Ambient: return engine.ambientChannelGroup;
  case PlayKind::AmbientLayer: return engine.ambientLayerChannelGroup;
  case PlayKind::OneShot: return engine.oneShotChannelGroup;
  case PlayKind::Music:
  case PlayKind::MusicLayer: return engine.foregroundChannelGroup;
  case PlayKind::AlignmentAmbiance: return engine.alignmentAmbianceChannelGroup;
  case PlayKind::SoundEffect: return engine.soundEffectsChannelGroup;
  case PlayKind::UserInterface: return engine.userInterfaceChannelGroup;
  case PlayKind::Notification: return engine.notificationChannelGroup;
  }
  return NO_CHANNEL_GROUP;
}

// releaseAudioEngine works from this list, so a group left out would be neither faded nor released
// there.
std::vector<sound_group_id> getAllChannelGroups(const AudioEngine &engine)
{
  return {engine.oneShotChannelGroup,        engine.ambientChannelGroup,       engine.alignmentAmbianceChannelGroup,
          engine.ambientLayerChannelGroup,   engine.soundEffectsChannelGroup,  engine.userInterfaceChannelGroup,
          engine.notificationChannelGroup,   engine.foregroundChannelGroup};
}

void loadStartingVolumes()
{
  std::ifstream in(STARTING_VOLUME_FILE);
  if (!in) return;
  for (std::string line; std::getline(in, line);) {
    // The file is read as pairs of lines, a name and then its value: "song" followed by "0.5" sets
    // the song group to 0.5. A name must match its whole line, and unknown lines are passed over.
    const auto key = std::find_if(std::begin(starting_volume_keys), std::end(starting_volume_keys),
                                  [&](const char *name) { return line == name; });
    if (key == std::end(starting_volume_keys)) continue;
    std::string value;
    if (!std::getline(in, value)) break;
    // A value with no number keeps the volume the group had; the shipped file
    // has none, and a hand-edited one should not stop the game.
    read_float_prefix(value, startingVolumes[size_t(key - std::begin(starting_volume_keys))]);
  }
}

void loadSpatializationSettings()
{
  std::ifstream in(SPATIALIZATION_FILE);
  if (!in) return;
  for (std::string line; std::getline(in, line);) {
    // If the name occurs more than once, the last readable value wins.
    if (line != "maxhearingdistance") continue;
    std::string value;
    if (!std::getline(in, value)) break;
    read_float_prefix(value, maxHearingDistance);
  }
}

void initializeAudioEngine(AudioEngine &engine)
{
  // A second start without a release begins afresh rather than leak the
  // running system.
  if (engine.system) releaseAudioEngine(engine);
  forget_plays();
  // The new system is held locally until init succeeds, so a failed one is destroyed on return and
  // engine.system stays null.
  auto system = std::make_unique<sound_systemst>();
  engine.result = system->init(AUDIO_ENGINE_CHANNELS);
  if (verifyFmodResult(engine.result)) {
    engine_system = std::move(system);
    engine.system = engine_system.get();
  } else {
    errorlog_write_string(std::string("Adventure audio is off: ") + sound_result_text(engine.result));
    // The real cause has gone to the log; from here on callers get the same result as from any
    // call made without a system.
    engine.result = sound_result::not_initialised;
  }
  // This must come before the groups are made, as each takes its volume from startingVolumes on
  // creation.
  loadStartingVolumes();
  engine.ambientChannelGroup = engine.ambientLayerChannelGroup = engine.foregroundChannelGroup =
      engine.alignmentAmbianceChannelGroup = engine.oneShotChannelGroup = engine.soundEffectsChannelGroup =
          engine.userInterfaceChannelGroup = engine.notificationChannelGroup = NO_CHANNEL_GROUP;
  if (engine.system) {
    engine.ambientChannelGroup =
        make_channel_group(engine, "ambientChannelGroup", startingVolumes[STARTING_VOLUME_AMBIANCE]);
    engine.ambientLayerChannelGroup =
        make_channel_group(engine, "ambientLayerChannelGroup", startingVolumes[STARTING_VOLUME_AMBIANCE_LAYER]);
    engine.foregroundChannelGroup =
        make_channel_group(engine, "foregroundChannelGroup", startingVolumes[STARTING_VOLUME_SONG]);
    engine.alignmentAmbianceChannelGroup = make_channel_group(engine, "alignmentAmbianceChannelGroup",
                                                              startingVolumes[STARTING_VOLUME_ALIGNMENT_AMBIANCE]);
    engine.oneShotChannelGroup =
        make_channel_group(engine, "oneShotChannelGroup", startingVolumes[STARTING_VOLUME_ONE_SHOT]);
    engine.soundEffectsChannelGroup =
        make_channel_group(engine, "soundEffectsChannelGroup", startingVolumes[STARTING_VOLUME_SOUND_EFFECTS]);
    engine.userInterfaceChannelGroup =
        make_channel_group(engine, "userInterfaceChannelGroup", startingVolumes[STARTING_VOLUME_USER_INTERFACE]);
    engine.notificationChannelGroup =
        make_channel_group(engine, "notificationChannelGroup", startingVolumes[STARTING_VOLUME_NOTIFICATION]);
  }
  loadSpatializationSettings();
  // The playback state starts over even when the system failed to open, so nothing from an earlier
  // session seems to be playing.
  ambianceStopped = true;
  songPlaying = false;
  oneShotWorkerStarted = false;
  playingRegionAmbiances.clear();
  playingAlignmentAmbiances.clear();
  playingAmbianceLayers.clear();
  layerOneShotPool.clear();
  currentOneShot = SoundRecord(true);
  currentEnvironment = 1;
}

void releaseAudioEngine(AudioEngine &engine)
{
  // The flags drop ahead of the system check and the fade, so code watching them sees the stop at
  // once, with or without a running system.
  ambianceStopped = true;
  songPlaying = false;
  oneShotWorkerStarted = false;
  if (!engine.system) return;
  bool faded = false;
  for (sound_group_id group : getAllChannelGroups(engine)) {
    if (group == NO_CHANNEL_GROUP) continue;
    std::vector<sound_channel_ref> channels;
    if (!verifyFmodResult(engine.system->group_channels(group, channels))) continue;
    for (const sound_channel_ref &channel : channels) {
      // The fades run side by side, so the single sleep below covers them all, however many
      // channels there are.
      fadeSound(engine, channel, RELEASE_FADE_MS);
      faded = true;
    }
  }
  // Only a fade is worth waiting for: with nothing playing the release is at once.
  if (faded) std::this_thread::sleep_for(std::chrono::milliseconds(RELEASE_FADE_MS));
  // Teardown goes from the inside out: the groups, the system, the lists of its plays and then the
  // object that owns it.
  for (sound_group_id group : getAllChannelGroups(engine))
    if (group != NO_CHANNEL_GROUP) engine.system->release_group(group);
  engine.system->release();
  engine.result = sound_result::ok;
  forget_plays();
  engine_system.reset();
  // The handles would be stale; clearing them makes a late call fail quietly
  // instead of reaching a system that is gone.
  engine.system = nullptr;
  engine.ambientChannelGroup = engine.ambientLayerChannelGroup = engine.foregroundChannelGroup =
      engine.alignmentAmbianceChannelGroup = engine.oneShotChannelGroup = engine.soundEffectsChannelGroup =
          engine.userInterfaceChannelGroup = engine.notificationChannelGroup = NO_CHANNEL_GROUP;
}

void updateAudioEngine(AudioEngine &engine)
{
  if (!engine.system) return;
  engine.result = engine.system->update();
  std::lock_guard<std::mutex> lock(plays_mutex);
  for (auto play = started_plays.begin(); play != started_plays.end();) {
    // Starting from false makes a query that leaves it unwritten count as an ended play, so its
    // sound is still released.
    bool playing = false;
    engine.system->is_playing(play->channel, playing);
    if (playing) {
      ++play;
      continue;
    }
    completedSounds.push_back(play->sound);
    // erase returns the following entry, so the iterator is stepped by hand only for plays that go
    // on.
    play = started_plays.erase(play);
  }
}

void cleanAllCompletedSounds(AudioEngine &engine)
{
  std::vector<sound_id> done;
  {
    std::lock_guard<std::mutex> lock(plays_mutex);
    // Swapping out the whole queue keeps the lock short: the releases below run without it and do
    // not hold up a thread that is starting a sound.
    done.swap(completedSounds);
  }
  // Without a system the ids are simply dropped, since nothing is left that could release them.
  if (!engine.system) return;
  for (sound_id sound : done) engine.system->release_sound(sound);
}

size_t completed_sound_count()
{
  std::lock_guard<std::mutex> lock(plays_mutex);
  return completedSounds.size();
}

sound_result loadSound(AudioEngine &engine, SoundRecord &record, PlayKind kind, int32_t loops)
{
  if (!engine.system) {
    engine.result = sound_result::not_initialised;
    return engine.result;
  }
  sound_id sound = -1;
  // Only a negative loops value adds the loop mode to the stream.
  engine.result =
      engine.system->create_sound(record.path, SOUND_MODE_STREAM | (loops < 0 ? uint32_t(SOUND_MODE_LOOP) : 0u), sound);
  if (!verifyFmodResult(engine.result)) return engine.result;
  record.sound = sound;
  sound_group_id group = getChannelGroup(engine, kind);
  // A play in the master group is beyond the volume setters and the fade in releaseAudioEngine,
  // which work on the engine's own groups.
  if (group == NO_CHANNEL_GROUP) group = SOUND_MASTER_GROUP;
  sound_channel_ref channel;
  // The channel starts paused: nothing is heard until playSound lifts the pause, and the channel
  // can be adjusted in between.
  engine.result = engine.system->play(sound, group, true, channel);
  if (!verifyFmodResult(engine.result)) {
    // This play never enters started_plays, so the polling would not find its sound; it has to be
    // released here.
    engine.system->release_sound(sound);
    return engine.result;
  }
  record.channel = channel;
  // The lock covers just the bookkeeping, not the slower work of opening the stream.
  std::lock_guard<std::mutex> lock(plays_mutex);
  started_plays.push_back({channel, sound});
  return engine.result;
}

sound_result playSound(AudioEngine &engine, SoundRecord record)
{
  // The channel comes from loadSound, which must have succeeded for this record first.
  engine.result = engine.system ? engine.system->set_paused(record.channel, false) : sound_result::not_initialised;
  return engine.result;
}

void fadeSound(AudioEngine &engine, sound_channel_ref channel, uint32_t ms)
{
  // Returning here leaves engine.result as the previous call set it.
  if (!engine.system || !channel.valid()) return;
  engine.result = engine.system->fade(channel, 0.0f, ms, true);
}

void fadeOutMusic(AudioEngine &engine)
{
  // The music counts as over from this point, although its channels may sound on for
  // MUSIC_FADE_OUT_MS.
  songPlaying = false;
  music_playing = 0;
  if (!engine.system || engine.foregroundChannelGroup == NO_CHANNEL_GROUP) return;
  std::vector<sound_channel_ref> channels;
  if (!verifyFmodResult(engine.system->group_channels(engine.foregroundChannelGroup, channels))) return;
  float group_volume = 1.0f;
  engine.system->group_volume(engine.foregroundChannelGroup, group_volume);
  for (const sound_channel_ref &channel : channels) {
    float volume = 0.0f;
    engine.system->volume(channel, volume);
    // What is heard is the product of both volumes: a channel at 0.5 in a group at 0.3 gives 0.15
    // and fades. With either at 0 there is nothing to fade, so the channel stops at once.
    if (volume * group_volume > 0.0f)
      fadeSound(engine, channel, MUSIC_FADE_OUT_MS);
    else
      engine.result = engine.system->stop(channel);
  }
}

#pragma once
// The adventure-mode audio engine: the one `AudioEngine` with its sound system
// and eight channel groups, the engine-wide state beside it, its start-up and
// release, the volume setters, and the sound records it loads, plays, fades and
// releases once their channel has ended.
//
// The engine plays through the game's own sound layer (platform/sound_system.h)
// and never through a system of the older music player, which keeps its own.
// Every call on the layer stores its result in `result`; a failed call skips
// what depended on it and is otherwise silent, so a missing audio output only
// leaves the game quiet (start-up writes one error line for it).
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/sound_system.h"

// Which channel group a sound plays in, and how it starts.
enum class PlayKind : int32_t {
  Ambient = 0,
  AmbientLayer = 1,
  OneShot = 2,
  Music = 3,
  MusicLayer = 4,
  AlignmentAmbiance = 5,
  SoundEffect = 6,
  UserInterface = 7,
  Notification = 8,
};

// No group: a sound given none plays in the master group.
inline constexpr sound_group_id NO_CHANNEL_GROUP = -1;
inline constexpr int32_t AUDIO_ENGINE_CHANNELS = 512;

struct AudioEngine {
  sound_result result = sound_result::ok;
  // Set while the engine is started; the engine owns what it points at.
  sound_systemst *system = nullptr;
  sound_group_id ambientChannelGroup = NO_CHANNEL_GROUP;
  sound_group_id ambientLayerChannelGroup = NO_CHANNEL_GROUP;
  sound_group_id oneShotChannelGroup = NO_CHANNEL_GROUP;
  sound_group_id foregroundChannelGroup = NO_CHANNEL_GROUP;
  sound_group_id alignmentAmbianceChannelGroup = NO_CHANNEL_GROUP;
  sound_group_id soundEffectsChannelGroup = NO_CHANNEL_GROUP;
  sound_group_id userInterfaceChannelGroup = NO_CHANNEL_GROUP;
  sound_group_id notificationChannelGroup = NO_CHANNEL_GROUP;

  // Each replaces the volume of its groups; nothing while the engine is not
  // started. Callers pass gain(kind setting) x gain(MASTER_VOLUME).
  void setAmbienceVolume(float volume);
  void setMusicVolume(float volume);
  void setSfxVolume(float volume);
};

// The program's one engine.
extern AudioEngine audioEngine;

// One playable sound. Two records are the same sound when their paths are.
// The handles are those of the record's last load; copies share them and a
// record never releases them.
struct SoundRecord {
  std::string path;
  sound_id sound = -1;
  sound_channel_ref channel;
  float horizontalDistanceFromPlayer = 0.0f;
  float verticalDistanceFromPlayer = 0.0f;
  int32_t horizontalSide = 3;
  int32_t verticalSide = 0;
  float pan = 0.0f;
  bool diegetic = false;

  SoundRecord() = default;
  explicit SoundRecord(bool is_diegetic) : diegetic(is_diegetic) {}
  SoundRecord(std::string file, bool is_diegetic) : path(std::move(file)), diegetic(is_diegetic) {}
  bool operator==(const SoundRecord &other) const { return path == other.path; }
};

// ---- engine-wide state ------------------------------------------------------
// Group order of the starting volumes, as starting-volume.txt names them.
enum starting_volume_key : int32_t {
  STARTING_VOLUME_AMBIANCE,
  STARTING_VOLUME_AMBIANCE_LAYER,
  STARTING_VOLUME_ONE_SHOT,
  STARTING_VOLUME_SONG,
  STARTING_VOLUME_ALIGNMENT_AMBIANCE,
  STARTING_VOLUME_SOUND_EFFECTS,
  STARTING_VOLUME_USER_INTERFACE,
  STARTING_VOLUME_NOTIFICATION,
  STARTING_VOLUME_KEYS,
};

struct low_pass_gainst {
  int32_t environment;
  float gain_percent;
};

// Read at every start-up; a key the file leaves out keeps its value.
extern std::array<float, STARTING_VOLUME_KEYS> startingVolumes;
// Tiles at and beyond which a sound placed in the world is silent.
extern float maxHearingDistance;
extern std::atomic<int32_t> currentEnvironment;
extern const std::vector<low_pass_gainst> lowPassGainByEnvironment;
// Percent, drawn once when the program starts.
extern const float reverbSendLevel;
extern std::atomic<bool> ambianceStopped;
extern std::atomic<bool> songPlaying;
extern std::atomic<bool> oneShotsEnabled;
extern std::atomic<bool> oneShotWorkerStarted;
extern SoundRecord currentOneShot;
extern std::vector<SoundRecord> playingRegionAmbiances;
extern std::vector<SoundRecord> playingAlignmentAmbiances;
extern std::vector<SoundRecord> playingAmbianceLayers;
extern std::vector<SoundRecord> layerOneShotPool;

// ---- life -------------------------------------------------------------------
// Makes the sound system and the groups at their starting volumes and resets
// the engine-wide state. Without an audio output it writes one error line and
// leaves the engine silent; every later call then fails quietly.
void initializeAudioEngine(AudioEngine &engine);
// Fades every channel out over 500 ms, waits for the fade, releases the groups
// and the system. Does nothing to an engine that is not started.
void releaseAudioEngine(AudioEngine &engine);
bool audio_engine_started(const AudioEngine &engine);
// True for a call that succeeded; writes nothing.
bool verifyFmodResult(sound_result result);
// The group of a play kind; NO_CHANNEL_GROUP for a number that is no kind.
sound_group_id getChannelGroup(const AudioEngine &engine, int32_t kind);
inline sound_group_id getChannelGroup(const AudioEngine &engine, PlayKind kind)
{
  return getChannelGroup(engine, int32_t(kind));
}
// The eight groups in the order the release and the listing events walk them.
std::vector<sound_group_id> getAllChannelGroups(const AudioEngine &engine);

// ./data/sound/audio/starting-volume.txt and spatialization.txt, relative to the
// working folder. A missing file changes nothing; a value line that holds no
// number keeps the key's value.
void loadStartingVolumes();
void loadSpatializationSettings();

// ---- per pass ----------------------------------------------------------------
// One pass of the sound system; every channel that ended since the last pass
// hands its sound to the completed list.
void updateAudioEngine(AudioEngine &engine);
// Releases the sounds of the completed list and empties it.
void cleanAllCompletedSounds(AudioEngine &engine);
// Sounds whose channel has ended and that wait for release.
size_t completed_sound_count();

// ---- sounds ------------------------------------------------------------------
// Opens the record's file as a stream and starts it paused in the kind's
// group; loops -1 plays until stopped, 0 once. Answers the result, with the
// new handles in the record.
sound_result loadSound(AudioEngine &engine, SoundRecord &record, PlayKind kind, int32_t loops);
// Unpauses a loaded record's channel.
sound_result playSound(AudioEngine &engine, SoundRecord record);
// Fades the channel from its volume to silence over the time and stops it at
// the end.
void fadeSound(AudioEngine &engine, sound_channel_ref channel, uint32_t ms);
// Fades every channel of the music group out over 2000 ms (an inaudible one
// stops at once) and clears the song flag.
void fadeOutMusic(AudioEngine &engine);

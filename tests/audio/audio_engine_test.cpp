// The adventure-mode audio engine on SDL's dummy output: start-up with its
// eight groups and the two settings files, the volume setters, sounds that
// play, end and are released, the music fade, the release, the engine control
// events, and an output that cannot open.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/adventure_music.h"
#include "audio/audio_engine.h"
#include "audio/sound_event_handlers.h"
#include "audio/sound_events.h"
#include "core/game_mode.h"
#include "platform/support/scoped_env.h"
#include "platform/support/wav_files.h"

namespace {

// Reads the log from the working folder. A missing file gives an empty list, so "no lines" also
// covers a log that was never written.
std::vector<std::string> errorlog_lines()
{
  std::ifstream in("errorlog.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The stream is a temporary and closes at the end of the statement, so the file is complete before
// a loader opens it.
void write_settings_file(const char *name, const std::string &text)
{
  std::filesystem::create_directories("data/sound/audio");
  std::ofstream(std::string("data/sound/audio/") + name, std::ios::binary) << text;
}

// Starts from -1, which no test expects, so a call that sets no volume cannot pass for a real one.
float group_volume(sound_group_id group)
{
  float volume = -1.0f;
  audioEngine.system->group_volume(group, volume);
  return volume;
}

// Asks every 5 ms whether the channel still plays, and answers false once the limit has passed.
// The tests use it both ways: true shows that a sound ended, false that it went on for the whole
// limit.
bool wait_for_end(sound_channel_ref channel, std::chrono::milliseconds limit)
{
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    // Set again before each query, so a query that fails without writing an answer counts as still
    // playing and not as an end.
    bool playing = true;
    audioEngine.system->is_playing(channel, playing);
    if (!playing) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Gives each test no settings files and an empty log, and puts back the globals that the loaders
// and tests change. The driver variable is a member, so it is set before SetUp and lasts until
// after TearDown, which covers every start and release of the engine.
class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // A log left by an earlier test would spoil the checks that count its lines.
    std::remove("errorlog.txt");
    std::filesystem::remove_all("data/sound");
    saved_volumes = startingVolumes;
    saved_distance = maxHearingDistance;
  }
  void TearDown() override
  {
    // Runs even where a test has already released the engine, so a second release in a row must do
    // no harm.
    releaseAudioEngine(audioEngine);
    startingVolumes = saved_volumes;
    maxHearingDistance = saved_distance;
    gamemode = saved_mode;
    std::filesystem::remove_all("data/sound");
  }
  scoped_env driver{"SDL_AUDIODRIVER", "dummy"};
  std::array<float, STARTING_VOLUME_KEYS> saved_volumes{};
  float saved_distance = 0.0f;
  int32_t saved_mode = gamemode;
};

// Follows one start from the settings files to the group volumes, then checks the mapping from
// kinds of sound to groups and the three volume setters.
TEST_F(AudioEngineTest, StartsWithItsEightGroupsAtTheirStartingVolumes)
{
  // A key with a trailing blank is no key, and a value is read up to what is
  // not a number.
  write_settings_file("starting-volume.txt", "song\n0.8 dB\nother text\nambiance\n1.5\nnotification \n0.9\n");
  write_settings_file("spatialization.txt", "maxhearingdistance\n20\n");
  initializeAudioEngine(audioEngine);
  ASSERT_TRUE(audio_engine_started(audioEngine));
  EXPECT_TRUE(verifyFmodResult(audioEngine.result));
  const std::vector<sound_group_id> groups = getAllChannelGroups(audioEngine);
  ASSERT_EQ(groups.size(), 8u);
  for (sound_group_id group : groups) EXPECT_NE(group, NO_CHANNEL_GROUP);
  EXPECT_FLOAT_EQ(group_volume(audioEngine.foregroundChannelGroup), 0.8f);
  EXPECT_FLOAT_EQ(group_volume(audioEngine.ambientChannelGroup), 1.5f);
  // These six groups stay at the default of 0.3. The notification group is among them because its
  // key in the file, with the blank behind it, is not recognised.
  for (sound_group_id group : {audioEngine.ambientLayerChannelGroup, audioEngine.oneShotChannelGroup,
                               audioEngine.alignmentAmbianceChannelGroup, audioEngine.soundEffectsChannelGroup,
                               audioEngine.userInterfaceChannelGroup, audioEngine.notificationChannelGroup})
    EXPECT_FLOAT_EQ(group_volume(group), 0.3f);
  EXPECT_FLOAT_EQ(maxHearingDistance, 20.0f);
  EXPECT_TRUE(ambianceStopped);
  EXPECT_TRUE(currentOneShot.diegetic);

  // Kinds 3 and 4 share the foreground group, while a number outside the known kinds, such as 9 or
  // -1, gives no group instead of reading past the end.
  EXPECT_EQ(getChannelGroup(audioEngine, 3), audioEngine.foregroundChannelGroup);
  EXPECT_EQ(getChannelGroup(audioEngine, 4), audioEngine.foregroundChannelGroup);
  EXPECT_EQ(getChannelGroup(audioEngine, PlayKind::UserInterface), audioEngine.userInterfaceChannelGroup);
  EXPECT_EQ(getChannelGroup(audioEngine, 9), NO_CHANNEL_GROUP);
  EXPECT_EQ(getChannelGroup(audioEngine, -1), NO_CHANNEL_GROUP);
  EXPECT_FALSE(verifyFmodResult(sound_result::invalid_handle));

  // Three different values, so that a setter acting on the wrong group shows. The ambience setter
  // moves both the ambient and the one-shot group.
  audioEngine.setMusicVolume(0.25f);
  audioEngine.setAmbienceVolume(0.5f);
  audioEngine.setSfxVolume(0.75f);
  EXPECT_FLOAT_EQ(group_volume(audioEngine.foregroundChannelGroup), 0.25f);
  EXPECT_FLOAT_EQ(group_volume(audioEngine.oneShotChannelGroup), 0.5f);
  EXPECT_FLOAT_EQ(group_volume(audioEngine.ambientChannelGroup), 0.5f);
  EXPECT_FLOAT_EQ(group_volume(audioEngine.notificationChannelGroup), 0.75f);
  EXPECT_TRUE(errorlog_lines().empty());
}

TEST_F(AudioEngineTest, SettingsFilesThatSayNothingUsableKeepTheValues)
{
  struct casest {
    const char *text;
    float distance;
  };
  // A number without its key, a key without a number and a key with a word all leave the distance
  // at 10. In " 7.5x" the leading blank is skipped and reading stops at the x, which gives 7.5.
  for (const casest &c : {casest{"20\n", 10.0f}, casest{"maxhearingdistance\n", 10.0f},
                          casest{"maxhearingdistance\nfar\n", 10.0f}, casest{"maxhearingdistance\n 7.5x\n", 7.5f}}) {
    maxHearingDistance = 10.0f;
    write_settings_file("spatialization.txt", c.text);
    loadSpatializationSettings();
    EXPECT_FLOAT_EQ(maxHearingDistance, c.distance) << c.text;
  }
  // The first key has a value that is no number and the second has none at all because the file
  // ends there, so the default of 0.3 stays.
  write_settings_file("starting-volume.txt", "song\nloud\nsong\n");
  loadStartingVolumes();
  EXPECT_FLOAT_EQ(startingVolumes[STARTING_VOLUME_SONG], 0.3f);
  std::filesystem::remove_all("data/sound");
  // Set to something other than the default, so the last check can tell "left alone" from "reset
  // to 0.3" when the file is missing.
  startingVolumes[STARTING_VOLUME_SONG] = 0.6f;
  loadStartingVolumes();
  EXPECT_FLOAT_EQ(startingVolumes[STARTING_VOLUME_SONG], 0.6f);
}

// Follows a sound through load, play, end and release. The order matters: a channel that has ended
// is not counted as completed until updateAudioEngine has run, and cleanAllCompletedSounds then
// empties that list.
TEST_F(AudioEngineTest, ASoundPlaysInItsGroupEndsAndIsReleasedOnTheNextPass)
{
  wav_files::write("click.wav", wav_files::constant_tone(22050, 20, 1000));
  initializeAudioEngine(audioEngine);
  ASSERT_TRUE(audio_engine_started(audioEngine));
  SoundRecord record("click.wav", false);
  ASSERT_EQ(loadSound(audioEngine, record, PlayKind::UserInterface, 0), sound_result::ok);
  ASSERT_TRUE(record.channel.valid());
  std::vector<sound_channel_ref> channels;
  audioEngine.system->group_channels(audioEngine.userInterfaceChannelGroup, channels);
  ASSERT_EQ(channels.size(), 1u);
  // Loaded sounds wait paused until they are played.
  EXPECT_FALSE(wait_for_end(record.channel, std::chrono::milliseconds(60)));
  ASSERT_EQ(playSound(audioEngine, record), sound_result::ok);
  ASSERT_TRUE(wait_for_end(record.channel, std::chrono::seconds(5)));
  EXPECT_EQ(completed_sound_count(), 0u);
  updateAudioEngine(audioEngine);
  EXPECT_EQ(completed_sound_count(), 1u);
  cleanAllCompletedSounds(audioEngine);
  EXPECT_EQ(completed_sound_count(), 0u);

  // A failed load leaves the record without a channel, and its error is both returned and kept in
  // the engine's result.
  SoundRecord missing("no_such_file.wav", false);
  EXPECT_EQ(loadSound(audioEngine, missing, PlayKind::SoundEffect, 0), sound_result::file_not_found);
  EXPECT_FALSE(missing.channel.valid());
  EXPECT_EQ(audioEngine.result, sound_result::file_not_found);
  // Records compare equal on the same file name even when their second argument differs.
  EXPECT_TRUE(SoundRecord("a.wav", true) == SoundRecord("a.wav", false));
}

// Plays a song and an ambiance together, so that the fade can be shown to end the one and leave
// the other, and then checks that the release ends what is left and that a new start brings none
// of it back.
TEST_F(AudioEngineTest, TheMusicFadesOutAndTheReleaseSilencesEverything)
{
  wav_files::write("song.wav", wav_files::constant_tone(22050, 200, 1000));
  initializeAudioEngine(audioEngine);
  ASSERT_TRUE(audio_engine_started(audioEngine));
  SoundRecord song("song.wav", false), ambiance("song.wav", false);
  ASSERT_EQ(loadSound(audioEngine, song, PlayKind::Music, -1), sound_result::ok);
  playSound(audioEngine, song);
  ASSERT_EQ(loadSound(audioEngine, ambiance, PlayKind::Ambient, -1), sound_result::ok);
  playSound(audioEngine, ambiance);
  // The fade must clear both flags as soon as it begins, although the channel goes on sounding
  // until the fade is over.
  songPlaying = true;
  music_playing = 1;
  fadeOutMusic(audioEngine);
  EXPECT_FALSE(songPlaying);
  EXPECT_EQ(music_playing, 0);
  // A fade of two seconds: still sounding at first, gone after it.
  EXPECT_FALSE(wait_for_end(song.channel, std::chrono::milliseconds(100)));
  EXPECT_TRUE(wait_for_end(song.channel, std::chrono::seconds(5)));
  // The ambiance lies in another group and must outlast the music's fade.
  EXPECT_FALSE(wait_for_end(ambiance.channel, std::chrono::milliseconds(1)));

  // An inaudible song stops at once.
  ASSERT_EQ(loadSound(audioEngine, song, PlayKind::Music, -1), sound_result::ok);
  playSound(audioEngine, song);
  // With the group at volume 0 there is nothing to fade, so the song must be gone at the first
  // query instead of after two seconds.
  audioEngine.setMusicVolume(0.0f);
  fadeOutMusic(audioEngine);
  EXPECT_TRUE(wait_for_end(song.channel, std::chrono::milliseconds(1)));

  // Gives the release a layer to forget; the list is checked for being empty after the next start.
  playingAmbianceLayers.push_back(ambiance);
  const auto before = std::chrono::steady_clock::now();
  releaseAudioEngine(audioEngine);
  // The release takes its time and does not return at once: at least half a second must pass
  // inside the call. The steady clock is used because changes to the system time do not affect it.
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
  EXPECT_FALSE(audio_engine_started(audioEngine));
  EXPECT_EQ(getChannelGroup(audioEngine, PlayKind::Ambient), NO_CHANNEL_GROUP);
  // Once released, the engine refuses a load with its own error, even for a file that loaded
  // before.
  EXPECT_EQ(loadSound(audioEngine, ambiance, PlayKind::Ambient, 0), sound_result::not_initialised);
  audioEngine.setMusicVolume(1.0f);  // harmless while released
  releaseAudioEngine(audioEngine);

  initializeAudioEngine(audioEngine);
  ASSERT_TRUE(audio_engine_started(audioEngine));
  EXPECT_TRUE(playingAmbianceLayers.empty());
  std::vector<sound_channel_ref> channels;
  audioEngine.system->group_channels(audioEngine.ambientChannelGroup, channels);
  EXPECT_TRUE(channels.empty());
}

// The same event is sent in both modes: in keepstead mode the foreground group stays at its
// starting 0.3, and in adventure mode all groups go to 1.0.
TEST_F(AudioEngineTest, EngineEventsPlayOnlyInAdventureMode)
{
  initializeAudioEngine(audioEngine);
  ASSERT_TRUE(audio_engine_started(audioEngine));
  gamemode = GAMEMODE_KEEPSTEAD;
  dispatchSoundEvent(SOUND_EVENT_FULL_VOLUME);
  EXPECT_FLOAT_EQ(group_volume(audioEngine.foregroundChannelGroup), 0.3f);
  gamemode = GAMEMODE_ADVENTURE;
  dispatchSoundEvent(SOUND_EVENT_FULL_VOLUME);
  for (sound_group_id group : getAllChannelGroups(audioEngine)) EXPECT_FLOAT_EQ(group_volume(group), 1.0f);
  dispatchSoundEvent(SOUND_EVENT_HALF_VOLUME);
  for (sound_group_id group : getAllChannelGroups(audioEngine)) EXPECT_FLOAT_EQ(group_volume(group), 0.5f);
  EXPECT_NE(find_sound_event_handler(SOUND_EVENT_LIST_PLAYING), nullptr);
  dispatchSoundEvent(SOUND_EVENT_LIST_PLAYING);
  // An event without a handler may still be dispatched; it must leave the engine usable for the
  // events that follow.
  EXPECT_EQ(find_sound_event_handler(4019), nullptr);
  dispatchSoundEvent(4019);
  // Stopping and starting through events both depend on the adventure mode set above.
  dispatchSoundEvent(SOUND_EVENT_RELEASE_ENGINE);
  EXPECT_FALSE(audio_engine_started(audioEngine));
  dispatchSoundEvent(SOUND_EVENT_START_ENGINE);
  EXPECT_TRUE(audio_engine_started(audioEngine));

  // A player put in place hears every event, in any mode, and the engine none.
  std::vector<int32_t> heard;
  // The function holds a reference to the local list, so it has to be taken out again before the
  // test returns.
  set_sound_event_player([&](int32_t id) { heard.push_back(id); });
  gamemode = GAMEMODE_KEEPSTEAD;
  dispatchSoundEvent(9000);
  gamemode = GAMEMODE_ADVENTURE;
  dispatchSoundEvent(SOUND_EVENT_RELEASE_ENGINE);
  set_sound_event_player(nullptr);
  EXPECT_EQ(heard, (std::vector<int32_t>{9000, SOUND_EVENT_RELEASE_ENGINE}));
  // The release event went to the player alone, so the engine is still running.
  EXPECT_TRUE(audio_engine_started(audioEngine));
}

TEST_F(AudioEngineTest, WithoutAnOutputTheGameGoesOnSilent)
{
  // Overrides the fixture's dummy driver for this test body only.
  scoped_env none("SDL_AUDIODRIVER", "no_such_output");
  initializeAudioEngine(audioEngine);
  EXPECT_FALSE(audio_engine_started(audioEngine));
  EXPECT_EQ(audioEngine.result, sound_result::not_initialised);
  // The failed start must log exactly one line.
  EXPECT_EQ(errorlog_lines(), std::vector<std::string>{"Adventure audio is off: could not open the audio output."});
  // From here on each call is made on an engine that never started: loading and playing answer
  // with an error, and the rest must simply return.
  audioEngine.setAmbienceVolume(1.0f);
  SoundRecord record("click.wav", false);
  EXPECT_EQ(loadSound(audioEngine, record, PlayKind::UserInterface, 0), sound_result::not_initialised);
  EXPECT_EQ(playSound(audioEngine, record), sound_result::not_initialised);
  fadeOutMusic(audioEngine);
  updateAudioEngine(audioEngine);
  cleanAllCompletedSounds(audioEngine);
  releaseAudioEngine(audioEngine);
  EXPECT_FALSE(audio_engine_started(audioEngine));
}

}  // namespace

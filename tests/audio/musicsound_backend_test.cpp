// The music player on the real sound layer (SDL's dummy output): starting,
// loading and playing songs, the error lines of files it cannot load, and an
// output that cannot open.
#include <gtest/gtest.h>

#include <fstream>

#include "audio/musicsound.h"
#include "audio/musicsound_backend.h"
#include "platform/support/scoped_env.h"
#include "platform/support/wav_files.h"

namespace {

// The log is looked up in the working directory. When it does not exist, getline fails at once, so
// an empty result stands for a missing log as well as for one without lines.
std::vector<std::string> errorlog_lines()
{
    std::ifstream in("errorlog.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The tests share the global musicsound, so the song selection is reset and the backend replaced
// around each test; otherwise a slot or a playing song could carry over into the next one.
class MusicPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::remove("errorlog.txt");
        musicsound.reset_music_selection();
        musicsound.set_backend(make_musicsound_sound_system_backend());
    }
    void TearDown() override
    {
        musicsound.set_backend(nullptr);
        musicsound.reset_music_selection();
    }
    // As a member this is built before SetUp and destroyed after TearDown, so the dummy driver is
    // chosen for as long as the backend is attached.
    scoped_env driver{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(MusicPlayer, StartsLoadsAndPlaysASongAtVolumeZero)
{
    wav_files::write("title.wav", wav_files::constant_tone(22050, 500, 2000));
    ASSERT_TRUE(musicsound.start());
    EXPECT_TRUE(musicsound.on);
    ASSERT_TRUE(musicsound.load_song("title.wav", 14, true));
    ASSERT_TRUE(musicsound.load_sound("title.wav", 10));
    EXPECT_EQ(musicsound.get_playing_song(), -1);
    musicsound.play_song(14);
    EXPECT_EQ(musicsound.get_playing_song(), 14);
    EXPECT_EQ(musicsound.sound_system().song_volume(), 0.0f);
    musicsound.sound_system().set_song_volume(0.5f);
    EXPECT_EQ(musicsound.sound_system().song_volume(), 0.5f);
    musicsound.update();
    // Stopping for the adventure's engine silences the song at once.
    musicsound.stop_song();
    EXPECT_EQ(musicsound.get_playing_song(), -1);
    EXPECT_FALSE(musicsound.sound_system().song_playing());
    musicsound.play_song(14);
    EXPECT_EQ(musicsound.get_playing_song(), 14);
    // Reloading the playing slot releases the old song, which stops it.
    ASSERT_TRUE(musicsound.load_song("title.wav", 14, false));
    EXPECT_EQ(musicsound.get_playing_song(), -1);
    // The file loads well in slot 14, so the slot alone is refused here: SONG_SLOTS is one past
    // the last slot and -1 lies below the first. Neither refusal writes a line to the log.
    EXPECT_FALSE(musicsound.load_song("title.wav", musicsoundst::SONG_SLOTS, false));
    EXPECT_FALSE(musicsound.load_song("title.wav", -1, false));
    EXPECT_TRUE(errorlog_lines().empty());
}

TEST_F(MusicPlayer, FilesItCannotLoadWriteTheReasonToTheErrorLog)
{
    std::string corrupt = wav_files::constant_tone(8000, 10, 100);
    // A standard WAV header has its two-byte format tag at offset 20, after 12 bytes of RIFF
    // header and 8 of chunk header. Replacing two bytes by two keeps the file's length.
    corrupt.replace(20, 2, "\x55\x55");
    wav_files::write("corrupt.wav", corrupt);
    wav_files::write("Outside.ogg", "OggS and then nothing a WAV reader knows");
    ASSERT_TRUE(musicsound.start());
    EXPECT_FALSE(musicsound.load_song("corrupt.wav", 3, false));
    EXPECT_FALSE(musicsound.load_song("Outside.ogg", 99, true));
    EXPECT_FALSE(musicsound.load_sound("missing.wav", 10));
    EXPECT_EQ(errorlog_lines(), (std::vector<std::string>{
                                    "Could not load file corrupt.wav: error loading file.",
                                    "Could not load file Outside.ogg: unsupported file or audio format.",
                                    "Could not load file missing.wav: file not found.",
                                }));
    // Nothing was loaded into the slot, so nothing plays.
    musicsound.play_song(3);
    EXPECT_EQ(musicsound.get_playing_song(), -1);
}

TEST_F(MusicPlayer, AnOutputThatCannotOpenLeavesThePlayerOff)
{
    scoped_env broken("SDL_AUDIODRIVER", "no_such_output");
    // The backend was made in SetUp under the dummy driver, yet the new value counts, because the
    // output is opened by start().
    EXPECT_FALSE(musicsound.start());
    EXPECT_FALSE(musicsound.on);
    EXPECT_FALSE(musicsound.load_song("title.wav", 1, false));
    musicsound.play_song(1);
    EXPECT_EQ(musicsound.get_playing_song(), -1);
    EXPECT_TRUE(errorlog_lines().empty());
}

}  // namespace

TEST(MusicVolumeCurve, FiftyDecibelsUpToFullVolume)
{
    EXPECT_EQ(music_volume_curve(0), 0.0f);
    EXPECT_NEAR(music_volume_curve(1), 0.00323448, 1e-8);
    EXPECT_NEAR(music_volume_curve(3), 0.00338386, 1e-8);
    // The gain is 10 to the power 2.5 * (v / 255 - 1). Volume 51 is a fifth of the way, 40 dB
    // below full, so 0.01; 153 is three fifths, 20 dB below, so 0.1. Volume 0 leaves the curve and
    // is exactly silent.
    EXPECT_FLOAT_EQ(music_volume_curve(51), 0.01f);
    EXPECT_FLOAT_EQ(music_volume_curve(153), 0.1f);
    EXPECT_FLOAT_EQ(music_volume_curve(255), 1.0f);
    EXPECT_EQ(music_volume_curve(-4), 0.0f);
    EXPECT_FLOAT_EQ(music_volume_curve(300), 1.0f);
}

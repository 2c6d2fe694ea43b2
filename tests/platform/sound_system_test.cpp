// The sound layer: the mixer on a plain buffer (volumes, pan, groups, loops,
// ends, fades, stale channels), WAV decoding and its refusals, and the system
// on SDL's dummy audio output.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/sound_system.h"
#include "platform/support/scoped_env.h"
#include "platform/support/wav_files.h"

namespace {

// Checks sound in three stages: the mixer writing into a plain buffer, the decoder turning WAV
// files into stereo samples, and the whole system playing through SDL. Mixer tests add a sound,
// play it for a channel ref, then change the channel through that ref and look at the frames mix
// produces. Time there advances only with the frames asked for, so results are exact. The system
// tests run in real time and have to poll. At this rate a frame count is also a length in
// milliseconds.
constexpr int32_t RATE = 1000;  // one frame per millisecond keeps the numbers plain

// A stereo sound whose frame i holds (left[i], right[i]).
std::vector<float> stereo(const std::vector<float> &left, const std::vector<float> &right)
{
    std::vector<float> out;
    // The length comes from the left side, so right must hold at least as many values.
    for (size_t i = 0; i < left.size(); ++i) {
        out.push_back(left[i]);
        out.push_back(right[i]);
    }
    return out;
}

struct mixed {
    std::vector<float> left, right;
};

// Mixes the next frames and splits the interleaved output by side. Each call moves the playing
// channels on, so successive calls see successive parts of a sound.
mixed mix(sound_mixerst &m, int32_t frames)
{
    // Filled with a value no expected result has, so a mixer that added to the buffer or left
    // frames unwritten would show up.
    std::vector<float> out(size_t(frames) * 2, 7.0f);
    m.mix(out.data(), frames);
    mixed result;
    for (int32_t i = 0; i < frames; ++i) {
        result.left.push_back(out[size_t(2 * i)]);
        result.right.push_back(out[size_t(2 * i + 1)]);
    }
    return result;
}

TEST(SoundMixer, VolumePanAndGroupGainsMultiply)
{
    struct casest {
        float volume, pan, group, master;
        float left, right;
    };
    // Each sample is 0.5 times the volume, group and master gains, so the fifth row gives 0.5 *
    // 0.5 * 0.5 * 0.5 = 0.0625. Pan only lowers the far side: -0.5 leaves the left at 0.5 and
    // halves the right to 0.25. The last row would reach 2.0 and is held at 1.0.
    const casest cases[] = {
        {1.0f, 0.0f, 1.0f, 1.0f, 0.5f, 0.5f},
        {0.5f, 0.0f, 1.0f, 1.0f, 0.25f, 0.25f},
        {1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.5f},
        {1.0f, -0.5f, 1.0f, 1.0f, 0.5f, 0.25f},
        {0.5f, 0.0f, 0.5f, 0.5f, 0.0625f, 0.0625f},
        {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f},
        {4.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f},  // clipped
    };
    for (const casest &c : cases) {
        // A new mixer for each row keeps one row's gains from carrying into the next.
        sound_mixerst m(4, RATE);
        sound_id sound = -1;
        // Twenty samples are ten stereo frames, so the sound does not end within the three mixed
        // below.
        ASSERT_EQ(m.add_sound(std::vector<float>(20, 0.5f), 0, sound), sound_result::ok);
        sound_group_id group = -1;
        ASSERT_EQ(m.create_group("music", group), sound_result::ok);
        sound_channel_ref ch;
        ASSERT_EQ(m.play(sound, group, false, ch), sound_result::ok);
        ASSERT_EQ(m.set_volume(ch, c.volume), sound_result::ok);
        ASSERT_EQ(m.set_pan(ch, c.pan), sound_result::ok);
        ASSERT_EQ(m.set_group_volume(group, c.group), sound_result::ok);
        ASSERT_EQ(m.set_group_volume(SOUND_MASTER_GROUP, c.master), sound_result::ok);
        const mixed out = mix(m, 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(out.left[size_t(i)], c.left) << c.volume << ' ' << c.pan << ' ' << c.group;
            EXPECT_FLOAT_EQ(out.right[size_t(i)], c.right) << c.volume << ' ' << c.pan << ' ' << c.group;
        }
    }
    sound_mixerst m(1, RATE);
    sound_id sound = -1;
    m.add_sound(std::vector<float>(4, 0.5f), 0, sound);
    sound_channel_ref ch;
    m.play(sound, SOUND_MASTER_GROUP, false, ch);
    // Values that are not finite are refused, for the volume as for the pan.
    EXPECT_EQ(m.set_volume(ch, std::nanf("")), sound_result::invalid_parameter);
    EXPECT_EQ(m.set_pan(ch, std::numeric_limits<float>::infinity()), sound_result::invalid_parameter);
}

TEST(SoundMixer, ASoundEndsOrLoopsAtItsLastFrame)
{
    sound_mixerst m(2, RATE);
    sound_id once = -1, looped = -1;
    ASSERT_EQ(m.add_sound(stereo({0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}), 0, once), sound_result::ok);
    ASSERT_EQ(m.add_sound(stereo({0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}), SOUND_MODE_LOOP, looped),
              sound_result::ok);
    sound_channel_ref a, b;
    ASSERT_EQ(m.play(once, SOUND_MASTER_GROUP, false, a), sound_result::ok);
    // Full left for one sound and full right for the other lets a single mix show both without
    // their samples adding up.
    ASSERT_EQ(m.set_pan(a, -1.0f), sound_result::ok);
    ASSERT_EQ(m.play(looped, SOUND_MASTER_GROUP, false, b), sound_result::ok);
    ASSERT_EQ(m.set_pan(b, 1.0f), sound_result::ok);
    const mixed out = mix(m, 7);
    const std::vector<float> once_then_silence{0.1f, 0.2f, 0.3f, 0.0f, 0.0f, 0.0f, 0.0f};
    const std::vector<float> round_and_round{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(out.left[i], once_then_silence[i]) << i;
        EXPECT_FLOAT_EQ(out.right[i], round_and_round[i]) << i;
    }
    bool playing = true;
    // A ref whose sound has run out is still answered with ok, and only the flag says that it
    // ended.
    EXPECT_EQ(m.is_playing(a, playing), sound_result::ok);
    EXPECT_FALSE(playing);
    EXPECT_EQ(m.is_playing(b, playing), sound_result::ok);
    EXPECT_TRUE(playing);
    uint32_t ms = 0;
    EXPECT_EQ(m.position_ms(b, ms), sound_result::ok);
    // Seven frames are two rounds of three and one more, so the position wraps to 1 instead of
    // counting up to 7.
    EXPECT_EQ(ms, 1u);
    EXPECT_EQ(m.sound_length_ms(looped, ms), sound_result::ok);
    EXPECT_EQ(ms, 3u);
    EXPECT_EQ(m.mixed_frames(), 7u);
}

TEST(SoundMixer, PausedStoppedAndStaleChannels)
{
    sound_mixerst m(1, RATE);
    sound_id sound = -1;
    // 400 samples are 200 frames, or 200 ms. The seek limits further down depend on this length.
    m.add_sound(std::vector<float>(400, 0.5f), 0, sound);
    sound_channel_ref first;
    ASSERT_EQ(m.play(sound, SOUND_MASTER_GROUP, true, first), sound_result::ok);
    EXPECT_FLOAT_EQ(mix(m, 5).left[0], 0.0f);
    // Starts at a value the answer cannot be, so the 0 below must have been written by the call.
    uint32_t ms = 99;
    m.position_ms(first, ms);
    EXPECT_EQ(ms, 0u);  // a paused channel does not move
    m.set_paused(first, false);
    EXPECT_FLOAT_EQ(mix(m, 5).left[4], 0.5f);

    sound_channel_ref second;
    // The only channel is taken, and a playing sound is not cut off to make room. The ref handed
    // back is invalid.
    EXPECT_EQ(m.play(sound, SOUND_MASTER_GROUP, false, second), sound_result::no_free_channel);
    EXPECT_FALSE(second.valid());
    ASSERT_EQ(m.stop(first), sound_result::ok);
    EXPECT_FLOAT_EQ(mix(m, 1).left[0], 0.0f);
    ASSERT_EQ(m.play(sound, SOUND_MASTER_GROUP, false, second), sound_result::ok);
    // The same slot is used again, so the index alone does not tell the two plays apart.
    EXPECT_EQ(second.index, first.index);
    // The first play's ref no longer reaches the channel.
    bool playing = true;
    // Asking whether a stale ref plays is no error and yields false, while calls that would change
    // the channel report an invalid handle. Without that difference an old ref could silence the
    // new play.
    EXPECT_EQ(m.is_playing(first, playing), sound_result::ok);
    EXPECT_FALSE(playing);
    EXPECT_EQ(m.set_volume(first, 0.0f), sound_result::invalid_handle);
    EXPECT_EQ(m.stop(first), sound_result::invalid_handle);
    EXPECT_EQ(m.set_position_ms(second, 150), sound_result::ok);
    // The sound is 200 ms long, so the last position accepted lies before 200.
    EXPECT_EQ(m.set_position_ms(second, 200), sound_result::invalid_parameter);
    EXPECT_EQ(m.play(sound + 1, SOUND_MASTER_GROUP, false, second), sound_result::invalid_handle);
    EXPECT_EQ(m.play(sound, 5, false, second), sound_result::invalid_handle);
}

TEST(SoundMixer, GroupsStopTheirOwnChannelsAndReleasingASoundStopsItsPlays)
{
    sound_mixerst m(4, RATE);
    sound_id sound = -1, other = -1;
    // Both sounds loop, so a channel found stopped below was stopped by a call and did not simply
    // run out.
    m.add_sound(std::vector<float>(100, 0.25f), SOUND_MODE_LOOP, sound);
    m.add_sound(std::vector<float>(100, 0.25f), SOUND_MODE_LOOP, other);
    sound_group_id music = -1, effects = -1;
    m.create_group("music", music);
    m.create_group("effects", effects);
    sound_channel_ref a, b, c;
    m.play(sound, music, false, a);
    m.play(sound, effects, false, b);
    m.play(other, effects, false, c);
    std::vector<sound_channel_ref> in_group;
    m.group_channels(effects, in_group);
    EXPECT_EQ(in_group.size(), 2u);

    m.set_group_paused(effects, true);
    // Only the music channel is heard. With the two effects channels running as well the sum would
    // be 0.75.
    EXPECT_FLOAT_EQ(mix(m, 1).left[0], 0.25f);
    m.set_group_paused(effects, false);
    // Only c plays this sound. b is in the same group but plays the other one, so it goes on until
    // the group is stopped.
    ASSERT_EQ(m.release_sound(other), sound_result::ok);
    bool playing = true;
    m.is_playing(c, playing);
    EXPECT_FALSE(playing);
    ASSERT_EQ(m.stop_group(effects), sound_result::ok);
    m.is_playing(b, playing);
    EXPECT_FALSE(playing);
    m.is_playing(a, playing);
    EXPECT_TRUE(playing);
    // Releasing a group also stops the channels in it, and its id is refused from then on. The
    // master group cannot be released.
    ASSERT_EQ(m.release_group(music), sound_result::ok);
    m.is_playing(a, playing);
    EXPECT_FALSE(playing);
    EXPECT_EQ(m.set_group_volume(music, 1.0f), sound_result::invalid_handle);
    EXPECT_EQ(m.release_group(SOUND_MASTER_GROUP), sound_result::invalid_parameter);
    EXPECT_EQ(m.release_sound(other), sound_result::invalid_handle);
    // A freed sound slot is used again.
    sound_id again = -1;
    m.add_sound(std::vector<float>(2, 0.0f), 0, again);
    // The id comes back unchanged, so an id kept after its release can name a different sound
    // later. Callers have to forget it when they release.
    EXPECT_EQ(again, other);
}

TEST(SoundMixer, AFadeRampsTheVolumeAndCanStopTheChannel)
{
    sound_mixerst m(1, RATE);
    sound_id sound = -1;
    m.add_sound(std::vector<float>(200, 1.0f), 0, sound);
    sound_channel_ref ch;
    m.play(sound, SOUND_MASTER_GROUP, false, ch);
    // Four milliseconds are four frames here, so the volume falls by 0.25 a frame. The step is
    // taken before the frame is mixed, which is why the first one is already at 0.75 and the
    // fourth at 0. The sound has 100 frames, so the end seen below comes from the fade.
    ASSERT_EQ(m.fade(ch, 0.0f, 4, true), sound_result::ok);
    const mixed out = mix(m, 6);
    EXPECT_FLOAT_EQ(out.left[0], 0.75f);
    EXPECT_FLOAT_EQ(out.left[1], 0.5f);
    EXPECT_FLOAT_EQ(out.left[2], 0.25f);
    EXPECT_FLOAT_EQ(out.left[3], 0.0f);
    EXPECT_FLOAT_EQ(out.left[5], 0.0f);
    bool playing = true;
    m.is_playing(ch, playing);
    EXPECT_FALSE(playing);
}

TEST(SoundMixer, TooLittleDataIsNoSound)
{
    sound_mixerst m(1, RATE);
    // Not -1, so the check below shows that a failed add resets the id.
    sound_id sound = 5;
    EXPECT_EQ(m.add_sound({}, 0, sound), sound_result::error_loading_file);
    EXPECT_EQ(sound, -1);
    // One sample is only half of a stereo frame.
    EXPECT_EQ(m.add_sound({0.5f}, 0, sound), sound_result::error_loading_file);
}

TEST(WavDecoding, WavFilesAreConvertedAndOtherFilesRefused)
{
    // 16384 is half of the 16-bit full scale of 32768, which is the 0.5 expected after decoding.
    wav_files::write("tone.wav", wav_files::constant_tone(8000, 100, 16384));
    wav_files::write("empty_data.wav", wav_files::pcm16(8000, 1, {}));
    wav_files::write("song.ogg", "OggS not really an ogg stream");
    wav_files::write("empty.wav", "");
    wav_files::write("short.wav", "RIFF");
    std::string broken = wav_files::constant_tone(8000, 10, 100);
    // Offset 20 holds the encoding tag in the plain 44-byte header: 12 bytes of RIFF header, then
    // 8 of chunk header.
    broken.replace(20, 2, "\x55\x55");  // an unknown encoding in the format chunk
    wav_files::write("broken.wav", broken);
    wav_files::write("crawling.wav", wav_files::pcm16(1, 1, {100, 100, 100}));
    // Thirty bytes end inside the format chunk, which runs from offset 20 to 36.
    wav_files::write("cut.wav", wav_files::constant_tone(8000, 100, 100).substr(0, 30));
    // Data chunks that claim more than the file holds: 4 GiB in a 54-byte
    // file, and twice the samples that follow.
    std::string huge = wav_files::pcm16(8000, 1, {1, 2, 3, 4, 5});
    // Offset 40 is the size field of the data chunk, right before the samples at 44.
    huge.replace(40, 4, "\xff\xff\xff\xff");
    wav_files::write("huge.wav", huge);
    std::string overstated = wav_files::constant_tone(8000, 100, 100);
    // The size is little-endian, so 80 0c is 0x0c80, or 3200. The explicit length of 4 keeps the
    // two zero bytes, at which a plain literal would end.
    overstated.replace(40, 4, std::string("\x80\x0c\x00\x00", 4));  // 1600 bytes, 3200 claimed
    wav_files::write("overstated.wav", overstated);

    struct casest {
        const char *path;
        sound_result expected;
    };
    // A file that does not start as a full RIFF header is an unsupported format, even the four
    // bytes of short.wav. One that does but cannot be used is a loading error.
    const casest cases[] = {
        {"missing.wav", sound_result::file_not_found},
        {"song.ogg", sound_result::unsupported_format},
        {"empty.wav", sound_result::unsupported_format},
        {"short.wav", sound_result::unsupported_format},
        {"broken.wav", sound_result::error_loading_file},
        {"cut.wav", sound_result::error_loading_file},
        {"huge.wav", sound_result::error_loading_file},
        {"overstated.wav", sound_result::error_loading_file},
        {"empty_data.wav", sound_result::error_loading_file},
        {"crawling.wav", sound_result::error_loading_file},
    };
    for (const casest &c : cases) {
        // Starts with a sample in it, so the empty check proves that a failure clears the caller's
        // vector.
        std::vector<float> samples{1.0f};
        EXPECT_EQ(decode_wav_file(c.path, 48000, samples), c.expected) << c.path;
        EXPECT_TRUE(samples.empty()) << c.path;
    }

    std::vector<float> samples;
    ASSERT_EQ(decode_wav_file("tone.wav", 48000, samples), sound_result::ok);
    // 100 ms of mono at 8 kHz becomes about 100 ms of stereo at 48 kHz.
    EXPECT_NEAR(double(samples.size()), 2 * 4800.0, 2 * 100.0);
    // Frame 2400 is the middle of about 4800, away from the ends where resampling can bend the
    // level.
    EXPECT_NEAR(samples[2 * 2400], 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(samples[2 * 2400], samples[2 * 2400 + 1]);
}

// Polls every 10 ms and returns as soon as the channel stops, so a long limit costs nothing when
// all goes well. False means it was still playing at the limit, which the loop test below uses as
// its proof.
bool wait_until_stopped(sound_systemst &system, sound_channel_ref ch, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    bool playing = true;
    while (std::chrono::steady_clock::now() < end) {
        system.is_playing(ch, playing);
        if (!playing)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(SoundSystem, PlaysFilesOnTheDummyOutput)
{
    // Has to be set before init, which opens the output.
    scoped_env driver("SDL_AUDIODRIVER", "dummy");
    wav_files::write("blip.wav", wav_files::constant_tone(22050, 30, 1000));
    sound_systemst system;
    sound_id sound = -1;
    EXPECT_EQ(system.create_sound("blip.wav", 0, sound), sound_result::not_initialised);
    ASSERT_EQ(system.init(32), sound_result::ok);
    EXPECT_EQ(system.init(32), sound_result::already_initialised);
    EXPECT_EQ(system.update(), sound_result::ok);

    ASSERT_EQ(system.create_sound("blip.wav", 0, sound), sound_result::ok);
    uint32_t ms = 0;
    EXPECT_EQ(system.sound_length_ms(sound, ms), sound_result::ok);
    // 30 ms at 22050 Hz is 661.5 samples, no whole number, hence the tolerance.
    EXPECT_NEAR(double(ms), 30.0, 1.0);
    sound_channel_ref once;
    ASSERT_EQ(system.play(sound, SOUND_MASTER_GROUP, false, once), sound_result::ok);
    EXPECT_TRUE(wait_until_stopped(system, once, std::chrono::seconds(5)));

    sound_id looped = -1;
    ASSERT_EQ(system.create_sound("blip.wav", SOUND_MODE_STREAM | SOUND_MODE_LOOP, looped), sound_result::ok);
    sound_group_id group = -1;
    ASSERT_EQ(system.create_group("music", group), sound_result::ok);
    sound_channel_ref loop;
    ASSERT_EQ(system.play(looped, group, false, loop), sound_result::ok);
    // 200 ms is more than six times the length of the blip, so without the loop it would have
    // ended by now.
    EXPECT_FALSE(wait_until_stopped(system, loop, std::chrono::milliseconds(200)));
    ASSERT_EQ(system.stop_group(group), sound_result::ok);
    // The stop must already be visible when stop_group returns, so the limit leaves time for
    // hardly more than one poll.
    EXPECT_TRUE(wait_until_stopped(system, loop, std::chrono::milliseconds(1)));

    EXPECT_EQ(system.create_sound("nothing.wav", 0, sound), sound_result::file_not_found);
    // A failed create overwrites the id passed in, so the first sound can no longer be reached
    // through this variable.
    EXPECT_EQ(sound, -1);
    system.release();
    EXPECT_FALSE(system.initialised());
    // After release each old id is useless, and the call reports the missing start, not a bad
    // handle.
    EXPECT_EQ(system.play(looped, group, false, loop), sound_result::not_initialised);
}

TEST(SoundSystem, AnOutputThatCannotOpenLeavesTheSystemOff)
{
    scoped_env driver("SDL_AUDIODRIVER", "no_such_output");
    sound_systemst system;
    EXPECT_EQ(system.init(32), sound_result::device_failed);
    EXPECT_FALSE(system.initialised());
    EXPECT_EQ(system.update(), sound_result::not_initialised);
    // The output is still one that cannot open, yet the answer names the parameter, so the
    // argument is checked before the device is tried.
    EXPECT_EQ(system.init(0), sound_result::invalid_parameter);
}

}  // namespace

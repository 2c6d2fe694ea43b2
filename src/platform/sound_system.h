#pragma once
// The sound system the game's music and sound code plays through: a system
// with a fixed number of channels, sounds made from files, channels that play
// them, and channel groups whose volume and stop reach every channel in them.
// Every call answers with a sound_result; sound_result_text gives the text a
// caller puts in its error line.
//
// Underneath is an SDL audio device with a mixing callback. The mixing itself
// (sound_mixerst) knows nothing of the device, so it can be driven on a plain
// buffer; sound_systemst owns one mixer and the device and takes the device
// lock around every call, so callers on any thread and the callback never see
// half a change.
//
// Files: WAV in any format SDL reads, converted once to the output format.
// Every other file is refused as an unsupported format. A sound made as a
// stream is decoded whole as well; the flag is kept so callers can say what
// they mean.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class sound_result : int32_t {
    ok = 0,
    not_initialised,
    already_initialised,
    device_failed,
    file_not_found,
    error_loading_file,
    unsupported_format,
    invalid_handle,
    invalid_parameter,
    no_free_channel,
};

// The text of a result, lower case and ending in a full stop, as it follows
// "...: " in an error line ("unsupported file or audio format.").
const char *sound_result_text(sound_result result);

// How a sound is made: bits of the mode of create_sound.
enum sound_mode_flag : uint32_t {
    SOUND_MODE_STREAM = 1,
    SOUND_MODE_LOOP = 2,  // plays on from the start when it reaches its end
};

// A sound made by create_sound; -1 is none.
using sound_id = int32_t;
// A channel group; group 0 is the master group that every channel is in.
using sound_group_id = int32_t;
inline constexpr sound_group_id SOUND_MASTER_GROUP = 0;

// A channel that a play started. The serial tells a later play on the same
// channel apart: a ref to a play that has ended answers invalid_handle (and
// "not playing" to is_playing) instead of reaching the new play.
struct sound_channel_ref {
    int32_t index = -1;
    uint32_t serial = 0;
    bool valid() const { return index >= 0; }
};

// The output format of the mixer: interleaved stereo floats.
inline constexpr int32_t SOUND_OUTPUT_CHANNELS = 2;
inline constexpr int32_t SOUND_DEFAULT_RATE = 48000;

class sound_mixerst {
public:
    sound_mixerst(int32_t channel_count, int32_t rate);
    ~sound_mixerst();
    sound_mixerst(const sound_mixerst &) = delete;
    sound_mixerst &operator=(const sound_mixerst &) = delete;

    int32_t rate() const { return rate_; }
    int32_t channel_count() const;
    // Frames mixed so far: the clock that fades count on.
    uint64_t mixed_frames() const { return mixed_frames_; }

    // Takes interleaved stereo samples at the mixer's rate.
    sound_result add_sound(std::vector<float> samples, uint32_t mode, sound_id &sound);
    // Stops every channel playing the sound, then forgets it.
    sound_result release_sound(sound_id sound);
    sound_result sound_length_ms(sound_id sound, uint32_t &ms) const;
    sound_result sound_mode(sound_id sound, uint32_t &mode) const;

    // Starts the sound on the first free channel, in the group, at volume 1
    // and centre pan.
    sound_result play(sound_id sound, sound_group_id group, bool paused, sound_channel_ref &channel);
    sound_result stop(sound_channel_ref channel);
    // A ref to an ended or stopped play is simply not playing.
    sound_result is_playing(sound_channel_ref channel, bool &playing) const;
    sound_result set_paused(sound_channel_ref channel, bool paused);
    sound_result paused(sound_channel_ref channel, bool &paused) const;
    // Gain, 0 silent and 1 as recorded; above 1 amplifies.
    sound_result set_volume(sound_channel_ref channel, float volume);
    sound_result volume(sound_channel_ref channel, float &volume) const;
    // -1 full left, 0 centre, 1 full right.
    sound_result set_pan(sound_channel_ref channel, float pan);
    sound_result pan(sound_channel_ref channel, float &pan) const;
    sound_result position_ms(sound_channel_ref channel, uint32_t &ms) const;
    sound_result set_position_ms(sound_channel_ref channel, uint32_t ms);
    // Moves the volume in a straight line to the target over the time,
    // stopping the channel at the end when asked. A new volume or fade
    // replaces a running fade.
    sound_result fade(sound_channel_ref channel, float target, uint32_t ms, bool stop_at_end);
    sound_result channel_group(sound_channel_ref channel, sound_group_id &group) const;

    sound_result create_group(const std::string &name, sound_group_id &group);
    // Stops the group's channels and forgets it; the master group stays.
    sound_result release_group(sound_group_id group);
    sound_result group_name(sound_group_id group, std::string &name) const;
    sound_result set_group_volume(sound_group_id group, float volume);
    sound_result group_volume(sound_group_id group, float &volume) const;
    sound_result set_group_paused(sound_group_id group, bool paused);
    sound_result stop_group(sound_group_id group);
    // The channels now playing in the group.
    sound_result group_channels(sound_group_id group, std::vector<sound_channel_ref> &channels) const;

    // Writes frames of interleaved stereo output, clipped to [-1, 1], and moves
    // every playing channel on.
    void mix(float *out, int32_t frames);

private:
    struct sound_datast;
    struct channelst;
    struct groupst;

    channelst *find_channel(sound_channel_ref ref);
    const channelst *find_channel(sound_channel_ref ref) const;
    groupst *find_group(sound_group_id group);
    const groupst *find_group(sound_group_id group) const;
    const sound_datast *find_sound(sound_id sound) const;
    float group_gain(const groupst &group) const;
    // Runs the call on the channel or group, or answers invalid_handle.
    template <class F>
    sound_result with_channel(sound_channel_ref ref, F &&use);
    template <class F>
    sound_result with_channel(sound_channel_ref ref, F &&use) const;
    template <class F>
    sound_result with_group(sound_group_id group, F &&use);
    template <class F>
    sound_result with_group(sound_group_id group, F &&use) const;

    int32_t rate_;
    uint64_t mixed_frames_ = 0;
    uint32_t next_serial_ = 1;
    std::vector<std::unique_ptr<sound_datast>> sounds_;
    std::vector<channelst> channels_;
    std::vector<std::unique_ptr<groupst>> groups_;
};

// Reads a WAV file and converts it to interleaved stereo floats at the rate.
// file_not_found when it cannot be opened, unsupported_format when it is not a
// WAV file, error_loading_file when it is a broken one or holds no samples.
sound_result decode_wav_file(const std::string &path, int32_t rate, std::vector<float> &samples);

class sound_systemst {
public:
    sound_systemst();
    ~sound_systemst();
    sound_systemst(const sound_systemst &) = delete;
    sound_systemst &operator=(const sound_systemst &) = delete;

    // Opens the audio output with that many channels (1 to 4095);
    // device_failed when there is no usable output.
    sound_result init(int32_t channel_count);
    // Closes the output and forgets every sound, channel and group.
    void release();
    bool initialised() const { return device_ != 0; }
    // One pass on the caller's thread; the mixing itself runs on the device's.
    sound_result update();
    int32_t output_rate() const;

    sound_result create_sound(const std::string &path, uint32_t mode, sound_id &sound);
    sound_result release_sound(sound_id sound);
    sound_result sound_length_ms(sound_id sound, uint32_t &ms);

    sound_result play(sound_id sound, sound_group_id group, bool paused, sound_channel_ref &channel);
    sound_result stop(sound_channel_ref channel);
    sound_result is_playing(sound_channel_ref channel, bool &playing);
    sound_result set_paused(sound_channel_ref channel, bool paused);
    sound_result paused(sound_channel_ref channel, bool &paused);
    sound_result set_volume(sound_channel_ref channel, float volume);
    sound_result volume(sound_channel_ref channel, float &volume);
    sound_result set_pan(sound_channel_ref channel, float pan);
    sound_result position_ms(sound_channel_ref channel, uint32_t &ms);
    sound_result set_position_ms(sound_channel_ref channel, uint32_t ms);
    sound_result fade(sound_channel_ref channel, float target, uint32_t ms, bool stop_at_end);

    sound_result create_group(const std::string &name, sound_group_id &group);
    sound_result release_group(sound_group_id group);
    sound_result set_group_volume(sound_group_id group, float volume);
    sound_result group_volume(sound_group_id group, float &volume);
    sound_result set_group_paused(sound_group_id group, bool paused);
    sound_result stop_group(sound_group_id group);
    sound_result group_channels(sound_group_id group, std::vector<sound_channel_ref> &channels);

private:
    // Runs the call on the mixer under the device lock, or answers
    // not_initialised.
    template <class F>
    sound_result locked(F &&call);

    uint32_t device_ = 0;
    std::unique_ptr<sound_mixerst> mixer_;
};

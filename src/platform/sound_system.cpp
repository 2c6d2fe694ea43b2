/*
 * Plays sounds in three layers: a software mixer, a WAV decoder and a system that ties both to an
 * SDL audio device. A file is decoded to interleaved float stereo at the output rate, stored in
 * the mixer under an id, and played on a channel that belongs to a group. SDL's audio thread pulls
 * the mixed output through mix_callback, while the system's calls change the same mixer under the
 * device lock. The mixer has no lock of its own, so anyone using it directly must serialise the
 * calls. The system must be initialised before its other calls do anything.
 */
#include "platform/sound_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

const char *sound_result_text(sound_result result)
{
    // There is no default label, so a compiler can warn when an enumerator is left out; a value
    // outside the enumeration falls through to the text after the switch.
    switch (result) {
    case sound_result::ok: return "no error.";
    case sound_result::not_initialised: return "the sound system is not initialised.";
    case sound_result::already_initialised: return "the sound system is already initialised.";
    case sound_result::device_failed: return "could not open the audio output.";
    case sound_result::file_not_found: return "file not found.";
    case sound_result::error_loading_file: return "error loading file.";
    case sound_result::unsupported_format: return "unsupported file or audio format.";
    case sound_result::invalid_handle: return "invalid sound, channel or group.";
    case sound_result::invalid_parameter: return "invalid parameter.";
    case sound_result::no_free_channel: return "no free channel.";
    }
    return "unknown error.";
}

// ---------------------------------------------------------------------------
// Mixer

struct sound_mixerst::sound_datast {
    std::vector<float> samples;  // interleaved stereo
    uint32_t mode = 0;
    // A frame is one sample for each output channel, so positions and lengths counted in frames do
    // not depend on the interleaving.
    int64_t frames() const { return int64_t(samples.size()) / SOUND_OUTPUT_CHANNELS; }
};

// One playback slot. Inactive slots keep stale values until play resets them, so active must be
// checked before any other field is used.
struct sound_mixerst::channelst {
    bool active = false;
    // Tells successive uses of the same slot apart: a reference carrying an older serial no longer
    // matches once the slot has been played again.
    uint32_t serial = 0;
    sound_id sound = -1;
    sound_group_id group = SOUND_MASTER_GROUP;
    // The next source frame to mix. It stays below the sound's length while the channel is active,
    // because mix reads the samples at it without a check.
    int64_t frame = 0;
    float volume = 1.0f;
    float pan = 0.0f;
    bool paused = false;
    // A running fade: fade_done of fade_frames frames from fade_from to fade_to.
    int64_t fade_frames = 0;
    int64_t fade_done = 0;
    float fade_from = 0.0f;
    float fade_to = 0.0f;
    // Makes mix free the channel when the fade completes; it has no effect while fade_frames is 0.
    bool stop_after_fade = false;
};

// A released group leaves a null slot in groups_, so the ids of the other groups stay valid.
struct sound_mixerst::groupst {
    std::string name;
    float volume = 1.0f;
    bool paused = false;
};

namespace {

// Infinities and NaN must be kept out: std::max and std::clamp let a NaN through, and it would
// then spread into every sample mixed with it.
bool usable_gain(float value) { return std::isfinite(value); }

uint32_t frames_to_ms(int64_t frames, int32_t rate)
{
    // Multiplying first in 64 bits keeps the fraction of a second: at a rate of 48000, 72000
    // frames give 1500 ms. Results too large for the return type saturate instead of wrapping.
    return uint32_t(std::min<int64_t>(frames * 1000 / rate, UINT32_MAX));
}

}  // namespace

// A rate that is not positive falls back to the default, since later conversions divide by it. A
// negative channel count becomes zero, and play then reports no free channel.
sound_mixerst::sound_mixerst(int32_t channel_count, int32_t rate)
    : rate_(rate > 0 ? rate : SOUND_DEFAULT_RATE), channels_(size_t(std::max(channel_count, 0)))
{
    // The master group takes slot 0 before any other group can exist; mix and group_gain read that
    // slot without a null check.
    groups_.push_back(std::make_unique<groupst>());
    groups_[0]->name = "master";
}

// Defaulted here and not in the class, because destroying the owned sounds and groups needs their
// complete types, which are defined above.
sound_mixerst::~sound_mixerst() = default;

int32_t sound_mixerst::channel_count() const { return int32_t(channels_.size()); }

const sound_mixerst::sound_datast *sound_mixerst::find_sound(sound_id sound) const
{
    // The range check covers ids that were never handed out; a released sound passes it but yields
    // null from its empty slot.
    if (sound < 0 || size_t(sound) >= sounds_.size())
        return nullptr;
    return sounds_[size_t(sound)].get();
}

sound_mixerst::channelst *sound_mixerst::find_channel(sound_channel_ref ref)
{
    if (ref.index < 0 || size_t(ref.index) >= channels_.size())
        return nullptr;
    channelst &c = channels_[size_t(ref.index)];
    // Both tests are needed: a finished channel keeps its serial until the slot is reused, and a
    // reused slot is active under a different serial.
    return c.active && c.serial == ref.serial ? &c : nullptr;
}

const sound_mixerst::channelst *sound_mixerst::find_channel(sound_channel_ref ref) const
{
    // The lookup itself modifies nothing, so the const version can share it; the result becomes
    // const again on return.
    return const_cast<sound_mixerst *>(this)->find_channel(ref);
}

sound_mixerst::groupst *sound_mixerst::find_group(sound_group_id group)
{
    if (group < 0 || size_t(group) >= groups_.size())
        return nullptr;
    return groups_[size_t(group)].get();
}

const sound_mixerst::groupst *sound_mixerst::find_group(sound_group_id group) const
{
    return const_cast<sound_mixerst *>(this)->find_group(group);
}

// Runs the callable only on a live channel, so the setters and getters built on it share one
// answer for stale references and leave their outputs untouched in that case.
template <class F>
sound_result sound_mixerst::with_channel(sound_channel_ref ref, F &&use)
{
    channelst *c = find_channel(ref);
    return c ? use(*c) : sound_result::invalid_handle;
}

template <class F>
sound_result sound_mixerst::with_channel(sound_channel_ref ref, F &&use) const
{
    const channelst *c = find_channel(ref);
    return c ? use(*c) : sound_result::invalid_handle;
}

template <class F>
sound_result sound_mixerst::with_group(sound_group_id group, F &&use)
{
    groupst *g = find_group(group);
    return g ? use(*g) : sound_result::invalid_handle;
}

template <class F>
sound_result sound_mixerst::with_group(sound_group_id group, F &&use) const
{
    const groupst *g = find_group(group);
    return g ? use(*g) : sound_result::invalid_handle;
}

sound_result sound_mixerst::add_sound(std::vector<float> samples, uint32_t mode, sound_id &sound)
{
    sound = -1;
    // Less than one whole frame is refused, so every stored sound has at least frame 0, which mix
    // reads as soon as a channel starts.
    if (samples.size() < size_t(SOUND_OUTPUT_CHANNELS))
        return sound_result::error_loading_file;
    // Drops a trailing partial frame: with two output channels, 5 samples become 4.
    samples.resize(samples.size() - samples.size() % SOUND_OUTPUT_CHANNELS);
    auto data = std::make_unique<sound_datast>();
    data->samples = std::move(samples);
    data->mode = mode;
    // Reuses the first slot emptied by release_sound, so the table grows only when it is full. A
    // released id can therefore come back for a different sound.
    auto free_slot = std::find(sounds_.begin(), sounds_.end(), nullptr);
    if (free_slot == sounds_.end()) {
        sounds_.push_back(std::move(data));
        sound = sound_id(sounds_.size() - 1);
    } else {
        *free_slot = std::move(data);
        sound = sound_id(free_slot - sounds_.begin());
    }
    return sound_result::ok;
}

sound_result sound_mixerst::release_sound(sound_id sound)
{
    if (!find_sound(sound))
        return sound_result::invalid_handle;
    // Channels still playing the sound must be stopped before its data goes, because mix
    // dereferences the sound of every active channel it plays without a null check.
    for (channelst &c : channels_)
        if (c.active && c.sound == sound)
            c.active = false;
    sounds_[size_t(sound)].reset();
    return sound_result::ok;
}

sound_result sound_mixerst::sound_length_ms(sound_id sound, uint32_t &ms) const
{
    const sound_datast *data = find_sound(sound);
    if (!data)
        return sound_result::invalid_handle;
    ms = frames_to_ms(data->frames(), rate_);
    return sound_result::ok;
}

sound_result sound_mixerst::sound_mode(sound_id sound, uint32_t &mode) const
{
    const sound_datast *data = find_sound(sound);
    if (!data)
        return sound_result::invalid_handle;
    mode = data->mode;
    return sound_result::ok;
}

sound_result sound_mixerst::play(sound_id sound, sound_group_id group, bool paused, sound_channel_ref &channel)
{
    channel = {};
    // Both ids are checked here once; afterwards release_sound and release_group keep them valid
    // for as long as the channel is active.
    if (!find_sound(sound) || !find_group(group))
        return sound_result::invalid_handle;
    // The lowest free slot wins. A playing channel is never taken over, so a full table makes the
    // call fail, and paused channels count as occupied.
    auto free_channel = std::find_if(channels_.begin(), channels_.end(), [](const channelst &c) { return !c.active; });
    if (free_channel == channels_.end())
        return sound_result::no_free_channel;
    channelst &c = *free_channel;
    // Clears the volume, pan, position and fade left by the previous use of the slot.
    c = channelst{};
    c.active = true;
    c.serial = next_serial_++;
    // Serial 0 is skipped when the counter wraps.
    if (next_serial_ == 0)
        next_serial_ = 1;
    c.sound = sound;
    c.group = group;
    c.paused = paused;
    channel = {int32_t(free_channel - channels_.begin()), c.serial};
    return sound_result::ok;
}

sound_result sound_mixerst::stop(sound_channel_ref channel)
{
    return with_channel(channel, [&](channelst &c) {
        c.active = false;
        return sound_result::ok;
    });
}

sound_result sound_mixerst::is_playing(sound_channel_ref channel, bool &playing) const
{
    // A stale or invalid reference is not an error here, it just means the sound has ended. A
    // paused channel still counts as playing.
    playing = find_channel(channel) != nullptr;
    return sound_result::ok;
}

sound_result sound_mixerst::set_paused(sound_channel_ref channel, bool paused)
{
    return with_channel(channel, [&](channelst &c) {
        c.paused = paused;
        return sound_result::ok;
    });
}

sound_result sound_mixerst::paused(sound_channel_ref channel, bool &paused) const
{
    return with_channel(channel, [&](const channelst &c) {
        paused = c.paused;
        return sound_result::ok;
    });
}

sound_result sound_mixerst::set_volume(sound_channel_ref channel, float volume)
{
    return with_channel(channel, [&](channelst &c) {
        if (!usable_gain(volume))
            return sound_result::invalid_parameter;
        // Negative volumes become silence. There is no upper limit: values above 1 amplify, and
        // mix clamps only the finished sum.
        c.volume = std::max(volume, 0.0f);
        // Cancels a running fade, which would otherwise overwrite this volume at the next mixed
        // frame. A stop planned for the end of that fade is cancelled with it.
        c.fade_frames = 0;
        return sound_result::ok;
    });
}

sound_result sound_mixerst::volume(sound_channel_ref channel, float &volume) const
{
    return with_channel(channel, [&](const channelst &c) {
        volume = c.volume;
        return sound_result::ok;
    });
}

sound_result sound_mixerst::set_pan(sound_channel_ref channel, float pan)
{
    return with_channel(channel, [&](channelst &c) {
        if (!usable_gain(pan))
            return sound_result::invalid_parameter;
        c.pan = std::clamp(pan, -1.0f, 1.0f);
        return sound_result::ok;
    });
}

sound_result sound_mixerst::pan(sound_channel_ref channel, float &pan) const
{
    return with_channel(channel, [&](const channelst &c) {
        pan = c.pan;
        return sound_result::ok;
    });
}

sound_result sound_mixerst::position_ms(sound_channel_ref channel, uint32_t &ms) const
{
    return with_channel(channel, [&](const channelst &c) {
        // This is the position within the sound, not the time played: it returns to zero each time
        // a looping sound wraps.
        ms = frames_to_ms(c.frame, rate_);
        return sound_result::ok;
    });
}

sound_result sound_mixerst::set_position_ms(sound_channel_ref channel, uint32_t ms)
{
    return with_channel(channel, [&](channelst &c) {
        // Rounds down to a whole frame; at a rate of 44100, 15 ms is 661.5 frames and gives frame
        // 661.
        const int64_t frame = int64_t(ms) * rate_ / 1000;
        // The end itself is refused too, even for looping sounds, so that c.frame keeps pointing
        // at a readable frame. The lookup cannot be null because an active channel's sound is
        // still loaded.
        if (frame >= find_sound(c.sound)->frames())
            return sound_result::invalid_parameter;
        c.frame = frame;
        return sound_result::ok;
    });
}

sound_result sound_mixerst::fade(sound_channel_ref channel, float target, uint32_t ms, bool stop_at_end)
{
    return with_channel(channel, [&](channelst &c) {
        if (!usable_gain(target))
            return sound_result::invalid_parameter;
        // Starts from the volume of this moment, so a fade that replaces a running one continues
        // without a jump.
        c.fade_from = c.volume;
        c.fade_to = std::max(target, 0.0f);
        // At least one frame, because 0 means that no fade is running. A fade of 0 ms thus reaches
        // its target at the next mixed frame; at a rate of 48000, 250 ms take 12000 frames.
        c.fade_frames = std::max<int64_t>(int64_t(ms) * rate_ / 1000, 1);
        c.fade_done = 0;
        c.stop_after_fade = stop_at_end;
        return sound_result::ok;
    });
}

sound_result sound_mixerst::channel_group(sound_channel_ref channel, sound_group_id &group) const
{
    return with_channel(channel, [&](const channelst &c) {
        group = c.group;
        return sound_result::ok;
    });
}

sound_result sound_mixerst::create_group(const std::string &name, sound_group_id &group)
{
    auto data = std::make_unique<groupst>();
    data->name = name;
    // The search starts after the master group, which always exists, so begin() + 1 is a valid
    // position even when there are no other groups.
    auto free_slot = std::find(groups_.begin() + 1, groups_.end(), nullptr);
    if (free_slot == groups_.end()) {
        groups_.push_back(std::move(data));
        group = sound_group_id(groups_.size() - 1);
    } else {
        *free_slot = std::move(data);
        group = sound_group_id(free_slot - groups_.begin());
    }
    return sound_result::ok;
}

sound_result sound_mixerst::release_group(sound_group_id group)
{
    if (group == SOUND_MASTER_GROUP)
        return sound_result::invalid_parameter;
    // Stopping the group's channels both validates the id and ensures that no active channel still
    // refers to the slot emptied below.
    if (stop_group(group) != sound_result::ok)
        return sound_result::invalid_handle;
    groups_[size_t(group)].reset();
    return sound_result::ok;
}

sound_result sound_mixerst::group_name(sound_group_id group, std::string &name) const
{
    return with_group(group, [&](const groupst &g) {
        name = g.name;
        return sound_result::ok;
    });
}

sound_result sound_mixerst::set_group_volume(sound_group_id group, float volume)
{
    return with_group(group, [&](groupst &g) {
        if (!usable_gain(volume))
            return sound_result::invalid_parameter;
        g.volume = std::max(volume, 0.0f);
        return sound_result::ok;
    });
}

sound_result sound_mixerst::group_volume(sound_group_id group, float &volume) const
{
    return with_group(group, [&](const groupst &g) {
        volume = g.volume;
        return sound_result::ok;
    });
}

sound_result sound_mixerst::set_group_paused(sound_group_id group, bool paused)
{
    return with_group(group, [&](groupst &g) {
        g.paused = paused;
        return sound_result::ok;
    });
}

sound_result sound_mixerst::stop_group(sound_group_id group)
{
    if (!find_group(group))
        return sound_result::invalid_handle;
    // The master group reaches every channel, as all groups hang under it. The group's own volume
    // and paused state are left alone.
    for (channelst &c : channels_)
        if (c.active && (c.group == group || group == SOUND_MASTER_GROUP))
            c.active = false;
    return sound_result::ok;
}

sound_result sound_mixerst::group_channels(sound_group_id group, std::vector<sound_channel_ref> &channels) const
{
    channels.clear();
    if (!find_group(group))
        return sound_result::invalid_handle;
    // Collects references in slot order, not in the order the sounds were started; paused channels
    // are included.
    for (size_t i = 0; i < channels_.size(); ++i) {
        const channelst &c = channels_[i];
        if (c.active && (c.group == group || group == SOUND_MASTER_GROUP))
            channels.push_back({int32_t(i), c.serial});
    }
    return sound_result::ok;
}

// Comparing addresses keeps the master volume from being applied twice to channels that play
// directly in the master group. With a master volume of 0.5, a group at 0.5 gives 0.25, while the
// master group itself gives 0.5.
float sound_mixerst::group_gain(const groupst &group) const
{
    // Every group hangs under the master group.
    return &group == groups_[0].get() ? group.volume : group.volume * groups_[0]->volume;
}

// Adds each audible channel into a zeroed buffer and clamps the sum. Positions and fades advance
// per frame mixed, so a paused channel, group or master freezes both and later resumes exactly
// where it stopped.
void sound_mixerst::mix(float *out, int32_t frames)
{
    if (frames <= 0)
        return;
    // The buffer's previous content is undefined and channels are added onto it, so it must be
    // cleared even when nothing plays.
    std::fill(out, out + size_t(frames) * SOUND_OUTPUT_CHANNELS, 0.0f);
    if (groups_[0]->paused) {
        // The count of delivered frames also runs on while everything is paused, since silence was
        // still written.
        mixed_frames_ += uint64_t(frames);
        return;
    }
    for (channelst &c : channels_) {
        if (!c.active || c.paused)
            continue;
        const groupst &group = *groups_[size_t(c.group)];
        if (group.paused)
            continue;
        const sound_datast &data = *sounds_[size_t(c.sound)];
        const int64_t length = data.frames();
        const bool loops = (data.mode & SOUND_MODE_LOOP) != 0;
        const float gain = group_gain(group);
        // Panning only lowers the opposite side: a pan of 0.5 gives left 0.5 and right 1, and the
        // centre leaves both at full gain.
        const float left = c.pan > 0.0f ? 1.0f - c.pan : 1.0f;
        const float right = c.pan < 0.0f ? 1.0f + c.pan : 1.0f;
        // The loop ends early when the sound or a stopping fade finishes, and the rest of the
        // buffer keeps what the other channels contribute.
        for (int32_t i = 0; i < frames && c.active; ++i) {
            if (c.fade_frames > 0) {
                // Counting before computing lets the last step land on the target: from 1 to 0
                // over 4 frames, the volumes are 0.75, 0.5, 0.25 and 0.
                ++c.fade_done;
                const float t = float(c.fade_done) / float(c.fade_frames);
                c.volume = c.fade_from + (c.fade_to - c.fade_from) * t;
                if (c.fade_done >= c.fade_frames) {
                    // Sets the exact target, free of the rounding in the interpolation.
                    c.volume = c.fade_to;
                    c.fade_frames = 0;
                    if (c.stop_after_fade) {
                        c.active = false;
                        // Leaves before this frame is mixed, so a fade that stops the channel
                        // never plays its target volume.
                        break;
                    }
                }
            }
            const float *frame = &data.samples[size_t(c.frame) * SOUND_OUTPUT_CHANNELS];
            out[2 * i] += frame[0] * c.volume * gain * left;
            out[2 * i + 1] += frame[1] * c.volume * gain * right;
            // Wrapping happens inside the frame loop, so a looping sound shorter than the buffer
            // repeats several times within one call.
            if (++c.frame >= length) {
                if (loops)
                    c.frame = 0;
                else
                    c.active = false;
            }
        }
    }
    // Clamped only after all channels are summed, so loud and quiet parts may offset each other
    // first.
    for (int32_t i = 0; i < frames * SOUND_OUTPUT_CHANNELS; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    mixed_frames_ += uint64_t(frames);
}

// ---------------------------------------------------------------------------
// WAV files

namespace {

// Sounds are held whole in memory; longer ones than this (or a broken
// header's absurd rate that would make them so) are refused.
constexpr int64_t MAX_SOUND_SECONDS = 3600;
constexpr int32_t MIN_SOURCE_RATE = 1000;
constexpr int32_t MAX_SOURCE_RATE = 768000;

// Linear interpolation between neighbouring frames of interleaved stereo;
// false when the source rate is out of range or the result too long.
bool resample(std::vector<float> &samples, int32_t from_rate, int32_t to_rate)
{
    // Also rules out a zero or negative rate before the division below.
    if (from_rate < MIN_SOURCE_RATE || from_rate > MAX_SOURCE_RATE)
        return false;
    const int64_t in_frames = int64_t(samples.size()) / SOUND_OUTPUT_CHANNELS;
    // At least one frame, so that a very short sound does not vanish when its rate is lowered.
    const int64_t out_frames = std::max<int64_t>(in_frames * to_rate / from_rate, 1);
    if (out_frames > MAX_SOUND_SECONDS * to_rate)
        return false;
    if (from_rate == to_rate)
        return true;
    std::vector<float> out(size_t(out_frames) * SOUND_OUTPUT_CHANNELS);
    // Source frames advanced per output frame. From 22050 to 44100 the step is 0.5, so output
    // frame 3 lies at 1.5 and averages source frames 1 and 2.
    const double step = double(from_rate) / double(to_rate);
    for (int64_t i = 0; i < out_frames; ++i) {
        const double at = double(i) * step;
        // Both neighbours are limited to the last source frame, so output positions beyond it hold
        // its value. The input must contain at least one frame.
        const int64_t a = std::min<int64_t>(int64_t(at), in_frames - 1);
        const int64_t b = std::min<int64_t>(a + 1, in_frames - 1);
        const float t = float(at - double(a));
        for (int32_t c = 0; c < SOUND_OUTPUT_CHANNELS; ++c) {
            const float x = samples[size_t(a * SOUND_OUTPUT_CHANNELS + c)];
            const float y = samples[size_t(b * SOUND_OUTPUT_CHANNELS + c)];
            out[size_t(i * SOUND_OUTPUT_CHANNELS + c)] = x + (y - x) * t;
        }
    }
    samples = std::move(out);
    return true;
}

// Whether every chunk after the RIFF header declares a length that fits in
// what is left of the file; leaves the file at its start.
bool wav_chunks_fit(SDL_RWops *file)
{
    const Sint64 size = SDL_RWsize(file);
    // Too short for the 12 bytes of the RIFF header; a failed size query, which is negative, ends
    // here as well.
    if (size < 12)
        return false;
    bool fits = true;
    // Fewer than 8 bytes left at the end cannot hold a chunk header and are ignored.
    for (Sint64 at = 12; fits && at + 8 <= size; ) {
        Uint8 header[8];
        if (SDL_RWseek(file, at, RW_SEEK_SET) != at || SDL_RWread(file, header, 1, sizeof header) != sizeof header)
            return false;
        // The length is stored little-endian; assembling it in 64 bits keeps large values positive
        // and the sums below from overflowing.
        const Sint64 length = Sint64(header[4]) | Sint64(header[5]) << 8 | Sint64(header[6]) << 16 |
                              Sint64(header[7]) << 24;
        // Compared without the padding byte, so a last chunk of odd length passes even if its
        // padding is absent. A 5-byte chunk at 12 puts the next header at 26.
        fits = length <= size - at - 8;
        // Chunks are padded to an even length.
        at += 8 + length + (length & 1);
    }
    return SDL_RWseek(file, 0, RW_SEEK_SET) == 0 && fits;
}

}  // namespace

// Opens the file, checks its header and chunks, lets SDL decode it, converts to float stereo and
// finally changes the rate. The output is empty on every failure.
sound_result decode_wav_file(const std::string &path, int32_t rate, std::vector<float> &samples)
{
    samples.clear();
    SDL_RWops *file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file)
        return sound_result::file_not_found;
    char head[12];
    // Bytes 4 to 7 hold the RIFF size and are not compared.
    const bool is_wav = SDL_RWread(file, head, 1, sizeof head) == sizeof head &&
                        std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
    if (!is_wav || SDL_RWseek(file, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(file);
        return sound_result::unsupported_format;
    }
    // The decoder takes each chunk's declared length at its word and asks
    // for that much memory before it reads; a damaged header claiming more
    // than the file holds is refused here.
    if (!wav_chunks_fit(file)) {
        SDL_RWclose(file);
        return sound_result::error_loading_file;
    }
    SDL_AudioSpec source_format{};
    Uint8 *buffer = nullptr;
    Uint32 length = 0;
    // The argument 1 hands the file over to SDL, which closes it even when loading fails, so it
    // must not be closed again from here on.
    if (!SDL_LoadWAV_RW(file, 1, &source_format, &buffer, &length))
        return sound_result::error_loading_file;

    sound_result result = sound_result::error_loading_file;
    // Bytes per source frame, for example 4 for 16-bit stereo.
    const int64_t frame_bytes = int64_t(SDL_AUDIO_BITSIZE(source_format.format) / 8) * source_format.channels;
    // The divisor is tested first. The limit is the longest duration at the highest accepted
    // source rate; resample later applies the exact one for the actual rate.
    if (frame_bytes <= 0 || int64_t(length) / frame_bytes > MAX_SOUND_SECONDS * MAX_SOURCE_RATE) {
        SDL_FreeWAV(buffer);
        return result;
    }
    // Only the sample format and the channels are converted here: SDL's
    // stream resampler keeps back the last few hundred frames of a short
    // sound even when flushed, so the rate is changed below.
    SDL_AudioStream *stream =
        SDL_NewAudioStream(source_format.format, source_format.channels, source_format.freq, AUDIO_F32SYS,
                           SOUND_OUTPUT_CHANNELS, source_format.freq);
    if (!stream) {
        result = sound_result::unsupported_format;
    } else if (length > 0 && SDL_AudioStreamPut(stream, buffer, int(length)) == 0 &&
               SDL_AudioStreamFlush(stream) == 0) {
        // The stream hands its output over in pieces; take them all.
        size_t filled = 0;
        for (int available; (available = SDL_AudioStreamAvailable(stream)) > 0;) {
            // The extra float leaves room for a byte count that is not a multiple of the float
            // size.
            samples.resize(filled + size_t(available) / sizeof(float) + 1);
            const int got = SDL_AudioStreamGet(stream, samples.data() + filled, available);
            if (got <= 0)
                break;
            filled += size_t(got) / sizeof(float);
        }
        // Cuts off the spare room from the last resize and any incomplete frame.
        samples.resize(filled - filled % SOUND_OUTPUT_CHANNELS);
        if (!samples.empty() && resample(samples, source_format.freq, rate))
            result = sound_result::ok;
    }
    if (stream)
        SDL_FreeAudioStream(stream);
    SDL_FreeWAV(buffer);
    if (result != sound_result::ok)
        samples.clear();
    return result;
}

// ---------------------------------------------------------------------------
// System on an SDL audio device

namespace {

// Called on SDL's audio thread with the device lock held. The length is in bytes: with 4-byte
// floats and two channels, 8192 bytes are 1024 frames.
void mix_callback(void *userdata, Uint8 *stream, int length)
{
    auto *mixer = static_cast<sound_mixerst *>(userdata);
    mixer->mix(reinterpret_cast<float *>(stream), length / int(sizeof(float) * SOUND_OUTPUT_CHANNELS));
}

}  // namespace

sound_systemst::sound_systemst() = default;

sound_systemst::~sound_systemst() { release(); }

// Every mixer call goes through here, apart from reading the rate. Holding the device lock keeps
// the audio callback out, so the callable should be short or the output may stall.
template <class F>
sound_result sound_systemst::locked(F &&call)
{
    if (!device_)
        return sound_result::not_initialised;
    SDL_LockAudioDevice(device_);
    const sound_result result = call(*mixer_);
    SDL_UnlockAudioDevice(device_);
    return result;
}

sound_result sound_systemst::init(int32_t channel_count)
{
    if (device_)
        return sound_result::already_initialised;
    if (channel_count < 1 || channel_count > 4095)
        return sound_result::invalid_parameter;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return sound_result::device_failed;
    SDL_AudioSpec want{};
    want.freq = SOUND_DEFAULT_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = SOUND_OUTPUT_CHANNELS;
    want.samples = 1024;
    want.callback = mix_callback;
    auto mixer = std::make_unique<sound_mixerst>(channel_count, want.freq);
    // A raw pointer for the callback; it stays valid when ownership moves into mixer_ below,
    // because the mixer object itself does not move.
    want.userdata = mixer.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to what the output really takes, so the
    // mixer always writes this format.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        // Balances the initialisation above, as SDL counts the users of a subsystem.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return sound_result::device_failed;
    }
    mixer_ = std::move(mixer);
    device_ = device;
    // The device opens paused, so the callback starts only now, after mixer_ and device_ are both
    // set.
    SDL_PauseAudioDevice(device_, 0);
    return sound_result::ok;
}

void sound_systemst::release()
{
    if (!device_)
        return;
    // Closing the device ends the callback, so it must come before the mixer is destroyed. All
    // sound, channel and group ids are lost with the mixer.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    mixer_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

sound_result sound_systemst::update()
{
    // Nothing needs pumping, because mixing runs on SDL's audio thread; the call only reports
    // whether the system is initialised.
    return device_ ? sound_result::ok : sound_result::not_initialised;
}

int32_t sound_systemst::output_rate() const { return mixer_ ? mixer_->rate() : 0; }

sound_result sound_systemst::create_sound(const std::string &path, uint32_t mode, sound_id &sound)
{
    sound = -1;
    // Checked before decoding because the rate comes from the mixer, which exists only while the
    // device is open.
    if (!device_)
        return sound_result::not_initialised;
    // Decoded outside the lock: the output must not wait on the disk.
    std::vector<float> samples;
    const sound_result decoded = decode_wav_file(path, mixer_->rate(), samples);
    if (decoded != sound_result::ok)
        return decoded;
    return locked([&](sound_mixerst &m) { return m.add_sound(std::move(samples), mode, sound); });
}

sound_result sound_systemst::release_sound(sound_id sound)
{
    return locked([&](sound_mixerst &m) { return m.release_sound(sound); });
}

sound_result sound_systemst::sound_length_ms(sound_id sound, uint32_t &ms)
{
    return locked([&](sound_mixerst &m) { return m.sound_length_ms(sound, ms); });
}

sound_result sound_systemst::play(sound_id sound, sound_group_id group, bool paused, sound_channel_ref &channel)
{
    // Reset here as well as in the mixer, because locked returns without calling the mixer when
    // there is no device.
    channel = {};
    return locked([&](sound_mixerst &m) { return m.play(sound, group, paused, channel); });
}

sound_result sound_systemst::stop(sound_channel_ref channel)
{
    return locked([&](sound_mixerst &m) { return m.stop(channel); });
}

sound_result sound_systemst::is_playing(sound_channel_ref channel, bool &playing)
{
    // Gives the caller a defined answer even when the system is not initialised.
    playing = false;
    return locked([&](sound_mixerst &m) { return m.is_playing(channel, playing); });
}

sound_result sound_systemst::set_paused(sound_channel_ref channel, bool paused)
{
    return locked([&](sound_mixerst &m) { return m.set_paused(channel, paused); });
}

sound_result sound_systemst::paused(sound_channel_ref channel, bool &paused)
{
    return locked([&](sound_mixerst &m) { return m.paused(channel, paused); });
}

sound_result sound_systemst::set_volume(sound_channel_ref channel, float volume)
{
    return locked([&](sound_mixerst &m) { return m.set_volume(channel, volume); });
}

sound_result sound_systemst::volume(sound_channel_ref channel, float &volume)
{
    return locked([&](sound_mixerst &m) { return m.volume(channel, volume); });
}

sound_result sound_systemst::set_pan(sound_channel_ref channel, float pan)
{
    return locked([&](sound_mixerst &m) { return m.set_pan(channel, pan); });
}

sound_result sound_systemst::position_ms(sound_channel_ref channel, uint32_t &ms)
{
    return locked([&](sound_mixerst &m) { return m.position_ms(channel, ms); });
}

sound_result sound_systemst::set_position_ms(sound_channel_ref channel, uint32_t ms)
{
    return locked([&](sound_mixerst &m) { return m.set_position_ms(channel, ms); });
}

sound_result sound_systemst::fade(sound_channel_ref channel, float target, uint32_t ms, bool stop_at_end)
{
    return locked([&](sound_mixerst &m) { return m.fade(channel, target, ms, stop_at_end); });
}

sound_result sound_systemst::create_group(const std::string &name, sound_group_id &group)
{
    group = -1;
    return locked([&](sound_mixerst &m) { return m.create_group(name, group); });
}

sound_result sound_systemst::release_group(sound_group_id group)
{
    return locked([&](sound_mixerst &m) { return m.release_group(group); });
}

sound_result sound_systemst::set_group_volume(sound_group_id group, float volume)
{
    return locked([&](sound_mixerst &m) { return m.set_group_volume(group, volume); });
}

sound_result sound_systemst::group_volume(sound_group_id group, float &volume)
{
    return locked([&](sound_mixerst &m) { return m.group_volume(group, volume); });
}

sound_result sound_systemst::set_group_paused(sound_group_id group, bool paused)
{
    return locked([&](sound_mixerst &m) { return m.set_group_paused(group, paused); });
}

sound_result sound_systemst::stop_group(sound_group_id group)
{
    return locked([&](sound_mixerst &m) { return m.stop_group(group); });
}

sound_result sound_systemst::group_channels(sound_group_id group, std::vector<sound_channel_ref> &channels)
{
    // An uninitialised system thus reports an empty list and not the caller's old entries.
    channels.clear();
    return locked([&](sound_mixerst &m) { return m.group_channels(group, channels); });
}

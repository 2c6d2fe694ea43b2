/*
 * Keeps the song-choice state of the player and hands playback to a backend, which is used for
 * loading and playing only after `start` has set `on`. A request to play either starts the song
 * and enters it in the play count and history, or leaves it in `queued_song` with the tick of the
 * request. Replacing the backend clears `on`, so `start` has to run again before songs are loaded
 * or played.
 */
#include "audio/musicsound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "platform/tick.h"

musicsoundst musicsound;

musicsoundst::musicsoundst() : backend(std::make_unique<musicsound_backendst>()) {}

musicsoundst::~musicsoundst() = default;

void musicsoundst::update()
{
    // Cleared before the check of `on`, so the counts do not pile up from frame to frame while the
    // player is off.
    activity_unit_count = performer_count = job_count = 0;
    if (!on)
        return;
    backend->update();
}

void musicsoundst::reset_music_selection()
{
    current_song = -1;
    queued_song = -1;
    next_song = -1;
    interlude_song = -1;
    interlude_queue.clear();
    std::fill(std::begin(recent_songs), std::end(recent_songs), -1);
    std::fill(std::begin(play_count), std::end(play_count), 0);
}

bool musicsoundst::start()
{
    if (!backend->init())
        return false;
    on = true;
    current_song = -1;
    return true;
}

bool musicsoundst::load_song(const std::string &path, int32_t slot, bool loops)
{
    return on && backend->load_song(path, slot, loops);
}

bool musicsoundst::load_sound(const std::string &path, int32_t slot)
{
    return on && backend->load_sound(path, slot);
}

void musicsoundst::play_song(int32_t slot)
{
    if (!on || slot < 0 || slot >= SONG_SLOTS)
        return;
    const bool playing = backend->song_playing();
    // Asking again for the running song neither restarts it nor counts it twice.
    if (playing && slot == current_song)
        return;
    if (playing) {
        // The song choice fades the running song out and then starts this one.
        queued_song = slot;
        queued_song_tick = uint32_t(get_tick_count());
        return;
    }
    current_song = slot;
    // A direct start uses up a queue entry for the same slot; a different queued song stays
    // queued.
    if (queued_song == slot)
        queued_song = -1;
    backend->start_song(slot);
    ++play_count[slot];
    // Copies from the back so that no entry is overwritten before it has moved: {7, 3, -1} with
    // slot 5 becomes {5, 7, 3}.
    std::copy_backward(std::begin(recent_songs), std::end(recent_songs) - 1, std::end(recent_songs));
    recent_songs[0] = slot;
    song_start_tick = uint32_t(get_tick_count());
}

int32_t musicsoundst::get_playing_song() const
{
    if (!on || !backend->song_playing())
        return -1;
    return current_song;
}

void musicsoundst::stop_song()
{
    queued_song = -1;
    current_song = -1;
    if (on)
        backend->stop_song();
}

void musicsoundst::set_backend(std::unique_ptr<musicsound_backendst> new_backend)
{
    // Null installs the default backend, so `backend` is never null and the methods call it
    // unchecked.
    backend = new_backend ? std::move(new_backend) : std::make_unique<musicsound_backendst>();
    on = false;
}

void update_screen_music(int32_t screen_id)
{
    (void)screen_id;
    musicsoundst &m = musicsound;
    if (!(m.event_flags & MUSIC_EVENT_AMBIENCE_FADING_IN))
        return;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 gives
    // 512 ms.
    const uint32_t since = uint32_t(get_tick_count()) - uint32_t(m.ambience_fade_in_tick);
    if (since >= MUSIC_FADE_IN_MS)
        m.event_flags &= ~MUSIC_EVENT_AMBIENCE_FADING_IN;
}

float music_volume_curve(int32_t level)
{
    static const std::array<float, 256> curve = [] {
        // Zero-filled, and the loop starts at 1, so level 0 is true silence; the formula would
        // give about 0.003 there.
        std::array<float, 256> c{};
        for (int32_t i = 1; i < 256; ++i)
            c[size_t(i)] = float(std::pow(10.0, -2.5 * double(255 - i) / 255.0));
        return c;
    }();
    return curve[size_t(std::clamp(level, 0, 255))];
}


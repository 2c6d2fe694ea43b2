/*
 * Implements the player's backend on one sound system, with a map from slot to sound handle for
 * songs, another for sounds, and a single song channel. `init` comes before the loads, since it
 * drops everything loaded earlier. A song starts at volume 0 and stays inaudible until the caller
 * raises it through `set_song_volume`.
 */
#include "audio/musicsound_backend.h"

#include <string>
#include <unordered_map>

#include "audio/musicsound.h"
#include "core/errorlog.h"
#include "platform/sound_system.h"

namespace {

constexpr int32_t PLAYER_CHANNELS = 32;

class sound_system_backendst : public musicsound_backendst {
public:
    bool init() override
    {
        // The handles in both maps and the channel belong to the system being released, so they
        // are dropped with it; after a repeated `init` every file must be loaded again.
        system.release();
        songs.clear();
        sounds.clear();
        song_channel = {};
        return system.init(PLAYER_CHANNELS) == sound_result::ok;
    }

    bool load_song(const std::string &path, int32_t slot, bool loops) override
    {
        // The player indexes arrays of SONG_SLOTS entries, such as `play_count`, by song slot.
        // Sound slots index no such array, so `load_sound` refuses only negative ones.
        if (slot < 0 || slot >= musicsoundst::SONG_SLOTS)
            return false;
        return load(songs, path, slot, SOUND_MODE_STREAM | (loops ? SOUND_MODE_LOOP : 0u));
    }

    bool load_sound(const std::string &path, int32_t slot) override
    {
        if (slot < 0)
            return false;
        return load(sounds, path, slot, 0);
    }

    void start_song(int32_t slot) override
    {
        // Looked up before the stop, so a request for an empty slot leaves the running song alone.
        auto found = songs.find(slot);
        if (found == songs.end())
            return;
        // `play` puts the new channel into `song_channel`; an old song still running would then be
        // out of reach of `stop_song`.
        system.stop(song_channel);
        // Started paused so that the first mixed frame is already at volume 0.
        if (system.play(found->second, SOUND_MASTER_GROUP, true, song_channel) != sound_result::ok)
            return;
        system.set_volume(song_channel, 0.0f);
        system.set_paused(song_channel, false);
    }

    bool song_playing() const override
    {
        // The result is not checked; if the call fails without writing, the preset false is the
        // answer.
        bool playing = false;
        system.is_playing(song_channel, playing);
        return playing;
    }

    float song_volume() const override
    {
        float volume = 0.0f;
        system.volume(song_channel, volume);
        return volume;
    }

    void set_song_volume(float volume) override { system.set_volume(song_channel, volume); }

    void stop_song() override
    {
        system.stop(song_channel);
        song_channel = {};
    }

    void update() override { system.update(); }

private:
    // Releases what the slot held first, so a failed load leaves it empty.
    bool load(std::unordered_map<int32_t, sound_id> &slots, const std::string &path, int32_t slot, uint32_t mode)
    {
        auto held = slots.find(slot);
        if (held != slots.end()) {
            system.release_sound(held->second);
            // Erased along with the release, so `start_song` cannot find a dead handle if the load
            // below fails.
            slots.erase(held);
        }
        sound_id sound = -1;
        const sound_result result = system.create_sound(path, mode, sound);
        if (result != sound_result::ok) {
            errorlog_write_string("Could not load file " + path + ": " + sound_result_text(result));
            return false;
        }
        slots[slot] = sound;
        return true;
    }

    // The queries of the player are const; the system's calls take its lock.
    mutable sound_systemst system;
    // Songs and sounds are numbered separately: song 5 and sound 5 can both be loaded.
    std::unordered_map<int32_t, sound_id> songs;
    std::unordered_map<int32_t, sound_id> sounds;
    sound_channel_ref song_channel;
};

}  // namespace

// The system is not initialised here; `musicsoundst::start` does that once the backend has been
// passed to `set_backend`.
std::unique_ptr<musicsound_backendst> make_musicsound_sound_system_backend()
{
    return std::make_unique<sound_system_backendst>();
}

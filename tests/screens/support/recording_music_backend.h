#pragma once
// A sound system for the music player that records what it is asked to do:
// every load (in order) and every song started, with a song channel that
// plays until told otherwise.

#include <string>
#include <vector>

#include "audio/musicsound.h"

struct recorded_loadst {
    std::string path;
    int32_t slot;
    bool is_sound;
    bool loops;
};

class recording_music_backend : public musicsound_backendst {
public:
    explicit recording_music_backend(bool starts = true) : starts_(starts) {}

    bool init() override { return starts_; }
    bool load_song(const std::string &path, int32_t slot, bool loops) override
    {
        loads.push_back({path, slot, false, loops});
        return true;
    }
    bool load_sound(const std::string &path, int32_t slot) override
    {
        loads.push_back({path, slot, true, false});
        return true;
    }
    void start_song(int32_t slot) override
    {
        started.push_back(slot);
        playing = true;
        volume = 0.0f;
    }
    bool song_playing() const override { return playing; }
    float song_volume() const override { return volume; }
    void set_song_volume(float v) override { volume = v; }

    std::vector<recorded_loadst> loads;
    std::vector<int32_t> started;
    bool playing = false;
    float volume = 0.0f;

private:
    bool starts_;
};

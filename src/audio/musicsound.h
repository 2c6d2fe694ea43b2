#pragma once
// The older music player (global `musicsound`): the song state of every screen
// outside adventure mode. Only what the engine's start-up and main loop need is
// here so far: the "sound system exists" flag, the per-pass update, the reset
// of the music selection that the first screen asks for, and the numbers of
// the custom sounds that sound definitions name.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class musicsoundst {
public:
    static constexpr int32_t SONG_SLOTS = 1000;

    // Advances the sound system once; nothing while no sound system exists.
    void update();
    // Forgets the chosen songs, the queued interludes and the play counts.
    void reset_music_selection();

    // The default sounds are numbers 0 to 18; custom sounds follow them.
    static constexpr int32_t DEFAULT_SOUND_COUNT = 19;
    // A custom sound whose loading has been started: its name and number.
    struct pending_soundst {
        std::string name;
        int32_t number = -1;
    };
    // Takes in every pending load (waiting for those not finished) and records
    // each loaded sound's name with its number in the custom sound table.
    void collect_loaded_custom_sounds();
    // The number of the custom sound loaded under `name`, or -1.
    int32_t find_custom_sound(const std::string &name) const;

    int32_t current_song = -1;
    int32_t queued_song = -1;
    int32_t next_song = -1;
    int32_t interlude_song = -1;
    std::vector<int32_t> interlude_queue;
    int32_t play_count[SONG_SLOTS] = {};
    // The sound system exists; every operation that would play first checks it.
    bool on = false;
    std::vector<pending_soundst> pending_custom_sounds;
    std::unordered_map<std::string, int32_t> custom_sounds;
};

extern musicsoundst musicsound;

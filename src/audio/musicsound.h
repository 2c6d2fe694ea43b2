#pragma once
// The older music player (global `musicsound`): the song state of every screen
// outside adventure mode. Only what the engine's start-up and main loop need is
// here so far: the "sound system exists" flag, the per-pass update and the reset
// of the music selection that the first screen asks for.
#include <cstdint>
#include <vector>

class musicsoundst {
public:
    static constexpr int32_t SONG_SLOTS = 1000;

    // Advances the sound system once; nothing while no sound system exists.
    void update();
    // Forgets the chosen songs, the queued interludes and the play counts.
    void reset_music_selection();

    int32_t current_song = -1;
    int32_t queued_song = -1;
    int32_t next_song = -1;
    int32_t interlude_song = -1;
    std::vector<int32_t> interlude_queue;
    int32_t play_count[SONG_SLOTS] = {};
    // The sound system exists; every operation that would play first checks it.
    bool on = false;
};

extern musicsoundst musicsound;

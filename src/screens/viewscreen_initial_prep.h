#pragma once
// The first screen of every interactive run: the loading screen. It draws
// "Loading..." and a small block picture that fills in as the table of music
// tracks and sounds loads; its logic keeps frames coming.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/viewscreen.h"

// One entry of the table of tracks and sounds the screen loads.
struct track_loadst {
    std::string path;     // relative to the working folder
    int32_t id = 0;       // song or sound number of the music player
    bool is_sound = false;
    bool loops = false;
};

class viewscreen_initial_prepst : public viewscreenst {
public:
    viewscreen_initial_prepst();

    void logic() override;
    void render(uint32_t tick) override;

    int32_t renders_since_logic = 0;
    std::vector<track_loadst> pending_loads;  // taken from the back
    int32_t table_size = 0;
    bool table_done = false;

    // Set by the initial preparation when it makes the screen.
    int32_t progress_stage = 0;
};

// The loading picture: 11 rows of 8 cells, cell k = 8 * row + column;
// 1 white block, 2 grey block, 0 nothing.
extern const uint8_t INITIAL_PREP_PICTURE[11][8];

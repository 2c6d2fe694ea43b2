#pragma once
// The first screen of every interactive run: the loading screen. It starts the
// older music player and its title track, loads the player's table of tracks,
// ambience loops and sounds a slice at a time while it draws "Loading..." and a
// small block picture that fills in, and then gives way to the title screen.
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
    // Loads whatever is left of the table, first entry to last.
    ~viewscreen_initial_prepst() override;

    // Keys do nothing here.
    void feed(ui_key_set &keys) override {}
    void logic() override;
    void render(uint32_t tick) override;

    int32_t renders_since_logic = 0;
    std::vector<track_loadst> pending_loads;  // taken from the back
    int32_t table_size = 0;
    bool table_done = false;
    // Entries whose file is not there: skipped, and told in one error-log line
    // when the table is done rather than one line per track.
    int32_t missing_tracks = 0;
    std::string first_missing_track;

    // Set by the initial preparation when it makes the screen.
    int32_t progress_stage = 0;
};

// The title track named by the TITLE_MUSIC setting (compared whole, exactly):
// its song number and file; false for an empty or unknown setting.
bool find_title_track(const std::string &token, int32_t &id, std::string &path);
// The table the screen loads, in its order, leaving out the title track when
// it is one of the full tracks.
std::vector<track_loadst> music_load_table(const std::string &title_music);
// Milliseconds of loading per logic step; the file started is finished.
inline constexpr int32_t TRACK_LOAD_SLICE_MS = 50;

// The loading picture: 11 rows of 8 cells, cell k = 8 * row + column;
// 1 white block, 2 grey block, 0 nothing.
extern const uint8_t INITIAL_PREP_PICTURE[11][8];

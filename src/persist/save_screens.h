#pragma once
// The screens of loading a save, adopting an exported world for a new game and
// clearing a finished game. The load (`viewscreen_loadgamest`) reads
// save/<folder>/world.sav one stage per logic call behind the progress
// display and hands over to the keepstead or adventure main screen; a failed
// load ends at the title with the reason in the error log and a warning. The
// adopt screen reads an exported world.dat the same way and hands over to the
// choice of the kind of play. The game cleaner removes itself at its first
// logic step.

#include <cstdint>
#include <memory>
#include <string>

#include "core/compressed_file.h"
#include "persist/content_sets.h"
#include "persist/save_headers.h"
#include "ui/stand_in_screen.h"

struct raw_characterisationst;

// Stages of the load.
enum : int32_t {
    LOAD_STAGE_OPEN = 0,
    LOAD_STAGE_DEFINITIONS = 1,
    LOAD_STAGE_SPACE_ALLOCATION = 2,
    LOAD_STAGE_ITEMS = 3,
    LOAD_STAGE_UNITS = 4,
    LOAD_STAGE_JOBS = 5,
    LOAD_STAGE_SCHEDULES = 6,
    LOAD_STAGE_PROJECTILES = 7,
    LOAD_STAGE_BUILDINGS = 8,
    LOAD_STAGE_FLOW_GUIDES = 10,
    LOAD_STAGE_ENTITIES = 12,
    LOAD_STAGE_MAP_EVENTS = 14,
    LOAD_STAGE_WORK_ORDERS = 16,
    LOAD_STAGE_COINS = 18,
    LOAD_STAGE_INCIDENTS = 25,
    LOAD_STAGE_OCCUPATIONS = 34,
    LOAD_STAGE_ANNOUNCEMENTS = 38,
    LOAD_STAGE_KEEPSTEAD = 39,
    LOAD_STAGE_WORLD = 40,
    LOAD_STAGE_ARTIFACTS = 41,
    LOAD_STAGE_NEMESES = 42,
    LOAD_STAGE_ADVENTURE = 43,
    LOAD_STAGE_GENERAL_VARIABLES = 44,
    LOAD_STAGE_CLOSE = 45,
    LOAD_STAGE_ACTIVATE_REGION = 46,
    LOAD_STAGE_REBUILD = 47,
    LOAD_STAGE_HAND_OVER = 48,
    LOAD_STAGE_COMPATIBILITY = 49,
    LOAD_STAGE_FINISHED = 50,
    LOAD_STAGE_FAILED = 51,
};

// The first version whose saves carry the graphics content sets themselves.
inline constexpr int32_t GRAPHICS_CONTENT_SETS_VERSION = 2069;

class viewscreen_loadgamest : public viewscreenst {
public:
    viewscreen_loadgamest();
    ~viewscreen_loadgamest() override;

    // While the content-set prompt or failure box shows, the mouse answers it.
    void feed(ui_key_set &keys) override;
    void logic() override;
    void render(uint32_t tick) override;

    int32_t stage = 0;
    compressed_filest stream;
    std::unique_ptr<raw_characterisationst> raw;
    int32_t file_version = 0;
    save_game_headerst header;
    // Why the load failed, shown at the title; empty while it goes on.
    std::string failure;

private:
    void run_stage();
    void fail(const std::string &reason);
    void end_at_title();
};

// Gives the loader the content sets to match and load and starts the
// matching at the first entry (also for the adoption and world creation).
void prepare_content_matching(const content_set_list &sets);

// Appends the six base graphics content sets that saves before version 2069
// did not record.
void add_old_graphics_content_sets(raw_characterisationst &raw);

// The label the load display shows while the stage is pending (none for 1,
// whose label comes from the definition loader, and for 51).
const char *load_stage_label(int32_t stage);


// Stages of the adoption of an exported world.
enum : int32_t {
    ADOPT_STAGE_OPEN = 0,
    ADOPT_STAGE_DEFINITIONS = 1,
    ADOPT_STAGE_WORLD = 2,
    ADOPT_STAGE_HAND_OVER = 3,
    ADOPT_STAGE_FAILED = 35,
};

// Reads save/<folder>/world.dat of the world the title's list picked
// (world.current_save) into the cleared world, one stage per logic call: the
// header and the definitions in use, the world's definitions, then the body;
// and opens the choice of the kind of play. A missing or damaged file ends at
// the title with the reason and "Worldgen has been aborted due to an error.",
// the world cleared.
class viewscreen_adopt_regionst : public stand_in_screenst {
public:
    viewscreen_adopt_regionst();
    ~viewscreen_adopt_regionst() override;
    // While the content-set prompt shows, the mouse answers it; nothing else
    // is taken.
    void feed(ui_key_set &keys) override;
    void logic() override;

    // Clears the running game and makes the screen at the bottom of the stack.
    static viewscreen_adopt_regionst *create();

    int32_t stage = ADOPT_STAGE_OPEN;
    compressed_filest stream;
    int32_t file_version = 0;
    region_headerst header;
    std::unique_ptr<raw_characterisationst> raw;
    std::string failure;

private:
    void run_stage();
    void fail(const std::string &reason);
    void end_at_title();
};

// Modes of the game cleaner, passed on to the world reset.
enum : int32_t {
    GAME_CLEANER_WHOLE_GAME = 0,
    GAME_CLEANER_STRANDED_OBJECTS = 1,
    GAME_CLEANER_PLAY_OBJECTS = 2,
};

// The line the cleaner shows for its mode ("Cleaning game objects..." and so
// on); empty for a mode it does not know.
const char *game_cleaner_text(int32_t mode);

class viewscreen_game_cleanerst : public viewscreenst {
public:
    explicit viewscreen_game_cleanerst(int32_t clean_mode) : mode(clean_mode) {}
    void logic() override;
    void render(uint32_t tick) override;

    // Makes the screen and adds it on top of the stack.
    static viewscreen_game_cleanerst *create(int32_t clean_mode);

    int32_t mode;
};

// Leaves the game for the title without saving: announcements stop, the
// cleaner empties the world, a title screen opens at the bottom, and the mode
// and game type go back to none.
void leave_game_for_title();

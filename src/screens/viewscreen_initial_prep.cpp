/*
 * Builds the music player's table of songs and sounds and loads it while a waiting picture is
 * drawn. With sound on, logic() first starts the player if needed and plays the title track, then
 * fills pending_loads and takes entries off its back until the time slice is used up. render()
 * derives its progress from table_size and the length of pending_loads, so the two must be set
 * together. Once the list is empty, or sound is off, logic() reports missing files, puts the title
 * screen on top and marks this screen for removal.
 */
#include "screens/viewscreen_initial_prep.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <iostream>

#include "audio/musicsound.h"
#include "core/enabler.h"
#include "core/errorlog.h"
#include "core/init.h"
#include "platform/tick.h"
#include "render/screen.h"
#include "screens/viewscreen_title.h"

// A const array at namespace scope is private to its source file by default; the extern
// declaration in the included header is what lets other files link to this one.
const uint8_t INITIAL_PREP_PICTURE[11][8] = {
    {0, 1, 1, 1, 1, 1, 1, 0}, {1, 0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 0, 1},
    {1, 0, 1, 0, 0, 1, 0, 1}, {2, 0, 0, 0, 0, 0, 0, 2}, {2, 2, 2, 2, 2, 2, 2, 2},
    {2, 2, 0, 1, 1, 0, 2, 2}, {2, 2, 2, 2, 2, 2, 2, 2}, {0, 2, 2, 2, 2, 2, 2, 0},
    {0, 0, 0, 2, 2, 2, 0, 0}, {0, 0, 0, 0, 2, 2, 0, 0},
};

namespace {

constexpr uint8_t FULL_BLOCK = 219;

struct title_trackst {
    const char *token;
    int32_t id;
    const char *path;
};

// The full tracks, by the tokens TITLE_MUSIC names them with.
const title_trackst TITLE_TRACKS[] = {
    {"DELVENHALL", 0, "data/sound/tracks/delvenhall/Delvenhall.ogg"},
    {"KOGANUSAN", 1, "data/sound/tracks/koganusan/KG_Full.ogg"},
    {"EXPANSIVE_CAVERN", 2, "data/sound/tracks/expansive_cavern/EC_Full.ogg"},
    {"DEATH_SPIRAL", 7, "data/sound/tracks/death_spiral/DS_Full.ogg"},
    {"HILL_STOUTLING", 8, "data/sound/tracks/hill_stoutling/HS_Full.ogg"},
    {"FORGOTTEN_BEAST", 14, "data/sound/tracks/forgotten_beast/FB_Full.ogg"},
    {"DRINK_AND_INDUSTRY", 20, "data/sound/tracks/drink_&_industry/DI_Full.ogg"},
    {"VILE_FORCE_OF_DARKNESS", 21, "data/sound/tracks/vile_force_of_darkness/VFOD_Full.ogg"},
    {"FIRST_YEAR", 27, "data/sound/tracks/first_year/FY_Full.ogg"},
    {"ANOTHER_YEAR", 32, "data/sound/tracks/another_year/AY_Full.ogg"},
    {"BREAK_THE_GROUND", 38, "data/sound/tracks/break_the_ground!/BTG_Full.ogg"},
    {"STRANGE_MOODS", 43, "data/sound/tracks/strange_moods/SM_Full.ogg"},
    {"WINTER_ENTOMBS_YOU", 44, "data/sound/tracks/winter_entombs_you/WEY_Full.ogg"},
    {"CRAFTSSTOUTLINGSHIP", 49, "data/sound/tracks/craftsstoutlingship/CS_Full.ogg"},
    {"VUDIZURODODU", 55, "data/sound/tracks/vudizurododu/MH_Full.ogg"},
    {"STRIKE_IT_AGAIN", 106, "data/sound/tracks/adv/1_Strike It Again.ogg"},
    {"THE_CAPITAL", 107, "data/sound/tracks/adv/2_The Capital.ogg"},
    {"BRUISING_THE_FAT", 108, "data/sound/tracks/adv/3_Bruising The Fat (Shar Ikal).ogg"},
    {"LIFE_OF_ADVENTURE", 109, "data/sound/tracks/adv/4_Life of Adventure.ogg"},
    {"BEYOND_THE_GATES", 110, "data/sound/tracks/adv/5_Beyond The Gates.ogg"},
    {"HAMLET_MEMOIRS", 111, "data/sound/tracks/adv/6_Hamlet Memoirs.ogg"},
    {"NIGHT_CREATURE", 112, "data/sound/tracks/adv/7_Night Creature.ogg"},
    {"INTO_THE_PITS", 113, "data/sound/tracks/adv/8_Into The Pits.ogg"},
    {"SISTERS_OF_WAR", 114, "data/sound/tracks/adv/9_Sisters of War.ogg"},
    {"CANNIBAL", 115, "data/sound/tracks/adv/10_Cannibal.ogg"},
    {"PONY_RIDER", 116, "data/sound/tracks/adv/11_Pony Rider.ogg"},
    {"TWO_COINS", 117, "data/sound/tracks/adv/12_Two Coins.ogg"},
    {"EVERY_FALL_A_TALE", 118, "data/sound/tracks/adv/13_Every Fall a Tale.ogg"},
    {"CLASSIC_TITLE_THEME", 101, "data/sound/song_title.ogg"},
    {"CLASSIC_MAIN_THEME", 102, "data/sound/song_game.ogg"},
    {"DANGER_ROOM", 119, "data/sound/tracks/danger_room/DR_Full.ogg"},
    {"NABIDAS", 120, "data/sound/tracks/nabidas/Nabidas.ogg"},
};

// Returns null for an id without a row in TITLE_TRACKS. music_load_table() uses the result
// unchecked, so an id added to its list of full tracks needs a row above first.
const title_trackst *track_by_id(int32_t id)
{
    for (const title_trackst &t : TITLE_TRACKS)
        if (t.id == id)
            return &t;
    return nullptr;
}

void add_song(std::vector<track_loadst> &table, const std::string &path, int32_t id, bool loops = false)
{
    // The braces fill track_loadst in field order: path, id, is_sound, loops. Reordering the
    // fields would silently swap the two flags.
    table.push_back({path, id, false, loops});
}

void add_sound(std::vector<track_loadst> &table, const std::string &path, int32_t id)
{
    table.push_back({path, id, true, false});
}

// Numbered parts of a track: folder/prefix_1.ogg .. prefix_count.ogg as ids first ...
void add_parts(std::vector<track_loadst> &table, const std::string &folder, const std::string &prefix, int32_t count,
               int32_t first_id)
{
    // File numbers start at 1 and ids at first_id, hence the - 1: a count of 4 with first id 3
    // gives EC_1 to EC_4 the ids 3 to 6.
    for (int32_t i = 1; i <= count; ++i)
        add_song(table, "data/sound/tracks/" + folder + "/" + prefix + std::to_string(i) + ".ogg", first_id + i - 1);
}

} // namespace

// On a miss id and path keep what the caller put in them. Both callers rely on this by starting id
// at -1, which matches no track.
bool find_title_track(const std::string &token, int32_t &id, std::string &path)
{
    for (const title_trackst &t : TITLE_TRACKS) {
        if (token == t.token) {
            id = t.id;
            path = t.path;
            return true;
        }
    }
    return false;
}

std::vector<track_loadst> music_load_table(const std::string &title_music)
{
    std::vector<track_loadst> table;
    // Stays -1 for an unknown setting, so no full track is left out below. With KOGANUSAN it
    // becomes 1 and song 1 is skipped, because logic() has already loaded it.
    int32_t title_id = -1;
    std::string ignored;
    find_title_track(title_music, title_id, ignored);

    // The full tracks; song 0 is loaded only as the title track.
    for (int32_t id : {1, 2, 7, 8, 14, 20, 21, 27, 32, 38, 43, 44, 49, 55, 106, 107, 108, 109, 110, 111, 112, 113,
                       114, 115, 116, 117, 118, 101, 102, 119, 120})
        if (id != title_id)
            add_song(table, track_by_id(id)->path, id);

    // Each run of parts takes the ids between two full tracks: this one fills 3 to 6, between
    // songs 2 and 7. A larger count would run into the next full track's id.
    add_parts(table, "expansive_cavern", "EC_", 4, 3);
    add_song(table, "data/sound/ambience/Outside.ogg", 99, true);
    add_parts(table, "hill_stoutling", "HS_", 5, 9);
    add_parts(table, "forgotten_beast", "FB_", 5, 15);
    add_parts(table, "vile_force_of_darkness", "VFOD_", 5, 22);
    add_parts(table, "first_year", "FY_", 4, 28);
    add_parts(table, "another_year", "AY_", 5, 33);
    // The parts of this track carry another track's prefix.
    add_parts(table, "break_the_ground!", "STE_", 4, 39);
    add_parts(table, "winter_entombs_you", "WEY_", 4, 45);
    add_parts(table, "craftsstoutlingship", "CS_", 5, 50);
    add_parts(table, "vudizurododu", "MH_", 5, 56);

    // Sounds are numbered apart from songs: sound 1 and song 1 both exist, and is_sound decides
    // which loader gets the id.
    const std::pair<const char *, int32_t> sounds[] = {
        {"alert", 10},    {"adamantine", 0},     {"ambush", 1},   {"artifact_created", 2},
        {"baby_born", 3}, {"cavern_break", 4},   {"demon_attack", 5}, {"megabeast", 6},
        {"siege", 7},     {"strange_mood", 8},   {"wedding", 9},
    };
    for (const auto &[name, id] : sounds)
        add_sound(table, std::string("data/sound/sounds/") + name + ".ogg", id);

    // Cards 1 to 16 become songs 61 to 76, directly after the last part of vudizurododu (60) and
    // before the first ambience loop (77).
    for (int32_t i = 1; i <= 16; ++i)
        add_song(table, "data/sound/cards/Card_" + std::to_string(i) + ".ogg", 60 + i);

    const std::pair<const char *, int32_t> ambience[] = {
        {"Blizzard", 77},       {"Cavern", 78},      {"Combat", 79},         {"Desert", 80},
        {"Evil", 81},           {"Forest", 82},      {"Glacier", 83},        {"Good", 84},
        {"Grasslands", 85},     {"Magma_Close", 86}, {"Magma_Far", 87},      {"Magma_Low", 88},
        {"Rainforest", 89},     {"River_High", 90},  {"River_Low", 91},      {"River_Medium", 92},
        {"Siege", 93},          {"Swamp", 94},       {"Tavern", 95},         {"Thunderstorm", 96},
        {"Trade_Depot", 97},    {"Neutral_Cavern", 105}, {"Workshop", 98},   {"Terrifying", 100},
        {"Neutral_Winds", 103}, {"Neutral_Winds_2", 104},
    };
    for (const auto &[name, id] : ambience)
        add_song(table, std::string("data/sound/ambience/") + name + ".ogg", id, true);

    // Howls take sounds 11 to 15 and giant steps 16 to 18, following the named sounds, which end
    // at 10.
    for (int32_t i = 1; i <= 5; ++i)
        add_sound(table, "data/sound/sounds/Howl_" + std::to_string(i) + ".ogg", 10 + i);
    for (int32_t i = 1; i <= 3; ++i)
        add_sound(table, "data/sound/sounds/Giant_Step_" + std::to_string(i) + ".ogg", 15 + i);
    return table;
}

namespace {

// A track whose file is not shipped is skipped and counted (the player reads
// the path as given, from the working folder).
void load_track(const track_loadst &entry, int32_t &missing, std::string &first_missing)
{
    // With an error code, exists() does not throw when the path can't be examined; it returns
    // false and the entry counts as missing.
    std::error_code ec;
    if (!std::filesystem::exists(entry.path, ec)) {
        // The increment happens after the test, so only the first miss stores its path. Since
        // logic() loads from the back, that is the missing file nearest the table's end.
        if (missing++ == 0)
            first_missing = entry.path;
        return;
    }
    if (entry.is_sound)
        musicsound.load_sound(entry.path, entry.id);
    else
        musicsound.load_song(entry.path, entry.id, entry.loops);
}

} // namespace

viewscreen_initial_prepst::viewscreen_initial_prepst() = default;

// Entries are left when the screen goes before its slices are through, for instance after sound
// was switched off between two steps. Missing files are skipped here as well, but only logic()
// writes the log line.
viewscreen_initial_prepst::~viewscreen_initial_prepst()
{
    if (!musicsound.on)
        return;
    for (const track_loadst &entry : pending_loads)
        load_track(entry, missing_tracks, first_missing_track);
}

void viewscreen_initial_prepst::logic()
{
    enabler.flags |= ENABLER_FLAG_RENDER | ENABLER_FLAG_RUN_CONTINUOUSLY;

    // The title track fades in over its first ten seconds.
    musicsound_backendst &player = musicsound.sound_system();
    if (musicsound.on && player.song_playing()) {
        const uint32_t since = get_tick_count() - musicsound.song_start_tick;
        // The fade runs from 0 to 255 and scales the music volume before the curve is applied;
        // halfway through it is 127. Testing since first keeps the product since * 255 small.
        const int32_t fade = since < MUSIC_FADE_IN_MS ? int32_t(since * 255 / MUSIC_FADE_IN_MS) : 255;
        const float wanted =
            music_volume_curve(init.master_volume) * music_volume_curve(fade * init.music_volume / 255);
        if (player.song_volume() != wanted)
            player.set_song_volume(wanted);
    }
    renders_since_logic = 0;

    const bool sound_on = !init.media_flags.is_set(INIT_MEDIA_FLAG_SOUND_OFF);
    // Runs on the first step with sound on. The title track is loaded and started before the table
    // is filled, so that it can play during the loading that follows.
    if (!table_done && pending_loads.empty() && sound_on) {
        if (!musicsound.on && !musicsound.start())
            std::cout << "init_sound returned false!" << std::endl;
        int32_t title_id = -1;
        std::string title_path;
        if (find_title_track(init.title_music, title_id, title_path) &&
            musicsound.load_song(title_path, title_id, false) && musicsound.get_playing_song() != title_id)
            musicsound.play_song(title_id);
        pending_loads = music_load_table(init.title_music);
        table_size = int32_t(pending_loads.size());
    }

    const auto started = std::chrono::steady_clock::now();
    // The clock is read only between entries: if the first takes 30 ms and the second 40, the step
    // lasts about 70 ms and the third waits for the next step.
    while (!pending_loads.empty() &&
           std::chrono::steady_clock::now() - started < std::chrono::milliseconds(TRACK_LOAD_SLICE_MS)) {
        const track_loadst entry = pending_loads.back();
        // With the player off, entries are dropped unloaded, so the list still empties and the
        // screen still ends.
        if (musicsound.on)
            load_track(entry, missing_tracks, first_missing_track);
        pending_loads.pop_back();
    }

    // Tested after the loop so that the step that empties the list also hands over. Otherwise the
    // next step would find it empty and, with table_done false, build the table again.
    if (pending_loads.empty() || !sound_on) {
        if (missing_tracks > 0)
            errorlog_write_string(std::to_string(missing_tracks) +
                                  " music and sound files are not in this copy of the game (the first: " +
                                  first_missing_track + "); it plays without them.");
        musicsound.event_flags |= MUSIC_EVENT_AMBIENCE_FADING_IN;
        musicsound.ambience_fade_in_tick = int32_t(get_tick_count());
        state = VIEWSCREEN_REMOVE;
        viewscreen_titlest *title = new viewscreen_titlest();
        add_viewscreen(title, VIEWSCREEN_ON_TOP, nullptr);
        // Windows opened during start-up (warnings) stay open over the title.
        for (const std::shared_ptr<widgets::widget> &child : widget_container.children) {
            if (!child)
                continue;
            // The title shares ownership of the window, and its parent must be changed as well,
            // since it would otherwise keep pointing into the container of the screen being
            // removed.
            title->widget_container.children.push_back(child);
            child->parent = &title->widget_container;
        }
        for (const auto &[name, child] : widget_container.children_by_name)
            title->widget_container.children_by_name[name] = child;
    }
}

void viewscreen_initial_prepst::render(uint32_t tick)
{
    gps.show_logo = false;
    gps.background_image = -1;
    clear_screen_with_border(nullptr, -1);

    const int32_t w = gps.columns, h = gps.rows;
    gps.set_color(7, 0, true);
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) {
            gps.set_cursor(y, x);
            gps.put_char(0, 1);
        }

    gps.set_color(7, 0, true);
    // The text has 10 characters, so starting 5 left of the middle centres it: at 80 columns it
    // covers 35 to 44.
    gps.set_cursor(h - 10, w / 2 - 5);
    gps.print_string("Loading...");

    // The picture fills in cell by cell as the table empties.
    const int32_t loaded = table_size - static_cast<int32_t>(pending_loads.size());
    // Cell 0 is allowed before anything is loaded, and the limit of 88 is the picture's size. A
    // table of 139 entries is longer than that, so the picture is complete with 52 entries still
    // to load.
    for (int32_t k = 0; k < 88 && k <= loaded; ++k) {
        // Cells run row by row: k = 43 is row 5, column 3.
        const int32_t r = k / 8, c = k % 8;
        const uint8_t value = INITIAL_PREP_PICTURE[r][c];
        if (value == 0)
            continue;
        gps.set_color(7, 0, value == 1);
        // Places the picture in rows h - 12 to h - 2 and columns w - 10 to w - 3, near the bottom
        // right corner.
        gps.set_cursor(h - 12 + r, w - 10 + c);
        gps.put_char(FULL_BLOCK, 1);
    }
    ++renders_since_logic;
    // Called last, so whatever the base class draws lands over the blanked grid and the picture.
    viewscreenst::render(tick);
}

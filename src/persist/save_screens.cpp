/*
 * Loads a saved game or an exported world over many logic calls, and clears a finished game on the
 * way back to the title. Each loading screen keeps a stage number and one open stream; sections
 * are read one after another, so a stage must consume exactly its own bytes. Both screens match
 * and load the save's definitions through the shared `mod_check` and `world.object_load`, so one
 * loading screen at a time can use them. A failure is only recorded when it happens; the next
 * logic call then closes the stream, queues the cleaner and opens the title.
 */
#include "persist/save_screens.h"

#include <stdexcept>

#include "adventure/adventure_state.h"
#include "adventure/viewscreen_dungeonmode.h"
#include "audio/musicsound.h"
#include "core/enabler.h"
#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/paths.h"
#include "core/version.h"
#include "defs/d_init.h"
#include "defs/graphics/graphics_store.h"
#include "defs/loading/object_loader.h"
#include "defs/loading/saved_definitions.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "keepstead/viewscreen_stoutlingmode.h"
#include "objects/job.h"
#include "persist/current_save.h"
#include "persist/load/load_display.h"
#include "persist/load/load_rebuild.h"
#include "persist/load/load_repairs.h"
#include "persist/mod_check.h"
#include "persist/progress_display.h"
#include "persist/records/announcements_section.h"
#include "persist/records/coins_section.h"
#include "persist/records/general_variables.h"
#include "persist/records/object_sections.h"
#include "persist/records/play_sections.h"
#include "persist/records/world_file.h"
#include "persist/records/world_list_sections.h"
#include "persist/records/map_events_section.h"
#include "persist/records/meeting_state_section.h"
#include "persist/records/work_orders_section.h"
#include "persist/records/raw_characterisation.h"
#include "persist/save/save_sections.h"
#include "persist/save/space_allocation.h"
#include "render/screen.h"
#include "screens/viewscreen_choose_game_type.h"
#include "screens/viewscreen_title.h"
#include "ui/modals.h"
#include "units/projectile.h"
#include "world/next_ids.h"
#include "world/region_activation.h"
#include "world/world.h"

namespace {

// Both loading screens put the reason straight after this text, so the trailing space has to stay.
constexpr const char *LOAD_ABORTED =
    "Game load has aborted due to an error encountered while reading the files. Save likely corrupted. ";

// One row of values for the parallel content lists of raw_characterisationst. The earliest
// compatible version has no field here because the same number is used for each row.
struct graphics_setst {
    const char *id;
    int32_t version;
    const char *path;
    const char *name;
    const char *displayed;
};
// The numeric version and the displayed one must agree: 5001 goes with "50.01" and 5101 with
// "51.01". The order of the rows is the order in which the sets are appended and later matched.
constexpr graphics_setst OLD_GRAPHICS_SETS[] = {
    {"vanilla_descriptors_graphics", 5001, "data/vanilla/vanilla_descriptors_graphics/",
     "Vanilla Descriptors Graphics", "50.01"},
    {"vanilla_plants_graphics", 5001, "data/vanilla/vanilla_plants_graphics/", "Vanilla Plants Graphics", "50.01"},
    {"vanilla_items_graphics", 5001, "data/vanilla/vanilla_items_graphics/", "Vanilla Items Graphics", "50.01"},
    {"vanilla_buildings_graphics", 5001, "data/vanilla/vanilla_buildings_graphics/", "Vanilla Buildings Graphics",
     "50.01"},
    {"vanilla_creatures_graphics", 5001, "data/vanilla/vanilla_creatures_graphics/", "Vanilla Creatures Graphics",
     "50.01"},
    {"vanilla_interactions_graphics", 5101, "data/vanilla/vanilla_interactions_graphics/",
     "Vanilla Interactions Graphics", "51.01"},
};

// The id list decides how many sets come out. The other lists run parallel to it and may be
// shorter: with three ids and two versions the third set keeps the default version of
// content_setst.
content_set_list content_sets_of(const raw_characterisationst &raw)
{
    content_set_list sets;
    for (size_t i = 0; i < raw.content_ids.size(); ++i) {
        content_setst set;
        set.id = raw.content_ids[i];
        if (i < raw.content_versions.size()) set.numeric_version = raw.content_versions[i];
        if (i < raw.content_earliest_compatible.size())
            set.earliest_compatible_numeric_version = raw.content_earliest_compatible[i];
        if (i < raw.content_paths.size()) set.folder = raw.content_paths[i];
        if (i < raw.content_names.size()) set.name = raw.content_names[i];
        if (i < raw.content_displayed_versions.size()) set.displayed_version = raw.content_displayed_versions[i];
        sets.push_back(set);
    }
    return sets;
}

// A section reader that refused without a stream failure still leaves the
// rest of the file out of step.
void require_read(const compressed_filest &stream, const char *what)
{
    // With a failed stream nothing is thrown here, because logic() tests the stream after the
    // stage and reports the stream's own error text, which says more than this one.
    if (!stream.failed()) throw std::runtime_error(std::string(what) + " could not be read");
}

// The load stage of a record collection's section (the save stage less 5),
// or of the art form lists; any other stage reads nothing.
void read_collection_stage(compressed_filest &stream, int32_t load_stage, int32_t file_version)
{
    // The load stages without a case of their own in run_stage() arrive here. Load stage 9, for
    // example, asks for the collection of save stage 14, so both stage numberings have to move
    // together.
    constexpr int32_t SAVE_STAGE_OFFSET = 5;
    const int32_t save_stage = load_stage + SAVE_STAGE_OFFSET;
    world_collection collection{};
    if (save_section_collection(save_stage, collection)) {
        if (!read_collection_bodies(stream, collection, file_version)) require_read(stream, "a record collection");
    } else if (save_stage == SAVE_SECTION_ART_FORMS) {
        // The lists are read back to back from one stage, so the order of ART_FORM_COLLECTIONS has
        // to be the order in which they were written.
        for (world_collection list : ART_FORM_COLLECTIONS)
            if (!read_collection_bodies(stream, list, file_version)) require_read(stream, "the art forms");
    }
}

// Decides at the hand-over which main screen opens. A type in neither this list nor the next, such
// as 2, is refused there.
bool keepstead_type(int32_t type) { return type == 0 || type == 3 || type == 4 || type == 8 || type == 10; }
bool adventure_type(int32_t type) { return type == 1 || type == 5 || type == 9; }

// A load or an adoption that ends goes back to the title over a cleared game,
// telling why when it failed.
void leave_for_title(compressed_filest &stream, const std::string &failure)
{
    // Closed here rather than left to the destructor, so that the file is released before the
    // title opens.
    if (stream.is_open()) stream.close();
    // This only puts the cleaner on the stack. The world is emptied when the cleaner's own logic
    // runs, so nothing here may count on a cleared game yet.
    viewscreen_game_cleanerst::create(GAME_CLEANER_WHOLE_GAME);
    return_to_title(VIEWSCREEN_AT_BOTTOM);
    // The reason is empty when the player backed out of the content-set prompt; that is no error
    // and shows no box.
    if (!failure.empty()) {
        warning_modal_ok_next_frame(failure, {});
        warning_modal_ok_next_frame("Worldgen has been aborted due to an error.", {});
    }
    gamemode = GAMEMODE_NONE;
    gametype = GAMETYPE_NONE;
    gamemode_cansave = 0;
}

// What one call of the definitions stage did, for a load and an adoption
// alike: the save's content sets are matched against the installed ones one
// per call (a prompt or failure box holds the matching until the player
// answers), then one loader step per call, so the display keeps moving.
enum class definitions_step { matching, waiting, done, failed };

// Callers must stop at `matching`, which also covers a prompt still waiting for its answer.
// `waiting` means that a loader step was taken and another call is needed.
definitions_step step_saved_definitions(const raw_characterisationst &raw)
{
    object_loadst &load = world.object_load;
    // The matching is over once the index reaches the number of sets: with three sets the indices
    // 0, 1 and 2 stay in this branch and 3 moves on to the loader.
    if (size_t(mod_check.index) < load.content_set_ids.size()) {
        if (!mod_check.blocked()) check_next_save_mod(load, game.main_interface.mods);
        return definitions_step::matching;
    }
    // Without content sets there is nothing to load, and the finishing step at the end is left out
    // as well.
    if (load.content_set_ids.empty()) return definitions_step::done;
    if (load.object_load_stage < OBJECT_LOAD_STAGE_DONE) {
        // Even the step that brings the loader to its last stage answers `waiting`; the finishing
        // step runs on the following call.
        load_objects_step();
        return definitions_step::waiting;
    }
    return finish_saved_world_definitions(raw) ? definitions_step::done : definitions_step::failed;
}

} // namespace

void add_old_graphics_content_sets(raw_characterisationst &raw)
{
    // Each list gets one entry per row. The entries only line up by index if the lists had equal
    // lengths before, so this must run on a complete record and once per load.
    for (const graphics_setst &set : OLD_GRAPHICS_SETS) {
        raw.content_ids.push_back(set.id);
        raw.content_versions.push_back(set.version);
        // The same for each set, also for the one whose own version is 5101.
        raw.content_earliest_compatible.push_back(5001);
        raw.content_paths.push_back(set.path);
        raw.content_names.push_back(set.name);
        raw.content_displayed_versions.push_back(set.displayed);
    }
}

void prepare_content_matching(const content_set_list &sets)
{
    // The list is replaced before the matching is started, so that the matching index never refers
    // to the previous list.
    set_active_content_sets(sets);
    mod_check.start();
}

viewscreen_loadgamest::viewscreen_loadgamest() : raw(std::make_unique<raw_characterisationst>())
{
    // No game is in play until the hand-over.
    world.announcements_allowed = 0;
}

// Defined here and not in the header, because raw_characterisationst is only declared there and
// the unique_ptr needs the complete type to delete it.
viewscreen_loadgamest::~viewscreen_loadgamest()
{
    if (stream.is_open()) stream.close();
}

// Writes no log entry; the callers do that first. After calling it a stage has to return at once:
// falling through to the increment in run_stage() would turn 51 into 52, which logic() takes for a
// finished load.
void viewscreen_loadgamest::fail(const std::string &reason)
{
    failure = reason;
    stage = LOAD_STAGE_FAILED;
}

// Reached from logic() after a failure and from feed() when the player turns back at the prompt,
// where `failure` is still empty.
void viewscreen_loadgamest::end_at_title()
{
    leave_for_title(stream, failure);
    state = VIEWSCREEN_REMOVE;
}

void viewscreen_loadgamest::logic()
{
    enabler.flags &= ~uint32_t(ENABLER_FLAG_RUN_CONTINUOUSLY);
    update_screen_music(MUSIC_SCREEN_MENUS);
    enabler.flags |= ENABLER_FLAG_RENDER;

    // The failure was recorded by an earlier call, so the stage that failed has fully unwound
    // before the stream is closed and the screen removed.
    if (stage == LOAD_STAGE_FAILED) {
        end_at_title();
        return;
    }
    if (stage >= LOAD_STAGE_FINISHED) return;
    try {
        // Many section readers return nothing that is looked at; the stream test after this call
        // catches their failures. It skips a stage that has already failed, so that a specific
        // reason is not replaced by the stream's text.
        run_stage();
        // A read the stream refused (a short or damaged file) is a failed load.
        if (stream.failed() && stage != LOAD_STAGE_FAILED) throw std::runtime_error(stream.error_text());
    } catch (const std::exception &error) {
        // A null or empty text becomes "Unknown exception". A refused coin section, for example,
        // ends the message with "the coins could not be read".
        const char *what = error.what();
        const std::string message = LOAD_ABORTED + std::string(what && *what ? what : "Unknown exception");
        errorlog_write_string(message);
        fail(message);
    }
}

void viewscreen_loadgamest::run_stage()
{
    const std::string &folder = world.current_save.save_folder_name;
    switch (stage) {
    case LOAD_STAGE_OPEN: {
        stream.use_save_buffers();
        stream.clear_error();
        const resolved_pathst path = path_resolve_existing(relative_pathst("save/" + folder + "/world.sav"));
        // A save that cannot be read is refused with its reason, never silently.
        auto refuse = [&](const std::string &why) {
            // The lambda only logs and records the reason; each use returns from the stage with
            // it, which leaves the increment at the end unreached.
            const std::string message = "Could not load the save " + folder + ": " + why;
            errorlog_write_string(message);
            fail(message);
        };
        if (!path.found) return refuse("world.sav is missing");
        if (!stream.open(path.full_path.string(), true)) return refuse("world.sav could not be opened");
        // The version and the compression flag come first and are read with read_file_int32. The
        // flag has to be set on the stream before the header is read, since it governs how the
        // rest is decoded.
        int32_t compressed = 0;
        if (!stream.read_file_int32(file_version) || !stream.read_file_int32(compressed))
            return refuse("world.sav is too short");
        stream.compressed = compressed != 0;
        // Both limits are inclusive: a file of exactly `version` or exactly `min_load_version` is
        // accepted.
        if (file_version > version)
            return refuse("it was saved by a newer version (" + std::to_string(file_version) + ")");
        if (file_version < min_load_version)
            return refuse("its version (" + std::to_string(file_version) + ") is too old");
        // The stage is left as it is; when the stream has failed, logic() turns that into the
        // failure.
        if (!header.read_file(stream, file_version) || !raw->read_file(stream, file_version)) return;
        // This has to come before the lists are turned into content sets. A file of version 2068
        // gets the six sets added, one of 2069 brings its own.
        if (file_version < GRAPHICS_CONTENT_SETS_VERSION) add_old_graphics_content_sets(*raw);
        prepare_content_matching(content_sets_of(*raw));
        // Set by hand and followed by a return. A break would add one more and skip the
        // definitions.
        stage = LOAD_STAGE_DEFINITIONS;
        // The save's own graphics replace the loaded ones: the main thread
        // drops the old textures before the definitions load.
        clear_graphics_definitions(graphics_store);
        return;
    }
    case LOAD_STAGE_DEFINITIONS: {
        // Nothing loads until the main thread has let the old textures go.
        if (gps.texture_release_requested || gps.texture_reset_requested) return;
        const definitions_step step = step_saved_definitions(*raw);
        // Matching calls end here, so the id counters stay untouched until the loader runs.
        if (step == definitions_step::matching) return;
        if (step == definitions_step::failed) {
            const std::string message = "Could not load the save " + folder + ": its definitions did not load";
            errorlog_write_string(message);
            return fail(message);
        }
        // The id counters follow the header after every step.
        int32_t *const *counters = next_global_id_counters();
        // The header keeps each counter minus one: a stored 120 restores 121, and a stored -1
        // restores 0. The number of counters must not exceed the length of `last_ids`.
        for (int32_t i = 0; i < NEXT_GLOBAL_ID_COUNT; ++i) *counters[i] = header.last_ids[i] + 1;
        if (step == definitions_step::done) stage = LOAD_STAGE_SPACE_ALLOCATION;
        return;
    }
    // From here on a case reads its section and breaks to the increment at the end. The stage
    // numbers, not the order of the cases, give the reading order.
    case LOAD_STAGE_SPACE_ALLOCATION:
        read_space_allocation(stream, file_version);
        break;
    case LOAD_STAGE_ITEMS:
        read_items_section(stream, file_version);
        break;
    case LOAD_STAGE_UNITS:
        read_units_section(stream, file_version);
        break;
    case LOAD_STAGE_JOBS:
        read_jobs_section(stream, file_version);
        break;
    case LOAD_STAGE_PROJECTILES:
        read_projectiles_section(stream, file_version);
        break;
    case LOAD_STAGE_BUILDINGS:
        read_buildings_section(stream, file_version);
        break;
    // This reader can refuse without failing the stream. Going on would read the next section from
    // the wrong place, so the refusal is turned into an exception.
    case LOAD_STAGE_FLOW_GUIDES:
        if (!read_flow_guides_section(stream)) require_read(stream, "the flow guides");
        break;
    case LOAD_STAGE_ENTITIES:
        read_entities_section(stream, file_version);
        break;
    case LOAD_STAGE_MAP_EVENTS:
        // Older files counted the records but kept none of them.
        if (file_version >= MAP_EVENTS_SECTION_VERSION && !read_map_events_section(stream, file_version))
            require_read(stream, "the map events");
        break;
    case LOAD_STAGE_WORK_ORDERS:
        read_work_orders_section(stream, file_version);
        break;
    case LOAD_STAGE_COINS:
        if (!read_coins_section(stream)) require_read(stream, "the coins");
        break;
    case LOAD_STAGE_ANNOUNCEMENTS:
        read_announcements_section(stream, file_version);
        break;
    case LOAD_STAGE_KEEPSTEAD:
        if (!plotinfo.read_file(stream, file_version)) require_read(stream, "the keepstead information");
        // The meetings follow the keepstead information directly, within the same stage. For a
        // file older than the section nothing is read, and the stream already stands at the next
        // one.
        if (file_version >= MEETING_STATE_SECTION_VERSION && !read_meeting_state(stream, plotinfo.meeting, file_version))
            require_read(stream, "the meetings under way");
        break;
    // Stage 6, so it is read between the jobs and the projectiles although its case stands lower.
    case LOAD_STAGE_SCHEDULES:
        read_schedules_section(stream);
        break;
    case LOAD_STAGE_INCIDENTS:
        read_incidents_section(stream, file_version);
        break;
    case LOAD_STAGE_OCCUPATIONS:
        read_occupations_section(stream, file_version);
        break;
    case LOAD_STAGE_WORLD:
        // The plants are filed only after a complete world section; otherwise they could be half
        // read.
        if (read_world_section(stream, file_version)) file_loaded_plants();
        break;
    case LOAD_STAGE_ARTIFACTS:
        if (!read_artifacts_section(stream)) require_read(stream, "the artifacts");
        break;
    case LOAD_STAGE_NEMESES:
        if (!read_nemeses_section(stream, file_version)) require_read(stream, "the nemeses");
        break;
    case LOAD_STAGE_ADVENTURE:
        // Read whatever the game type is, since the stream has to pass over the section in
        // keepstead saves too.
        if (!read_adventure_section(stream, adventure.record, file_version)) require_read(stream, "the adventure");
        break;
    case LOAD_STAGE_GENERAL_VARIABLES:
        general_variables::read_file(stream, file_version);
        break;
    case LOAD_STAGE_CLOSE:
        if (!stream.close() && stream.failed()) throw std::runtime_error(stream.error_text());
        // Mode and type are set before the region is activated, so that the remaining stages see
        // the game they belong to. Here any type that is not an adventure counts as a keepstead;
        // an unknown one is refused only at the hand-over.
        gametype = header.game_type;
        gamemode = adventure_type(header.game_type) ? GAMEMODE_ADVENTURE : GAMEMODE_KEEPSTEAD;
        if (d_init.play_flag(D_INIT_PLAY_PAUSE_ON_LOAD)) paused = 1;
        break;
    case LOAD_STAGE_ACTIVATE_REGION:
        // The whole file has been read and closed by now. The last argument is true for a saved
        // game; the adoption of an exported world passes false.
        activate_region(world, file_version, true);
        break;
    case LOAD_STAGE_REBUILD:
        rebuild_loaded_game();
        break;
    case LOAD_STAGE_HAND_OVER:
        // The main screen goes to the bottom of the stack, below this one, which stays in front
        // for the last stage.
        if (adventure_type(gametype)) {
            add_viewscreen(new viewscreen_dungeonmodest(), VIEWSCREEN_AT_BOTTOM, nullptr);
            gamelog_write("** Loading Adventurer **");
        } else if (keepstead_type(gametype)) {
            push_keepstead_screen(true);
            gamelog_write("** Loading Keepstead **");
        } else {
            const std::string message = "Could not load the save " + folder + ": game type " +
                                        std::to_string(gametype) + " has no play screen";
            errorlog_write_string(message);
            return fail(message);
        }
        // Switched on only once a main screen exists; the refusal above returns first and leaves
        // both off.
        world.announcements_allowed = 1;
        gamemode_cansave = 1;
        break;
    case LOAD_STAGE_COMPATIBILITY:
        // Runs after the hand-over, with the main screen already on the stack. The state set next
        // takes this screen away and leaves the bottom one.
        repair_loaded_game(file_version, gamemode == GAMEMODE_KEEPSTEAD);
        state = VIEWSCREEN_REMOVE_ABOVE_BOTTOM;
        break;
    // Stages without a case, such as 9 or 11, hold a record collection or the art forms.
    default:
        read_collection_stage(stream, stage, file_version);
        break;
    }
    // Reached only by stages that break. After the compatibility stage 49 becomes 50, at which
    // logic() does nothing more.
    ++stage;
}

void viewscreen_loadgamest::feed(ui_key_set &keys)
{
    (void)keys;
    // Input counts only while the matching is held up by a prompt or failure box; at other times
    // it is dropped.
    if (stage != LOAD_STAGE_DEFINITIONS || !mod_check.blocked()) return;
    int32_t left = 0, right = 0;
    get_content_column_range(left, right);
    // True means the player chose to go back. With false the screen stays, and the next logic call
    // matches further or keeps waiting.
    if (mod_prompt_click(world.object_load, left, right, load_bar_row(gps.rows))) end_at_title();
}

void viewscreen_loadgamest::render(uint32_t tick)
{
    (void)tick;
    draw_load_display(*this);
}

viewscreen_adopt_regionst::viewscreen_adopt_regionst()
    : stand_in_screenst("Loading world to start new game"), raw(std::make_unique<raw_characterisationst>())
{
}

viewscreen_adopt_regionst::~viewscreen_adopt_regionst()
{
    if (stream.is_open()) stream.close();
}

// Unlike the load screen's version this one writes the log entry itself, so its callers must not
// log the reason as well.
void viewscreen_adopt_regionst::fail(const std::string &reason)
{
    failure = reason;
    errorlog_write_string(reason);
    stage = ADOPT_STAGE_FAILED;
}

void viewscreen_adopt_regionst::end_at_title()
{
    leave_for_title(stream, failure);
    state = VIEWSCREEN_REMOVE;
}

void viewscreen_adopt_regionst::feed(ui_key_set &keys)
{
    // The adoption cannot be left half-way: only the content-set prompt takes
    // input, and its way back clears the world.
    (void)keys;
    if (stage != ADOPT_STAGE_DEFINITIONS || !mod_check.blocked()) return;
    int32_t left = 0, right = 0;
    get_content_column_range(left, right);
    if (mod_prompt_click(world.object_load, left, right, load_bar_row(gps.rows))) {
        // An empty reason keeps leave_for_title() from showing the two warning boxes.
        failure.clear();
        end_at_title();
    }
}

void viewscreen_adopt_regionst::logic()
{
    enabler.flags &= ~uint32_t(ENABLER_FLAG_RUN_CONTINUOUSLY);
    update_screen_music(MUSIC_SCREEN_MENUS);
    enabler.flags |= ENABLER_FLAG_RENDER;
    // The hand-over does not advance the stage, so without this test another call would open the
    // choice of play again. It also stops a screen that feed() has already ended.
    if (state != VIEWSCREEN_RUNNING) return;
    if (stage == ADOPT_STAGE_FAILED) return end_at_title();
    try {
        run_stage();
    } catch (const std::exception &error) {
        const char *what = error.what();
        fail(LOAD_ABORTED + std::string(what && *what ? what : "Unknown exception"));
    }
}

void viewscreen_adopt_regionst::run_stage()
{
    const std::string &folder = world.current_save.save_folder_name;
    switch (stage) {
    case ADOPT_STAGE_OPEN: {
        const resolved_pathst path = path_resolve_existing(relative_pathst("save/" + folder + "/world.dat"));
        if (!path.found) return fail("Could not start a new game in " + folder + ": world.dat is missing");
        std::string error;
        // Fills the version, the header and the content lists in one go, or gives the reason in
        // `error`.
        if (!read_world_file_head(stream, path.full_path, file_version, header, *raw, error))
            return fail("Could not start a new game in " + folder + ": " + error);
        prepare_content_matching(content_sets_of(*raw));
        stage = ADOPT_STAGE_DEFINITIONS;
        // The world's own graphics replace the loaded ones.
        clear_graphics_definitions(graphics_store);
        return;
    }
    case ADOPT_STAGE_DEFINITIONS: {
        if (gps.texture_release_requested || gps.texture_reset_requested) return;
        const definitions_step step = step_saved_definitions(*raw);
        if (step == definitions_step::matching) return;
        if (step == definitions_step::failed)
            return fail("Could not start a new game in " + folder + ": its definitions did not load");
        // Repeated after each loader step, as in the load of a save, and skipped while the
        // matching is still going on.
        restore_world_file_counters(header);
        if (step == definitions_step::done) stage = ADOPT_STAGE_WORLD;
        return;
    }
    case ADOPT_STAGE_WORLD: {
        std::string error;
        // The whole body is read in this single call; only the definitions are spread over
        // several.
        if (!read_world_file_body(stream, file_version, error)) return fail(LOAD_ABORTED + error);
        // The new game takes over the identity of the exported world, so that it counts as the
        // same world.
        world.identity = header.identity;
        activate_region(world, file_version, false);
        stage = ADOPT_STAGE_HAND_OVER;
        return;
    }
    case ADOPT_STAGE_HAND_OVER:
        open_game_type_choice();
        state = VIEWSCREEN_REMOVE_ABOVE_BOTTOM;
        return;
    default:
        return;
    }
}

viewscreen_adopt_regionst *viewscreen_adopt_regionst::create()
{
    auto *screen = new viewscreen_adopt_regionst();
    world.announcements_allowed = 0;
    // The reset happens at once and not through a cleaner screen, because the first stage reads
    // into the cleared world. The folder name in `world.current_save` has to survive it, as that
    // stage still needs it.
    game.reset_game_state(0);
    add_viewscreen(screen, VIEWSCREEN_AT_BOTTOM, nullptr);
    return screen;
}

const char *game_cleaner_text(int32_t mode)
{
    switch (mode) {
    case GAME_CLEANER_WHOLE_GAME: return "Cleaning game objects...";
    case GAME_CLEANER_STRANDED_OBJECTS: return "Cleaning stranded objects...";
    case GAME_CLEANER_PLAY_OBJECTS: return "Cleaning play objects...";
    // An empty text and not null, so the result can be printed without a check.
    default: return "";
    }
}

void viewscreen_game_cleanerst::logic()
{
    enabler.flags &= ~uint32_t(ENABLER_FLAG_RUN_CONTINUOUSLY);
    enabler.flags |= ENABLER_FLAG_RENDER;
    // The whole reset takes place in this one call, after which the screen has nothing left to do.
    game.reset_game_state(mode);
    state = VIEWSCREEN_REMOVE;
}

void viewscreen_game_cleanerst::render(uint32_t tick)
{
    (void)tick;
    int32_t left = 0, right = 0;
    get_content_column_range(left, right);
    if (load_display_draws_frame(screenst::graphics_mode(), gametype)) draw_progress_frame(left, right, gps.rows - 1);
    gps.set_color(7, 0, true);
    // The text stands about a fifth of the way down: with 25 rows, 24 / 5 + 1 gives row 5.
    gps.set_cursor((gps.rows - 1) / 5 + 1, left + 5);
    gps.print_string(game_cleaner_text(mode));
}

viewscreen_game_cleanerst *viewscreen_game_cleanerst::create(int32_t clean_mode)
{
    auto *screen = new viewscreen_game_cleanerst(clean_mode);
    add_viewscreen(screen, VIEWSCREEN_ON_TOP, nullptr);
    return screen;
}

void leave_game_for_title()
{
    // Announcements stop first. The cleaner created next empties the world only in its own logic
    // call, after this function has returned.
    world.announcements_allowed = 0;
    viewscreen_game_cleanerst::create(GAME_CLEANER_WHOLE_GAME);
    return_to_title(VIEWSCREEN_AT_BOTTOM);
    gamemode = GAMEMODE_NONE;
    gametype = GAMETYPE_NONE;
    gamemode_cansave = 0;
}

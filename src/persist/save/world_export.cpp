/*
 * Runs the export of a world as a state machine whose whole progress lives in one
 * world_export_stagest. perform_stage does the work of the current stage and hands back a reason
 * or an empty string; run_world_export_stage turns a reason or an exception into one logged error
 * and closes the stream. A screen can call it once per frame, while export_world loops until the
 * last stage. The export works on the live world: activities are deleted, units offloaded and site
 * items dropped, and a later failure does not bring them back.
 */
#include "persist/save/world_export.h"

#include <exception>
#include <memory>
#include <vector>

#include "core/errorlog.h"
#include "core/paths.h"
#include "history/abstract_building.h"
#include "history/art_image.h"
#include "history/world_site.h"
#include "persist/records/world_file.h"
#include "persist/save/folder_sync.h"
#include "persist/save_folders.h"
#include "persist/save_headers.h"
#include "screens/save_listing.h"
#include "units/activity.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// The export's preliminary cleaning. Activities are played out, not stored
// in a world file, so each ends its unfinished events and goes, last first;
// the structures' dated records older than five years fold into their
// running averages.
void clean_before_export()
{
    // World data may be absent, and a site's building list may contain nulls, which are skipped.
    if (world.world_data)
        for (world_sitest *site : world.world_data->sites)
            for (abstract_buildingst *building : site->buildings)
                if (building) fold_old_activity_records(*building, ::year, season_count);

    std::vector<activity_entryst *> &activities = world.activities;
    // Each activity leaves the list before its events end, so code run by end() no longer finds it
    // there. The list is tested afresh on every pass, so an activity added meanwhile would be
    // ended and deleted as well.
    while (!activities.empty()) {
        activity_entryst *activity = activities.back();
        activities.pop_back();
        for (activity_eventst *event : activity->events)
            if (!(event->flags & ACTIVITY_EVENT_FINISHED)) event->end();
        delete activity;
    }
}

// Indexed by stage number, so the order must follow the cases of perform_stage: entry 6 is the
// sorting label and belongs to the dropping of site items. With too few entries the compiler would
// fill the rest with null pointers, which cannot be made into a label.
constexpr const char *STAGE_LABELS[EXPORT_STAGE_DONE] = {
    "Initializing...",
    "Preliminary cleaning...",
    "Offloading units... ",
    "Offloading art images...",
    "Opening file...",
    "Characterizing raw data...",
    "Sorting world information...",
    "Allocating space...",
    "Saving items...",
    "Saving buildings...",
    "Saving entities...",
    "Saving coin information...",
    "Saving map data...",
    "Saving civilized populations...",
    "Saving history...",
    "Saving parameters...",
    "Saving artifacts...",
    "Saving active historical figures...",
    "Saving squads...",
    "Saving formations...",
    "Saving activities...",
    "Saving interactions...",
    "Saving written content...",
    "Saving identities...",
    "Saving incidents...",
    "Saving crimes...",
    "Saving vehicles...",
    "Saving armies...",
    "Saving army controllers...",
    "Saving tracking info...",
    "Saving cultural identities...",
    "Saving agreements...",
    "Saving art forms...",
    "Saving occupations...",
    "Saving belief systems...",
    "Saving image sets...",
    "Saving divination sets...",
    "Closing file...",
    "Synchronizing folders...",
};

// One stage; a failure is the reason, empty on success.
std::string perform_stage(world_export_stagest &progress)
{
    // Leaving the switch by break advances the stage; returning keeps it. An empty reason returned
    // early therefore means success with the same stage still pending.
    compressed_filest &file = progress.file;
    std::string why;
    switch (progress.stage) {
    case 0: break;
    case 1: clean_before_export(); break;
    case EXPORT_STAGE_OFFLOAD_UNITS:
        // A negative position means the offload has not begun, so the folder is created once,
        // ahead of the first unit.
        if (progress.offload.position < 0) create_folder(relative_pathst("save/current"));
        offload_next_unit(world, progress.offload);
        // With 3 units queued, positions 1 and 2 return here and keep stage 2 pending, while
        // position 3 goes on to the next stage. An empty queue passes straight through.
        if (size_t(progress.offload.position) < progress.offload.units.size()) return why;  // more units to go
        break;
    case 3:
        create_folder(relative_pathst("save/current"));
        offload_art_image_chunks(world.art_images);
        break;
    case WORLD_FILE_OPEN_STAGE: {
        // The world list is read only for its warning: a damaged world header
        // elsewhere under save/ is told now, before this export adds its own.
        {
            std::vector<std::unique_ptr<region_headerst>> worlds;
            list_world_headers(worlds);
        }
        if (world.world_data) world.world_data->rebuild_reclaim_sites();
        region_headerst header;
        fill_world_file_header(header, progress.folder, progress.title);
        // A file that cannot be opened ends the export here: writing on into
        // nothing and synchronising would replace a good world file.
        if (!open_world_file_for_writing(file, path_preferred(relative_pathst("save/current/world.dat")), header, why))
            return why;
        break;
    }
    // The items go before stage 7, so the sections from there on are written without them.
    case 6:
        if (world.world_data) world.world_data->drop_site_items_for_export();
        break;
    case WORLD_FILE_CLOSE_STAGE:
        if (!close_world_file(file, why)) return why;
        break;
    // The working folder is emptied only after the synchronisation succeeded; on failure the
    // finished file stays in save/current.
    case EXPORT_STAGE_SYNC:
        if (!sync_save_folder(progress.folder, false)) return "save/" + progress.folder + " could not be replaced";
        clear_working_folder("save/current");
        break;
    default:
        if (progress.stage < WORLD_FILE_FIRST_SECTION_STAGE || progress.stage >= WORLD_FILE_CLOSE_STAGE) return why;
        write_world_file_stage(file, progress.stage);
        // The section writer's outcome is read from the stream. The fallback text matters, because
        // an empty reason would be taken for success by the caller.
        if (file.failed())
            return file.error_text().empty() ? std::string("the world file could not be written") : file.error_text();
        break;
    }
    ++progress.stage;
    return why;
}

} // namespace

bool run_world_export_stage(world_export_stagest &progress, std::string &error)
{
    error.clear();
    if (progress.stage < 0 || progress.stage >= EXPORT_STAGE_DONE) return true;
    std::string why;
    try {
        why = perform_stage(progress);
        // Success does not imply that the stage advanced, as the unit offload shows.
        if (why.empty()) return true;
    } catch (const std::exception &failure) {
        why = failure.what();
        if (why.empty()) why = "Unknown exception";
    }
    // The stream can be open if a stage between the opening and the close failed; closing it lets
    // go of the unfinished file.
    if (progress.file.is_open()) progress.file.close();
    error = REGION_EXPORT_ERROR + why;
    errorlog_write_string(error);
    return false;
}

std::string world_export_stage_label(const world_export_stagest &progress)
{
    if (progress.stage < 0 || progress.stage >= EXPORT_STAGE_DONE) return {};
    std::string label = STAGE_LABELS[progress.stage];
    // At position 12 of 40 the label reads "Offloading units... 12/40"; before the first call
    // there is no queue to show.
    if (progress.stage == EXPORT_STAGE_OFFLOAD_UNITS && progress.offload.position >= 0)
        label += std::to_string(progress.offload.position) + "/" + std::to_string(progress.offload.units.size());
    return label;
}

bool export_world(const std::string &folder, const std::string &title, std::string &error)
{
    world_export_stagest progress;
    progress.folder = folder;
    progress.title = title;
    // The loop makes more than 39 rounds when several units are offloaded, as each of them takes a
    // call of its own.
    while (progress.stage < EXPORT_STAGE_DONE)
        if (!run_world_export_stage(progress, error)) return false;
    return true;
}

#include "persist/save/world_export.h"

#include <exception>
#include <vector>

#include "core/errorlog.h"
#include "core/paths.h"
#include "history/abstract_building.h"
#include "history/world_site.h"
#include "persist/records/stale_incidents.h"
#include "persist/records/world_file.h"
#include "persist/save/folder_sync.h"
#include "persist/save_folders.h"
#include "persist/save_headers.h"
#include "units/activity.h"
#include "units/unit_offload.h"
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
    if (world.world_data)
        for (world_sitest *site : world.world_data->sites)
            for (abstract_buildingst *building : site->buildings)
                if (building) fold_old_activity_records(*building, ::year, season_count);

    std::vector<activity_entryst *> &activities = world.activities;
    while (!activities.empty()) {
        activity_entryst *activity = activities.back();
        activities.pop_back();
        for (activity_eventst *event : activity->events)
            if (!(event->flags & ACTIVITY_EVENT_FINISHED)) event->end();
        delete activity;
    }
}

} // namespace

bool export_world(const std::string &folder, const std::string &title, std::string &error)
{
    error.clear();
    auto report = [&error](const std::string &why) {
        error = REGION_EXPORT_ERROR + (why.empty() ? std::string("Unknown exception") : why);
        errorlog_write_string(error);
        return false;
    };
    try {
        clean_before_export();
        if (world.world_data) world.world_data->drop_site_items_for_export();
        create_folder(relative_pathst("save/current"));
        // Figures' units off the map go to their chunk files in the working
        // folder, which the folder copy below carries into the world's.
        offload_units(world);
        region_headerst header;
        fill_world_file_header(header, folder, title);
        std::string why;
        if (!write_world_file(path_preferred(relative_pathst("save/current/world.dat")), header, why))
            return report(why);
        if (!sync_save_folder(folder, false)) return report("save/" + folder + " could not be replaced");
        clear_working_folder("save/current");
    } catch (const std::exception &failure) {
        return report(failure.what());
    }
    return true;
}

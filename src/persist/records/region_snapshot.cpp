/*
 * Writes a side file with the population of each site in the world data: ids and totals go into
 * two parallel lists, where equal positions belong to the same site. Both functions only read the
 * world data. A failed open leaves early, while an error during writing becomes an exception, so
 * one handler reports it and the file is closed afterwards.
 */
#include "persist/records/region_snapshot.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/init.h"
#include "core/paths.h"
#include "core/version.h"
#include "history/agreement.h"
#include "history/world_site.h"
#include "ui/modals.h"
#include "world/calendar.h"
#include "worldgen/world_data.h"

int32_t site_population_total(const world_sitest &site)
{
    if (site_controlling_entity(site) == -1) return 0;
    int32_t total = int32_t(site.resident_nemesis_ids.size());
    // With 5 resident ids and groups counting 10 and 20, the total is 5 + 10 + 20 = 35.
    for (const site_population_entryst &group : site.population_entries) total += group.count;
    return total;
}

void write_region_snapshot(const world_datast *data)
{
    create_folder(relative_pathst("save/current"));
    const std::string name = "save/current/region_snapshot-" + std::to_string(::year) + ".dat";
    compressed_filest file;
    file.use_save_buffers();
    file.clear_error();
    if (!file.open(path_preferred(relative_pathst(name)).string(), false)) {
        // Nothing reads the file again, so the game goes on; the log says why
        // it is missing.
        errorlog_write_string("Could not open " + name + " to write the region snapshot");
        return;
    }
    file.compressed = init.media_flags.is_set(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
    try {
        file.write_file_int32(version);
        file.write_file_int32(file.compressed ? 1 : 0);
        file.write_int32(::year);
        std::vector<int32_t> ids, totals;
        // Null world data still writes both lists, each empty, so the file keeps its layout.
        if (data)
            for (const world_sitest *site : data->sites) {
                ids.push_back(site->id);
                totals.push_back(site_population_total(*site));
            }
        file.write_int_vector(ids);
        file.write_int_vector(totals);
        file.write_byte(0);  // the chunk grid: this build keeps none
        // The stream's error state is looked at once, after the last write, and joins the
        // exception path here.
        if (file.failed()) throw std::runtime_error(file.error_text());
    } catch (const std::exception &failure) {
        const std::string text = (*failure.what() ? std::string(failure.what()) : std::string("Unknown exception")) +
                                 " saving file " + name;
        warning_modal_ok(text, {});
        errorlog_write_string(text);
    }
    file.close();
}

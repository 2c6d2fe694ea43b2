#include "persist/records/world_list_sections.h"

#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "history/incident.h"
#include "history/occupation.h"
#include "history/world_history.h"
#include "keepstead/military_records.h"
#include "world/world.h"

namespace {

// Every record of the load-order list reads itself. A reader that refused
// its record without a stream failure still leaves every later section out
// of step.
template <class T, class... Version>
bool read_each(compressed_filest &file, const std::vector<T *> &records, const char *what, Version... version)
{
    for (T *record : records) {
        if (record->read_file(file, version...)) continue;
        if (!file.failed())
            file.fail_damaged(std::string(what) + " " + std::to_string(record->id) + " could not be read");
        return false;
    }
    return !file.failed();
}

} // namespace

void write_schedules_section(compressed_filest &file)
{
    for (const schedulest *schedule : world.schedules_saved) schedule->write_file(file);
}

bool read_schedules_section(compressed_filest &file) { return read_each(file, world.schedules_saved, "schedule"); }

void write_incidents_section(compressed_filest &file)
{
    for (const incidentst *incident : world.incidents) incident->write_file(file);
}

bool read_incidents_section(compressed_filest &file) { return read_each(file, world.incidents_saved, "incident"); }

void write_occupations_section(compressed_filest &file)
{
    for (const occupationst *occupation : world.occupations) occupation->write_file(file);
}

bool read_occupations_section(compressed_filest &file, int32_t file_version)
{
    return read_each(file, world.occupations_saved, "occupation", file_version);
}

void write_world_section(compressed_filest &file) { world.history.write_file(file); }

bool read_world_section(compressed_filest &file, int32_t file_version)
{
    if (world.history.read_file(file, file_version)) return !file.failed();
    if (!file.failed()) file.fail_damaged("the world history could not be read");
    return false;
}

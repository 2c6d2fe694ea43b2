#include "persist/records/world_list_sections.h"

#include <memory>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "history/entity.h"
#include "history/entity_population.h"
#include "history/incident.h"
#include "history/occupation.h"
#include "history/world_history.h"
#include "keepstead/military_records.h"
#include "world/map_event_lists.h"
#include "world/midmap_tile_record.h"
#include "world/world.h"
#include "world/world_lists.h"
#include "world/world_section_parts.h"
#include "worldgen/world_data.h"

namespace {

// First version whose world section holds the embark tile builder's lists.
constexpr int32_t BUILDER_RECORDS_VERSION = 3548;
// First version whose world section holds the whole world data section, the
// embark-tile records among its lists.
constexpr int32_t WORLD_DATA_VERSION = 3550;

void write_world_data(compressed_filest &file)
{
    if (world.world_data) {
        world.world_data->write_file(file, false);
    } else {
        // A world without map data writes an empty one, so that the section
        // keeps its layout.
        const world_datast none;
        none.write_file(file, false);
    }
}

bool read_world_data(compressed_filest &file, int32_t file_version)
{
    auto data = std::make_unique<world_datast>();
    if (!data->read_file(file, file_version, false)) {
        if (!file.failed()) file.fail_damaged("the world data could not be read");
        return false;
    }
    delete world.world_data;
    world.world_data = data.release();
    return true;
}

bool read_tile_records(compressed_filest &file, int32_t file_version)
{
    if (world.world_data) return read_midmap_tile_records(*world.world_data, file, file_version);
    // A world without map data writes no records; one read anyway brings its
    // own map data along rather than being dropped.
    auto data = std::make_unique<world_datast>();
    if (!read_midmap_tile_records(*data, file, file_version)) return false;
    if (!data->midmap_tile_records.empty()) world.world_data = data.release();
    return true;
}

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

bool read_incidents_section(compressed_filest &file, int32_t file_version)
{
    return read_each(file, world.incidents_saved, "incident", file_version);
}

void write_entities_section(compressed_filest &file)
{
    for (const historical_entityst *entity : world.entities_saved) entity->write_file(file, false);
}

bool read_entities_section(compressed_filest &file, int32_t file_version)
{
    for (historical_entityst *entity : world.entities_saved) {
        const int32_t listed = entity->id;
        if (!entity->read_file(file, false, file_version)) {
            if (!file.failed()) file.fail_damaged("entity " + std::to_string(listed) + " could not be read");
            return false;
        }
        // The entity list is sorted by the ids the space allocation listed.
        if (entity->id != listed)
            return file.fail_damaged("entity " + std::to_string(listed) + " holds the record of entity " +
                                     std::to_string(entity->id));
    }
    return !file.failed();
}

void write_occupations_section(compressed_filest &file)
{
    for (const occupationst *occupation : world.occupations) occupation->write_file(file);
}

bool read_occupations_section(compressed_filest &file, int32_t file_version)
{
    return read_each(file, world.occupations_saved, "occupation", file_version);
}

void write_world_section(compressed_filest &file)
{
    write_local_map(world, file);
    write_world_settings(world, file);
    write_world_data(file);
    write_stored_spoor(world, file);
    write_builder_records(world, file);
    file.write_int32(int32_t(world.entity_populations.size()));
    for (const entity_populationst *population : world.entity_populations) population->write_file(file);
    world.history.write_file(file);
    write_world_int_lists(world.world_lists, file);
    write_named_list_records(world.world_lists.named_records, file);
    write_id_list_records(world.world_lists.id_list_records, file);
    write_world_closing_values(world, file);
}

bool read_world_section(compressed_filest &file, int32_t file_version)
{
    if (!read_local_map(world, file, file_version) || !read_world_settings(world, file)) return false;
    if (file_version >= WORLD_DATA_VERSION) {
        if (!read_world_data(file, file_version)) return false;
    } else if (file_version >= TILE_RECORDS_VERSION) {
        // Files before the world data section hold only its embark-tile
        // records; older ones none, and the world's stay as they are.
        if (!read_tile_records(file, file_version)) return false;
    }
    if (!read_stored_spoor(world, file, file_version)) return false;
    // Older files keep no records of the embark tile builder.
    if (file_version >= BUILDER_RECORDS_VERSION && !read_builder_records(world, file)) return false;
    clear_owned_pointer_list(world.entity_populations);
    int32_t count = 0;
    if (!file.read_record_count(count, "entity population")) return false;
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        auto *population = new entity_populationst();
        world.entity_populations.push_back(population);
        population->read_file(file, file_version);
    }
    if (file.failed()) return false;
    if (!world.history.read_file(file, file_version)) {
        if (!file.failed()) file.fail_damaged("the world history could not be read");
        return false;
    }
    if (!read_world_int_lists(world.world_lists, file) ||
        !read_named_list_records(world.world_lists.named_records, file) ||
        !read_id_list_records(world.world_lists.id_list_records, file))
        return false;
    return read_world_closing_values(world, file);
}

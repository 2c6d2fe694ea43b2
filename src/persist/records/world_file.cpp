/*
 * Writes the world to one stream and loads it back. Writing goes from open_world_file_for_writing
 * through the numbered stages to close_world_file; reading takes the head first and then the body
 * from the same open stream. The record directory comes before the bodies: on loading it makes the
 * records empty and sets the load orders by which they are filled. Sections are found by position
 * alone, so the reads have to repeat the order of the stages exactly.
 */
#include "persist/records/world_file.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "core/version.h"
#include "core/init.h"
#include "core/paths.h"
#include "history/entity.h"
#include "history/entity_pool.h"
#include "history/entity_population.h"
#include "history/incident.h"
#include "history/nemesis.h"
#include "history/occupation.h"
#include "history/world_history.h"
#include "objects/artifact_record.h"
#include "objects/coin_batch.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_load.h"
#include "persist/load/empty_records.h"
#include "persist/records/coins_section.h"
#include "persist/records/play_sections.h"
#include "persist/records/object_sections.h"
#include "persist/records/raw_characterisation.h"
#include "persist/records/world_collection_sections.h"
#include "persist/records/world_list_sections.h"
#include "persist/save/save_sections.h"
#include "persist/save_headers.h"
#include "world/calendar.h"
#include "world/next_ids.h"
#include "world/pooled_stores.h"
#include "world/world.h"
#include "world/world_lists.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_data.h"

namespace {

// The counters of jobs, schedules, projectiles and flow guides: an exported
// world holds none of those records, so its header leaves them out.
bool counter_left_out(int32_t index)
{
    // Filling and restoring the header both ask this, which keeps their slots aligned. The slots
    // close up over the gaps: counter 5 uses slot 5, counter 9 slot 6, counter 10 slot 7 and
    // counter 12 slot 8. Changing the set changes the meaning of the slots in files already
    // written.
    return index == 6 || index == 7 || index == 8 || index == 11;
}

template <class T> void write_ids(compressed_filest &file, const std::vector<T *> &list)
{
    file.write_int32(int32_t(list.size()));
    // A null entry still writes an id, -1, so that the number of ids matches the count before
    // them.
    for (const T *record : list) file.write_int32(record ? record->id : -1);
}

// A collection without a stored form: written only empty, so that no
// world.dat claims records its body lacks.
template <class T> void write_none(compressed_filest &file, const std::vector<T *> &list, const char *what)
{
    // Failing the stream here lets the export end with an error at close_world_file instead of
    // silently dropping the records.
    if (!list.empty()) {
        file.fail_damaged(std::to_string(list.size()) + " " + what + " records cannot be exported by this version");
        return;
    }
    file.write_int32(0);
}

// Reads the count that write_none wrote. Any count but zero stops the load, because the ids after
// it could not be turned into records and the stream position would be lost.
bool read_none(compressed_filest &file, const char *what)
{
    int32_t n = 0;
    if (!file.read_record_count(n, what)) return false;
    if (n == 0) return true;
    return file.fail_damaged(std::to_string(n) + " " + what + " records cannot be loaded by this version");
}

// A record a load made that no list will hold; entities go back to their store.
template <class T> void discard_unlisted(T *record) { delete record; }
// For an entity pointer, overload resolution prefers this function to the template, so an entity
// from the pool is never passed to delete.
void discard_unlisted(historical_entityst *record) { entity_pool_release(record); }

// Reads a count and then each id, one record made per id: listed by id (a
// repeated id stays out of that list) and in load order. `reserve` makes room
// for the count first, when the kind's store asks it.
template <class T, class Make>
bool read_id_group(compressed_filest &file, std::vector<T *> &list, std::vector<T *> &saved, const char *what,
                   Make make, void (*reserve)(int64_t) = nullptr)
{
    // Only the load order starts afresh; ids already in the world's list count as repeated below.
    saved.clear();
    int32_t n = 0;
    if (!file.read_record_count(n, what)) return false;
    // Has to come before the first make, since the store is sized from the whole count.
    if (reserve) reserve(n);
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = -1;
        if (!file.read_int32(id)) return false;
        T *record = make();
        // The id is set before the insert because the list is ordered by it.
        record->id = id;
        if (insert_record_by_id(record, list) < 0) {
            // Owned by no list otherwise: a repeated id is damage.
            discard_unlisted(record);
            return file.fail_damaged(std::string(what) + " id " + std::to_string(id) + " repeated");
        }
        saved.push_back(record);
    }
    return true;
}

// Reads back the item part of the directory: a count, then an id and a type for each item. The two
// saved lists grow together, one value of -1 for each item, so an index is valid in both.
bool read_items(compressed_filest &file, worldst &w)
{
    w.items_saved.clear();
    w.items_saved_values.clear();
    int32_t n = 0;
    if (!file.read_record_count(n, "item")) return false;
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = -1;
        if (!file.read_int32(id)) return false;
        // The type follows the id in the stream and decides which kind of item is made, so this
        // call both consumes the type and makes the object.
        itemst *item = load_item_by_type(file);
        if (!item) return false;
        item->id = id;
        // A repeated id stays out of the id list; its body is still read.
        insert_record_by_id(item, w.items.all_items);
        w.items_saved.push_back(item);
        w.items_saved_values.push_back(-1);
    }
    return true;
}

// Works as read_items does, with the building's type read from the stream by
// create_building_for_load. The result of the insert is not tested, so each building made enters
// the load order whether or not its id was already taken.
bool read_buildings(compressed_filest &file, worldst &w)
{
    w.buildings_saved.clear();
    int32_t n = 0;
    if (!file.read_record_count(n, "building")) return false;
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = -1;
        if (!file.read_int32(id)) return false;
        buildingst *building = create_building_for_load(file);
        if (!building) return false;
        building->id = id;
        insert_record_by_id(building, w.building_handler.all);
        w.buildings_saved.push_back(building);
    }
    return true;
}

// Kept apart from read_id_group because a repeated id does not end the load here: the record goes
// into the load order in any case, and the bodies that follow stay in step with the ids.
bool read_nemeses(compressed_filest &file, worldst &w)
{
    w.nemesis.saved.clear();
    int32_t n = 0;
    if (!file.read_record_count(n, "nemesis")) return false;
    // The pool is told the whole count before the first record is taken from it.
    nemesis_pool_reserve_for_load(int64_t(n));
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = -1;
        if (!file.read_int32(id)) return false;
        nemesis_recordst *record = nemesis_pool_new_record();
        record->id = id;
        insert_record_by_id(record, w.nemesis.all);
        w.nemesis.saved.push_back(record);
    }
    return true;
}

// The collections of the record directory between its fixed groups, in file
// order: before the incidents, between incidents and occupations, and after
// the occupations.
constexpr world_collection FIRST_COLLECTIONS[] = {
    world_collection::squads, world_collection::formations, world_collection::interaction_instances,
    world_collection::written_contents, world_collection::identities,
};
// The order is that of stages 25 to 32, and the directory uses the same array for writing and
// reading. Moving an entry moves its ids on both sides, but its body only on the reading side, so
// the stages must be changed with it.
constexpr world_collection LATER_COLLECTIONS[] = {
    world_collection::crimes, world_collection::vehicles, world_collection::armies,
    world_collection::army_controllers, world_collection::army_tracking_info, world_collection::cultural_identities,
    world_collection::agreements, world_collection::poetic_forms, world_collection::musical_forms,
    world_collection::dance_forms, world_collection::scales, world_collection::rhythms,
};
constexpr world_collection LAST_COLLECTIONS[] = {
    world_collection::belief_systems, world_collection::image_sets, world_collection::divination_sets,
};

// Reads the bodies in array order and stops at the first failure. No array names the activities:
// their directory entry is a count of zero and stage 20 writes no body.
template <size_t N>
bool read_bodies(compressed_filest &file, const world_collection (&collections)[N], int32_t file_version)
{
    for (world_collection c : collections)
        if (!read_collection_bodies(file, c, file_version)) return false;
    return true;
}

// The chunk fill positions (the unit chunk's id and next slot, the art image
// chunk's) and the civilized populations, after the world data.
void write_world_populations(compressed_filest &file)
{
    // The widths alternate between 32 and 16 bits and are not stored, so the reader has to take
    // the four values with the same widths in the same order.
    const world_valuesst &v = world.world_values;
    file.write_int32(v.value_e);
    file.write_int16(v.value_e_extra);
    file.write_int32(v.value_f);
    file.write_int16(v.value_f_extra);
    file.write_int32(int32_t(world.entity_populations.size()));
    for (const entity_populationst *population : world.entity_populations) population->write_file(file);
}

bool read_world_populations(compressed_filest &file, int32_t file_version)
{
    // The results of these four reads are not tested one by one; the failure state of the stream
    // is tested at the end of the function.
    world_valuesst &v = world.world_values;
    file.read_int32(v.value_e);
    file.read_int16(v.value_e_extra);
    file.read_int32(v.value_f);
    file.read_int16(v.value_f_extra);
    // The old populations are freed before the count is read, so a failed load does not leave them
    // behind among the new ones.
    clear_owned_pointer_list(world.entity_populations);
    int32_t count = 0;
    if (!file.read_record_count(count, "civilized population")) return false;
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        auto *population = new entity_populationst();
        // Listed before its body is read, so that the world's list already owns it if the read
        // fails.
        world.entity_populations.push_back(population);
        if (!population->read_file(file, file_version) && !file.failed())
            return file.fail_damaged("civilized population " + std::to_string(i) + " could not be read");
    }
    return !file.failed();
}

// The three world tables after the history: the 336-entry id list table,
// the named values and the grouped entries.
void write_world_tables(compressed_filest &file)
{
    write_world_int_lists(world.world_lists, file);
    write_named_list_records(world.world_lists.named_records, file);
    write_id_list_records(world.world_lists.id_list_records, file);
}

bool read_world_tables(compressed_filest &file)
{
    // The chain stops at the first table that fails, because the next one could no longer be found
    // at its place in the stream.
    return read_world_int_lists(world.world_lists, file) &&
           read_named_list_records(world.world_lists.named_records, file) &&
           read_id_list_records(world.world_lists.id_list_records, file);
}

// The parameter set the world was made with, the version number of the
// program writing it and the version text of the program that made it.
void write_generation_record(compressed_filest &file)
{
    // The parameters come first and the reader takes them with the file version, which is a
    // different number from the program version written after them.
    world.world_gen_params.write_file(file);
    file.write_int32(version);
    file.write_string(world.worldgen.version_text);
}

bool read_generation_record(compressed_filest &file, int32_t file_version)
{
    if (!world.world_gen_params.read_file(file, file_version)) {
        if (!file.failed()) file.fail_damaged("the world generation parameters could not be read");
        return false;
    }
    // Read only to move past the number in the stream; the value is not kept.
    int32_t made_by = 0;
    file.read_int32(made_by);
    return file.read_string(world.worldgen.version_text);
}

// Sets the message once. A text already in error stays, then the stream's own text is preferred,
// and the fallback is used when the stream has none.
void check_stream(const compressed_filest &file, std::string &error, const char *fallback)
{
    if (error.empty()) error = file.error_text().empty() ? fallback : file.error_text();
}

} // namespace

void fill_world_file_header(region_headerst &header, const std::string &folder, const std::string &title)
{
    // Starts from an empty header, so that nothing from an earlier use remains. Without world data
    // the name and the world flags keep their default values.
    header = region_headerst();
    if (const world_datast *data = world.world_data) {
        header.world_name_record = data->name;
        data->name.get_native_name(header.world_name);
        std::copy(std::begin(data->world_flags), std::end(data->world_flags), std::begin(header.world_flags));
    }
    header.folder_name = folder;
    header.portable = portable_mode();
    const relative_pathst relative("save/" + folder);
    // The same relative path is placed under the install folder in portable mode and under the
    // preferences folder otherwise.
    header.folder_path = header.portable ? path_in_install_folder(relative) : path_in_pref_folder(relative);

    // The whole identity is copied first and single fields are replaced afterwards; the other way
    // round, the copy would undo them.
    header.identity = world.identity;
    header.identity.world_title = title;
    header.identity.extra_text.clear();
    header.identity.year = ::year;
    header.identity.year_tick = season_count;
    header.identity.kind = WORLD_FILE_EXPORTED_WORLD;

    // The counters hold the next free id and the header holds the last one given: a counter of 120
    // is stored as 119, and an unused counter of 0 as -1. Filling stops when the header's slots
    // run out.
    int32_t *const *counters = next_global_id_counters();
    int32_t at = 0;
    for (int32_t i = 0; i < NEXT_GLOBAL_ID_COUNT && at < REGION_HEADER_LAST_IDS; ++i)
        if (!counter_left_out(i)) header.last_ids[at++] = *counters[i] - 1;
}

// Undoes the header's subtraction: 119 becomes 120 and -1 becomes 0. The left-out counters restart
// at 0, as the file holds none of their records. A counter beyond the header's last slot keeps the
// value it had before the call.
void restore_world_file_counters(const region_headerst &header)
{
    int32_t *const *counters = next_global_id_counters();
    int32_t at = 0;
    for (int32_t i = 0; i < NEXT_GLOBAL_ID_COUNT; ++i) {
        if (counter_left_out(i)) {
            *counters[i] = 0;
        } else if (at < REGION_HEADER_LAST_IDS) {
            *counters[i] = header.last_ids[at++] + 1;
        }
    }
}

// Lists the records by id and also sets the load orders in the world, so it must run before the
// sections that write bodies. Each snapshot is taken together with its ids; adding or removing
// records between this stage and the body stages would part the two.
void write_record_directory(compressed_filest &file)
{
    worldst &w = world;

    w.items_saved.clear();
    w.items_saved_values.clear();
    file.write_int32(int32_t(w.items.all_items.size()));
    for (itemst *item : w.items.all_items) {
        file.write_int32(item->id);
        // The type is stored beside the id because the reader must make an object of the right
        // kind before any body is read.
        file.write_int32(item->get_type());
        w.items_saved.push_back(item);
    }
    w.buildings_saved.clear();
    file.write_int32(int32_t(w.building_handler.all.size()));
    for (buildingst *building : w.building_handler.all) {
        file.write_int32(building->id);
        file.write_int32(building->get_type());
        w.buildings_saved.push_back(building);
    }
    w.entities_saved = w.entities;
    write_ids(file, w.entities);
    w.nemesis.saved = w.nemesis.all;
    write_ids(file, w.nemesis.all);
    w.artifacts_saved = w.artifacts;
    write_ids(file, w.artifacts);
    // For coin batches the count is enough, since a batch is known by its place in the list and
    // has no id to store.
    file.write_int32(int32_t(w.coin_batches.size()));

    write_collection_ids(file, world_collection::squads);
    write_collection_ids(file, world_collection::formations);
    // The export dissolves the activities first; their events have no
    // stored form.
    write_none(file, w.activities, "activity");
    // These three follow the activity count in the stream; squads and formations stand before it,
    // which is why they are written apart.
    for (world_collection c : {world_collection::interaction_instances, world_collection::written_contents,
                               world_collection::identities})
        write_collection_ids(file, c);
    w.incidents_saved = w.incidents;
    write_ids(file, w.incidents);
    for (world_collection c : LATER_COLLECTIONS) write_collection_ids(file, c);
    w.occupations_saved = w.occupations;
    write_ids(file, w.occupations);
    for (world_collection c : LAST_COLLECTIONS) write_collection_ids(file, c);
}

// Mirrors write_record_directory group by group and returns at the first failure. Records made up
// to then stay in the world's lists, so the caller has to treat the world as partly loaded.
bool read_record_directory(compressed_filest &file, int32_t file_version)
{
    (void)file_version;  // the directory's layout never changed
    worldst &w = world;
    if (!read_items(file, w) || !read_buildings(file, w)) return false;
    // Entities are the one group read here through read_id_group that gives a reserve function,
    // because they come from a store.
    if (!read_id_group(file, w.entities, w.entities_saved, "entity", allocate_entity, entity_pool_reserve_for_load))
        return false;
    if (!read_nemeses(file, w)) return false;
    if (!read_id_group(file, w.artifacts, w.artifacts_saved, "artifact", [] { return new artifact_recordst(true); }))
        return false;
    // Up to 32768 batches are accepted, which gives places 0 to 32767, the range a signed 16-bit
    // number can hold.
    int32_t coins = 0;
    if (!file.read_record_count(coins, "coin")) return false;
    // A batch is an item's place in the list: a damaged count must not
    // allocate without bound, so the list grows as records arrive.
    if (coins > int32_t(INT16_MAX) + 1) return file.fail_damaged("coin count " + std::to_string(coins) + " out of range");
    // Unlike the id groups, the batches are replaced: the old ones are freed and empty ones take
    // their places.
    clear_owned_pointer_list(w.coin_batches);
    for (int32_t i = 0; i < coins; ++i) append_empty_record(w.coin_batches);
    if (!read_collection_ids(file, world_collection::squads) ||
        !read_collection_ids(file, world_collection::formations) || !read_none(file, "activity"))
        return false;
    for (world_collection c : {world_collection::interaction_instances, world_collection::written_contents,
                               world_collection::identities})
        if (!read_collection_ids(file, c)) return false;
    if (!read_id_group(file, w.incidents, w.incidents_saved, "incident", [] { return new incidentst(); }))
        return false;
    for (world_collection c : LATER_COLLECTIONS)
        if (!read_collection_ids(file, c)) return false;
    if (!read_id_group(file, w.occupations, w.occupations_saved, "occupation", [] { return new occupationst(); }))
        return false;
    for (world_collection c : LAST_COLLECTIONS)
        if (!read_collection_ids(file, c)) return false;
    return true;
}

// Leaves the stream open and placed behind the header, ready for the first stage. On failure error
// holds the message and no stage may be run.
bool open_world_file_for_writing(compressed_filest &file, const std::filesystem::path &path,
                                 const region_headerst &header, std::string &error)
{
    error.clear();
    file.use_save_buffers();
    // Drops a failure left from an earlier use of the same stream object, which would otherwise be
    // reported for this file.
    file.clear_error();
    if (!file.open(path.string(), false)) {
        error = "could not open " + path.string() + " for writing";
        return false;
    }
    file.compressed = init.media_flags.is_set(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
    // The version and the compression flag have to come first: the reader needs both before it can
    // set up the stream for the rest. The 16-bit zero after them is read and dropped.
    file.write_file_int32(CURRENT_SAVE_VERSION);
    file.write_file_int32(file.compressed ? 1 : 0);
    file.write_int16(0);
    header.write_file(file);
    return true;
}

// Writes one section per call and reports nothing; a failure stays in the stream until
// close_world_file tests it. A caller may spread the calls out, but the stages must run once each
// in rising order. A number without a case, such as 6, writes nothing.
void write_world_file_stage(compressed_filest &file, int32_t stage)
{
    switch (stage) {
    case 5: write_raw_characterisation_section(file); return;
    case 7: write_record_directory(file); return;
    case 8: write_items_section(file); return;
    case 9: write_buildings_section(file); return;
    case 10: write_entities_section(file); return;
    case 11: write_coins_section(file); return;
    case 12:
        // The world data without its region details: those are rebuilt for play.
        if (world.world_data) {
            world.world_data->write_file(file, true);
        } else {
            // The reader expects world data in every file, so an empty record is written in its
            // place when the world has none.
            const world_datast none;
            none.write_file(file, true);
        }
        return;
    case 13: write_world_populations(file); return;
    case 14:
        // The history and the tables share a stage, but the reader treats them apart: older files
        // have the history without the tables.
        world.history.write_file(file);
        write_world_tables(file);
        return;
    case 15: write_generation_record(file); return;
    case 16: write_artifacts_section(file); return;
    case 17: write_nemeses_section(file); return;
    case 18: write_collection_bodies(file, world_collection::squads); return;
    case 19: write_collection_bodies(file, world_collection::formations); return;
    case 20: return;  // activities were dissolved by the export's cleaning
    case 21: write_collection_bodies(file, world_collection::interaction_instances); return;
    case 22: write_collection_bodies(file, world_collection::written_contents); return;
    case 23: write_collection_bodies(file, world_collection::identities); return;
    case 24: write_incidents_section(file); return;
    case 25: write_collection_bodies(file, world_collection::crimes); return;
    case 26: write_collection_bodies(file, world_collection::vehicles); return;
    case 27: write_collection_bodies(file, world_collection::armies); return;
    case 28: write_collection_bodies(file, world_collection::army_controllers); return;
    case 29: write_collection_bodies(file, world_collection::army_tracking_info); return;
    case 30: write_collection_bodies(file, world_collection::cultural_identities); return;
    case 31: write_collection_bodies(file, world_collection::agreements); return;
    case 32:
        // Five collections in one stage. The order repeats the end of LATER_COLLECTIONS, by which
        // they are read.
        for (world_collection c : {world_collection::poetic_forms, world_collection::musical_forms,
                                   world_collection::dance_forms, world_collection::scales, world_collection::rhythms})
            write_collection_bodies(file, c);
        return;
    case 33: write_occupations_section(file); return;
    case 34: write_collection_bodies(file, world_collection::belief_systems); return;
    case 35: write_collection_bodies(file, world_collection::image_sets); return;
    case 36: write_collection_bodies(file, world_collection::divination_sets); return;
    default: return;
    }
}

// Appends the date and then closes the stream. The file is complete only if this returns true, as
// failures of the earlier stages are first reported here.
bool close_world_file(compressed_filest &file, std::string &error)
{
    file.write_byte(uint8_t(season));
    file.write_int32(season_timer);
    file.write_int32(season_count);
    file.write_int32(::year);
    // Tested before closing, so that the message of the write failure is the one kept.
    const bool ok = !file.failed();
    if (!ok) check_stream(file, error, "the world file could not be written");
    // The close comes first in the condition, so it runs after a failed write as well.
    if (!file.close() && ok) {
        check_stream(file, error, "the world file could not be closed");
        return false;
    }
    return ok;
}

bool write_world_file(const std::filesystem::path &path, const region_headerst &header, std::string &error)
{
    compressed_filest file;
    if (!open_world_file_for_writing(file, path, header, error)) return false;
    // Runs on after a failed stage without testing it; close_world_file reports the failure at the
    // end.
    for (int32_t stage = WORLD_FILE_FIRST_SECTION_STAGE; stage < WORLD_FILE_CLOSE_STAGE; ++stage)
        write_world_file_stage(file, stage);
    return close_world_file(file, error);
}

// On success the stream stays open behind the raw characterisation, where read_world_file_body has
// to go on. On failure after opening it is closed here, and the caller must not read the body.
bool read_world_file_head(compressed_filest &file, const std::filesystem::path &path, int32_t &file_version,
                          region_headerst &header, raw_characterisationst &raw, std::string &error)
{
    error.clear();
    file.use_save_buffers();
    file.clear_error();
    if (!file.open(path.string(), true)) {
        error = "could not open " + path.string();
        return false;
    }
    int32_t compressed = 0;
    if (!file.read_file_int32(file_version) || !file.read_file_int32(compressed)) {
        error = "the world file is too short";
        file.close();
        return false;
    }
    // Refused before the header is read, since a newer layout could not be followed. Older
    // versions pass and are handled by the readers that take the version.
    if (file_version > CURRENT_SAVE_VERSION) {
        error = "the world file was written by a newer version (" + std::to_string(file_version) + ")";
        file.close();
        return false;
    }
    // Has to be set before the reads below, which already depend on how the rest of the file is
    // stored.
    file.compressed = compressed != 0;
    int16_t ignored = 0;
    // The last read takes what stage 5 wrote, so that the raw characterisation is known before any
    // record is made.
    if (!file.read_int16(ignored) || !header.read_file(file, file_version) || !raw.read_file(file, file_version)) {
        check_stream(file, error, "the world file header could not be read");
        file.close();
        return false;
    }
    return true;
}

// Goes on where read_world_file_head stopped and closes the stream whether or not the load
// succeeds. It fills the global world directly, so after a failure the world may hold part of the
// file.
bool read_world_file_body(compressed_filest &file, int32_t file_version, std::string &error)
{
    error.clear();
    // The directory has to be first, because the sections after it fill the records it made.
    bool ok = read_record_directory(file, file_version) && read_items_section(file, file_version) &&
              read_buildings_section(file, file_version) && read_entities_section(file, file_version) &&
              read_coins_section(file);
    if (ok) {
        // Read into a fresh record, so the world's present data is replaced only after a complete
        // read; on failure the new record is freed and the old one stays.
        auto data = std::make_unique<world_datast>();
        ok = data->read_file(file, file_version, true);
        if (ok) {
            delete world.world_data;
            world.world_data = data.release();
        }
    }
    // Files before this version go from the world data straight to the history and from there to
    // the artifacts, so the populations, the tables and the generation record are passed over.
    const bool full = file_version >= WORLD_FILE_TABLES_VERSION;
    ok = ok && (!full || read_world_populations(file, file_version)) && world.history.read_file(file, file_version) &&
         (!full || (read_world_tables(file) && read_generation_record(file, file_version))) &&
         read_artifacts_section(file) &&
         read_nemeses_section(file, file_version) && read_bodies(file, FIRST_COLLECTIONS, file_version) &&
         read_incidents_section(file, file_version) && read_bodies(file, LATER_COLLECTIONS, file_version) &&
         read_occupations_section(file, file_version) && read_bodies(file, LAST_COLLECTIONS, file_version);
    // The season is read as a signed byte into a local and assigned only when everything has
    // succeeded. The other three values go straight into the globals as they are read.
    int8_t read_season = 0;
    ok = ok && file.read_byte(read_season) && file.read_int32(season_timer) && file.read_int32(season_count) &&
         file.read_int32(::year);
    if (ok) season = read_season;
    if (!ok) check_stream(file, error, "the world file could not be read");
    if (!file.close() && ok) {
        check_stream(file, error, "the world file could not be closed");
        return false;
    }
    return ok;
}

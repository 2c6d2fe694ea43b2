#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "defs/item_types.h"
#include "history/entity.h"
#include "history/entity_pool.h"
#include "history/incident.h"
#include "history/nemesis.h"
#include "history/occupation.h"
#include "keepstead/military_records.h"
#include "keepstead/plotinfo.h"
#include "keepstead/visit_records.h"
#include "objects/coin_batch.h"
#include "objects/artifact_record.h"
#include "keepstead/report.h"
#include "keepstead/work_order.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_load.h"
#include "objects/job.h"
#include "objects/machine.h"
#include "persist/load/empty_records.h"
#include "persist/records/world_collection_sections.h"
#include "persist/save/space_allocation.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/unit_store.h"
#include "world/constructions.h"
#include "world/flow_guides.h"
#include "world/flows.h"
#include "world/map_event_lists.h"
#include "world/plant.h"
#include "world/pooled_stores.h"
#include "world/world.h"

namespace {

// No list of a save holds more records than this; a larger count is damage,
// refused before anything is allocated for it.
constexpr int32_t MAX_GROUP_COUNT = 50000000;
// Words read at once, and the most room reserved ahead of the data.
constexpr int64_t WORD_CHUNK = 16384;
constexpr size_t MAX_RESERVE = 1u << 20;

uint32_t byteswap32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

// Files the records of `all` whose ids the group names into the in-play list;
// an id that names nothing is logged ("NULL play item on load: id #4") and
// skipped.
template <class T>
void list_in_play(const std::vector<int32_t> &ids, const std::vector<T *> &all, std::vector<T *> &in_play,
                  const char *what)
{
    for (int32_t id : ids) {
        const int32_t at = id == -1 ? -1 : id_vector_search(all, id);
        if (at < 0) {
            std::string line = "NULL play ";
            line += what;
            line += " on load: id #";
            line += std::to_string(id);
            errorlog_write_string(line);
            continue;
        }
        insert_record_by_id(all[size_t(at)], in_play);
    }
}

struct group_readerst {
    compressed_filest &file;

    bool count(int32_t &n, const char *what)
    {
        n = 0;
        if (!file.read_record_count(n, what)) return false;
        if (n > MAX_GROUP_COUNT) return file.fail_damaged(std::string(what) + " count " + std::to_string(n) +
                                                          " out of range");
        return true;
    }

    // A group of records this program does not create yet: only an empty one
    // can be read; anything else would leave every later section out of step.
    // Records this program writes the ids of but cannot keep yet: the ids
    // are read past and the records dropped with one line, so the rest of
    // the save still loads.
    bool dropped(const char *what)
    {
        int32_t n = 0;
        if (!count(n, what)) return false;
        for (int32_t i = 0; i < n; ++i) {
            int32_t id = -1;
            if (!file.read_int32(id)) return false;
        }
        if (n > 0)
            errorlog_write_string("Load Game: " + std::string(what) + " records dropped: " + std::to_string(n));
        return true;
    }

    bool none(const char *what)
    {
        int32_t n = 0;
        if (!count(n, what)) return false;
        if (n == 0) return true;
        return file.fail_damaged(std::to_string(n) + " " + what + " records cannot be loaded by this version");
    }

    template <class T> bool count_only(std::vector<T *> &list, const char *what)
    {
        return made(what, [&list] { append_empty_record(list); });
    }

    // A group whose records are made by their own constructor.
    template <class Make> bool made(const char *what, Make make)
    {
        int32_t n = 0;
        if (!count(n, what)) return false;
        for (int32_t i = 0; i < n; ++i) make();
        return true;
    }

    // n int32 words appended to `out`, read a chunk at a time: one read per
    // chunk instead of one per word, and memory that never runs ahead of
    // the data a damaged count claims.
    bool words(std::vector<int32_t> &out, int64_t n)
    {
        while (n > 0) {
            const int32_t part = int32_t(std::min<int64_t>(n, WORD_CHUNK));
            const size_t at = out.size();
            out.resize(at + size_t(part));
            if (!file.read_data(out.data() + at, part * int32_t(sizeof(int32_t)))) return false;
            if constexpr (std::endian::native == std::endian::big)
                for (size_t i = at; i < out.size(); ++i) out[i] = int32_t(byteswap32(uint32_t(out[i])));
            n -= part;
        }
        return true;
    }

    bool ids(std::vector<int32_t> &out, const char *what)
    {
        out.clear();
        int32_t n = 0;
        if (!count(n, what)) return false;
        return words(out, n);
    }
};

bool read_units(group_readerst &in, worldst &w)
{
    std::vector<int32_t> ids;
    if (!in.ids(ids, "unit")) return false;
    w.units_all.reserve(ids.size());
    unit_pool_reserve(int64_t(ids.size()) + UNIT_POOL_SMALLEST_CHUNK);
    w.units_saved.clear();
    for (int32_t id : ids) {
        unitst *unit = unit_pool_take_slot();
        unit->id = id;
        w.units_all.push_back(unit);
        w.units_saved.push_back(unit);
    }
    // Kept sorted only now; of several units with one id one stays listed,
    // while the load order keeps them all so that each body is read.
    // Ids in a file normally ascend already: then the sort has nothing to do.
    const auto by_id = [](const unitst *a, const unitst *b) { return a->id < b->id; };
    if (!std::is_sorted(w.units_all.begin(), w.units_all.end(), by_id))
        std::stable_sort(w.units_all.begin(), w.units_all.end(), by_id);
    w.units_all.erase(std::unique(w.units_all.begin(), w.units_all.end(),
                                  [](const unitst *a, const unitst *b) { return a->id == b->id; }),
                      w.units_all.end());

    if (!in.ids(ids, "active unit")) return false;
    for (int32_t id : ids) {
        const int32_t at = id == -1 ? -1 : id_vector_search(w.units_all, id);
        if (at < 0) {
            errorlog_write_string("NULL play unit on load: id #" + std::to_string(id));
            continue;
        }
        w.units_active.push_back(w.units_all[size_t(at)]);
    }
    return true;
}

bool read_items(group_readerst &in, worldst &w)
{
    int32_t n = 0;
    if (!in.count(n, "item")) return false;
    w.items_saved.clear();
    w.items_saved_values.clear();
    const size_t room = std::min(size_t(n), MAX_RESERVE);
    w.items.all_items.reserve(w.items.all_items.size() + room);
    w.items_saved.reserve(room);
    w.items_saved_values.reserve(room);
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = -1;
        if (!in.file.read_int32(id)) return false;
        itemst *item = load_item_by_type(in.file);
        if (!item) return false;
        item->id = id;
        // A repeated id stays out of the id list; its body is still read.
        insert_record_by_id(item, w.items.all_items);
        w.items_saved.push_back(item);
        w.items_saved_values.push_back(-1);
    }

    std::vector<int32_t> ids;
    if (!in.ids(ids, "item in play")) return false;
    list_in_play(ids, w.items.all_items, w.items.play_items, "item");
    return true;
}

bool read_jobs(group_readerst &in, worldst &w)
{
    std::vector<int32_t> ids;
    if (!in.ids(ids, "job")) return false;
    for (int32_t id : ids) {
        if (id < 0) errorlog_write_string("Job loaded into game with job ID <0. Ignoring.");
        auto *job = new jobst();
        job->id = id;
        w.job_handler.link_job(job);
    }
    return true;
}

bool read_projectiles(group_readerst &in)
{
    int32_t n = 0;
    if (!in.count(n, "projectile")) return false;
    for (int32_t i = 0; i < n; ++i)
        if (!read_new_projectile(in.file)) return false;
    return true;
}

bool read_buildings(group_readerst &in, worldst &w)
{
    int32_t n = 0;
    if (!in.count(n, "building")) return false;
    w.buildings_saved.clear();
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = -1;
        if (!in.file.read_int32(id)) return false;
        buildingst *building = create_building_for_load(in.file);
        if (!building) return false;
        building->id = id;
        insert_record_by_id(building, w.building_handler.all);
        w.buildings_saved.push_back(building);
    }

    std::vector<int32_t> ids;
    if (!in.ids(ids, "building in play")) return false;
    list_in_play(ids, w.building_handler.all, w.building_handler.lists[BUILDING_LIST_IN_PLAY], "building");
    return true;
}

bool read_machines(group_readerst &in, worldst &w)
{
    int32_t n = 0;
    if (!in.count(n, "machine")) return false;
    w.machines_saved.clear();
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = -1, type = -1;
        if (!in.file.read_int32(id) || !in.file.read_int32(type)) return false;
        if (type != 0) return in.file.fail_damaged("machine kind " + std::to_string(type) + " unknown");
        auto *machine = new machinest();
        machine->id = id;
        if (insert_record_by_id(machine, w.machine_handler.all) < 0) {
            delete machine;
            return in.file.fail_damaged("machine id " + std::to_string(id) + " repeated");
        }
        w.machines_saved.push_back(machine);
    }
    return true;
}

bool read_flow_guides(group_readerst &in, worldst &w)
{
    int32_t n = 0;
    if (!in.count(n, "flow guide")) return false;
    w.flow_guides_saved.clear();
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = -1;
        int16_t kind = -1;
        if (!in.file.read_int32(id) || !in.file.read_int16(kind)) return false;
        flow_guidest *guide = make_blank_flow_guide(kind);
        if (!guide) return in.file.fail_damaged("flow guide kind " + std::to_string(kind) + " unknown");
        guide->id = id;
        if (insert_record_by_id(guide, w.flow_guides) < 0) {
            delete guide;
            return in.file.fail_damaged("flow guide id " + std::to_string(id) + " repeated");
        }
        w.flow_guides_saved.push_back(guide);
    }
    return true;
}

bool read_nemeses(group_readerst &in, worldst &w)
{
    std::vector<int32_t> ids;
    if (!in.ids(ids, "nemesis")) return false;
    nemesis_pool_reserve_for_load(int64_t(ids.size()));
    w.nemesis.saved.clear();
    for (int32_t id : ids) {
        nemesis_recordst *record = nemesis_pool_new_record();
        record->id = id;
        insert_record_by_id(record, w.nemesis.all);
        w.nemesis.saved.push_back(record);
    }
    return true;
}

// A record a load made that no list will hold; entities go back to their store.
template <class T> void discard_unlisted(T *record) { delete record; }
void discard_unlisted(historical_entityst *record) { entity_pool_release(record); }

// A group of records made empty with their ids, each listed by id and in
// load order. A repeated id would leave a record owned by no list: damage.
// `reserve` makes room for the count first, when the kind's store asks it.
template <class T, class Make>
bool read_id_group(group_readerst &in, std::vector<T *> &list, std::vector<T *> &saved, const char *what, Make make,
                   void (*reserve)(int64_t) = nullptr)
{
    std::vector<int32_t> ids;
    if (!in.ids(ids, what)) return false;
    if (reserve) reserve(int64_t(ids.size()));
    saved.clear();
    list.reserve(list.size() + ids.size());
    saved.reserve(ids.size());
    for (int32_t id : ids) {
        T *record = make();
        record->id = id;
        if (insert_record_by_id(record, list) < 0) {
            discard_unlisted(record);
            return in.file.fail_damaged(std::string(what) + " id " + std::to_string(id) + " repeated");
        }
        saved.push_back(record);
    }
    return true;
}

bool read_artifacts(group_readerst &in, worldst &w)
{
    return read_id_group(in, w.artifacts, w.artifacts_saved, "artifact", [] { return new artifact_recordst(true); });
}

bool read_reports(group_readerst &in, worldst &w)
{
    std::vector<int32_t> ids;
    if (!in.ids(ids, "report")) return false;
    for (int32_t id : ids) {
        reportst *report = report_new(true, w.reports);
        report->id = id;
        w.reports.reports.push_back(report);
    }
    if (!in.ids(ids, "displayed announcement")) return false;
    report_resolve_announcement_ids(ids, w.reports);
    return in.count_only(w.reports.mega_announcements, "announcement popup");
}

} // namespace

void read_space_allocation(compressed_filest &file, int32_t file_version)
{
    worldst &w = world;
    group_readerst in{file};
    // A collection an older file does not list must not keep the load order
    // of an earlier load, whose records are gone.
    clear_collection_load_orders();

    // 1-5: the keepstead's fixed record lists, blank until the keepstead
    // information fills them.
    plotinfo_section_valuesst &kept = plotinfo.section_values;
    clear_owned_pointer_list(plotinfo.caravans);
    clear_owned_pointer_list(kept.pair_slots);
    clear_owned_pointer_list(plotinfo.diplomat_meetings);
    clear_owned_pointer_list(plotinfo.punishments);
    clear_owned_pointer_list(kept.slot_entries);
    if (!in.count_only(plotinfo.caravans, "caravan") || !in.count_only(kept.pair_slots, "pair slot") ||
        !in.count_only(plotinfo.diplomat_meetings, "meeting") || !in.count_only(plotinfo.punishments, "punishment") ||
        !in.count_only(kept.slot_entries, "slot entry"))
        return;
    if (!read_units(in, w)) return;
    if (!read_items(in, w) || !read_jobs(in, w) || !read_projectiles(in) || !in.none("effect") ||
        !read_buildings(in, w))
        return;
    if (!read_machines(in, w)) return;
    if (!read_flow_guides(in, w) ||
        !read_id_group(in, w.entities, w.entities_saved, "entity", allocate_entity, entity_pool_reserve_for_load))
        return;
    if (!in.count_only(w.vermin, "vermin")) return;
    if (!read_nemeses(in, w)) return;
    if (!read_artifacts(in, w) || !in.made("local population", [&w] { new_local_population(w); }) ||
        !in.none("mandate") || !in.count_only(w.work_orders, "work order") || !in.none("plot event") ||
        !in.count_only(w.coin_batches, "coin"))
        return;
    if (!read_reports(in, w)) return;

    // 29-45: the map event lists 1 to 18 but 8; lists 3 and 4 only from 2062.
    if (!in.count_only(w.glowing_barriers, "map event list 1") ||
        !in.count_only(w.reveal_triggers, "map event list 2"))
        return;
    if (file_version >= SPACE_ALLOCATION_EVENT_LISTS_VERSION &&
        (!in.count_only(w.tile_sets, "map event list 3") ||
         !in.count_only(w.extended_tile_sets, "map event list 4")))
        return;
    if (!in.made("map event list 5", [&w] { new_zone_box_record(w); }) ||
        !in.count_only(w.engravings, "engraving") || !in.count_only(w.constructions, "construction") ||
        !in.count_only(w.watched_water_tiles, "map position") || !in.count_only(w.flows, "flow") ||
        !in.made("map event list 11", [&w] { new_wave_source(w); }) ||
        !in.made("map event list 12", [&w] { new_wave(w); }) || !in.count_only(w.campfires, "campfire") ||
        !in.count_only(w.fires, "fire") || !in.count_only(w.webs, "web") || !in.count_only(w.plants, "plant") ||
        !in.count_only(w.marked_areas, "map event list 17") ||
        !in.count_only(w.column_span_records, "map event list 18"))
        return;

    if (!read_id_group(in, w.schedules, w.schedules_saved, "schedule", [] { return new schedulest(); })) return;
    if (!read_collection_ids(file, world_collection::squads) ||
        !read_collection_ids(file, world_collection::formations))
        return;
    // Saves before activities were kept listed their ids alone.
    if (file_version >= SAVED_ACTIVITIES_VERSION ? !read_collection_ids(file, world_collection::activities)
                                                 : !in.dropped("activity"))
        return;
    for (world_collection c : {world_collection::interaction_instances, world_collection::written_contents,
                               world_collection::identities})
        if (!read_collection_ids(file, c)) return;
    if (!read_id_group(in, w.incidents, w.incidents_saved, "incident", [] { return new incidentst(); })) return;
    for (world_collection c :
         {world_collection::crimes, world_collection::vehicles, world_collection::armies,
          world_collection::army_controllers, world_collection::army_tracking_info,
          world_collection::cultural_identities, world_collection::agreements, world_collection::poetic_forms,
          world_collection::musical_forms, world_collection::dance_forms, world_collection::scales,
          world_collection::rhythms})
        if (!read_collection_ids(file, c)) return;
    if (!read_id_group(in, w.occupations, w.occupations_saved, "occupation", [] { return new occupationst(); }))
        return;
    for (world_collection c :
         {world_collection::belief_systems, world_collection::image_sets, world_collection::divination_sets})
        if (!read_collection_ids(file, c)) return;
}

#include <algorithm>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "history/nemesis.h"
#include "keepstead/report.h"
#include "keepstead/work_order.h"
#include "objects/machine.h"
#include "persist/save/space_allocation.h"
#include "units/unit.h"
#include "units/unit_store.h"
#include "world/constructions.h"
#include "world/flows.h"
#include "world/map_event_lists.h"
#include "world/plant.h"
#include "world/pooled_stores.h"
#include "world/world.h"

namespace {

// No list of a save holds more records than this; a larger count is damage,
// refused before anything is allocated for it.
constexpr int32_t MAX_GROUP_COUNT = 50000000;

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
    bool none(const char *what)
    {
        int32_t n = 0;
        if (!count(n, what)) return false;
        if (n == 0) return true;
        return file.fail_damaged(std::to_string(n) + " " + what + " records cannot be loaded by this version");
    }

    template <class T> bool count_only(std::vector<T *> &list, const char *what)
    {
        int32_t n = 0;
        if (!count(n, what)) return false;
        list.reserve(list.size() + size_t(n));
        for (int32_t i = 0; i < n; ++i) list.push_back(new T());
        return true;
    }

    bool ids(std::vector<int32_t> &out, const char *what)
    {
        out.clear();
        int32_t n = 0;
        if (!count(n, what)) return false;
        for (int32_t i = 0; i < n; ++i) {
            int32_t id = -1;
            if (!file.read_int32(id)) return false;
            out.push_back(id);
        }
        return true;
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
    std::stable_sort(w.units_all.begin(), w.units_all.end(),
                     [](const unitst *a, const unitst *b) { return a->id < b->id; });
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
        if (id_vector_insert(machine, w.machine_handler.all) < 0) {
            delete machine;
            return in.file.fail_damaged("machine id " + std::to_string(id) + " repeated");
        }
        w.machines_saved.push_back(machine);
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
        id_vector_insert(record, w.nemesis.all);
        w.nemesis.saved.push_back(record);
    }
    return true;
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

    // 1-5: the keepstead's fixed record lists.
    if (!in.none("caravan") || !in.none("pair slot") || !in.none("meeting") || !in.none("punishment") ||
        !in.none("slot entry"))
        return;
    if (!read_units(in, w)) return;
    if (!in.none("item") || !in.none("item in play") || !in.none("job") || !in.none("projectile") ||
        !in.none("effect") || !in.none("building") || !in.none("building in play"))
        return;
    if (!read_machines(in, w)) return;
    if (!in.none("flow guide") || !in.none("entity")) return;
    if (!in.count_only(w.vermin, "vermin")) return;
    if (!read_nemeses(in, w)) return;
    if (!in.none("artifact") || !in.count_only(w.local_populations, "local population") ||
        !in.none("mandate") || !in.count_only(w.work_orders, "work order") || !in.none("plot event") ||
        !in.none("coin"))
        return;
    if (!read_reports(in, w)) return;

    // 29-45: the map event lists 1 to 18 but 8; lists 3 and 4 only from 2062.
    if (!in.none("map event list 1") || !in.none("map event list 2")) return;
    if (file_version >= SPACE_ALLOCATION_EVENT_LISTS_VERSION &&
        (!in.none("map event list 3") || !in.none("map event list 4")))
        return;
    if (!in.none("map event list 5") || !in.count_only(w.engravings, "engraving") ||
        !in.count_only(w.constructions, "construction") || !in.none("map position") ||
        !in.count_only(w.flows, "flow") || !in.none("map event list 11") || !in.none("map event list 12") ||
        !in.count_only(w.campfires, "campfire") || !in.count_only(w.fires, "fire") ||
        !in.count_only(w.webs, "web") || !in.count_only(w.plants, "plant") || !in.none("map event list 17") ||
        !in.none("map event list 18"))
        return;

    for (const char *what : {"schedule", "squad", "formation", "activity", "interaction instance", "written content",
                             "identity", "incident", "crime", "vehicle", "army", "army controller",
                             "army tracking info", "cultural identity", "agreement", "poetic form", "musical form",
                             "dance form", "scale", "rhythm", "occupation", "belief system", "image set",
                             "divination set"})
        if (!in.none(what)) return;
}

#include "world/world_cleanup.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/crash_context.h"
#include "core/id_vector.h"
#include "defs/d_init.h"
#include "defs/plant_raw.h"
#include "defs/material/material_registry.h"
#include "defs/world_raws.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "history/occupation.h"
#include "keepstead/game.h"
#include "defs/item_types.h"
#include "objects/item.h"
#include "objects/item_cleanup_marks.h"
#include "objects/job_item.h"
#include "units/activity.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

bool plant_seed(const worldst &world, const itemst &seed, const plant_rawst *&plant)
{
    plant = nullptr;
    const int16_t type = seed.get_mat_type();
    const int32_t index = seed.get_mat_index();
    if (type < MATERIAL_TYPE_PLANT_FIRST || type > MATERIAL_TYPE_PLANT_LAST || index == -1) return false;
    const auto &plants = world.raws.plants.plants;
    if (index < 0 || (size_t)index >= plants.size()) return false;
    plant = plants[(size_t)index];
    return plant != nullptr;
}

// Seeds that give no variety: not of a plant, or of trees and grasses.
bool worthless_seed(const worldst &world, const itemst &seed)
{
    const plant_rawst *plant = nullptr;
    if (!plant_seed(world, seed, plant)) return true;
    return plant->flags.is_set(PLANT_TREE) || plant->flags.is_set(PLANT_GRASS);
}

// Group by material; groups in material order, each in list order.
using seed_groups = std::map<std::pair<int16_t, int32_t>, std::vector<itemst *>>;

// Every group of the largest size gives up seeds down to the next size below,
// until the groups are even or n seeds have gone.
void even_out_groups(seed_groups &groups, int32_t &n, std::vector<itemst *> &taken)
{
    while (n > 0) {
        size_t largest = 0, next = 0;
        for (const auto &[key, seeds] : groups) largest = std::max(largest, seeds.size());
        for (const auto &[key, seeds] : groups)
            if (seeds.size() < largest) next = std::max(next, seeds.size());
        if (next == 0) return;
        for (auto &[key, seeds] : groups) {
            if (seeds.size() != largest) continue;
            // The group's first seeds in list order go first.
            while (seeds.size() > next) {
                if (n <= 0) return;
                taken.push_back(seeds.front());
                seeds.erase(seeds.begin());
                --n;
            }
        }
    }
}

void erase_from(std::vector<int32_t> &ids, const std::function<bool(int32_t)> &gone)
{
    ids.erase(std::remove_if(ids.begin(), ids.end(), gone), ids.end());
}

bool controller_needs_purpose(const army_controllerst &c)
{
    switch (c.kind) {
    case 0: case 3: case 4: case 5: case 6: case 8: case 9: case 10: case 12: case 15: case 16:
        return true;
    case 13: case 14:
        return c.payload && !c.payload->values.empty() && (c.payload->values[0] & 1);
    case 17: case 18: case 20: case 21: case 22: case 23: case 24:
        return c.entity_id == -1;
    default:
        return false;
    }
}

constexpr int32_t CONTROLLER_MARK = 1 << 1;

// The items marked for removal leave every list now, last to first as they
// stand in the list of all items (it is sorted by id), and are answered for
// freeing at the end of the clean-up. Only the items listed as they were
// marked are visited: one that lost its mark since is left alone, and one
// that is not among all items is not freed, as a look at every item would
// leave them.
std::vector<itemst *> destroy_marked_items(worldst &world)
{
    std::vector<itemst *> marked;
    marked.swap(items_marked_for_cleanup(world));
    std::erase_if(marked, [](const itemst *item) { return !(item->flags & ITEM_FLAG_PENDING_DELETION); });
    if (marked.empty()) return marked;
    std::sort(marked.begin(), marked.end(),
              [](const itemst *a, const itemst *b) { return a->id != b->id ? a->id < b->id : a < b; });
    marked.erase(std::unique(marked.begin(), marked.end()), marked.end());

    for (size_t k = marked.size(); k-- > 0;) {
        itemst *item = marked[k];
        if (!(item->flags & ITEM_FLAG_UNLISTED)) {
            item->remove_all_refs(0);
            item->flags &= ~ITEM_FLAG_IN_TILE_RECORD;
            item->remove_from_world_lists();
        }
    }

    // The list closes its gaps in one walk that pairs its items with the
    // marked ones by pointer alone (both are in id order), reading no item:
    // erasing each in turn would move the whole list once per removed item.
    std::vector<itemst *> &all = world.items.all_items;
    std::vector<itemst *> leaving;
    leaving.reserve(marked.size());
    size_t next = 0, kept = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (next < marked.size() && all[i] == marked[next]) {
            leaving.push_back(marked[next++]);
            continue;
        }
        all[kept++] = all[i];
    }
    all.resize(kept);
    // The walk stops pairing at an item it cannot find in order (one outside
    // the list, or an id a damaged save repeats); the rest are looked for
    // plainly.
    if (next < marked.size()) {
        std::vector<itemst *> rest(marked.begin() + std::ptrdiff_t(next), marked.end());
        std::sort(rest.begin(), rest.end());
        auto gone = [&](itemst *item) {
            if (!std::binary_search(rest.begin(), rest.end(), item)) return false;
            leaving.push_back(item);
            return true;
        };
        all.erase(std::remove_if(all.begin(), all.end(), gone), all.end());
        // An item the damaged list holds twice is freed once.
        std::sort(leaving.begin(), leaving.end());
        leaving.erase(std::unique(leaving.begin(), leaving.end()), leaving.end());
    }
    for (itemst *item : leaving) note_left_all_items(*item);
    return leaving;
}

} // namespace

void remove_item_for_cleanup(itemst &item)
{
    item.remove_all_refs(1);
    item.remove_from_world_lists();
    mark_item_for_cleanup(item);
}

void enforce_seed_cap(worldst &world)
{
    const int32_t cap = std::clamp(d_init.keepstead_seed_cap, 0, 30000);
    std::vector<itemst *> seeds = *world.items.list(item_type_list_number(ITEM_TYPE_SEEDS));
    int32_t n = (int32_t)seeds.size() - cap;
    if (n <= 0) return;
    auto remove_all = [](std::vector<itemst *> &list) {
        for (itemst *seed : list) remove_item_for_cleanup(*seed);
    };

    std::vector<itemst *> taken, kept;
    for (itemst *seed : seeds) {
        if (worthless_seed(world, *seed)) {
            taken.push_back(seed);
            --n;
        } else {
            kept.push_back(seed);
        }
    }
    remove_all(taken);
    seeds.swap(kept);
    if (n <= 0) return;

    taken.clear();
    kept.clear();
    for (itemst *seed : seeds) {
        if (!(seed->flags & ITEM_FLAG_TRADER)) {
            kept.push_back(seed);
            continue;
        }
        taken.push_back(seed);
        --n;
        for (historical_entityst *entity : game.main_interface.entities)
            if (entity) entity->wealth_tally -= seed->get_value_with_contents(entity);
    }
    remove_all(taken);
    seeds.swap(kept);
    if (n <= 0) return;

    seed_groups groups;
    for (itemst *seed : seeds)
        if (!(seed->flags & ITEM_FLAG_IN_BUILDING)) groups[{seed->get_mat_type(), seed->get_mat_index()}].push_back(seed);
    taken.clear();
    even_out_groups(groups, n, taken);
    if (n > 0 && !groups.empty()) {
        // Each kind gives up an even share, rounded up; the last shares stop
        // once the count is down to the cap, so no more seeds go than must.
        const int32_t each = n / (int32_t)groups.size() + 1;
        for (auto &[key, group] : groups) {
            if (n <= 0) break;
            const int32_t give = std::min<int32_t>({each, (int32_t)group.size(), n});
            taken.insert(taken.end(), group.begin(), group.begin() + give);
            group.erase(group.begin(), group.begin() + give);
            n -= give;
        }
    }
    remove_all(taken);
    if (n <= 0) return;

    for (itemst *seed : seeds) {
        if (n <= 0) break;
        if (seed->flags & (ITEM_FLAG_IN_BUILDING | ITEM_FLAG_PENDING_DELETION)) continue;
        remove_item_for_cleanup(*seed);
        --n;
    }
}

void periodic_cleanup(worldst &world)
{
    crash_context_guard phase(crash_phase::periodic_cleanup);

    const std::vector<itemst *> leaving = destroy_marked_items(world);

    // Service orders that are over (served or abandoned): nothing reads them
    // again, and a tavern's list would otherwise grow with every drink.
    for (occupationst *occupation : world.occupations) {
        auto &orders = occupation->entries;
        for (size_t i = orders.size(); i-- > 0;) {
            const service_orderst &o = *orders[i];
            if (o.state == 0 && (o.flags & 1)) orders.erase(orders.begin() + (std::ptrdiff_t)i);
        }
    }

    // Activities whose army controller went, and activities whose events are over.
    auto &activities = world.activities;
    for (size_t i = activities.size(); i-- > 0;) {
        activity_entryst *activity = activities[i];
        bool remove = false;
        if (activity->army_controller_id != -1) {
            const army_controllerst *c = get_from_global_id_vector(activity->army_controller_id, world.army_controllers);
            remove = !c || (activity->type == 3 && c->kind != 1) || (activity->type == 4 && c->kind != 5);
        }
        if (!remove) {
            auto &events = activity->events;
            for (size_t j = events.size(); j-- > 0;) {
                activity_eventst *event = events[j];
                if (!(event->flags & ACTIVITY_EVENT_FINISHED) && event->is_over()) event->end();
                if (!(event->flags & ACTIVITY_EVENT_FINISHED)) continue;
                delete event;
                events.erase(events.begin() + (std::ptrdiff_t)j);
            }
            remove = events.empty();
        }
        if (!remove) continue;
        activities.erase(activities.begin() + (std::ptrdiff_t)i);
        delete activity;
    }

    // Army controllers that nothing leads, steers or follows any more retire.
    for (army_controllerst *c : world.army_controllers)
        if (controller_needs_purpose(*c)) c->flags |= CONTROLLER_MARK;
    auto unmark = [&](int32_t id) {
        if (army_controllerst *c = get_from_global_id_vector(id, world.army_controllers)) c->flags &= ~CONTROLLER_MARK;
    };
    for (army_controllerst *c : world.army_controllers) {
        const int32_t linked = c->values[ARMY_CONTROLLER_MASTER_VALUE];
        if (linked != -1 && linked != c->id) unmark(linked);
    }
    for (unitst *unit : world.units_all)
        if (unit->army_controller) unit->army_controller->flags &= ~CONTROLLER_MARK;
    for (armyst *army : world.armies)
        if (army->controller) army->controller->flags &= ~CONTROLLER_MARK;
    std::vector<army_controllerst *> retiring;
    for (army_controllerst *c : world.army_controllers)
        if (c->flags & CONTROLLER_MARK) retiring.push_back(c);
    for (army_controllerst *c : retiring) {
        c->flags &= ~CONTROLLER_MARK;
        army_controller_release(*c);
    }

    // Units forget old dated entries and the activities that are gone.
    for (unitst *unit : world.units_active) {
        unit->expire_dated_entries();
        auto find = [&](int32_t id) { return get_from_global_id_vector(id, world.activities); };
        erase_from(unit->activity_ids_b, [&](int32_t id) {
            const activity_entryst *a = id == -1 ? nullptr : find(id);
            return !a || a->type != 2;
        });
        for (std::vector<int32_t> *list :
             {&unit->activity_ids_c, &unit->activities, &unit->activity_ids_d, &unit->activity_ids_e})
            erase_from(*list, [&](int32_t id) { return find(id) == nullptr; });
    }

    // The items this clean-up took out are freed with the batch; an item
    // its marker put in the batch already is freed once.
    std::unordered_set<itemst *> &batch = world.items.pending_deletion;
    if (!batch.empty())
        for (itemst *item : leaving) batch.erase(item);
    for (itemst *item : batch) delete item;
    batch.clear();
    for (itemst *item : leaving) delete item;
}

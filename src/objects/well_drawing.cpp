// Drawing water at a well: the worker winds the bucket up a level every ten
// ticks (one winding a tick per well), drinks, fills its waterskins, pours
// into what it hauls or washes from a full bucket, and sends an empty one
// down; a well without a bucket, or whose bucket cannot go down, is given a
// rest and the job given up.

#include <algorithm>
#include <cmath>

#include "defs/item_types.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "objects/job_steps_wash.h"
#include "objects/job_water.h"
#include "units/job_cancel.h"
#include "units/unit.h"
#include "units/unit_eating.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// The well's own marks (objects/building_update_machines.cpp): bit 0 the
// bucket is being lowered, bit 1 it was wound this tick.
constexpr uint16_t WELL_LOWERING = 0x1, WELL_WOUND = 0x2;
constexpr int16_t WELL_REST = 1000;
constexpr int32_t CANCEL_NO_BUCKET = 84;
constexpr int8_t WINDINGS_PER_LEVEL = 10;
constexpr int32_t FLASK_UNITS = 3;
constexpr uint32_t ITEM_FLAG_BIT19 = 1u << 19;

bool ends_at_well(int16_t type) { return type == 19 || type == 21 || type == 206; }

bool is_container_job(int16_t type)
{
    switch (type) {
    case 168: case 174: case 175: case 176: case 178: case 208: return true;
    default: return false;
    }
}

itemst *well_bucket(const building_wellst &well)
{
    for (size_t i = well.contained_items.size(); i-- > 0;)
        if (itemst *item = well.contained_items[i] ? well.contained_items[i]->item : nullptr;
            item && item->get_type() == ITEM_TYPE_BUCKET)
            return item;
    return nullptr;
}

bool is_water(const itemst &item) { return item.get_type() == ITEM_TYPE_LIQUID_MISC && item.get_mat_type() == MAT_WATER; }

// The water in a container, the last it took first.
itemst *contained_water(const itemst &container)
{
    for (size_t i = container.general_refs.size(); i-- > 0;) {
        general_refst *ref = container.general_refs[i];
        if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
        if (itemst *inside = ref->get_item(); inside && is_water(*inside)) return inside;
    }
    return nullptr;
}

// The job lets go of the well sides it had taken.
void release_well_tags(jobst &job)
{
    for (size_t i = job.general_refs.size(); i-- > 0;) {
        general_refst *ref = job.general_refs[i];
        if (ref->get_type() != GENERAL_REF_BUILDING_WELL_TAG) continue;
        auto *tag = static_cast<general_ref_building_well_tagst *>(ref);
        // The well's taken sides are its first value's bits.
        if (auto *well = dynamic_cast<building_wellst *>(tag->get_building())) well->well_value1 &= int8_t(~tag->tag);
        delete ref;
        job.general_refs.erase(job.general_refs.begin() + std::ptrdiff_t(i));
    }
}

void finish_at_well(unitst &u, water_draw_spotst &spot)
{
    u.clear_path();
    u.cancel_job(true, 0, false, nullptr);
    spot.done = true;
}

// The well cannot give water: it rests, and the job ends with the reason or
// goes looking for water elsewhere.
void well_fails(unitst &u, building_wellst &well, water_draw_spotst &spot, int32_t reason)
{
    well.well_value4 = WELL_REST;
    if (ends_at_well(u.current_job->job_type)) {
        cancel_job_with_reason(u, reason, false, true);
        u.clear_path();
        spot.done = true;
        return;
    }
    release_well_tags(*u.current_job);
    u.clear_path();
}

// Fills each empty flask the worker wears to three units; true when all are
// full.
bool fill_flasks(unitst &u, itemst &water)
{
    bool all_full = true;
    for (unit_inventory_itemst *entry : u.inventory) {
        itemst *flask = entry ? entry->item : nullptr;
        if (!flask || entry->mode != INVENTORY_WORN || flask->get_type() != ITEM_TYPE_FLASK) continue;
        const int32_t held = std::max(0, count_water_units(*flask));
        if (held >= FLASK_UNITS) continue;
        if (water.flags & ITEM_FLAG_REMOVED) return false;
        itemst *part = &water;
        if (held + water.get_stack_size() > FLASK_UNITS) {
            part = water.split_off(FLASK_UNITS - held, false);
            if (!part) continue;
            part->add_to_world_lists(true);
        }
        move_item_into_container(*part, *flask);
        if (count_water_units(*flask) < FLASK_UNITS) all_full = false;
        if (part == &water) return all_full;
    }
    return all_full;
}

}  // namespace

building_wellst *find_usable_well_beside(const water_draw_spotst &spot)
{
    const std::vector<buildingst *> &wells = world.building_handler.lists[BUILDING_LIST_WELL];
    for (size_t i = wells.size(); i-- > 0;) {
        auto *well = dynamic_cast<building_wellst *>(wells[i]);
        if (!well || well->z != spot.z || !well->is_complete()) continue;
        const itemst *first = well->contained_items.empty() || !well->contained_items[0] ? nullptr
                                                                                         : well->contained_items[0]->item;
        if (first && (first->flags & ITEM_FLAG_BIT19)) continue;
        const float dx = float(well->centerx - spot.x), dy = float(well->centery - spot.y);
        if (int32_t(std::sqrt(dx * dx + dy * dy)) <= 1) return well;
    }
    return nullptr;
}

void use_well(unitst &u, building_wellst &well, water_draw_spotst &spot, int32_t amount)
{
    jobst *job = u.current_job;
    if (!job || (well.well_flags & WELL_LOWERING)) return;
    itemst *bucket = well_bucket(well);
    if (!bucket) return well_fails(u, well, spot, CANCEL_NO_BUCKET);
    if (well.well_value2 != well.z) {
        // Ten windings, one a tick, lift the bucket a level; the count is
        // kept in the lowering delay, idle while the bucket is not lowered.
        if (well.well_flags & WELL_WOUND) return;
        well.well_flags |= WELL_WOUND;
        if (++well.well_value3 >= WINDINGS_PER_LEVEL) {
            well.well_value3 = 0;
            ++well.well_value2;
        }
        return;
    }
    itemst *water = contained_water(*bucket);
    if (!water) {
        const int32_t status = well.get_status();
        if (status == -1) well.well_flags |= WELL_LOWERING;
        else well_fails(u, well, spot, status);
        return;
    }
    const int16_t type = job->job_type;
    if (type == 19) {
        drink_item(u, *water, false);
        if (u.thirst_timer > 300) return;
    } else if (type == 21) {
        if (!fill_flasks(u, *water)) return;
    } else if (type == 206) {
        wash_unit(u, nullptr, job->items.empty() ? nullptr : job->items[0]->item, u);
    } else if (is_container_job(type)) {
        itemst *container = u.get_hauled_item();
        if (!container) return;
        const int32_t room = container->get_free_room();
        if (room < WATER_UNIT_VOLUME) return;
        itemst *poured = water;
        if (room < water->get_stack_size() * WATER_UNIT_VOLUME) {
            poured = water->split_off(room / WATER_UNIT_VOLUME, false);
            if (!poured) return;
            poured->add_to_world_lists(true);
        }
        move_item_into_container(*poured, *container);
        if (std::max(0, count_water_units(*container)) * WATER_UNIT_VOLUME < amount) return;
        release_well_tags(*job);
        return;
    } else {
        return;
    }
    finish_at_well(u, spot);
}

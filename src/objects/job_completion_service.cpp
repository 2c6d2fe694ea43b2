// The completions of everyday jobs that make nothing: drinking and washing
// at the water, sleeping and resting with the thought the sleeping place
// gives, fishing, putting a hauled item on a stockpile, in a tomb, into
// storage furniture or on a refuse dump, cleaning, picking up equipment,
// harvesting, loading and cleaning traps and siege engines and working a
// pump.

#include <algorithm>

#include "core/random.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_job_types.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "objects/job_completion.h"
#include "objects/job_skill.h"
#include "objects/job_water.h"
#include "units/combat/item_skills.h"
#include "units/job_cancel.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_fishing.h"
#include "units/unit_positions.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/tile_environment.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "worldgen/world_features.h"

namespace {

// A job type selects one completion, which acts on the worker's tile, its surroundings or the
// building the job refers to. Work that takes time keeps its state in the job's completion_timer:
// negative means not started, a positive value is counted down one per call, and zero lets the
// result happen. Carrying jobs act at once, passing the hauled item to a building or to the
// ground. Setting finished ends a job, while a true answer is given only where the job has been
// cancelled.
constexpr int16_t SKILL_PUMP_OPERATION = 68;
constexpr int32_t GENERAL_REF_KIND_8 = 8;

void give_job_done_thought(unitst &u, int16_t job_type)
{
    thought_circumstancest thought;
    thought.kind = 112;
    thought.subject = job_type;
    thought.strength = 50;
    u.add_emotion(thought);
}

// The level travels in subject2, unlike the job type of give_job_done_thought, which goes in
// subject.
void give_thought(unitst &u, int32_t kind, int32_t level, int32_t strength)
{
    thought_circumstancest thought;
    thought.kind = kind;
    thought.subject2 = level;
    thought.strength = strength;
    u.add_emotion(thought);
}

// The thought of sleeping on the bare tile, by what the tile is; kind -1
// for a tile that gives none.
void floor_sleep_thought(int16_t x, int16_t y, int16_t z, int32_t &kind, int32_t &strength)
{
    const uint16_t t = world.get_tiletype(x, y, z);
    auto in = [t](int32_t a, int32_t b) { return t >= a && t <= b; };
    kind = -1, strength = 0;
    // The first match wins, so a building on the tile decides the thought whatever the ground
    // beneath it is.
    if (world.get_occupancy(x, y, z) & OCC_BUILDING) kind = 149, strength = 35;
    else if (tiletype_is_grass(t)) kind = 151, strength = 50;
    else if (in(332, 343) || in(398, 412) || in(437, 445)) {
        if (get_tile_designation(world, x, y, z) & (1u << 15)) kind = 152, strength = 40;
        else kind = 153, strength = 45;
    } else if (tiletype_is_ice(t)) kind = 154, strength = 100;
    else if (t == 34 || t == 389 || t == 227 || t == 388) kind = 151, strength = 50;
    else if (in(348, 355) || t == 257) kind = 155, strength = 50;
    else if (t == 19) kind = 156, strength = 50;
}

bool complete_rest(unitst &u, jobst &job)
{
    if (!(u.flags1 & UNIT_FLAGS1_PRONE)) u.knock_down();
    // The timer serves as a mark here: a sleeper gets its thought on the first call, while the
    // timer is negative, and setting it to 1 keeps later calls from giving it again. Plain rest
    // never gets past this line. Neither case sets finished.
    if (job.job_type != JOB_SLEEP || job.completion_timer >= 0) return false;
    job.completion_timer = 1;
    int32_t kind = -1, level = 0, strength = 0;
    const buildingst *bed = nullptr;
    // The loop does not stop at a match, so the last listed bed covering the tile is used.
    for (const buildingst *b : world.building_handler.lists[BUILDING_LIST_BED])
        if (b && b->z == u.pos.z && b->covers_tile(u.pos.x, u.pos.y)) bed = b;
    if (bed) {
        // The best bedroom the bed stands in, against what the unit's
        // offices ask of one.
        int32_t best = 0;
        bool has_room = false;
        for (building_civzonest *zone : bed->relations)
            if (zone && zone->type == CIVZONE_TYPE_BEDROOM) {
                // A bed may stand in several bedrooms and the highest value counts. A value below
                // zero is taken as 0, while has_room still records that there was a room.
                best = std::max(has_room ? best : 0, zone->get_room_value(&u));
                has_room = true;
            }
        const int32_t required = get_held_position_room_requirements(u).bedroom;
        bedroom_sleep_thought(best, required, has_room, u.get_status_counter(8) != nullptr, kind, level, strength);
    } else {
        floor_sleep_thought(u.pos.x, u.pos.y, u.pos.z, kind, strength);
    }
    if (kind != -1) give_thought(u, kind, level, strength);
    return false;
}

// Ends a job with or without pay. The answer is false because nothing was cancelled, so callers
// can return it directly.
bool finish(unitst &u, bool &finished, bool pay)
{
    if (pay) u.receive_job_pay();
    finished = true;
    return false;
}

bool complete_store_in_stockpile(unitst &u, jobst &job, bool &finished)
{
    // With such a reference on the job, nothing is dropped, paid or finished here.
    for (const general_refst *ref : job.general_refs)
        if (ref->get_type() == GENERAL_REF_KIND_8) return false;
    itemst *item = u.get_hauled_item();
    // A tile that already holds items takes no more: the job ends unpaid and the item stays in the
    // worker's hands.
    if (!item || (world.get_occupancy(u.pos.x, u.pos.y, u.pos.z) & OCC_ITEMS)) return finish(u, finished, false);
    u.drop_inventory_item(item);
    return finish(u, finished, true);
}

// The storage furniture on the worker's tile that takes the item: the
// first listed, or the most recently listed; null when none does.
buildingst *furniture_taking(const unitst &u, const itemst &item, bool last)
{
    const std::vector<buildingst *> &furniture = world.building_handler.lists[BUILDING_LIST_STORAGE_FURNITURE];
    const size_t n = furniture.size();
    for (size_t k = 0; k < n; ++k) {
        // With last set the list is read from its end: for three entries the indexes are 2, 1, 0.
        buildingst *b = furniture[last ? n - 1 - k : k];
        if (b && b->z == u.pos.z && b->covers_tile(u.pos.x, u.pos.y) && b->can_store_item(item, false)) return b;
    }
    return nullptr;
}

// Out of the worker's hands and into the furniture.
void put_into(buildingst &furniture, itemst &item)
{
    // The old references go first, so that the item does not count as held by its carrier and by
    // the furniture at once.
    item.remove_all_refs(2);
    furniture.add_contained_item(&item);
}

// What goes to a location or a squad counts among the supplies kept there.
bool complete_store_in_furniture(unitst &u, jobst &job, bool &finished)
{
    itemst *item = u.get_hauled_item();
    // The most recently listed furniture is preferred here. If none takes the item, it stays with
    // the worker, and the job still ends with pay.
    if (buildingst *furniture = item ? furniture_taking(u, *item, true) : nullptr) {
        put_into(*furniture, *item);
        if (job.job_type == JOB_TYPE_STORE_ITEM_IN_LOCATION || job.job_type == JOB_TYPE_STORE_SQUAD_EQUIPMENT)
            item->flags2 |= ITEM_FLAG2_KEPT_IN_PLACE;
    }
    return finish(u, finished, true);
}

// An owned item goes into furniture that takes it, else it is set down in a
// room of the owner's on this tile.
bool complete_store_owned(unitst &u, bool &finished)
{
    itemst *item = u.get_hauled_item();
    if (!item) return finish(u, finished, false);
    // The first listed furniture is preferred, and no way out of this function pays. If neither
    // furniture nor one of the worker's own rooms is on the tile, the item stays in its hands.
    if (buildingst *furniture = furniture_taking(u, *item, false)) {
        put_into(*furniture, *item);
        return finish(u, finished, false);
    }
    for (const buildingst *room : u.owned_buildings)
        if (room && room->z == u.pos.z && room->covers_tile(u.pos.x, u.pos.y)) {
            u.drop_inventory_item(item);
            break;
        }
    return finish(u, finished, false);
}

bool complete_dump(unitst &u, bool &finished)
{
    int16_t tx = u.pos.x, ty = u.pos.y;
    const int16_t z = u.pos.z;
    bool found = false;
    // The first open-space neighbour found ends both loops. For a worker at (10,10) the search
    // runs (9,9), (9,10), (9,11), (10,9) and so on. Without one, the target stays the worker's own
    // tile.
    for (int16_t x = int16_t(u.pos.x - 1); x <= u.pos.x + 1 && !found; ++x)
        for (int16_t y = int16_t(u.pos.y - 1); y <= u.pos.y + 1 && !found; ++y) {
            if ((x == u.pos.x && y == u.pos.y) || !world.tile_in_map(x, y, z)) continue;
            if (world.get_tiletype(x, y, z) == TILETYPE_OPEN_SPACE) tx = x, ty = y, found = true;
        }
    u.receive_job_pay();
    if (itemst *item = u.get_hauled_item()) {
        // A feature at the target tile is credited with the item's weight, using the tile the item
        // goes to and not the worker's.
        if (feature_initst *feature = find_feature_at(world, tx, ty, z))
            feature->add_dumped_weight(item->get_total_weight());
        u.drop_inventory_item(item);
        // The dump mark is cleared now that the item has been dumped, and the item is forbidden in
        // the same step.
        item->flags &= ~ITEM_FLAG_DUMP;
        item->flags |= ITEM_FLAG_FORBID;
        item->move_to_ground(tx, ty, z);
    }
    finished = true;
    return false;
}

bool complete_pump(unitst &u, bool &finished)
{
    // Exhaustion of exactly 4000 already stops the work. The reason is 9 for a worker who can
    // still stand and 8 for one who cannot.
    if (!u.can_stand_up() || u.exhaustion >= 4000) {
        cancel_job_with_reason(u, u.can_stand_up() ? 9 : 8, false);
        return true;
    }
    u.add_skill_experience(SKILL_PUMP_OPERATION, 1);
    u.exercise_skill_attributes(SKILL_PUMP_OPERATION, 1);
    const int32_t gain = pump_exhaustion_gain(u.get_effective_skill(SKILL_PUMP_OPERATION));
    // Only units that tire gain exhaustion, and it is kept from going below zero. finished is left
    // alone, so this function ends pumping only through the cancellation above.
    if (u.tires_from_exertion()) u.exhaustion = std::max(0, u.exhaustion + gain);
    (void)finished;
    return false;
}

// Cleaning works its own short time; the worker scrubs the square around it.
bool complete_clean(unitst &u, jobst &job, bool &finished, int32_t &experience)
{
    // One call sets the timer, ten count it down and a twelfth does the cleaning.
    if (job.completion_timer < 0) {
        job.completion_timer = 10;
        return false;
    }
    if (job.completion_timer > 0) {
        --job.completion_timer;
        for (int32_t attribute : {0, 1, 2, 3}) u.gain_physical_attribute_exp(attribute, 1);
        for (int32_t attribute : {5, 10}) u.gain_mental_attribute_exp(attribute, 1);
        return false;
    }
    for (int16_t x = int16_t(u.pos.x - 1); x <= u.pos.x + 1; ++x)
        for (int16_t y = int16_t(u.pos.y - 1); y <= u.pos.y + 1; ++y) {
            if (!world.tile_in_map(x, y, u.pos.z)) continue;
            // The low four bits give the place within a 16 by 16 block: x = 37 is column 5 of its
            // block. The occupancy bits below are cleared even where no block is found.
            if (map_blockst *block = world.get_map_block(x, y, u.pos.z)) block->clean_tile_spatter(x & 15, y & 15);
            world.clear_occupancy_bits(x, y, u.pos.z, 0x100 | 0x200 | 0x400 | 0x800 | 0x1000);
        }
    u.receive_job_pay();
    u.clear_path();
    thought_circumstancest done;
    done.kind = 112;
    // The job type is read before cancel_job ends the job further down.
    done.subject = job.job_type;
    done.strength = 50;
    u.add_emotion(done);
    u.cancel_job(true, 0, false, nullptr);
    finished = true;
    experience = 0;
    return false;
}

// Baiting and loading traps and siege engines: one unit of what the worker
// hauls goes into the machine.
bool complete_loading(unitst &u, jobst &job, bool &finished)
{
    if (job.completion_timer < 0) {
        job.completion_timer = get_job_work_time(job, u, true, 0);
        return false;
    }
    if (job.completion_timer > 0) {
        --job.completion_timer;
        u.gain_physical_attribute_exp(0, 1);
        u.gain_physical_attribute_exp(2, 1);
        u.gain_mental_attribute_exp(10, 1);
        // Type 107 trains attribute 1 where the other loading jobs train attribute 3; the rest of
        // the training is shared.
        u.gain_physical_attribute_exp(job.job_type == 107 ? 1 : 3, 1);
        return false;
    }
    itemst *hauled = u.get_hauled_item();
    buildingst *machine = job.get_ref_building(GENERAL_REF_BUILDING_HOLDER);
    if (hauled && machine) {
        itemst *loaded = nullptr;
        // From a stack of 5 one unit goes into the machine and 4 stay with the worker. A single
        // item, or a stack that yields no split, goes in whole and must leave the worker's hands
        // first.
        if (hauled->get_stack_size() > 1) loaded = hauled->split_off(1, false);
        if (!loaded) {
            u.drop_inventory_item(hauled);
            loaded = hauled;
        }
        machine->add_contained_item(loaded);
        loaded->flags |= 0x20u;
        u.receive_job_pay();
    }
    // The job ends even when the item or the machine is gone, but then without pay.
    finished = true;
    return false;
}

// Drinking, filling a waterskin and washing at a well beside the worker, or
// else at the water beside it.
bool complete_at_water(unitst &u)
{
    water_draw_spotst spot{u.pos.x, u.pos.y, u.pos.z, false};
    // A usable well takes precedence, and open water is tried only without one. The job type is
    // not looked at here, and finished is left as the caller set it.
    if (building_wellst *well = find_usable_well_beside(spot)) use_well(u, *well, spot, WATER_UNIT_VOLUME);
    else draw_water_near(u, spot, WATER_UNIT_VOLUME);
    return false;
}

constexpr int16_t SKILL_FISHING = 23;

bool complete_fishing(unitst &u, jobst &job, bool &finished, int32_t &experience)
{
    if (job.completion_timer < 0) {
        int32_t time = get_job_work_time(job, u, true, 0);
        // The place changes the time only once, when work starts; the worker's tile at that moment
        // counts.
        scale_fishing_time(world, time, u.pos.x, u.pos.y, u.pos.z);
        job.completion_timer = time;
        return false;
    }
    if (job.completion_timer > 0) {
        --job.completion_timer;
        u.exercise_skill_attributes(SKILL_FISHING, 1);
        return false;
    }
    // Only a catch brings the thought. Pay and the 30 experience follow in either case.
    if (try_catch_fish(world, u, nullptr)) give_job_done_thought(u, job.job_type);
    u.clear_path();
    u.receive_job_pay();
    finished = true;
    experience = 30;
    return false;
}

// A building of the list on the worker's level covering its tile that is
// built, in use by nobody and, unless `any_item`, takes the item.
buildingst *open_building_taking(const unitst &u, int32_t list, const itemst &item, bool any_item)
{
    for (buildingst *b : world.building_handler.lists[list])
        if (b && b->z == u.pos.z && b->covers_tile(u.pos.x, u.pos.y) && b->is_complete() && !b->is_busy() &&
            (any_item || b->can_store_item(item, false)))
            return b;
    return nullptr;
}

// Extents are stored row by row. For a room at (20,30) of width 5, tile (22,31) has dx 2 and dy 1
// and reads entry 2 + 1 * 5 = 7. The range tests must come before that read; a zero entry means
// the tile is outside the room, and a room without extents covers nothing.
bool tomb_room_covers(const building_extentsst &room, int32_t x, int32_t y)
{
    const int32_t dx = x - room.x, dy = y - room.y;
    return room.extents && dx >= 0 && dy >= 0 && dx < room.width && dy < room.height &&
           room.extents[dx + dy * room.width] != 0;
}

// Remains go into a coffin; anything else into the tomb's furniture, or is
// set down in the room.
bool complete_place_in_tomb(unitst &u, bool &finished)
{
    itemst *item = u.get_hauled_item();
    if (!item) return finish(u, finished, false);
    // Remains never fall through to the furniture below: without an open coffin the job ends and
    // they stay with the worker.
    if (item->flags & ITEM_FLAG_CITIZEN_REMAINS) {
        if (buildingst *coffin = open_building_taking(u, BUILDING_LIST_COFFIN, *item, true)) {
            put_into(*coffin, *item);
            item->flags |= 0x20u;
        }
        return finish(u, finished, false);
    }
    if (buildingst *furniture = open_building_taking(u, BUILDING_LIST_STORAGE_FURNITURE, *item, false)) {
        put_into(*furniture, *item);
        return finish(u, finished, false);
    }
    // This tests the room around each piece of furniture and not its own tile, so the worker may
    // stand anywhere in the room. The break makes sure the item is set down once.
    for (const buildingst *b : world.building_handler.lists[BUILDING_LIST_STORAGE_FURNITURE])
        if (b && b->z == u.pos.z && b->is_complete() && !b->is_busy() &&
            tomb_room_covers(b->room, u.pos.x, u.pos.y)) {
            u.drop_inventory_item(item);
            break;
        }
    return finish(u, finished, false);
}

void erase_equipment_id(std::vector<int32_t> &list, int32_t id)
{
    // Removes every occurrence of the id and keeps the order of the rest; an id that is not listed
    // changes nothing.
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

// Ammunition goes into a worn quiver with room for it; anything else is put
// on where it goes; an item that fits nowhere leaves the unit's lists.
bool complete_pickup_equipment(unitst &u, jobst &job, bool &finished)
{
    // Set first, so that each way out below ends the job, including the one for a job without an
    // item.
    finished = true;
    itemst *item = job.items.empty() ? nullptr : job.items[0]->item;
    if (!item) return false;
    if (item->get_type() == ITEM_TYPE_AMMO) {
        const int32_t needed = get_item_stack_volume(*item);
        std::vector<itemst *> contents;
        for (const unit_inventory_itemst *entry : u.inventory) {
            if (!entry || !entry->item || entry->mode != INVENTORY_WORN ||
                entry->item->get_type() != ITEM_TYPE_QUIVER)
                continue;
            list_contained_items(*entry->item, contents);
            int32_t held = 0;
            for (const itemst *inside : contents) held += get_item_stack_volume(*inside);
            if (held < needed) continue;
            item->remove_all_refs(2);
            move_item_into_container(*item, *entry->item);
            return false;
        }
    }
    int16_t mode = 0, part = -1;
    int32_t insert_at = -1;
    // Asks whether there is a slot at all. The slot values it takes are not passed on; equip_item
    // gets only the item.
    if (u.get_equip_slot_for_item(item, mode, part, insert_at, true)) {
        item->remove_all_refs(2);
        u.equip_item(item, true, true);
        u.item_list_flags |= UNIT_EQUIPMENT_UPDATE_REQUEST;
        u.update_uniform_equipment();
        return false;
    }
    // The id is struck from the sets, the missing items and the extra items alike, so that none of
    // these lists still names an item the unit cannot wear.
    for (std::vector<int32_t> &set : u.item_sets) erase_equipment_id(set, item->id);
    erase_equipment_id(u.missing_set_items, item->id);
    erase_equipment_id(u.extra_item_ids, item->id);
    u.item_list_flags |= UNIT_EQUIPMENT_UPDATE_REQUEST;
    return false;
}

// False also when the material cannot be decoded.
bool harvest_material_has(int16_t type, int32_t index, int32_t flag)
{
    const materialst *m = decode_material(world, type, index);
    return m && m->flags.is_set(flag);
}

// A harvested plant worth keeping: edible, or good for thread, milling or
// an extract, or with something its material reacts into.
bool is_useful_harvest(const itemst &plant)
{
    const auto &plants = world.raws.plants.plants;
    const int32_t index = plant.get_mat_index();
    // A plant without a valid raw counts as not useful, and complete_harvest then removes it from
    // play.
    if (index < 0 || (size_t)index >= plants.size() || !plants[(size_t)index]) return false;
    const plant_rawst &raw = *plants[(size_t)index];
    const int16_t mt = raw.material_types[PLANT_MAT_BASIC];
    const int32_t mi = raw.material_indexes[PLANT_MAT_BASIC];
    if (harvest_material_has(mt, mi, MATERIAL_FLAG_EDIBLE_RAW) ||
        harvest_material_has(mt, mi, MATERIAL_FLAG_EDIBLE_COOKED))
        return true;
    // One of these flags is enough; the reaction classes are looked at only when none is set.
    for (int32_t flag : {PLANT_THREAD, PLANT_MILL, PLANT_EXTRACT_VIAL, PLANT_EXTRACT_BARREL, PLANT_EXTRACT_STILL_VIAL,
                         PLANT_HAS_SHRUB_GROWTH_PRODUCT})
        if (raw.flags.is_set(flag)) return true;
    const materialst *m = decode_material(world, mt, mi);
    return m && (!m->reaction_class.empty() || !m->reaction_product_class.empty());
}

constexpr int16_t FARM_PLOT_CROP_USE = 2;

bool complete_harvest(unitst &u, jobst &job, bool &finished)
{
    for (buildingst *plot : world.building_handler.lists[BUILDING_LIST_FARM_PLOT]) {
        if (!plot || plot->z != job.pos.z || !plot->covers_tile(job.pos.x, job.pos.y)) continue;
        for (building_itemst *entry : plot->contained_items) {
            if (!entry || !entry->item || entry->use_mode != FARM_PLOT_CROP_USE) continue;
            itemst *crop = entry->item;
            int16_t x, y, z;
            crop->get_map_position(x, y, z);
            // A plot can cover many tiles, so only a crop lying exactly on the job's tile is
            // taken.
            if (x != job.pos.x || y != job.pos.y || z != job.pos.z) continue;
            crop->remove_all_refs(2);
            if (crop->get_type() == ITEM_TYPE_PLANT && is_useful_harvest(*crop))
                u.add_inventory_item(crop, INVENTORY_HAULED, -1, -1, true);
            else
                crop->remove_from_play(false, job.pos.x, job.pos.y, job.pos.z, false);
            u.receive_job_pay();
            // One crop per plot is harvested. Stopping here also avoids walking on through
            // contained_items after the crop's references were removed.
            break;
        }
    }
    // The thought is given and the job ends even if no crop was found; only the pay depends on
    // one.
    give_job_done_thought(u, job.job_type);
    finished = true;
    return false;
}

// The trap's catch of corpses is set out on its centre tile.
bool complete_clean_trap(unitst &u, jobst &job, bool &finished)
{
    if (job.completion_timer < 0) {
        job.completion_timer = get_job_work_time(job, u, true, 0);
        return false;
    }
    if (job.completion_timer > 0) {
        --job.completion_timer;
        for (int32_t attribute : {0, 2, 3}) u.gain_physical_attribute_exp(attribute, 1);
        for (int32_t attribute : {5, 10}) u.gain_mental_attribute_exp(attribute, 1);
        return false;
    }
    if (buildingst *trap = job.get_ref_building(GENERAL_REF_BUILDING_HOLDER)) {
        // The corpses are gathered before any is moved, because detaching them could change
        // contained_items during the loop over it.
        std::vector<itemst *> corpses;
        for (const building_itemst *entry : trap->contained_items)
            if (entry && entry->item && entry->item->get_type() == ITEM_TYPE_CORPSE) corpses.push_back(entry->item);
        for (itemst *corpse : corpses) {
            corpse->remove_all_refs(2);
            corpse->move_to_ground(int16_t(trap->centerx), int16_t(trap->centery), int16_t(trap->z));
        }
        // Pay depends on the trap still being there, not on whether it held a corpse.
        u.receive_job_pay();
    }
    finished = true;
    return false;
}

}  // namespace

void bedroom_sleep_thought(int32_t best_value, int32_t required_value, bool has_room, bool settled, int32_t &kind,
                           int32_t &level, int32_t &strength)
{
    kind = -1, level = 0, strength = 0;
    if (!has_room) {
        if (!settled) kind = 147, strength = 100;
        return;
    }
    // Tiers are compared, not raw values. The level stops at 5 but the strength uses the full
    // difference: 7 tiers better gives level 5 and strength 70. Equal tiers leave kind at -1.
    const int32_t d = value_tier_of(best_value) - value_tier_of(required_value);
    if (d > 0) kind = 148, level = std::min(d, 5), strength = 10 * d;
    else if (d < 0 && !settled) kind = 148, level = std::max(d, -5), strength = 10 * d;
}

int32_t pump_exhaustion_gain(int32_t skill)
{
    int32_t gain = 25;
    // A draw is won when it falls below the skill. Skill 0 wins none and pays the full 25; skill
    // 10 is sure of the first two and wins the third 10 times in 15. The fifth draw below must
    // also pass a one in three chance. Five wins of 5 each bring the result to 0, its lowest.
    for (uint32_t below : {5u, 10u, 15u, 20u})
        if ((int32_t)random_below(below) < skill) gain -= (int32_t)random_below(6);
    if ((int32_t)random_below(25) < skill && random_below(3) == 0) gain -= (int32_t)random_below(6);
    return gain;
}

bool complete_service_job(unitst &u, jobst &job, bool &finished, int32_t &experience)
{
    // Only fishing is handed experience; the other completions leave the caller's value as it is.
    switch (job.job_type) {
    case 19:
    case 21:
    case 206:
        return complete_at_water(u);
    case 25:
        return complete_fishing(u, job, finished, experience);
    case 37:
        return complete_place_in_tomb(u, finished);
    case 51:
        return complete_pickup_equipment(u, job, finished);
    case 93:
        return complete_harvest(u, job, finished);
    case 144:
        return complete_clean_trap(u, job, finished);
    case JOB_SLEEP:
    case JOB_REST:
        return complete_rest(u, job);
    case 38:
        return complete_store_in_stockpile(u, job, finished);
    case JOB_TYPE_STORE_OWNED_ITEM:
        return complete_store_owned(u, finished);
    case JOB_TYPE_STORE_ITEM_IN_LOCATION:
    case JOB_TYPE_STORE_WEAPON:
    case JOB_TYPE_STORE_ARMOR:
    case JOB_TYPE_STORE_SQUAD_EQUIPMENT:
        return complete_store_in_furniture(u, job, finished);
    case 52:
        return complete_dump(u, finished);
    case 194:
        return complete_pump(u, finished);
    case 107:
    case 135:
    case 136:
    case 141:
    case 142:
    case 143:
        return complete_loading(u, job, finished);
    default:
        return false;
    }
}

bool complete_cleaning_job(unitst &unit, jobst &job, bool &finished, int32_t &experience)
{
    return complete_clean(unit, job, finished, experience);
}

bool complete_lever_pull(unitst &unit, jobst &job, bool &finished, int32_t &experience)
{
    constexpr int16_t TRAP_TYPE_LEVER = 0;
    // The cast gives null both for a missing building and for one that is not a trap, so a single
    // test covers them along with traps of another type.
    auto *lever = dynamic_cast<building_trapst *>(job.get_ref_building(GENERAL_REF_BUILDING_HOLDER));
    if (!lever || lever->trap_type != TRAP_TYPE_LEVER) {
        experience = 0;
        finished = true;
        return false;
    }
    // The signal goes out before the flip, while trap_byte still holds the state from before this
    // pull. The flip turns any nonzero value into 0 and 0 into 1.
    lever->signal_linked_buildings();
    lever->trap_byte = lever->trap_byte ? 0 : 1;
    return finish(unit, finished, true);
}

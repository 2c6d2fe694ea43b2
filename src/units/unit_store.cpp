// The unit store, a unit's construction and destruction in its slot, and the
// unit's entry into and exit from the world's unit lists.
#include "units/active_unit_index.h"
#include "units/unit_store.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/dated_reference.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/caste_body.h"
#include "defs/d_init.h"
#include "history/entity.h"
#include "history/incident.h"
#include "defs/professions.h"
#include "history/nemesis.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "persist/specific_ref.h"
#include "objects/item_owner_possession.h"
#include "defs/creature_genes.h"
#include "units/actions/situation_scan.h"
#include "units/unit.h"
#include "units/syndromes/ghost_record.h"
#include "units/unit_contaminants.h"
#include "units/unit_job_carrying.h"
#include "units/unit_action.h"
#include "units/unit_records.h"
#include "units/pet_owner_index.h"
#include "units/preferences_noticed.h"
#include "units/unit_naming.h"
#include "units/unit_soul.h"
#include "units/unit_trail.h"
#include "world/map_event_lists.h"
#include "world/next_ids.h"
#include "world/pooled_stores.h"
#include "world/tile_flags.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"

namespace {

// Removes the last occurrence of the unit, later entries moving down.
void erase_last(std::vector<unitst *> &list, const unitst *unit)
{
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i] != unit) continue;
        list.erase(list.begin() + (std::ptrdiff_t)i);
        return;
    }
}

} // namespace

// ---- The store ----

unit_poolst &unit_pool()
{
    static unit_poolst pool(UNIT_POOL_SMALLEST_CHUNK);
    static const bool linked = (pool.live_list = &world.units_all, true);
    (void)linked;
    return pool;
}

unitst *unit_pool_take_slot()
{
    uint64_t slot = 0;
    bool reused = false;
    // The slot has left the free map, so no other taker can reach it while
    // the old unit is destroyed and the new one built outside the lock.
    raw_record_slotst<unitst> *memory = pool_take_slot(unit_pool(), slot, reused);
    if (reused) memory->get()->~unitst();
    unitst *unit = new (memory->bytes) unitst();
    unit->pool_slot = slot;
    return unit;
}

void unit_pool_grow(int64_t count)
{
    unit_poolst &pool = unit_pool();
    std::lock_guard<std::mutex> guard(pool.lock);
    pool_grow_locked(pool, count);
}

void unit_pool_reclaim() { pool_rebuild_free_slots(unit_pool(), world.units_all); }

void unit_pool_reserve(int64_t n) { pool_reserve(unit_pool(), n); }

void unit_pool_release_slot(uint64_t slot) { pool_release_slot(unit_pool(), slot); }

void unit_pool_release_unit(unitst *unit)
{
    if (!unit) return;
    unit->leave_world_lists();
    uint64_t slot = 0;
    // The slot's memory starts with the unit itself.
    if (pool_owns_record(unit_pool(), reinterpret_cast<const raw_record_slotst<unitst> *>(unit), slot))
        unit_pool_release_slot(slot);
    else
        delete unit;
}

void unit_pool_clear()
{
    pool_clear<raw_record_slotst<unitst>>(unit_pool(), [](raw_record_slotst<unitst> &memory) {
        memory.get()->~unitst();
    });
}

void remove_departing_units()
{
    bool found = true;
    while (found) {
        found = false;
        for (size_t i = 0; i < world.units_all.size(); ++i) {
            unitst *unit = world.units_all[i];
            if (!(unit->flags2 & UNIT_FLAGS2_LEAVING) || (unit->flags2 & UNIT_FLAGS2_LEFT_MAP)) continue;
            // What it carries away may mark more units as leaving: the walk
            // repeats until none is left.
            unit->detach_from_play(true);
            unit->flags2 |= UNIT_FLAGS2_LEFT_MAP;
            unit->flags2 &= ~(UNIT_FLAGS2_LEAVING | UNIT_FLAGS2_DEPARTING);
            unit->remove_from_active_list();
            found = true;
        }
    }
    for (unitst *unit : world.units_all) unit->flags2 &= ~UNIT_FLAGS2_LEFT_MAP;
}

void process_departed_units()
{
    remove_departing_units();
    for (size_t i = world.units_all.size(); i-- > 0;) {
        if (i >= world.units_all.size()) continue;
        unitst *unit = world.units_all[i];
        if (unit->flags2 & UNIT_FLAGS2_RELEASE_TO_POOL) unit_pool_release_unit(unit);
    }
}

// ---- A unit in its slot ----

unitst::~unitst()
{
    note_active_unit_gone(*this);
    for (unit_soulst *soul : souls) delete soul;
    souls.clear();
    delete pregnancy_genes;
    pregnancy_genes = nullptr;
    current_soul = nullptr;
    for (int32_t i = (int32_t)holds.size() - 1; i >= 0; --i) remove_wrestle_hold(i);
    if (flags2 & UNIT_FLAGS2_OWNS_BODY) delete body;
    body = nullptr;
    clear_owned_pointer_list(actions);
    clear_owned_pointer_list(status_counters);
    clear_owned_pointer_list(wounds);
    clear_owned_pointer_list(incident_reports);
    clear_owned_pointer_list(known_topics);
    clear_owned_pointer_list(item_use_tally);
    clear_owned_pointer_list(meeting_requests);
    clear_owned_pointer_list(body_contaminants);
    delete effect_attribute_change;
    effect_attribute_change = nullptr;
    delete health_record;
    health_record = nullptr;
    delete group_membership;
    group_membership = nullptr;
    delete dated_record;
    dated_record = nullptr;
    delete undead_info;
    undead_info = nullptr;
    delete ghost_info;
    ghost_info = nullptr;
    clear_owned_pointer_list(syndromes);
    clear_owned_pointer_list(specific_refs);
    if (world.adventurer == this) world.adventurer = nullptr;
    leave_world_lists();
}

unitst *unitst::create()
{
    unitst *unit = unit_pool_take_slot();
    unit->id = next_unit_global_id++;
    add_unique_to_unit_vector(unit, world.units_all);
    return unit;
}

void unitst::add_to_active_list()
{
    auto at = std::lower_bound(world.units_active.begin(), world.units_active.end(), pool_slot,
                               [](const unitst *u, uint64_t slot) { return u->pool_slot < slot; });
    bool listed = false;
    for (auto it = at; it != world.units_active.end() && (*it)->pool_slot == pool_slot; ++it)
        if (*it == this) listed = true;
    if (!listed) {
        world.units_active.insert(at, this);
        note_pet_owners_changed();
        note_unit_list_changed();
    }
    // Listed already, it may have been placed while off the list.
    note_unit_moved(*this);
    if (profession == PROFESSION_BABY) {
        erase_last(world.units_babies, this);
        world.units_babies.push_back(this);
    }
}

void unitst::remove_from_active_list()
{
    auto it = std::find(world.units_active.begin(), world.units_active.end(), this);
    if (it != world.units_active.end()) {
        world.units_active.erase(it);
        note_pet_owners_changed();
        note_unit_list_changed();
    }
    if (pair_cache_slot >= 0 && pair_cache_slot < UNIT_PAIR_SLOTS) world.unit_pair_cache.release_slot(pair_cache_slot);
    pair_cache_slot = -1;
}

void unitst::leave_world_lists()
{
    const bool already = (flags2 & UNIT_FLAGS2_LEFT_WORLD_LISTS) != 0;
    erase_last(world.units_led, this);
    erase_last(world.units_babies, this);
    remove_from_active_list();
    const int32_t at = id_vector_search(world.units_all, id);
    if (at >= 0 && world.units_all[(size_t)at] == this) world.units_all.erase(world.units_all.begin() + at);

    for (general_refst *ref : general_refs) {
        if (!already && ref->get_type() == GENERAL_REF_IS_NEMESIS)
            if (nemesis_recordst *record = static_cast<general_ref_is_nemesisst *>(ref)->get_nemesis())
                record->unit = nullptr;
        delete ref;
    }
    general_refs.clear();

    for (int32_t i = (int32_t)inventory.size() - 1; i >= 0; --i) {
        if (already) {
            delete inventory[(size_t)i];
            inventory.erase(inventory.begin() + i);
        } else {
            remove_inventory_item(i);
        }
    }
    // An entry the removal left (no item list to work on) is freed all the same.
    clear_owned_pointer_list(inventory);
    if (!already) cancel_job(false, 0, true, nullptr);
    flags2 |= UNIT_FLAGS2_LEFT_WORLD_LISTS;
}

void unitst::remove_wrestle_hold(int32_t index)
{
    if (index < 0 || index >= (int32_t)holds.size()) return;
    holds.erase(holds.begin() + index);
}


void unitst::set_target_position(int16_t x, int16_t y, int16_t z, int32_t kind, int16_t param)
{
    if (gamemode == GAMEMODE_ADVENTURE && kind == 3 && param == -1) kind = 0;
    target_kind = kind;
    target_pos.x = x;
    target_pos.y = y;
    target_pos.z = z;
    target_param = param;
    if (relationship_ids[8] == -1) return;
    const int32_t at = id_vector_search(world.units_all, relationship_ids[8]);
    if (at < 0) return;
    unitst *carrier = world.units_all[(size_t)at];
    // A carrier is never its own rider; the check keeps a broken link from looping.
    if (carrier == this) return;
    carrier->target_kind = kind;
    carrier->target_pos = target_pos;
    carrier->target_param = param;
}

void unitst::place_at(int16_t x, int16_t y, int16_t z)
{
    update_body_capability_flags();
    pos.x = x;
    pos.y = y;
    pos.z = z;
    note_unit_moved(*this);
    restart_trail_at_position(*this);
    set_target_position(x, y, z, 3, -1);
    flags1 |= UNIT_FLAGS1_PLACED;
    knock_down();
    // What another unit also holds is settled between them now that they
    // stand apart; letting go changes the inventories, so the items are
    // gathered first.
    std::vector<itemst *> shared;
    for (const unit_inventory_itemst *entry : inventory) {
        if (!entry || !entry->item) continue;
        int32_t holders = 0;
        for (const general_refst *ref : entry->item->general_refs) holders += ref->get_type() == GENERAL_REF_UNIT_HOLDER;
        if (holders > 1 && std::find(shared.begin(), shared.end(), entry->item) == shared.end()) shared.push_back(entry->item);
    }
    for (itemst *item : shared) report_possession_change(*item, false, true, false);
}

void unitst::clear_body_part_checks()
{
    for (uint32_t &status : body_part_status) status &= ~BODY_PART_STATUS_BURNING;
}

namespace {

// Carried units ride in containers of the inventory; a container loop or a
// unit carrying itself must not recurse without end, so the walk is capped.
constexpr int32_t CARRIED_DEPTH_CAP = 64;

void finish_item_arrival(itemst *item, int32_t depth);

void finish_unit_arrival(unitst &unit, int32_t depth)
{
    unit.flags1 &= ~(UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_WAITING);
    if (depth >= CARRIED_DEPTH_CAP) return;
    for (unit_inventory_itemst *entry : unit.inventory)
        if (entry && entry->item) finish_item_arrival(entry->item, depth + 1);
}

void finish_item_arrival(itemst *item, int32_t depth)
{
    if (depth >= CARRIED_DEPTH_CAP) return;
    for (general_refst *ref : item->general_refs) {
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
            if (itemst *inner = ref->get_item()) finish_item_arrival(inner, depth + 1);
        } else if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
            if (unitst *inner = ref->get_unit()) finish_unit_arrival(*inner, depth + 1);
        }
    }
}

void mark_gone(unitst &unit)
{
    unit.remove_occupancy();
    unit.flags1 |= UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE;
}

}  // namespace

void unitst::finish_arrival() { finish_unit_arrival(*this, 0); }

void unitst::prepare_arrival()
{
    constexpr uint32_t UNIT_FLAGS2_PREPARING = 1u << 2;
    constexpr uint32_t ENTITY_FLAG_SENT_UNITS = 1u << 1;
    constexpr int16_t STATUS_ARRIVAL_PAUSE = 16;
    constexpr uint32_t IMPORTANT_FIGURE = 1u << 31;  // of flags1
    if (civ_id != -1)
        if (historical_entityst *civ = get_from_global_id_vector(civ_id, world.entities)) civ->flags |= ENTITY_FLAG_SENT_UNITS;
    flags2 |= UNIT_FLAGS2_PREPARING;
    // A figure's unit comes with its looks, outfit and name; others are
    // outfitted by their civilisation for the winter where they stand (a
    // caged unit where its cage is) and named here (a walking corpse keeps
    // the name it had, or none). Appearance and soul contents are set up by
    // their own services where those exist.
    if (!(flags1 & IMPORTANT_FIGURE)) {
        int16_t x = pos.x, y = pos.y, z = pos.z;
        if (flags1 & UNIT_FLAGS1_CAGED)
            for (general_refst *ref : general_refs)
                if (ref && ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM)
                    if (itemst *cage = ref->get_item()) cage->get_map_position(x, y, z);
        const bool soldier = profession >= PROFESSION_HAMMERMAN && profession <= PROFESSION_RECRUIT;
        equip_from_civilization(true, true, lowest_temperature_of_tile(x, y, z), soldier ? 2 : 0);
        if (!undead_info && unit_should_get_name(*this)) unit_generate_name(*this);
    }
    flags1 |= UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_WAITING;
    flags2 &= ~UNIT_FLAGS2_PREPARING;
    if (gamemode == GAMEMODE_KEEPSTEAD && !is_hidden_from_player()) reveal_to_residents();
    set_body_temperatures(true, true, true);
    clear_body_part_checks();
    // What strangers bring is not the keepstead's to take.
    if (!is_player_civ_member())
        for (unit_inventory_itemst *entry : inventory)
            if (entry && entry->item) entry->item->forbid();
    remove_status_entry(STATUS_ARRIVAL_PAUSE);
}

void unitst::reveal_to_residents()
{
    if (gamemode != GAMEMODE_KEEPSTEAD) return;
    note_creature_seen(race);
    if (group_link.id < 0 || (size_t)group_link.id >= world.local_populations.size()) return;
    const local_populationst *population = world.local_populations[(size_t)group_link.id];
    if (!population) return;
    resource_discoveryst found;
    found.kind = population->kind;
    found.index = population->race;
    discover_resource(world, found);
}

void unitst::leave_map()
{
    // The population the unit came from gets it back, unless it is not
    // counted at all.
    if (group_link.id >= 0 && (size_t)group_link.id < world.local_populations.size()) {
        local_populationst *population = world.local_populations[(size_t)group_link.id];
        if (population && population->count != POPULATION_UNLIMITED)
            population->count = std::min(population->count + 1, POPULATION_MAX);
    }
    // A unit held for a job stays behind, put down where the carrier left.
    put_down_carried_units(*this);
    mark_gone(*this);
    if (relationship_ids[6] != -1) {
        const int32_t at = id_vector_search(world.units_all, relationship_ids[6]);
        if (at >= 0 && world.units_all[(size_t)at] != this) mark_gone(*world.units_all[(size_t)at]);
    }
    for (unitst *carried : world.units_led)
        if (carried != this && carried->relationship_ids[8] == id) mark_gone(*carried);
}

void cull_dead_units(std::vector<unitst *> &units)
{
    constexpr uint32_t UNIT_FLAGS2_CULLABLE = 1u << 17;
    const int32_t at_least = std::clamp(d_init.cull_dead_units_at, 0, 50000);
    if ((int64_t)units.size() < at_least) return;
    for (size_t i = units.size(); i-- > 0;) {
        const unitst *u = units[i];
        if (!(u->flags1 & UNIT_FLAGS1_INACTIVE) || u->hist_figure_id >= 0) continue;
        if (!(u->flags2 & UNIT_FLAGS2_CULLABLE) && (u->is_member_or_guest() || u->counts_for_player())) continue;
        if (u->flags1 & (UNIT_FLAGS1_VISITING_GROUP_A | UNIT_FLAGS1_VISITING_GROUP_C)) continue;
        const int32_t at = u->incident_id < 0 ? -1 : id_vector_search(world.incidents, u->incident_id);
        if (at >= 0 && !(world.incidents[(size_t)at]->flags & (1u << 2))) continue;
        units.erase(units.begin() + (std::ptrdiff_t)i);
    }
}

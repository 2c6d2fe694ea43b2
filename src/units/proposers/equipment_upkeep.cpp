// Equipment upkeep: a unit puts away the items it should no longer carry
// (its drop list) and takes up those it should (its pick-up list), the
// equipment mode first brought in line with its squad order or labours.

#include <algorithm>
#include <vector>

#include "defs/caste_body.h"
#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job_kind_steps.h"
#include "core/id_vector.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "units/activity.h"
#include "units/combat/item_skills.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_put_away.h"
#include "units/unit_records.h"
#include "units/unit_storage_summary.h"
#include "world/world.h"

namespace {

constexpr int32_t LABOR_MINE = 0, LABOR_CUTWOOD = 10, LABOR_HUNT = 44;
constexpr uint32_t FLAGS3_VISITOR = 1u << 31;
constexpr uint32_t ITEM_FLAG_CLAIMED_BIT16 = 1u << 16, ITEM_FLAG_BIT4 = 1u << 4;
constexpr uint32_t UNTAKEABLE_EQUIPMENT_FLAGS = 0xe80c32u;
constexpr uint32_t ITEM_FLAG_WORN_BY_UNIT = 1u << 6;

// Food and drink are put away by the storage jobs, never to a spot.
bool is_provision(int16_t type)
{
    switch (type) {
    case ITEM_TYPE_MEAT:
    case ITEM_TYPE_FISH:
    case ITEM_TYPE_PLANT:
    case ITEM_TYPE_DRINK:
    case ITEM_TYPE_CHEESE:
    case ITEM_TYPE_FOOD:
    case ITEM_TYPE_LIQUID_MISC: return true;
    default: return false;
    }
}

unit_inventory_itemst *inventory_entry(unitst &u, int32_t item_id)
{
    for (unit_inventory_itemst *e : u.inventory)
        if (e && e->item && e->item->id == item_id) return e;
    return nullptr;
}

// A quiver the unit carries that holds the item.
bool in_carried_quiver(const unitst &u, const itemst &item)
{
    for (size_t i = u.inventory.size(); i-- > 0;) {
        const unit_inventory_itemst *e = u.inventory[i];
        if (!e || !e->item || e->item->get_type() != ITEM_TYPE_QUIVER || !(e->item->flags & ITEM_FLAG_WORN_BY_UNIT))
            continue;
        for (general_refst *ref : e->item->general_refs)
            if (ref && ref->get_type() == GENERAL_REF_CONTAINS_ITEM && ref->get_item() == &item) return true;
    }
    return false;
}

// With a hauled item: a storage spot it can reach (kind 35), else the storage
// job it asks for (kind 12). True when a candidate was written.
bool store_hauled(unitst &u, itemst &item, const room_storage_summaryst &rooms, unit_behaviour_choicest &choice,
                  int32_t priority)
{
    u.update_body_capability_flags();
    if (u.usable_grasp_count == 0) {
        u.drop_inventory_item(&item);
        return false;
    }
    int16_t x = -30000, y = -30000, z = -30000;
    u.choose_storage_spot(item, x, y, z, rooms, nullptr, false);
    if (x != -30000 && !is_provision(item.get_type()) && u.can_reach_tile(x, y, z, false)) {
        if (choice.priority < priority) {
            choice.kind = BEHAVIOUR_STORE_OWNED_ITEM_JOB;
            choice.priority = priority;
            choice.x = x, choice.y = y, choice.z = z;
            choice.item = &item;
        }
        return true;
    }
    put_away_hauled_item(u, nullptr);
    if (!u.current_job) return false;
    if (choice.priority < priority) {
        choice.kind = BEHAVIOUR_WORK_JOB;
        choice.priority = priority;
    }
    return true;
}

// Step 5: the drop list, walked from its last id; emptied afterwards.
bool store_unwanted(unitst &u, unit_behaviour_choicest &choice, int32_t priority)
{
    room_storage_summaryst rooms;
    u.summarize_owned_rooms_and_items(rooms, -1);
    bool written = false;
    for (size_t i = u.extra_item_ids.size(); i-- > 0 && !written;) {
        const int32_t id = u.extra_item_ids[i];
        if (unit_inventory_itemst *e = inventory_entry(u, id)) {
            const int16_t mode = e->mode;
            if (mode == INVENTORY_HAULED || mode == INVENTORY_STUCK_IN || mode == INVENTORY_SEWN_INTO) continue;
            e->mode = INVENTORY_HAULED;
            e->body_part_id = -1;
            written = store_hauled(u, *e->item, rooms, choice, priority);
            continue;
        }
        itemst *item = find_item_by_id(world.items.all_items, id);
        if (!item || !in_carried_quiver(u, *item)) continue;
        item->remove_all_refs(2);
        u.add_inventory_item(item, INVENTORY_HAULED, -1, -1, false);
        written = store_hauled(u, *item, rooms, choice, priority);
    }
    u.extra_item_ids.clear();
    return written;
}

bool wears_quiver(const unitst &u)
{
    for (const unit_inventory_itemst *e : u.inventory)
        if (e && e->item && e->item->get_type() == ITEM_TYPE_QUIVER) return true;
    return false;
}

// Whether the unit wears something on a part that a flask hangs from.
bool wears_on_flask_part(const unitst &u)
{
    for (const unit_inventory_itemst *e : u.inventory) {
        if (!e || e->mode != INVENTORY_WORN || !u.body || e->body_part_id < 0 ||
            (size_t)e->body_part_id >= u.body->body_parts.size())
            continue;
        const auto &part_flags = u.body->body_parts[(size_t)e->body_part_id]->flags;
        if (part_flags.is_set(1) || part_flags.is_set(2)) return true;
    }
    return false;
}

// Step 6: the first item of the pick-up list, from its last id, that the
// unit can reach and take.
itemst *choose_collected(unitst &u, bool in_action)
{
    const bool quiver = wears_quiver(u);
    const bool flask_part = wears_on_flask_part(u);
    for (size_t i = u.missing_set_items.size(); i-- > 0;) {
        const int32_t id = u.missing_set_items[i];
        itemst *item = find_item_by_id(world.items.all_items, id);
        if (!item) {
            u.missing_set_items.erase(u.missing_set_items.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (item->get_size_fit(u.race) != 0) continue;
        const int16_t type = item->get_type();
        if (type == ITEM_TYPE_FLASK && !flask_part) continue;
        if (type == ITEM_TYPE_AMMO ? !quiver : in_action) continue;
        if ((item->flags & ITEM_FLAG_CLAIMED_BIT16)) {
            const unitst *holder = nullptr;
            for (general_refst *ref : item->general_refs)
                if (ref && ref->get_type() == GENERAL_REF_UNIT_ITEMOWNER) holder = ref->get_unit();
            if (holder != &u) {
                u.missing_set_items.erase(u.missing_set_items.begin() + std::ptrdiff_t(i));
                continue;
            }
        }
        if (!item_is_loose_or_in_bin(*item) || (item->flags & (UNTAKEABLE_EQUIPMENT_FLAGS | ITEM_FLAG_BIT4))) continue;
        int16_t x, y, z;
        item->get_map_position(x, y, z);
        if (x == -30000 || !u.can_reach_tile(x, y, z, false)) continue;
        return item;
    }
    return nullptr;
}

// Step 4: the mode the unit's equipment follows, 1 for the military set.
void update_equipment_mode(unitst &u, const squad_orderst *order)
{
    // A training order dresses the unit for the drill it is at (the full
    // uniform until it has one); any other order for the full uniform; with
    // none, whatever the unit's own training asks.
    const activity_eventst *event = get_last_activity_event(u);
    const int32_t trained = event ? event->get_training_category() : 0;
    int16_t mode = int16_t(trained);
    if (order) mode = order->get_type() == SQUAD_ORDER_TRAIN && trained != 0 ? int16_t(trained) : 1;
    if (mode == 0 && !u.labors[LABOR_MINE] && !u.labors[LABOR_CUTWOOD] && !u.labors[LABOR_HUNT] &&
        u.squad_id != -1 && u.squad_position != -1)
        mode = 1;
    if (mode != u.item_set_index) {
        u.item_set_index = mode;
        u.item_list_flags |= UNIT_EQUIPMENT_UPDATE_REQUEST;
    }
    u.update_uniform_equipment();
}

// What a flask holds to drink (drink, or liquid of material type 6), with
// what containers inside it hold.
int32_t drink_held(const itemst &flask, int32_t depth = 0)
{
    int32_t total = 0;
    std::vector<itemst *> inside;
    list_contained_items(flask, inside);
    for (const itemst *item : inside) {
        const int16_t type = item->get_type();
        if (type == ITEM_TYPE_DRINK || (type == ITEM_TYPE_LIQUID_MISC && item->get_subtype() == 6))
            total += item->get_stack_size();
        else if (depth < 4)
            total += drink_held(*item, depth + 1);
    }
    return total;
}

// The rations a backpack holds: each food item in it.
int32_t food_held(const itemst &pack)
{
    int32_t total = 0;
    std::vector<itemst *> inside;
    list_contained_items(pack, inside);
    for (const itemst *item : inside) {
        const int16_t type = item->get_type();
        if (type == ITEM_TYPE_MEAT || type == ITEM_TYPE_FISH || type == ITEM_TYPE_PLANT || type == ITEM_TYPE_CHEESE ||
            type == ITEM_TYPE_FOOD)
            ++total;
    }
    return total;
}

constexpr int16_t COUNTER_DRINK_SUPPLY_WAIT = 4, COUNTER_FOOD_SUPPLY_WAIT = 5;

}  // namespace

void keep_squad_supplies(unitst &u, unit_behaviour_choicest &choice, int32_t priority)
{
    if (u.squad_id == -1 || u.squad_position == -1) return;
    const int32_t at = id_vector_search(world.squads, u.squad_id);
    if (at < 0) return;
    const squadst &squad = *world.squads[size_t(at)];
    bool flask = false, pack = false;
    int32_t drink = 0, food = 0;
    for (const unit_inventory_itemst *entry : u.inventory) {
        if (!entry || !entry->item || entry->mode == INVENTORY_HAULED) continue;
        if (entry->item->get_type() == ITEM_TYPE_FLASK) {
            flask = true;
            drink += drink_held(*entry->item);
        } else if (entry->item->get_type() == ITEM_TYPE_BACKPACK) {
            pack = true;
            food += food_held(*entry->item);
        }
    }
    if (flask && drink == 0 && squad.carry_water != 0 && !u.get_status_counter(COUNTER_DRINK_SUPPLY_WAIT)) {
        bool handled = false;
        u.propose_drink(choice, handled, true, squad.carry_water, priority);
        if (choice.priority >= priority) return;
    }
    if (pack && food < squad.carry_food && !u.get_status_counter(COUNTER_FOOD_SUPPLY_WAIT)) {
        bool handled = false;
        u.propose_eat(choice, handled, true, priority);
    }
}


void propose_equipment_upkeep(unitst &u, unit_behaviour_choicest &choice, unit_situationst &, bool in_action,
                              const squad_orderst *order, int32_t priority)
{
    if (u.is_player_civ_member()) {
        if (u.undead_info || !u.can_learn()) return;
    } else if (u.flags3 & FLAGS3_VISITOR) {
        return;
    }
    u.update_body_capability_flags();
    if (u.usable_grasp_count == 0) return;
    update_equipment_mode(u, order);
    if (!in_action && !u.extra_item_ids.empty() && store_unwanted(u, choice, priority)) return;
    if (!u.missing_set_items.empty()) {
        if (itemst *item = choose_collected(u, in_action); item && choice.priority < priority) {
            choice.kind = BEHAVIOUR_PICK_UP_EQUIPMENT_JOB;
            choice.priority = priority;
            choice.item = item;
            return;
        }
    }
    if (!in_action) keep_squad_supplies(u, choice, priority);
}

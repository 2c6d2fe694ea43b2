/*
 * Reading and writing events call these helpers to bring a unit from a tagged item to a seat and
 * to settle the sitting afterwards. The item is found by id, located, and taken in hand once the
 * unit shares its tile; then a free chair is scored and claimed. Progress lives in the event: its
 * tagged items say which item is meant, and its building uses keep the claims. The status check is
 * more than a query, since it dismisses an event whose place or item is gone.
 */
#include "units/activity_work_seat.h"

#include <algorithm>
#include <cstdlib>

#include "core/id_vector.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_users.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/activity.h"
#include "units/activity_visit_agenda.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_meetings.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr int32_t TAGGED_ITEM_PENDING = 1;  // `state` bit: the item is not in hand yet

// Only the chair's centre tile is tested, and it must be on the same level as the room.
bool in_room_of_location(const buildingst &chair, int32_t site_id, int32_t location_id)
{
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
        const auto *room = dynamic_cast<const building_civzonest *>(b);
        if (!room || room->type == CIVZONE_TYPE_BEDROOM || !room->room.extents) continue;
        if (room->site_id != site_id || room->location_id != location_id) continue;
        if (room->z == chair.z && room->covers_tile(chair.centerx, chair.centery)) return true;
    }
    return false;
}

}  // namespace

activity_tagged_itemst *first_tagged_item(activity_eventst &event, int32_t role)
{
    for (activity_tagged_itemst *t : event.tagged_items)
        if (t && t->role == role) return t;
    return nullptr;
}

itemst *find_work_item(int32_t id) { return id == -1 ? nullptr : find_item_by_id(world.items.all_items, id); }

// The answer may change the inventory. The first hauled entry decides: if it is another item, that
// item moves to weapon mode and the answer is false, so a second hauled item gets its look on a
// later call.
bool holds_work_item(unitst &unit, int32_t item_id)
{
    for (size_t i = 0; i < unit.inventory.size(); ++i) {
        unit_inventory_itemst *held = unit.inventory[i];
        if (!held || held->mode != INVENTORY_HAULED) continue;
        if (held->item && held->item->id == item_id) return true;
        if (itemst *other = held->item) {
            // The item pointer is copied out first because its entry is about to go. Removal can
            // shift the later indexes, so the loop must end here.
            unit.remove_inventory_item(int32_t(i));
            unit.add_inventory_item(other, INVENTORY_WEAPON, -1, -1, false);
        }
        return false;
    }
    return false;
}

void work_item_position(const itemst &item, int16_t &x, int16_t &y, int16_t &z)
{
    x = y = z = -30000;
    if (item.flags & ITEM_FLAG_REMOVED) return;
    item.get_map_position(x, y, z);
    // A building is asked only when the item itself has no tile. The answer is then the building's
    // centre.
    if (x != -30000 || !(item.flags & ITEM_FLAG_IN_CONTAINER)) return;
    if (const buildingst *holder = item.get_ref_building(GENERAL_REF_BUILDING_HOLDER)) {
        x = int16_t(holder->centerx);
        y = int16_t(holder->centery);
        z = int16_t(holder->z);
    }
}

void take_work_item_in_hand(activity_eventst &event, activity_tagged_itemst &entry, unitst &unit, itemst &item)
{
    item.move_contents_to(unit.pos.x, unit.pos.y, unit.pos.z, false, nullptr);
    // The old links go before the new event link is added, or it could be swept away with them.
    item.remove_all_refs(2);
    entry.item_id = item.id;
    entry.state &= ~TAGGED_ITEM_PENDING;
    auto *ref = static_cast<general_ref_activity_eventst *>(make_general_ref(GENERAL_REF_ACTIVITY_EVENT));
    ref->activity_id = event.activity_id;
    ref->event_id = event.event_id;
    item.general_refs.push_back(ref);
    item.flags |= ITEM_FLAG_CLAIMED;
    // Hauled is the mode holds_work_item looks for, so a later turn finds the item in hand.
    unit.add_inventory_item(&item, INVENTORY_HAULED, -1, -1, false);
}

bool work_furniture_is_free(buildingst &b)
{
    if (!b.is_complete()) return false;
    if (const auto *actual = dynamic_cast<const building_actualst *>(&b))
        if (actual->first_item_has_flag19()) return false;
    const building_use_listsst *lists = b.get_use_lists();
    return !lists || lists->ids.empty();
}

// With a chair at 10,10 a table centred at 11,10 is one step off and fits, while 11,11 is two and
// does not. The level must match.
buildingst *free_table_beside(int32_t x, int32_t y, int32_t z)
{
    for (buildingst *table : world.building_handler.lists[BUILDING_LIST_TABLE])
        if (table && table->z == z && std::abs(table->centerx - x) + std::abs(table->centery - y) <= 1 &&
            work_furniture_is_free(*table))
            return table;
    return nullptr;
}

void claim_work_building(activity_eventst &event, buildingst &b, int32_t role, int16_t use, int32_t unit_id)
{
    add_building_user(world.buildings_in_use, &b, unit_id, use);
    auto *entry = new activity_building_usest();
    entry->role = role;
    entry->building_id = b.id;
    entry->unit_id = unit_id;
    event.building_uses.push_back(entry);
}

void choose_work_seat(activity_eventst &event, int32_t site_id, int32_t location_id, unitst &unit, int16_t ux,
                      int16_t uy, int16_t uz, bool writer)
{
    constexpr int32_t ROLE_READER_CHAIR = 0, ROLE_WRITER_CHAIR = 1;
    constexpr int16_t USE_READER_CHAIR = 7, USE_WRITER_CHAIR = 8;
    buildingst *best = nullptr;
    int32_t best_score = 0;
    for (buildingst *chair : world.building_handler.lists[BUILDING_LIST_CHAIR]) {
        if (!chair || !work_furniture_is_free(*chair) || !in_room_of_location(*chair, site_id, location_id)) continue;
        int32_t score = compute_distance_3d(int16_t(chair->centerx - ux), int16_t(chair->centery - uy),
                                            int16_t(chair->z - uz));
        // Integer division makes a distance of 250 into 15, which beats a chair without a table at
        // 16. Distances up to 109 become 0, so among such chairs the list order decides.
        if (writer && free_table_beside(chair->centerx, chair->centery, chair->z))
            score = std::max(score / 10 - 10, 0);
        if (!best || score < best_score) best = chair, best_score = score;
    }
    if (!best) return;
    if (writer) claim_work_building(event, *best, ROLE_WRITER_CHAIR, USE_WRITER_CHAIR, unit.id);
    else claim_work_building(event, *best, ROLE_READER_CHAIR, USE_READER_CHAIR, unit.id);
}

int32_t work_event_status(activity_eventst &event, int32_t zone_id, int32_t site_id, int32_t location_id,
                          const unitst *unit)
{
    constexpr int32_t STATUS_NO_ITEM = 19, STATUS_NO_PLACE = 18;
    if (event.flags & ACTIVITY_EVENT_FINISHED) return 1;
    if (!unit) return 6;
    const auto *zone = dynamic_cast<const building_civzonest *>(zone_id == -1 ? nullptr : find_building(zone_id));
    const bool placed = zone && zone->site_id == site_id && zone->location_id == location_id;
    if (placed && !event.tagged_items.empty()) return 0;
    // The placing was worked out before the dismissal, so it still picks the right code after it.
    // A missing unit has returned earlier and leaves the event running.
    dismiss_activity_event(event, true);
    return placed ? STATUS_NO_ITEM : STATUS_NO_PLACE;
}

void credit_work_sitting(unitst &unit, building_civzonest &zone)
{
    unit_visit_recordst *agenda = visit_record_of(unit);
    if (!agenda) return;
    credit_location_visit(unit, zone);
    advance_visit_agenda_step(*agenda, {VISIT_STEP_STUDY});
}

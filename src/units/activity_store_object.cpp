// A unit putting an item away in an activity zone: taking it in hand,
// carrying it to its spot and setting it down or on display.
#include "units/activity_store_object.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// Sees an item through to its resting place in a zone, one turn of the unit at a time. Opening an
// activity creates an entry with a single event; the turn proposal offers that event to the unit,
// whose turns take the item into the hauled slot, walk it over and set it down. Each turn reads
// the stage from the unit's inventory, while the event remembers the chosen spot. A clock runs
// beside the turns and ends an event whose unit has stopped taking them.
constexpr int32_t STORE_SPOT_CHOICES = 200;
constexpr int32_t SPOT_SCORE_BASE = 10000, SPOT_COST_UNIT = 1, SPOT_COST_ITEMS = 1000, SPOT_COST_BUILDING = 5000;

itemst *stored_item_by_id(int32_t id) { return id == -1 ? nullptr : find_item_by_id(world.items.all_items, id); }

building_civzonest *store_zone_by_id(int32_t id) { return dynamic_cast<building_civzonest *>(id == -1 ? nullptr : find_building(id)); }

buildingst *store_display_by_id(int32_t id) { return id == -1 ? nullptr : find_building(id); }

// Looks at both sides of each hold, so an item caught up in one is not picked up by the turn
// below.
bool store_item_gripped_by(const unitst &unit, int32_t item_id)
{
    return std::any_of(unit.holds.begin(), unit.holds.end(),
                       [&](const unit_hold_entryst &h) { return h.own_item_id == item_id || h.counterpart_item_id == item_id; });
}

}  // namespace

bool choose_store_spot(unitst &unit, const building_civzonest &zone, int16_t &x, int16_t &y, int16_t &z)
{
    int32_t best = -1;
    std::vector<std::pair<int16_t, int16_t>> tiles;
    const int16_t level = int16_t(zone.z);
    const building_extentsst &area = zone.room;
    for (int32_t ty = area.y; ty < area.y + area.height; ++ty)
        for (int32_t tx = area.x; tx < area.x + area.width; ++tx) {
            const int16_t sx = int16_t(tx), sy = int16_t(ty);
            if (!get_map_tile_byte(zone, sx, sy, level)) continue;
            if (!unit.can_reach_tile(sx, sy, level, false) || !unit.can_step_to(sx, sy, level, false)) continue;
            const uint32_t occupancy = world.get_occupancy(sx, sy, level);
            // A tile starts at 10000 and loses points for what is on it: loose items leave 9000, a
            // building 5000, and both plus a unit 3999. Even that beats the starting best of -1,
            // so a crowded tile is still taken when nothing better can be reached.
            int32_t score = SPOT_SCORE_BASE;
            if (occupancy & OCC_UNIT) score -= SPOT_COST_UNIT;
            if (occupancy & OCC_ITEMS) score -= SPOT_COST_ITEMS;
            if (occupancy & OCC_BUILDING) score -= SPOT_COST_BUILDING;
            // A better score throws away the tiles gathered so far, so the list holds equals only
            // and the draw below is even among them.
            if (score > best) {
                best = score;
                tiles.clear();
            }
            if (score == best && int32_t(tiles.size()) < STORE_SPOT_CHOICES) tiles.emplace_back(sx, sy);
        }
    // The outputs stay untouched on failure, so an unset x keeps its -30000.
    if (tiles.empty()) return false;
    const auto &pick = tiles[random_below(uint32_t(tiles.size()))];
    x = pick.first;
    y = pick.second;
    z = level;
    return true;
}

void activity_event_store_objectst::process_unit(unit_situationst &, unitst &unit)
{
    // Taking a turn restarts the count, so the limit measures ticks since the unit's last turn.
    ticks_unattended = 0;
    itemst *item = stored_item_by_id(item_id);
    building_civzonest *zone = store_zone_by_id(zone_id);
    if (!item || !zone) {
        end();
        return;
    }
    unit_inventory_itemst *hauled = nullptr;
    for (unit_inventory_itemst *entry : unit.inventory)
        if (entry && entry->mode == INVENTORY_HAULED) {
            hauled = entry;
            break;
        }
    if (hauled && hauled->item == item) {
        buildingst *display = store_display_by_id(furniture_id);
        // The spot is settled once and then kept. Drawing anew on each turn could send the unit
        // back and forth between equally good tiles.
        if (x == -30000) {
            if (display) {
                x = int16_t(display->centerx), y = int16_t(display->centery), z = int16_t(display->z);
            } else if (!choose_store_spot(unit, *zone, x, y, z)) {
                end();
                return;
            }
        }
        // Being next to the spot on the same level is near enough, diagonals included. The item
        // still lands on the spot itself, not under the unit.
        if (std::abs(unit.pos.x - x) > 1 || std::abs(unit.pos.y - y) > 1 || unit.pos.z != z) {
            unit.set_path_goal(x, y, z, PATH_GOAL_STORE_OBJECT);
            return;
        }
        item->remove_all_refs(2);
        auto *shelf = dynamic_cast<building_display_furniturest *>(display);
        if (shelf) {
            shelf->displayed_items.push_back(item->id);
            shelf->add_contained_item(item);
            item->flags |= ITEM_FLAG_IN_BUILDING;
        } else {
            item->place_on_ground(false, x, y, z, false);
        }
        end();
        return;
    }
    if (hauled && hauled->item) {
        // Something else fills the hauling slot: it goes into a hand first.
        itemst *other = hauled->item;
        // Removal works by index, so the entry's place is looked up first, and the loop stops at
        // once because the inventory has just changed.
        for (size_t i = 0; i < unit.inventory.size(); ++i)
            if (unit.inventory[i] == hauled) {
                unit.remove_inventory_item(int32_t(i));
                break;
            }
        // Control falls through to the pick-up below, so clearing the slot and taking the item can
        // happen in the same turn.
        unit.add_inventory_item(other, INVENTORY_WEAPON, -1, -1, false);
    }
    int16_t ix = -30000, iy = -30000, iz = -30000;
    if (!(item->flags & ITEM_FLAG_REMOVED)) item->get_map_position(ix, iy, iz);
    // The unit does not walk to the item: it must already stand on the item's tile. An item
    // flagged as removed leaves ix at -30000 and fails here, which ends the event.
    if (ix != -30000 && ix == unit.pos.x && iy == unit.pos.y && iz == unit.pos.z && !store_item_gripped_by(unit, item->id) &&
        !unit.is_item_held_by_other(*item)) {
        item->remove_all_refs(2);
        unit.add_inventory_item(item, INVENTORY_HAULED, -1, -1, false);
        return;
    }
    end();
}

void activity_event_store_objectst::clock_step()
{
    if (flags & ACTIVITY_EVENT_FINISHED) return;
    // The count rises before the test, so the 1000th step in a row without a turn ends the event.
    if (++ticks_unattended >= STORE_OBJECT_UNATTENDED_LIMIT) end();
}

// The new event leaves x at -30000, so the spot is chosen on the first turn that finds the item
// hauled.
activity_event_store_objectst *open_store_object_activity(unitst &unit, int32_t item_id, int32_t zone_id,
                                                          int32_t furniture_id)
{
    auto *activity = new activity_entryst();
    activity->id = next_activity_global_id++;
    activity->type = ACTIVITY_KIND_STORE_OBJECT;
    id_vector_insert(activity, world.activities);
    add_unique_to_binary_vector(activity->id, unit.activity_ids_b);
    auto *event = new activity_event_store_objectst();
    event->event_id = activity->next_event_id++;
    event->activity_id = activity->id;
    event->item_id = item_id;
    event->zone_id = zone_id;
    event->furniture_id = furniture_id;
    activity->events.push_back(event);
    return event;
}

bool propose_store_object_turn(unitst &unit, unit_behaviour_choicest &choice)
{
    for (int32_t id : unit.activity_ids_b) {
        activity_entryst *activity = get_from_global_id_vector(id, world.activities);
        if (!activity || activity->type != ACTIVITY_KIND_STORE_OBJECT) continue;
        for (activity_eventst *event : activity->events) {
            if (!event || event->get_type() != ACTIVITY_EVENT_STORE_OBJECT || (event->flags & ACTIVITY_EVENT_FINISHED))
                continue;
            // A choice of equal or higher priority is left alone, yet the answer is still true: it
            // tells that the unit has an unfinished store event, not that the choice was changed.
            if (choice.priority >= PRIORITY_MAIN) return true;
            choice.kind = BEHAVIOUR_ACTIVITY_TURN;
            choice.priority = PRIORITY_MAIN;
            choice.event = event;
            return true;
        }
    }
    return false;
}

void advance_store_object_events()
{
    for (activity_entryst *activity : world.activities) {
        if (!activity || activity->type != ACTIVITY_KIND_STORE_OBJECT) continue;
        for (activity_eventst *event : activity->events)
            if (event && event->get_type() == ACTIVITY_EVENT_STORE_OBJECT)
                static_cast<activity_event_store_objectst *>(event)->clock_step();
    }
}

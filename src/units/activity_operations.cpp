// The operations every activity kind shares: adding events to an entry,
// ending an event with its children, the participants lists, and sending a
// unit into the zone an event is held in.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/errorlog.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_users.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/activity.h"
#include "units/unit.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// Zone tiles offered to a unit walking in: enough to spread a crowd.
constexpr size_t ZONE_TILE_CHOICES = 200;

// The two lists are parallel: figures stays sorted and units holds the matching unit at the same
// index. Inserting figure 5 with unit 50 into {3, 8} and {30, 80} gives {3, 5, 8} and {30, 50,
// 80}. A figure already listed leaves both lists alone, so a different unit id passed for it is
// dropped.
void insert_pair(std::vector<int32_t> &figures, std::vector<int32_t> &units, int32_t figure_id, int32_t unit_id)
{
    const auto at = std::lower_bound(figures.begin(), figures.end(), figure_id);
    if (at != figures.end() && *at == figure_id) return;
    // Taken before the insert, which may reallocate figures and leave the iterator invalid.
    const auto index = at - figures.begin();
    figures.insert(at, figure_id);
    units.insert(units.begin() + index, unit_id);
}

// The reverse of insert_pair, relying on the same sort order for its binary search. A figure that
// is not listed changes nothing.
void erase_pair(std::vector<int32_t> &figures, std::vector<int32_t> &units, int32_t figure_id)
{
    const auto at = std::lower_bound(figures.begin(), figures.end(), figure_id);
    if (at == figures.end() || *at != figure_id) return;
    const auto index = size_t(at - figures.begin());
    figures.erase(at);
    // The index is checked against units on its own, so a units list shorter than figures loses no
    // entry rather than being erased past its end.
    if (index < units.size()) units.erase(units.begin() + std::ptrdiff_t(index));
}

activity_eventst *event_in(activity_entryst &entry, int32_t event_id)
{
    const int32_t at = id_vector_search(entry.events, event_id, [](const activity_eventst *e) { return e->event_id; });
    return at < 0 ? nullptr : entry.events[size_t(at)];
}

// The units the event made users of its chairs and tables are users no more.
void release_building_uses(activity_eventst &event)
{
    for (activity_building_usest *use : event.building_uses) {
        if (!use) continue;
        buildingst *building = use->building_id == -1 ? nullptr : find_building(use->building_id);
        // The user is taken off only while the building can still be found; the use records
        // themselves are freed below in either case.
        if (building && use->unit_id != -1) remove_building_user(world.buildings_in_use, building, use->unit_id);
    }
    clear_owned_pointer_list(event.building_uses);
}

// Each item the event tagged loses the event's link, and is free for use
// again unless it is flying as a projectile.
void release_tagged_items(activity_eventst &event)
{
    for (const activity_tagged_itemst *tag : event.tagged_items) {
        itemst *item = tag && tag->item_id != -1 ? find_item_by_id(world.items.all_items, tag->item_id) : nullptr;
        if (!item) continue;
        std::vector<general_refst *> &refs = item->general_refs;
        // Matches on both the activity and the event id, so links held by other events stay. The
        // loop stops after one link, which means an item tagged twice by this event loses one link
        // for each of its two tags.
        for (size_t i = refs.size(); i-- > 0;) {
            const auto *link = refs[i] && refs[i]->get_type() == GENERAL_REF_ACTIVITY_EVENT
                                   ? static_cast<const general_ref_activity_eventst *>(refs[i])
                                   : nullptr;
            if (!link || link->activity_id != event.activity_id || link->event_id != event.event_id) continue;
            delete refs[i];
            refs.erase(refs.begin() + std::ptrdiff_t(i));
            if (!item->has_general_ref_kind(GENERAL_REF_PROJECTILE)) item->flags &= ~ITEM_FLAG_CLAIMED;
            break;
        }
    }
    clear_owned_pointer_list(event.tagged_items);
}

}  // namespace

// Creates an event of the given type, numbers it from the entry's own counter and inserts it in id
// order, which event_in needs for its search. Callers must be ready for null, which comes back
// when no event can be made for the type.
activity_eventst *activity_entryst::add_event(int16_t event_type, int32_t parent_event_id)
{
    activity_eventst *event = create_activity_event(event_type);
    if (!event) return nullptr;
    event->event_id = next_event_id++;
    event->activity_id = id;
    event->parent_event_id = parent_event_id;
    // The participants carry their own copy of both ids, so it has to be filled in once the event
    // has its number.
    if (activity_participantsst *p = event->get_participants()) {
        p->activity_id = id;
        p->event_id = event->event_id;
    }
    const auto at = std::lower_bound(events.begin(), events.end(), event->event_id,
                                     [](const activity_eventst *e, int32_t v) { return e->event_id < v; });
    // Should the new number already be taken, the fresh event is thrown away and the one already
    // listed is returned, so the result may be an event with another type or parent.
    if (at != events.end() && (*at)->event_id == event->event_id) {
        delete event;
        return *at;
    }
    events.insert(at, event);
    return event;
}

// Records the item on the event and puts a link back to the event on the item. The link copies the
// event's ids and release_tagged_items later matches on them, so the event must have its final ids
// before anything is tagged. An item that is -1 or not found still gets a tag, just without a link
// or claim.
activity_tagged_itemst *activity_eventst::tag_item(int32_t role, int32_t item_id)
{
    auto *tag = new activity_tagged_itemst();
    tag->role = role;
    tag->item_id = item_id;
    tagged_items.push_back(tag);
    itemst *item = item_id == -1 ? nullptr : find_item_by_id(world.items.all_items, item_id);
    if (!item) return tag;
    auto *ref = static_cast<general_ref_activity_eventst *>(make_general_ref(GENERAL_REF_ACTIVITY_EVENT));
    ref->activity_id = activity_id;
    ref->event_id = event_id;
    item->general_refs.push_back(ref);
    // An item already claimed is only reported in the error log; the new tag and link stand all
    // the same.
    if (item->flags & ITEM_FLAG_CLAIMED) {
        std::string name;
        item->get_full_name(name, 0, 0);
        errorlog_write_string("DOUBLE TAGGED ITEM: By Activity, " + name);
    }
    item->flags |= ITEM_FLAG_CLAIMED;
    return tag;
}

// Makes an entry under the next global id and lists it in world.activities, where
// dismiss_activity_event looks entries up by id. It lives until disband deletes it.
activity_entryst *new_activity_entry(int16_t type)
{
    auto *entry = new activity_entryst();
    entry->id = next_activity_global_id++;
    entry->type = type;
    id_vector_insert(entry, world.activities);
    return entry;
}

// Ends one event, lets go of its buildings and items, and hands its participants back to the
// parent event as free. The event stays in its entry's list; only disband deletes it. One already
// flagged finished is left as it is.
void dismiss_activity_event(activity_eventst &event, bool with_children)
{
    if (event.flags & ACTIVITY_EVENT_FINISHED) return;
    activity_entryst *entry = find_in_id_vector(world.activities, event.activity_id);
    if (with_children && entry)
        for (size_t i = entry->events.size(); i-- > 0;) {
            // Children go first, each with its own children, while this event is not yet finished
            // and can still take their participants back into its free list.
            activity_eventst *child = entry->events[i];
            if (child && child != &event && child->parent_event_id == event.event_id) dismiss_activity_event(*child, true);
        }
    event.end();
    release_building_uses(event);
    release_tagged_items(event);
    activity_participantsst *own = event.get_participants();
    if (!own || !entry || event.parent_event_id == -1) return;
    activity_eventst *parent = event_in(*entry, event.parent_event_id);
    // A parent that is finished or keeps no participants takes nobody back.
    activity_participantsst *pool = parent && !(parent->flags & ACTIVITY_EVENT_FINISHED) ? parent->get_participants() : nullptr;
    if (!pool) return;
    // Only those still taking part in the parent are free for it again.
    for (size_t i = 0; i < own->figure_ids.size() && i < own->unit_ids.size(); ++i)
        if (std::binary_search(pool->figure_ids.begin(), pool->figure_ids.end(), own->figure_ids[i]))
            add_free_activity_participant(*pool, own->figure_ids[i], own->unit_ids[i]);
}

// Ends every event, then frees them along with the entry itself, so the caller must not touch the
// entry afterwards. Children are not asked for because the loop reaches each event anyway. The
// loop walks the list directly, so ending an event must neither add to it nor remove from it.
void activity_entryst::disband()
{
    // Ending an event may free its participants into its parent, so every
    // event ends while all are still there to be found.
    for (activity_eventst *event : events)
        if (event && !(event->flags & ACTIVITY_EVENT_FINISHED)) dismiss_activity_event(*event, false);
    clear_owned_pointer_list(events);
    // The entry leaves the world list only now, since dismissing an event looks it up there to
    // find the parent.
    remove_from_id_vector(id, world.activities);
    delete this;
}

void add_activity_participant(activity_participantsst &p, int32_t figure_id, int32_t unit_id)
{
    insert_pair(p.figure_ids, p.unit_ids, figure_id, unit_id);
}

// Fills the free lists, which are kept apart from the main ones. Nothing here checks that the
// figure is a participant; dismiss_activity_event does that before calling.
void add_free_activity_participant(activity_participantsst &p, int32_t figure_id, int32_t unit_id)
{
    insert_pair(p.free_figure_ids, p.free_unit_ids, figure_id, unit_id);
}

// The figure stops being free but remains a participant.
void remove_free_activity_participant(activity_participantsst &p, int32_t figure_id)
{
    erase_pair(p.free_figure_ids, p.free_unit_ids, figure_id);
}

// Clears both pairs of lists, so that a figure who has left cannot linger among the free ones.
void remove_activity_participant(activity_participantsst &p, int32_t figure_id)
{
    erase_pair(p.figure_ids, p.unit_ids, figure_id);
    erase_pair(p.free_figure_ids, p.free_unit_ids, figure_id);
}

// Gives the unit a path goal on a random tile of the zone that it can reach. True means it has a
// goal there, false that no tile would do and its old goal is untouched.
bool go_to_zone_tile(unitst &unit, const building_civzonest &zone, int16_t goal)
{
    const int16_t level = int16_t(zone.z);
    // A goal of the same kind that still lies in the zone is kept. Without this, a unit calling
    // every turn would be sent to a new random tile each time and might never arrive.
    if (unit.path_goal_kind == goal && unit.path_goal.x != -30000 &&
        get_map_tile_byte(zone, unit.path_goal.x, unit.path_goal.y, unit.path_goal.z))
        return true;
    std::vector<std::pair<int16_t, int16_t>> tiles;
    const building_extentsst &area = zone.room;
    // Tiles are gathered row by row from the lowest y and the scan stops at 200, so in a large
    // zone the choice falls among the first rows. With every tile usable in a zone 30 wide, six
    // rows give 180 and the seventh supplies the last 20.
    for (int32_t ty = area.y; ty < area.y + area.height && tiles.size() < ZONE_TILE_CHOICES; ++ty)
        for (int32_t tx = area.x; tx < area.x + area.width && tiles.size() < ZONE_TILE_CHOICES; ++tx) {
            const int16_t sx = int16_t(tx), sy = int16_t(ty);
            // The room is only a bounding rectangle; this test drops the tiles in it that are not
            // part of the zone.
            if (!get_map_tile_byte(zone, sx, sy, level)) continue;
            if (!unit.can_reach_tile(sx, sy, level, false) || !unit.can_step_to(sx, sy, level, false)) continue;
            tiles.emplace_back(sx, sy);
        }
    if (tiles.empty()) return false;
    const auto &pick = tiles[random_below(uint32_t(tiles.size()))];
    unit.set_path_goal(pick.first, pick.second, level, goal);
    return true;
}

// A squad member trains on its own: ranged practice on a lane of one of its
// squad's archery ranges, or a skill drill in one of its barracks. The
// drill is an activity the unit joins at once; it writes no candidate.

#include <algorithm>
#include <vector>

#include "core/id_vector.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "keepstead/squad.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "units/activity.h"
#include "units/combat/item_skills.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/next_ids.h"
#include "world/passability.h"
#include "world/world.h"


namespace {

// Starts a solo training activity for one squad member. The entry point, propose_individual_drill,
// finds the squad, applies its checks, gathers skills from the unit's gear and walks the squad's
// rooms from last to first, looking for a free archery lane before it looks for barracks. Success
// registers a new activity holding one event in the world list and on the unit, then sets a wait
// counter for that form of training. Running practices are read back from the world list to tell
// which lanes are in use, so an event's lane fields must be filled in as soon as it is created.
constexpr int16_t COUNTER_RANGED_WAIT = 41, COUNTER_DRILL_WAIT = 42;
constexpr int32_t DRILL_WAIT_TICKS = 1200;
constexpr int32_t MONTH_TICKS = 33600;
constexpr int32_t BARRACKS_ZONE = 95;
constexpr int32_t FACET_AMBITION = 21, FACET_DUTIFULNESS = 39, FACET_ACTIVITY_LEVEL = 45;
constexpr int32_t NEED_BE_OCCUPIED = 3, NEED_EXCITEMENT = 5, NEED_MARTIAL_ART = 14, NEED_PRACTICE_SKILL = 15;
constexpr int32_t NEED_FELT = -999;

// One strongly unmet need out of the four is enough. The level must be below the limit: -1000
// counts, -999 does not. A unit without a soul never qualifies.
bool lacks_training(const unitst &u)
{
    if (!u.current_soul) return false;
    for (const need_entryst *n : u.current_soul->personality.need) {
        if (!n || n->level >= NEED_FELT) continue;
        if (n->type == NEED_BE_OCCUPIED || n->type == NEED_EXCITEMENT || n->type == NEED_MARTIAL_ART ||
            n->type == NEED_PRACTICE_SKILL)
            return true;
    }
    return false;
}

// The activity roll must pass in either case, while ambition is rolled only if dutifulness fails.
bool keen_to_drill(const unitst &u)
{
    if (!u.current_soul) return false;
    const personalityst &p = u.current_soul->personality;
    return (p.roll_facet_above(FACET_DUTIFULNESS, 10) || p.roll_facet_above(FACET_AMBITION, 10)) &&
           p.roll_facet_above(FACET_ACTIVITY_LEVEL, 10);
}

// Gives null unless the room is marked for training and its building is a zone of exactly this
// type; the cast also turns a missing building or one of another class into null.
building_civzonest *training_zone(const squad_roomst &room, int32_t type)
{
    if (!(room.flags & SQUAD_ROOM_TRAINING) || room.building_id == -1) return nullptr;
    auto *zone = dynamic_cast<building_civzonest *>(find_building(room.building_id));
    return zone && zone->type == type ? zone : nullptr;
}

// The range's shooting direction; shots travel along it toward the targets.
void shot_direction(const building_civzonest &range, int32_t &dx, int32_t &dy)
{
    // Only the sign of each stored value matters: 7 becomes 1 and -3 becomes -1.
    dx = std::clamp(range.kind_data, -1, 1);
    dy = std::clamp(range.kind_data2, -1, 1);
    // The x axis wins, so a lane is never diagonal: (5, -2) ends as (1, 0). Two zeros leave no
    // direction, and find_lane then gives up.
    if (dx != 0) dy = 0;
}

// Whether a ranged practice of the range already shoots down the lane.
bool lane_taken(const building_civzonest &range, int32_t dx, int32_t dy, int32_t x, int32_t y)
{
    // A practice stores the shooter's tile, not the target's. Stepping back along x leaves y
    // unchanged, so y alone identifies a lane that runs along x, and x one that runs along y. With
    // a target at (20, 7) and a shooter at (15, 7), the lane is matched by y = 7.
    for (const activity_entryst *activity : world.activities)
        for (const activity_eventst *event : activity->events) {
            if (event->get_type() != ACTIVITY_EVENT_RANGED_PRACTICE || (event->flags & ACTIVITY_EVENT_FINISHED)) continue;
            const auto &practice = static_cast<const activity_event_ranged_practicest &>(*event);
            if (practice.zone_id != range.id) continue;
            if (dx != 0 && practice.lane_y == y) return true;
            if (dy != 0 && practice.lane_x == x) return true;
        }
    return false;
}

// Back from the lane's end along the range: the last tile the unit can
// reach of the tiles inside the range and open for moving.
bool shooting_spot(const unitst &u, const building_civzonest &range, int32_t dx, int32_t dy, int32_t x, int32_t y,
                   int16_t &sx, int16_t &sy)
{
    const int16_t z = int16_t(range.z);
    bool found = false;
    // Each reachable tile overwrites the one before, so the farthest wins; an unreachable tile is
    // passed over without ending the walk. With the end at x = 20, dx = 1 and a closed tile at 14,
    // tiles 19 to 15 are tried and 15 is chosen if reachable. The first tile back is exempt from
    // the open test but must still be reachable. On failure sx and sy are left as they were.
    for (int32_t step = 1;; ++step) {
        const int16_t tx = int16_t(x - dx * step), ty = int16_t(y - dy * step);
        if (!get_map_tile_byte(range, tx, ty, z)) break;
        if (step > 1 && !tile_is_open_for_move(world, tx, ty, z)) break;
        if (u.can_reach_tile(tx, ty, z, true)) {
            sx = tx;
            sy = ty;
            found = true;
        }
    }
    return found;
}

bool find_lane(const unitst &u, const building_civzonest &range, int16_t &sx, int16_t &sy)
{
    int32_t dx = 0, dy = 0;
    shot_direction(range, dx, dy);
    if (dx == 0 && dy == 0) return false;
    bool any_target = false;
    for (const buildingst *b : range.contained_buildings) {
        if (!b || b->get_type() != BUILDING_TYPE_ARCHERYTARGET) continue;
        any_target = true;
        if (lane_taken(range, dx, dy, b->centerx, b->centery)) continue;
        if (shooting_spot(u, range, dx, dy, b->centerx, b->centery, sx, sy)) return true;
    }
    // Targets, once present, define the only lanes: if all are taken or out of reach the range is
    // refused, with no fallback to its edge.
    if (any_target) return false;
    // Without targets every tile of the far edge starts a lane.
    if (dx != 0) {
        // The far edge is the one the shots fly toward: x2 for dx = 1, so shooters stand at x2 - 1
        // or less.
        const int32_t edge = dx < 0 ? range.x1 : range.x2;
        for (int32_t y = range.y1; y <= range.y2; ++y)
            if (!lane_taken(range, dx, dy, edge, y) && shooting_spot(u, range, dx, dy, edge, y, sx, sy)) return true;
    } else {
        const int32_t edge = dy < 0 ? range.y1 : range.y2;
        for (int32_t x = range.x1; x <= range.x2; ++x)
            if (!lane_taken(range, dx, dy, x, edge) && shooting_spot(u, range, dx, dy, x, edge, sx, sy)) return true;
    }
    return false;
}

// Event must offer zone_id, skills and participants. The activity's id comes from the world
// counter and the event's from the activity's own, so an event is identified only by both
// together, which is why the participants record carries the pair. The event is returned so that
// the caller can fill in fields of its own kind.
template <class Event>
Event *start_training(unitst &u, building_civzonest &zone, const std::vector<int16_t> &skills)
{
    auto *activity = new activity_entryst();
    activity->id = next_activity_global_id++;
    activity->type = ACTIVITY_KIND_TRAINING;
    id_vector_insert(activity, world.activities);
    auto *event = new Event();
    event->event_id = activity->next_event_id++;
    event->activity_id = activity->id;
    event->zone_id = zone.id;
    event->skills = skills;
    event->participants.activity_id = activity->id;
    event->participants.event_id = event->event_id;
    event->participants.unit_ids.push_back(u.id);
    event->participants.figure_ids.push_back(u.hist_figure_id);
    activity->events.push_back(event);
    add_unique_to_binary_vector(activity->id, u.activity_ids_b);
    return event;
}

}  // namespace

// Sorts carried gear into two duplicate-free lists, dropping negative skills. A ranged weapon
// feeds both: its ranged skill goes to one list and its melee skill to the other.
void unitst::collect_drill_skills(std::vector<int16_t> &ranged, std::vector<int16_t> &drill) const
{
    ranged.clear();
    drill.clear();
    auto add = [](std::vector<int16_t> &list, int16_t skill) {
        if (skill >= 0 && std::find(list.begin(), list.end(), skill) == list.end()) list.push_back(skill);
    };
    for (const unit_inventory_itemst *entry : inventory) {
        const itemst *item = entry ? entry->item : nullptr;
        if (!item) continue;
        if (item->get_type() == ITEM_TYPE_SHIELD &&
            (entry->mode == INVENTORY_WEAPON || entry->mode == INVENTORY_WORN || entry->mode == INVENTORY_STRAPPED)) {
            add(drill, SKILL_SHIELD);
            continue;
        }
        if (item->get_type() != ITEM_TYPE_WEAPON || (entry->mode != INVENTORY_WEAPON && entry->mode != INVENTORY_STRAPPED))
            continue;
        if (item_is_ranged_weapon(*item)) add(ranged, item_ranged_skill(*item));
        add(drill, item_melee_skill(*item));
    }
    // Dodging needs no gear, so even an empty-handed unit has something to drill.
    add(drill, SKILL_DODGING);
}

// An ordered drill skips the schedule, need and character checks, but still respects the wait
// counters and needs a squad.
void unitst::propose_individual_drill(bool &started, bool ordered)
{
    started = false;
    const int32_t at = squad_id == -1 ? -1 : id_vector_search(world.squads, squad_id);
    if (at < 0) return;
    const squadst &squad = *world.squads[size_t(at)];
    if (!ordered) {
        if (squad.cur_routine < 0 || size_t(squad.cur_routine) >= squad.schedules.size()) return;
        // Integer division turns the tick count into a month index: 70000 / 33600 gives 2.
        if (squad_has_orders_this_month(squad, season_count / MONTH_TICKS)) return;
        if (!lacks_training(*this) || !keen_to_drill(*this)) return;
    }
    std::vector<int16_t> ranged, drill;
    collect_drill_skills(ranged, drill);
    std::vector<squad_roomst> rooms;
    list_squad_rooms(squad.id, rooms);

    if (!ranged.empty() && !get_status_counter(COUNTER_RANGED_WAIT)) {
        for (size_t i = rooms.size(); i-- > 0;) {
            building_civzonest *range = training_zone(rooms[i], CIVZONE_TYPE_ARCHERY_RANGE);
            int16_t sx = -30000, sy = -30000;
            if (!range || !find_lane(*this, *range, sx, sy)) continue;
            auto *practice = start_training<activity_event_ranged_practicest>(*this, *range, ranged);
            practice->lane_x = sx;
            practice->lane_y = sy;
            practice->lane_z = int16_t(range->z);
            // Set only on success, so a search that finds no lane goes on to the barracks and may
            // look for a lane again at the next call.
            set_status_counter(COUNTER_RANGED_WAIT, DRILL_WAIT_TICKS);
            started = true;
            return;
        }
    }
    if (!drill.empty() && !get_status_counter(COUNTER_DRILL_WAIT)) {
        for (size_t i = rooms.size(); i-- > 0;) {
            if (rooms[i].building_id == -1) return;
            building_civzonest *barracks = training_zone(rooms[i], BARRACKS_ZONE);
            // Reaching the centre tile is enough; other drills are not looked for, so several
            // members can share one barracks.
            if (!barracks || !can_reach_tile(int16_t(barracks->centerx), int16_t(barracks->centery),
                                             int16_t(barracks->z), true))
                continue;
            start_training<activity_event_individual_skill_drillst>(*this, *barracks, drill);
            set_status_counter(COUNTER_DRILL_WAIT, DRILL_WAIT_TICKS);
            started = true;
            return;
        }
    }
}

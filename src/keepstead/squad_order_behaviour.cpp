// What each squad order offers a soldier, and why a soldier cannot follow it.
// Every offer is made at priority 75 and only while the choice is below it.

#include <cmath>
#include <cstdlib>

#include "core/id_vector.h"
#include "core/random.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/activity.h"
#include "units/combat/squad_training.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_exit_tile.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "world/burrow_masks.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// The soldier's place: its tile, or that of the item it is held in.
void order_soldier_place(const unitst &unit, int16_t &x, int16_t &y, int16_t &z) { get_unit_position(unit, x, y, z); }

// Planar distance, truncated, plus the level difference.
int32_t order_distance(int16_t ax, int16_t ay, int16_t az, int16_t bx, int16_t by, int16_t bz)
{
    // An offset of 3 and 4 tiles with two levels between gives 5 + 2 = 7; a diagonal step of 1 and
    // 1 gives 1, not 1.41.
    const float dx = float(ax - bx), dy = float(ay - by);
    return int32_t(std::sqrt(dx * dx + dy * dy)) + std::abs(az - bz);
}

patrol_pointst *order_find_point(int32_t id)
{
    // The id -1 stands for no point and skips the search. Callers test the result for null, since
    // a route may name a point that has been removed.
    return id == -1 ? nullptr : find_in_id_vector(plotinfo.waypoints.points, id);
}

patrol_routest *order_find_route(int32_t id)
{
    return id == -1 ? nullptr : find_in_id_vector(plotinfo.waypoints.routes, id);
}

bool order_point_reachable(const unitst &unit, const patrol_pointst &p)
{
    return p.x != -30000 && unit.can_reach_tile(p.x, p.y, p.z, true);
}

// The reachable point of the route nearest the soldier, the last listed
// first; -1 when none.
int32_t order_nearest_route_point(const unitst &unit, const patrol_routest &route)
{
    // Walking the list backwards with a strict comparison gives a tie to the point listed last. A
    // best of -1 lets the first reachable point in whatever its distance.
    int16_t x, y, z;
    order_soldier_place(unit, x, y, z);
    int32_t best = -1, best_distance = 0;
    for (auto it = route.point_ids.rbegin(); it != route.point_ids.rend(); ++it) {
        const patrol_pointst *p = order_find_point(*it);
        if (!p || !order_point_reachable(unit, *p)) continue;
        const int32_t d = order_distance(x, y, z, p->x, p->y, p->z);
        if (best == -1 || d < best_distance) best = p->id, best_distance = d;
    }
    return best;
}

// The point after `from` on the route, wrapping, that exists and can be
// reached; the last try is `from` itself. -1 when none.
int32_t order_next_route_point(const unitst &unit, const patrol_routest &route, int32_t from)
{
    // For the points 4, 7, 9 and a start of 7 the tries are 9, 4, then 7 itself, so a soldier
    // whose other points are cut off stays with the one it has. If an id is listed twice, its
    // first place counts.
    const std::vector<int32_t> &ids = route.point_ids;
    size_t at = 0;
    while (at < ids.size() && ids[at] != from) ++at;
    // A start that is not on the route, or an empty route, gives -2, kept apart from the -1 for no
    // reachable point; the patrol handles the two differently. It also keeps the modulo below from
    // dividing by zero.
    if (at == ids.size()) return -2;
    for (size_t tries = 1; tries <= ids.size(); ++tries) {
        const int32_t id = ids[(at + tries) % ids.size()];
        const patrol_pointst *p = order_find_point(id);
        if (p && order_point_reachable(unit, *p)) return id;
    }
    return -1;
}

// On a map 96 tiles wide the edge columns are 0 and 95. The level plays no part, and an unset tile
// is refused first.
bool order_exit_on_outer_ring(const squad_order_tilest &t)
{
    if (t.x == -30000) return false;
    return t.x == 0 || t.y == 0 || t.x == world.map_size_x - 1 || t.y == world.map_size_y - 1;
}

// Where a target stands: its tile, or the place of the item holding it; x
// is -30000 for none.
void order_target_place(const unitst &target, int16_t &x, int16_t &y, int16_t &z) { get_unit_position(target, x, y, z); }

bool order_unit_gone(const unitst &u) { return (u.flags1 & UNIT_FLAGS1_INACTIVE) != 0; }

// The nearest listed unit the soldier can reach, alive and not of the
// player's civilisation; a later one replaces the kept one only when
// strictly nearer. False when none.
bool order_nearest_kill_target(const unitst &unit, const std::vector<int32_t> &ids, int16_t &tx, int16_t &ty,
                               int16_t &tz)
{
    // The target's tile is written to the outputs only when one is accepted; on false they stay as
    // the caller left them, so they must not be read.
    int16_t x, y, z;
    order_soldier_place(unit, x, y, z);
    bool found = false;
    int32_t best = 0;
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        const unitst *target = nullptr;
        // Targets are sought among the active units, so a listed unit that exists but is not in
        // that list cannot be chosen, though the completion check below may still find it.
        for (const unitst *active : world.units_active)
            if (active && active->id == *id) {
                target = active;
                break;
            }
        if (!target || order_unit_gone(*target) || target->is_player_civ_member()) continue;
        int16_t px, py, pz;
        order_target_place(*target, px, py, pz);
        // A unit without a place is refused before the path test, which would otherwise be given
        // -30000 as a tile.
        if (px == -30000 || !unit.can_reach_tile(px, py, pz, true)) continue;
        const int32_t d = order_distance(x, y, z, px, py, pz);
        // Equal distance keeps the earlier find, and as the ids are walked backwards that is the
        // one picked later by the player.
        if (found && d >= best) continue;
        found = true, best = d, tx = px, ty = py, tz = pz;
    }
    return found;
}

bool order_tile_in_burrows(const std::vector<int32_t> &burrows, int16_t x, int16_t y, int16_t z)
{
    for (int32_t id : burrows)
        if (tile_in_burrow(world, id, x, y, z)) return true;
    return false;
}

// The list groups of the units a defending soldier goes after.
bool order_intruder_category(int16_t category)
{
    switch (category) {
    case 1: case 5: case 6: case 9: case 12: case 14: case 16: return true;
    default: return false;
    }
}

// A random reachable tile of one of the burrows, drawn at random; false when
// the draw finds none.
bool order_pick_burrow_tile(unitst &unit, const std::vector<int32_t> &burrows, int16_t &x, int16_t &y, int16_t &z)
{
    // The list must not be empty, which the defend order checks before it gets here. One id is
    // drawn and there is no second draw: if that burrow no longer exists the result is false, even
    // when others do.
    const int32_t id = burrows[random_below(uint32_t(burrows.size()))];
    for (const burrowst *burrow : plotinfo.burrows.list)
        if (burrow && burrow->id == id) return burrow->pick_random_tile(unit, x, y, z);
    return false;
}

}  // namespace

const char *squad_order_reason_text(int32_t reason)
{
    // Indexed by the reason code, so the order of the texts is fixed by the enum: entry 9 is the
    // unreachable location, entry 20 the site that cannot be left. A new text belongs at the index
    // of its code.
    static const char *const TEXTS[] = {
        " (not following order)",   " (activity cancelled)",   " (no barracks)",
        " (improper barracks)",     " (no activity)",          " (cannot individually drill)",
        " (does not exist)",        " (no archery target)",    " (improper building)",
        " (unreachable location)",  " (invalid location)",     " (no reachable valid target)",
        " (no burrow)",             " (not in squad)",         " (no patrol route)",
        " (no reachable point on route)", " (invalid order)",  " (no temple)",
        " (no library)",            " (no item)",              " (cannot leave site)",
        " (location no longer in zone)",
    };
    // Negative codes are tested first, since the cast would turn them into huge sizes; the table
    // covers 0 to 21, and a code of 22 gets the general text.
    if (reason < 0 || size_t(reason) >= sizeof(TEXTS) / sizeof(TEXTS[0])) return " (cannot follow order)";
    return TEXTS[reason];
}

int32_t squad_orderst::get_reason_code(const unitst *) const { return SQUAD_REASON_NO_ACTIVITY; }

// The unset tile is tested before the path, so that it is reported as an invalid location and not
// as an unreachable one.
int32_t squad_order_movest::get_reason_code(const unitst *unit) const
{
    if (!unit) return SQUAD_REASON_NO_UNIT;
    if (pos.x == -30000) return SQUAD_REASON_INVALID_LOCATION;
    if (!unit->can_reach_tile(pos.x, pos.y, pos.z, true)) return SQUAD_REASON_UNREACHABLE;
    return SQUAD_REASON_NONE;
}

// Repeats the conditions of the reason check, so a station is offered just when that check would
// give no reason against it.
void squad_order_movest::propose_behaviour(unit_behaviour_choicest &choice, unitst *unit) const
{
    if (!unit || pos.x == -30000 || !unit->can_reach_tile(pos.x, pos.y, pos.z, true)) return;
    // The tile is written after the offer is accepted. Writing it earlier would change the
    // destination of a stronger choice that refused this one.
    if (!choice.offer(BEHAVIOUR_SQUAD_STATION, PRIORITY_MAIN)) return;
    choice.x = pos.x, choice.y = pos.y, choice.z = pos.z;
}

// One reachable point is enough for the route to be followed. The check leaves the soldier's
// patrol progress untouched; that moves on in the proposal below.
int32_t squad_order_patrol_routest::get_reason_code(const unitst *unit) const
{
    if (!unit) return SQUAD_REASON_NO_UNIT;
    if (!find_squad_position(unit->squad_id, unit->squad_position)) return SQUAD_REASON_NOT_IN_SQUAD;
    const patrol_routest *route = order_find_route(route_id);
    if (!route) return SQUAD_REASON_NO_PATROL_ROUTE;
    for (auto it = route->point_ids.rbegin(); it != route->point_ids.rend(); ++it)
        if (const patrol_pointst *p = order_find_point(*it); p && order_point_reachable(*unit, *p)) return SQUAD_REASON_NONE;
    return SQUAD_REASON_NO_REACHABLE_POINT;
}

// Progress along the route is kept in the soldier's squad position, not in the order, so soldiers
// sharing one order each walk at their own point. The point is brought up to date first and then
// offered as the destination; the progress stays changed even if the offer is refused.
void squad_order_patrol_routest::propose_behaviour(unit_behaviour_choicest &choice, unitst *unit) const
{
    if (!unit) return;
    squad_positionst *slot = find_squad_position(unit->squad_id, unit->squad_position);
    if (!slot) return;
    // A point remembered from another route means nothing on this one, so the soldier starts
    // afresh.
    if (slot->patrol_route_id != route_id) {
        slot->patrol_point_id = -1;
        slot->patrol_route_id = route_id;
    }
    int16_t x, y, z;
    order_soldier_place(*unit, x, y, z);
    if (slot->patrol_point_id != -1) {
        const patrol_pointst *p = order_find_point(slot->patrol_point_id);
        if (!p) {
            // The point no longer exists; clearing it lets the block further down choose the
            // nearest one in this same call.
            slot->patrol_point_id = -1;
        } else {
            // Arrival needs the same level and a truncated distance of at most 3: an offset of 3
            // and 2 (3.6) counts, one of 4 and 0 does not. Levels are passed as 0 because they are
            // compared separately.
            const bool arrived = z == p->z && order_distance(x, y, 0, p->x, p->y, 0) <= 3;
            // A point that can no longer be reached is passed over just like one the soldier has
            // arrived at.
            if (!order_point_reachable(*unit, *p) || arrived) {
                const patrol_routest *route = order_find_route(route_id);
                if (!route) return;
                const int32_t next = order_next_route_point(*unit, *route, p->id);
                if (next == -2) return;  // the point left the route
                // Stored even when it is -1, so the next call begins again from the nearest
                // reachable point.
                slot->patrol_point_id = next;
                if (next == -1) return;
            }
        }
    }
    if (slot->patrol_point_id == -1) {
        const patrol_routest *route = order_find_route(route_id);
        if (!route) return;
        slot->patrol_point_id = order_nearest_route_point(*unit, *route);
        if (slot->patrol_point_id == -1) return;
    }
    // Looked up again, because the steps above may have replaced the point.
    const patrol_pointst *target = order_find_point(slot->patrol_point_id);
    if (!target || !order_point_reachable(*unit, *target)) return;
    if (!choice.offer(BEHAVIOUR_GO_TO_SPOT_2, PRIORITY_MAIN)) return;
    choice.x = target->x, choice.y = target->y, choice.z = target->z;
}

// The event is tested before the offer: an accepted offer without one would leave the choice set
// to a training turn with nothing to take part in.
void squad_order_trainst::propose_behaviour(unit_behaviour_choicest &choice, unitst *unit) const
{
    activity_eventst *event = unit ? find_squad_training_event(unit->squad_id, unit->squad_position) : nullptr;
    if (!event || !choice.offer(BEHAVIOUR_ACTIVITY_TURN, PRIORITY_MAIN)) return;
    choice.event = event;
}

int32_t squad_order_trainst::get_reason_code(const unitst *unit) const
{
    if (!unit) return SQUAD_REASON_NO_UNIT;
    return find_squad_training_event(unit->squad_id, unit->squad_position) ? SQUAD_REASON_NONE
                                                                           : SQUAD_REASON_NO_ACTIVITY;
}

// Besides giving the reason, this settles the exit tile the proposal reads. That method does no
// search of its own, so until this check has found a tile an unset exit yields no offer.
int32_t squad_order_exit_missionst::get_reason_code(const unitst *unit) const
{
    if (!unit) return SQUAD_REASON_NO_UNIT;
    if (!find_squad_position(unit->squad_id, unit->squad_position)) return SQUAD_REASON_NOT_IN_SQUAD;
    if (order_exit_on_outer_ring(exit)) return SQUAD_REASON_NONE;
    // An exit tile off the map's edge is no way out: a new one is looked for.
    exit = {};
    // The search writes straight into the kept exit, so later calls find it on the edge and return
    // early without searching again.
    if (!find_exit_tile(*unit, exit.x, exit.y, exit.z)) return SQUAD_REASON_CANNOT_LEAVE_SITE;
    return SQUAD_REASON_NONE;
}

// An exit cleared by the reason check has an x of -30000 and offers nothing.
void squad_order_exit_missionst::propose_behaviour(unit_behaviour_choicest &choice, unitst *unit) const
{
    if (!unit || exit.x == -30000) return;
    if (!choice.offer(BEHAVIOUR_EXIT_AT_EDGE, PRIORITY_MAIN)) return;
    choice.x = exit.x, choice.y = exit.y, choice.z = exit.z;
}

// Runs the same search as the proposal and discards the tile, so the reason shown and the
// behaviour offered rest on one rule.
int32_t squad_order_kill_listst::get_reason_code(const unitst *unit) const
{
    if (!unit) return SQUAD_REASON_NO_UNIT;
    int16_t x, y, z;
    return order_nearest_kill_target(*unit, units, x, y, z) ? SQUAD_REASON_NONE : SQUAD_REASON_NO_REACHABLE_TARGET;
}

void squad_order_kill_listst::propose_behaviour(unit_behaviour_choicest &choice, unitst *unit) const
{
    int16_t x, y, z;
    if (!unit || !order_nearest_kill_target(*unit, units, x, y, z)) return;
    if (!choice.offer(BEHAVIOUR_GO_TO_AREA, PRIORITY_MAIN)) return;
    choice.x = x, choice.y = y, choice.z = z;
}

// Looks through all units, not just the active ones, and ignores the limits of the target search:
// a listed unit that is out of reach or of the player's civilisation keeps the order open until it
// is inactive or gone. An empty list is complete at once.
bool squad_order_kill_listst::is_complete() const
{
    for (int32_t id : units) {
        if (id == -1) continue;
        const unitst *target = find_unit_by_id(world.units_all, id);
        if (target && !order_unit_gone(*target)) return false;
    }
    return true;
}

// Tests whether burrows are listed, not whether they still exist or can be reached.
int32_t squad_order_defend_burrowsst::get_reason_code(const unitst *unit) const
{
    if (!unit) return SQUAD_REASON_NO_UNIT;
    return burrows.empty() ? SQUAD_REASON_NO_BURROW : SQUAD_REASON_NONE;
}

// Works in three steps: go for the nearest intruder inside the burrows; without one, pick a new
// burrow tile if the present goal is no good or it is time to move on; failing that, renew the
// goal the soldier already has.
void squad_order_defend_burrowsst::propose_behaviour(unit_behaviour_choicest &choice, unitst *unit) const
{
    if (!unit || burrows.empty()) return;
    int16_t x, y, z;
    order_soldier_place(*unit, x, y, z);
    bool found = false;
    int32_t best = 0;
    int16_t ix = -30000, iy = -30000, iz = -30000;
    // Counts down from the end of the active list, so at equal distance the unit later in the list
    // is kept.
    for (size_t i = world.units_active.size(); i-- > 0;) {
        const unitst *other = world.units_active[i];
        if (!other || other == unit || !order_intruder_category(other->get_list_category())) continue;
        int16_t px, py, pz;
        order_target_place(*other, px, py, pz);
        // The map test comes first, so a unit without a place never reaches the burrow lookup; the
        // path test comes last and runs just for units inside the burrows.
        if (!world.tile_in_map(px, py, pz) || !order_tile_in_burrows(burrows, px, py, pz) ||
            !unit->can_reach_tile(px, py, pz, true))
            continue;
        const int32_t d = order_distance(x, y, z, px, py, pz);
        if (found && d >= best) continue;
        found = true, best = d, ix = px, iy = py, iz = pz;
    }
    if (found) {
        // Control falls through to the last offer below. Once this one is accepted the choice
        // stands at that same priority, so the later offer is refused and the intruder's tile is
        // kept.
        if (choice.offer(BEHAVIOUR_GO_TO_SPOT, PRIORITY_MAIN)) choice.x = ix, choice.y = iy, choice.z = iz;
    } else {
        const auto &goal = unit->path_goal;
        // A goal counts while it lies in one of the burrows and can still be reached. The move-on
        // test after it draws a random number for a valid goal even if the soldier is still far
        // off; 4294968 is about a thousandth of 2^32.
        const bool goal_valid = goal.x != -30000 && order_tile_in_burrows(burrows, goal.x, goal.y, goal.z) &&
                                unit->can_reach_tile(goal.x, goal.y, goal.z, true);
        // A soldier that has reached its spot now and then moves on to another.
        const bool move_on = goal_valid && random_draw() < 4294968u && z == goal.z &&
                             order_distance(x, y, 0, goal.x, goal.y, 0) <= 3;
        int16_t tx, ty, tz;
        // A tile is drawn just when one is needed, and before the offer, so random numbers are
        // used up even if the offer is then refused.
        if ((!goal_valid || move_on) && order_pick_burrow_tile(*unit, burrows, tx, ty, tz) &&
            choice.offer(BEHAVIOUR_GO_TO_SPOT, PRIORITY_MAIN)) {
            choice.x = tx, choice.y = ty, choice.z = tz;
            return;
        }
    }
    // Reached when the goal still holds or no new tile was found. The kind is compared so that a
    // goal set by another behaviour is not taken over; without this renewal a soldier on its way
    // would be offered nothing.
    if (unit->path_goal_kind == BEHAVIOUR_GO_TO_SPOT && unit->path_goal.x != -30000 &&
        choice.offer(BEHAVIOUR_GO_TO_SPOT, PRIORITY_MAIN))
        choice.x = unit->path_goal.x, choice.y = unit->path_goal.y, choice.z = unit->path_goal.z;
}

// Stations, spots, following and leaving: these kinds set the unit's target
// position (a point, a radius and a reason) or its path goal, and most then
// let the wander routine pick a spot within the radius.

#include "units/actions/behaviour_movement.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "core/shared_helpers.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/professions.h"
#include "history/army_controller.h"
#include "keepstead/squad_order.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job_steps_link.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/unit.h"
#include "units/unit_departures.h"
#include "units/unit_gear.h"
#include "units/unit_lookup.h"
#include "world/line_of_sight.h"
#include "world/map_block.h"
#include "world/open_list.h"
#include "world/path_moves.h"
#include "world/standing.h"
#include "world/tiletype.h"
#include "world/wall_shapes.h"
#include "world/world.h"

namespace {

// Bounds the work of follow_unit within one call.
constexpr int32_t FOLLOW_DRAW_LIMIT = 1000;

void set_target(unitst &u, int16_t x, int16_t y, int16_t z, int32_t radius, int16_t reason)
{
    u.set_target_position(x, y, z, radius, reason);
}

// The three lists hold one step per index and have to be emptied together. The path goal is left
// alone here.
void empty_path_steps(unitst &u)
{
    u.path_x.clear();
    u.path_y.clear();
    u.path_z.clear();
}

bool at_map_edge(const unitst &u)
{
    return u.pos.x == 0 || u.pos.y == 0 || u.pos.x == world.map_size_x - 1 || u.pos.y == world.map_size_y - 1;
}

// On the border the unit either leaves or stays put until it may. Elsewhere it heads for the
// border, wanders when no way there is taken up, and in both cases lets go of its opponent.
void leave_map_kind(unitst &u)
{
    if (at_map_edge(u)) {
        if (u.can_leave_map(nullptr)) u.leave_map();
        return;
    }
    if (!u.head_for_map_edge()) u.wander_near_target();
    u.opponent = nullptr;
}

// Sets the target, drops the path and lets the unit mill about there.
void done_with_target(unitst &u, int16_t x, int16_t y, int16_t z, int32_t radius, int16_t reason)
{
    set_target(u, x, y, z, radius, reason);
    u.clear_path();
    u.wander_near_target();
}

// The move argument only affects the step test. The reach test is not run for a tile the unit
// cannot step to.
bool can_stand_and_reach(unitst &u, int16_t x, int16_t y, int16_t z, bool move)
{
    return u.can_step_to(x, y, z, move) && u.can_reach_tile(x, y, z, true);
}

// Keeps close to the leader: the path is aimed again at the leader when it
// is gone or the unit's goal has drifted four or more tiles from where the
// leader stands.
void follow_leader(unitst &u, const unit_behaviour_choicest &c)
{
    const unitst *leader = u.follow_unit == -1 ? nullptr : find_unit_by_id(world.units_all, u.follow_unit);
    if (!leader) return;
    set_target(u, leader->pos.x, leader->pos.y, leader->pos.z, u.follow_distance[0], 15);
    // Without this bit the leader's position is only a target to mill around, at the unit's follow
    // distance, and no path is aimed at it.
    if (!(c.extra_flag & 1)) {
        u.wander_near_target();
        return;
    }
    // Compares the goal of the current path, not the unit's own position, with the leader. A
    // leader that moved 3 tiles along one axis since the path was made leaves it in use; at 4 the
    // path is made again.
    const int32_t drift = distance_3d(int16_t(u.path_goal.x - leader->pos.x), int16_t(u.path_goal.y - leader->pos.y),
                                      int16_t(u.path_goal.z - leader->pos.z));
    if (u.path_x.empty() || drift >= 4) {
        u.set_path_goal(leader->pos.x, leader->pos.y, leader->pos.z, 9);
        u.update_path();
    } else {
        u.wander_near_target();
    }
}

// A soldier of a squad told to hold a place with a ranged weapon takes the
// spot behind a fortification that its place in the squad gives it; the
// first of the squad stands on the point itself.
void take_squad_station(unitst &u, const unit_behaviour_choicest &c)
{
    // Each lookup depends on the one before: no squad order outside keepstead mode, no weapon
    // without a move order, and a null weapon casts to null. The unit counts as an archer only
    // when its weapon type names an ammunition.
    const squad_orderst *order = gamemode == GAMEMODE_KEEPSTEAD ? u.get_current_squad_order() : nullptr;
    const itemst *weapon = order && order->get_type() == SQUAD_ORDER_MOVE ? get_weapon_item(u, true) : nullptr;
    const auto *ranged = dynamic_cast<const item_weaponst *>(weapon);
    const bool archer = ranged && ranged->subtype_def &&
                        !static_cast<const itemdef_weaponst *>(ranged->subtype_def)->ammo_token.empty();
    if (archer && u.squad_position == 0) {
        set_target(u, c.x, c.y, c.z, 0, 30);
        u.wander_near_target();
        return;
    }
    // Collects the neighbours of the tile the unit stands on now that it can step to and that have
    // a fortification directly north, south, east or west. The order is fixed, by dx and then dy
    // from -1 to 1, which is what lets squad places map to different entries.
    if (archer) {
        std::vector<map_posst> posts;
        for (int16_t dx = -1; dx <= 1; ++dx)
            for (int16_t dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) continue;
                const int16_t x = int16_t(u.pos.x + dx), y = int16_t(u.pos.y + dy), z = u.pos.z;
                if (!u.can_step_to(x, y, z, false)) continue;
                // Bounds are tested before the tile type is read, since a candidate on the border
                // has neighbours off the map.
                auto fortified = [&](int16_t fx, int16_t fy) {
                    return fx >= 0 && fy >= 0 && fx < world.map_size_x && fy < world.map_size_y &&
                           tiletype_is_fortification(world.get_tiletype(fx, fy, z));
                };
                if (fortified(int16_t(x - 1), y) || fortified(int16_t(x + 1), y) || fortified(x, int16_t(y - 1)) ||
                    fortified(x, int16_t(y + 1)))
                    posts.push_back({x, y, z});
            }
        // Place 0 was dealt with above, so place 1 takes entry 0 and place 4 takes entry 3. A
        // place beyond the list, or a negative one, falls through to the loose station within 3
        // tiles of the ordered point.
        const int32_t i = u.squad_position - 1;
        if (i >= 0 && i < (int32_t)posts.size()) {
            set_target(u, posts[(size_t)i].x, posts[(size_t)i].y, u.pos.z, 0, 30);
            u.wander_near_target();
            return;
        }
    }
    set_target(u, c.x, c.y, c.z, 3, 30);
    u.wander_near_target();
}

// A patrol keeps one point near where it began, drawn once.
void patrol_route(unitst &u)
{
    // An empty route means the patrol has not begun. Each draw offsets x and y by -10 to 10 on the
    // unit's level and is stored as the target straight away, so if all 50 fail the last one is
    // kept as the patrol point.
    if (u.item_route_x.empty()) {
        for (int32_t draw = 0; draw < 50; ++draw) {
            const int16_t x = int16_t(u.pos.x + random_below_int(21) - 10);
            const int16_t y = int16_t(u.pos.y + random_below_int(21) - 10);
            set_target(u, x, y, u.pos.z, 3, 6);
            if (can_stand_and_reach(u, x, y, u.pos.z, false)) break;
        }
        u.item_route_x.push_back(u.target_pos.x);
        u.item_route_y.push_back(u.target_pos.y);
        u.item_route_z.push_back(u.target_pos.z);
    }
    // Holds right after the draw and as long as no other behaviour has moved the target. Once one
    // has, the patrol point is set again below, with reason 7 in place of 6, and the old path is
    // dropped.
    if (u.item_route_x[0] == u.target_pos.x && u.item_route_y[0] == u.target_pos.y &&
        u.item_route_z[0] == u.target_pos.z) {
        u.wander_near_target();
        return;
    }
    done_with_target(u, u.item_route_x[0], u.item_route_y[0], u.item_route_z[0], 3, 7);
}

// A rider also counts as flying when its mount can fly now; a mount that cannot be found does not
// count.
bool flies_now(unitst &u)
{
    if (u.can_fly_now()) return true;
    if (!(u.flags1 & UNIT_FLAGS1_RIDING) || u.mount_link_id == -1) return false;
    unitst *mount = find_unit_by_id(world.units_all, u.mount_link_id);
    return mount && mount->can_fly_now();
}

// A flier heads for a random tile as far along the straight line to it as
// it can move.
void roam_by_air(unitst &u)
{
    const int16_t x = int16_t(random_below_int(world.map_size_x)), y = int16_t(random_below_int(world.map_size_y));
    const int16_t z = int16_t(random_below_int(world.map_size_z));
    if (x == u.pos.x && y == u.pos.y && z == u.pos.z) return;
    compute_line_3d(world, u.pos.x, u.pos.y, u.pos.z, x, y, z);
    const point_bufferst &line = world.path_state.points();
    if (line.count[0] < 2) return;
    const uint32_t flags = u.get_movement_flags(true, false);
    // The last tile proven reachable so far. The walk starts at index 1 and each move is tested
    // from this tile to the next, so the first obstacle ends it and the flier goes as far as the
    // tile before.
    map_posst good{u.pos.x, u.pos.y, u.pos.z};
    bool found = false;
    for (int32_t i = 1; i < line.count[0]; ++i) {
        const map_posst p = line.entries[0][i];
        if (!u.can_step_to(p.x, p.y, p.z, true) || !u.is_within_area_limits(p.x, p.y, p.z, true)) break;
        const uint32_t designation = get_tile_designation(world, good.x, good.y, good.z);
        if (!can_move_between_tiles(world, good, p, flags, false, true, world.get_tiletype(good.x, good.y, good.z),
                                    designation & DESIG_MAGMA, int32_t(designation & DESIG_LIQUID_DEPTH)))
            break;
        good = p;
        found = true;
    }
    // When even the first step is blocked the old target and path stay, and a later call draws
    // another tile.
    if (found) done_with_target(u, good.x, good.y, good.z, 0, 8);
}

void roam_far(unitst &u)
{
    // A target with parameter 8 is one that this routine set. While it is more than 3 tiles off on
    // some axis the unit keeps going, and once near it stays on in 9 of 10 calls. One call in 200
    // skips both tests and draws a new place at once.
    if (random_below(200) != 0 && u.target_param == 8) {
        if (std::abs(u.pos.x - u.target_pos.x) > 3 || std::abs(u.pos.y - u.target_pos.y) > 3 ||
            std::abs(u.pos.z - u.target_pos.z) > 3)
            return;
        if (random_below(10) != 0) return;
    }
    if (world.map_size_x <= 0 || world.map_size_y <= 0) return;
    if (flies_now(u)) {
        roam_by_air(u);
        return;
    }
    // Walkers draw over the whole width and depth of the map but only from 2 levels below to 2
    // above their own. The target is set before it is tested, so after 1000 failures the last draw
    // stands.
    for (int32_t draw = 0; draw < 1000; ++draw) {
        const int16_t x = int16_t(random_below_int(world.map_size_x)), y = int16_t(random_below_int(world.map_size_y));
        const int16_t z = int16_t(u.pos.z + random_below_int(5) - 2);
        set_target(u, x, y, z, 3, 8);
        if (can_stand_and_reach(u, x, y, z, true)) break;
    }
    u.clear_path();
    u.wander_near_target();
}

// Any target less than 5 tiles away will do, whichever behaviour set it. Otherwise the unit's
// present tile becomes the anchor, with radius 3. The -30000 test comes first so that a missing
// target is not measured as a distance.
void stay_nearby(unitst &u)
{
    if (u.target_pos.x != -30000 && distance_3d(int16_t(u.pos.x - u.target_pos.x), int16_t(u.pos.y - u.target_pos.y),
                                                 int16_t(u.pos.z - u.target_pos.z)) < 5) {
        u.wander_near_target();
        return;
    }
    done_with_target(u, u.pos.x, u.pos.y, u.pos.z, 3, 38);
}

// Walks to the exit tile and, once on the edge, leaves when nothing holds
// the unit back.
// A meddler walks to the nearest lever, pressure plate, occupied cage or
// chain and works it once there; with nothing to work it stops meddling.
void tamper_with_mechanism(unitst &u)
{
    constexpr uint32_t MEDDLING = 1u << 21;
    constexpr int16_t GOAL_MECHANISM = 149;
    // With a goal set, the unit is on its way or has arrived. If working the mechanism does not
    // succeed on arrival, the flag and the goal both stay and the next call tries again.
    if (u.path_goal.x != -30000) {
        if (u.pos.x == u.path_goal.x && u.pos.y == u.path_goal.y && u.pos.z == u.path_goal.z &&
            operate_mechanism_at(u.path_goal.x, u.path_goal.y, u.path_goal.z))
            u.flags1 &= ~MEDDLING;
        return;
    }
    // The choice is handed back through path_goal, so an x still at -30000 means nothing was
    // found. When there is one, the goal is set again at the same tile to give it the goal kind
    // used for mechanisms.
    choose_mechanism_to_operate(u);
    if (u.path_goal.x != -30000)
        u.set_path_goal(u.path_goal.x, u.path_goal.y, u.path_goal.z, GOAL_MECHANISM);
    else
        u.flags1 &= ~MEDDLING;
}

// Any border tile will do for leaving, not just the chosen one. Until then the goal is renewed on
// each call and the unit gives up its squad and its own activities.
void exit_at_edge(unitst &u, const unit_behaviour_choicest &c)
{
    if (at_map_edge(u)) {
        if (u.can_leave_map(nullptr)) u.leave_map();
        return;
    }
    u.set_path_goal(c.x, c.y, c.z, 205);
    leave_squad_and_own_activities(u);
}

// Keeps near the followed unit. In keepstead mode a spot around it is drawn
// until one can be stood on and reached; the draws stop after a thousand,
// keeping the last, so that a followed unit walled in cannot hold the tick.
void follow_unit(unitst &u, const unitst &followed, int32_t radius)
{
    // Outside keepstead mode the radius argument is not used; the followed unit's tile is the
    // target, with radius 1.
    if (gamemode != GAMEMODE_KEEPSTEAD) {
        set_target(u, followed.pos.x, followed.pos.y, followed.pos.z, 1, 16);
        u.wander_near_target();
        return;
    }
    for (int32_t draw = 0; draw < FOLLOW_DRAW_LIMIT; ++draw) {
        int16_t x = int16_t(followed.pos.x + random_below_int(5) - 2);
        int16_t y = int16_t(followed.pos.y + random_below_int(5) - 2);
        const int16_t z = followed.pos.z;
        // An offset of 0 on both axes is accepted without the standing and reach tests. With
        // offsets from -2 to 2 that is one draw in 25, so the search can end even when no tile
        // around the followed unit is reachable.
        if (x == followed.pos.x && y == followed.pos.y) {
            set_target(u, x, y, z, radius, 16);
            break;
        }
        // Clamped only after the comparison above: next to a unit at x 0, a draw of -2 becomes 0
        // and still has to pass the tests.
        x = int16_t(std::clamp<int32_t>(x, 0, std::max(world.map_size_x - 1, 0)));
        y = int16_t(std::clamp<int32_t>(y, 0, std::max(world.map_size_y - 1, 0)));
        set_target(u, x, y, z, radius, 16);
        if (can_stand_and_reach(u, x, y, z, false)) break;
    }
    u.wander_near_target();
}

}  // namespace

// Looks for a random tile at least 10 tiles away on one axis and takes the first that gives a path
// with steps in it. Fliers, riders of flying mounts included, draw any level; others stay on their
// own. False means that 20 draws gave no path, and the caller then has to find the unit something
// else to do. The goal of a draw that gave no path is not undone here.
bool unitst::try_roam_path()
{
    constexpr int32_t ROAM_DRAWS = 20, ROAM_MIN_DISTANCE = 10;
    constexpr int16_t GOAL_ROAM = 136;
    if (world.map_size_x <= 0 || world.map_size_y <= 0 || world.map_size_z <= 0) return false;
    const bool flier = flies_now(*this);
    for (int32_t draw = 0; draw < ROAM_DRAWS; ++draw) {
        const int16_t x = int16_t(random_below_int(world.map_size_x)), y = int16_t(random_below_int(world.map_size_y));
        const int16_t z = flier ? int16_t(random_below_int(world.map_size_z)) : pos.z;
        if (std::max(std::abs(x - pos.x), std::abs(y - pos.y)) < ROAM_MIN_DISTANCE) continue;
        if (!can_stand_and_reach(*this, x, y, z, true)) continue;
        set_path_goal(x, y, z, GOAL_ROAM);
        update_path();
        if (!path_x.empty()) return true;
    }
    return false;
}

// Marks the entry as visited as soon as the trip is started, not on arrival, so each place is
// tried once. Entries of a kind other than 0 are used up without setting a goal.
void unitst::visit_remembered_place(unit_remembered_placest &entry)
{
    constexpr int16_t GOAL_REMEMBERED_PLACE = 208;
    entry.visited = true;
    if (entry.kind == 0) set_path_goal(entry.x, entry.y, entry.z, GOAL_REMEMBERED_PLACE);
}

// True means that the kind belongs to this family, even when nothing could be done, as with a
// follow behaviour that has no target unit. Kinds that use set_path_goal give the unit a tile to
// walk to; kinds that use set_target give it an area to keep within.
bool carry_out_movement_behaviour(unitst &u, const unit_behaviour_choicest &c)
{
    switch (c.kind) {
    case BEHAVIOUR_STEP_OFF_DANGER:
        u.set_path_goal(c.x, c.y, c.z, 14);
        leave_squad_and_own_activities(u);
        return true;
    case BEHAVIOUR_SEEK_SAFE_TILE:
        u.set_path_goal(c.x, c.y, c.z, 15);
        leave_squad_and_own_activities(u);
        return true;
    case BEHAVIOUR_DANGER_WANDER:
        u.wander_near_target();
        leave_squad_and_own_activities(u);
        return true;
    case BEHAVIOUR_STAY_IN_DANGER:
    case BEHAVIOUR_KEEP_BUSY: leave_squad_and_own_activities(u); return true;
    case BEHAVIOUR_WANDER: u.wander_near_target(); return true;
    // An existing path is left to run; a new roaming path is sought only when the steps have run
    // out.
    case BEHAVIOUR_KEEP_TO_PATH:
        if (u.path_x.empty() && !u.try_roam_path()) u.wander_near_target();
        return true;
    case BEHAVIOUR_SQUAD_STATION: take_squad_station(u, c); return true;
    case BEHAVIOUR_GO_TO_AREA:
        set_target(u, c.x, c.y, c.z, 3, 31);
        u.wander_near_target();
        return true;
    case BEHAVIOUR_GO_TO_SPOT:
        set_target(u, c.x, c.y, c.z, 0, 33);
        u.wander_near_target();
        return true;
    case BEHAVIOUR_GO_TO_SPOT_2:
        set_target(u, c.x, c.y, c.z, 0, 32);
        u.wander_near_target();
        return true;
    case BEHAVIOUR_GO_NEAR_POINT:
        // Merchants must stand on the point itself; others may keep within 2 tiles. Only the steps
        // are emptied here, while clear_path is not called.
        set_target(u, c.x, c.y, c.z, u.profession == PROFESSION_MERCHANT ? 0 : 2, 20);
        empty_path_steps(u);
        u.wander_near_target();
        return true;
    case BEHAVIOUR_GO_TO_AREA_2: done_with_target(u, c.x, c.y, c.z, 3, 3); return true;
    case BEHAVIOUR_GO_TO_TARGET:
        // The choice carries the radius in target_kind and the reason in the low 16 bits of
        // target_param.
        done_with_target(u, c.x, c.y, c.z, c.target_kind, int16_t(c.target_param & 0xFFFF));
        return true;
    case BEHAVIOUR_GO_TO_GOAL_168:
        u.set_path_goal(c.x, c.y, c.z, 168);
        u.update_path();
        // Read back after update_path, so the target matches whatever goal the unit holds by then.
        set_target(u, u.path_goal.x, u.path_goal.y, u.path_goal.z, 0, 36);
        return true;
    case BEHAVIOUR_GO_TO_GOAL:
        u.set_path_goal(c.x, c.y, c.z, int16_t(c.target_param));
        u.update_path();
        return true;
    case BEHAVIOUR_GO_TO_GOAL_86_MARKED:
        u.set_path_goal(c.x, c.y, c.z, 86);
        u.flags3 |= 1u << 15;
        return true;
    case BEHAVIOUR_GO_TO_GOAL_86: u.set_path_goal(c.x, c.y, c.z, 86); return true;
    case BEHAVIOUR_LEAVE_MAP:
    case BEHAVIOUR_LEAVE_MAP_2: leave_map_kind(u); return true;
    case BEHAVIOUR_TRAVEL_OFF_MAP: u.travel_toward_world_target(); return true;
    case BEHAVIOUR_FOLLOW_LEADER: follow_leader(u, c); return true;
    case BEHAVIOUR_FOLLOW_UNIT:
    case BEHAVIOUR_FOLLOW_UNIT_CLOSE:
        if (c.target_unit) follow_unit(u, *c.target_unit, c.kind == BEHAVIOUR_FOLLOW_UNIT ? 3 : 1);
        return true;
    case BEHAVIOUR_PATROL_ROUTE: patrol_route(u); return true;
    case BEHAVIOUR_ROAM_FAR: roam_far(u); return true;
    case BEHAVIOUR_TAMPER_WITH_MECHANISM: tamper_with_mechanism(u); return true;
    case BEHAVIOUR_STAY_NEARBY: stay_nearby(u); return true;
    case BEHAVIOUR_EXIT_AT_EDGE: exit_at_edge(u, c); return true;
    case BEHAVIOUR_VISIT_REMEMBERED_PLACE:
        // The index is checked against the present size of the list, and a place already visited
        // is passed over.
        if (c.target_param >= 0 && size_t(c.target_param) < u.remembered_places.size() &&
            !u.remembered_places[size_t(c.target_param)].visited)
            u.visit_remembered_place(u.remembered_places[size_t(c.target_param)]);
        return true;
    default: return false;
    }
}

// ---- travelling off the map toward the group's destination ----

namespace {

// Set at the end of travel_toward_world_target and tested at its start, which is how a unit
// already on its way is recognised.
constexpr int16_t GOAL_HEAD_FOR_EDGE = 178;
// One step of the region coordinates is 3 travel units of 16 tiles each, so 48 tiles.
constexpr int32_t TRAVEL_UNITS_PER_EMBARK_TILE = 3, TILES_PER_TRAVEL_UNIT = 16;

bool on_outer_ring(int32_t x, int32_t y)
{
    return x == 0 || y == 0 || x == world.map_size_x - 1 || y == world.map_size_y - 1;
}

}  // namespace

// Turns a destination in world travel units into a border tile of the loaded map: first the
// destination, then a straight line toward it, then the border tile that the line meets. Each call
// ends in leaving the map, in a new path goal, or in no change at all.
void unitst::travel_toward_world_target()
{
    // Away from the border, a goal from an earlier call is kept, so the line and the random search
    // are not repeated while the unit walks.
    if (!on_outer_ring(pos.x, pos.y) && path_goal_kind == GOAL_HEAD_FOR_EDGE) return;
    // The group's destination is its controller's position: the travel-unit
    // centre of where its armies are headed.
    const army_controllerst *group = controller_of_unit(world, *this);
    if (!group) return;
    int32_t dest_x = group->pos_x, dest_y = group->pos_y;
    // The loaded area, in travel units.
    const int32_t x1 = TRAVEL_UNITS_PER_EMBARK_TILE * world.region_x, y1 = TRAVEL_UNITS_PER_EMBARK_TILE * world.region_y;
    // Inclusive last unit. With region_x at 10 and a map 192 tiles wide, x1 is 30 and x2 is 30 +
    // 12 - 1 = 41.
    const int32_t x2 = x1 + world.map_size_x / TILES_PER_TRAVEL_UNIT - 1;
    const int32_t y2 = y1 + world.map_size_y / TILES_PER_TRAVEL_UNIT - 1;
    // A unit that keeps its army's route heads for the route's first cell
    // beyond the loaded area instead.
    if (army_travel) {
        const std::vector<int32_t> &rx = army_travel->lists[0], &ry = army_travel->lists[1];
        // The two lists are read as pairs, up to the shorter one. When every cell lies inside the
        // loaded area the controller's position stays the destination.
        for (size_t i = 0; i < rx.size() && i < ry.size(); ++i)
            if (rx[i] < x1 || rx[i] > x2 || ry[i] < y1 || ry[i] > y2) {
                dest_x = rx[i];
                dest_y = ry[i];
                break;
            }
    }
    const int32_t last_x = world.map_size_x - 1, last_y = world.map_size_y - 1;
    // An x of -1 stands for no destination. The test comes after the route, so a route cell can
    // still serve when the controller has no position.
    if (dest_x == -1) return;
    // Standing on the edge that faces the destination: off at once.
    if ((dest_x < x1 && pos.x == 0) || (dest_x > x2 && pos.x == last_x) || (dest_y < y1 && pos.y == 0) ||
        (dest_y > y2 && pos.y == last_y)) {
        // A unit that may not leave yet waits on its tile, and no new goal is set.
        if (can_leave_map(this)) leave_map();
        return;
    }
    // Map tiles counted from the loaded area's corner, so they may be negative or beyond the map.
    // In the example above, destination 50 gives (50 - 30) * 16 = 320, east of the last column at
    // 191.
    int32_t tx = (dest_x - x1) * TILES_PER_TRAVEL_UNIT, ty = (dest_y - y1) * TILES_PER_TRAVEL_UNIT;
    // Brings a far point into the range of the 16-bit line coordinates by moving it halfway to the
    // unit until it fits. Both axes are halved together, which keeps the direction. From x 100, a
    // tx of 40000 becomes 20050, 10075 and then 5087.
    while (tx < -9999 || tx > 9999 || ty < -9999 || ty > 9999) {
        tx = (tx + pos.x) / 2;
        ty = (ty + pos.y) / 2;
    }
    compute_line_2d(world, pos.x, pos.y, int16_t(tx), int16_t(ty));
    const point_bufferst &line = world.path_state.points();
    int16_t ex = -30000, ey = -30000;
    for (int32_t i = 0; i < line.count[0]; ++i) {
        const int16_t px = line.entries[0][i].x, py = line.entries[0][i].y;
        if (px < 0 || py < 0 || px > last_x || py > last_y) break;
        if (on_outer_ring(px, py)) {
            ex = px;
            ey = py;
            break;
        }
    }
    // A destination inside the loaded area gives a line that may end before it reaches the border;
    // the unit then gets no goal from this call.
    if (ex == -30000) return;
    // The border tile is first tried on the unit's own level; the fallback below takes the ground
    // level instead.
    int16_t ez = pos.z;
    const auto usable = [this](int16_t x, int16_t y, int16_t z) {
        return z != -30000 && can_stand_at(world, x, y, z, true, get_movement_flags(true, false)) &&
               can_reach_tile(x, y, z, true);
    };
    if (is_beyond_chain_reach(ex, ey, ez) || !usable(ex, ey, ez)) {
        bool found = false;
        // Shifts the point by -2 to 2 along its border, up to 25 times. At a corner both
        // coordinates are held, so each try gives the same column and only the level can differ
        // from the first attempt.
        for (int attempt = 0; attempt < 25 && !found; ++attempt) {
            // Along the border the point lies on, never off it.
            const int16_t nx = (ex == 0 || ex == last_x) ? ex : int16_t(std::clamp(ex - 2 + random_below_int(5), 0, last_x));
            const int16_t ny = (ey == 0 || ey == last_y) ? ey : int16_t(std::clamp(ey - 2 + random_below_int(5), 0, last_y));
            // On the surface of that column.
            const int16_t nz = get_ground_level(world, nx, ny);
            if (usable(nx, ny, nz)) {
                ex = nx;
                ey = ny;
                ez = nz;
                found = true;
            }
        }
        if (!found) return;
    }
    set_path_goal(ex, ey, ez, GOAL_HEAD_FOR_EDGE);
}

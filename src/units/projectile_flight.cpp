// Line flight of item projectiles: one tile per step along the line from the
// origin towards the target (pushed on when reached), with idle ticks between
// steps, fortifications and trees in the way, strikes on the units met, and
// falls from where the projectile comes to rest.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/actions/conflict.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "world/line_of_sight.h"
#include "world/map_block.h"
#include "world/open_list.h"
#include "world/passability.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// Used for both step_wait and step_delay of a fall: flight_step spends five calls counting down
// and moves on the sixth.
constexpr int32_t FALL_STEP_DELAY = 5;
constexpr int32_t FALL_RANGE = 100;

// Negative coordinates are turned away before the block lookup; the upper bounds rest on
// get_map_block giving null.
bool inside_map(int16_t x, int16_t y, int16_t z)
{
    return x >= 0 && y >= 0 && z >= 0 && world.get_map_block(x, y, z) != nullptr;
}

// Inside the map, of a shape things can enter, no solid building and no
// closed door.
bool open_class_at(int16_t x, int16_t y, int16_t z)
{
    if (!inside_map(x, y, z) || !tiletype_in_class(world.get_tiletype(x, y, z), TTC_OPEN_CLASS)) return false;
    // Value 6 closes the tile outright, while 7 closes it only if get_blocking_door_at finds a
    // door there; other values leave it open.
    const uint32_t building = world.get_occupancy(x, y, z) & OCC_BUILDING;
    if (building == 6) return false;
    return building != 7 || !get_blocking_door_at(world, x, y, z);
}

// Nothing holds a projectile up on the tile: open space.
bool open_for_fall(int16_t x, int16_t y, int16_t z)
{
    return inside_map(x, y, z) && tiletype_is_open_space(world.get_tiletype(x, y, z));
}

bool same_pos(const projst::posst &a, const projst::posst &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The number of line points from the origin before the line leaves the map.
int32_t build_flight_line(const projst &p)
{
    // The line goes into the shared world.path_state, from which flight_step reads its next tile.
    // Another line computed between the two would replace it.
    compute_line_3d(world, p.origin_pos.x, p.origin_pos.y, p.origin_pos.z, p.target_pos.x, p.target_pos.y,
                    p.target_pos.z);
    const point_bufferst &buffer = world.path_state.points();
    int32_t n = 0;
    while (n < buffer.count[0] && inside_map(buffer.entries[0][n].x, buffer.entries[0][n].y, buffer.entries[0][n].z))
        ++n;
    // Entries 0 to n - 1 may be used. With n = 4 a projectile can make steps 1 to 3, and at
    // distance 4 it has run out of line.
    return n;
}

bool passes_fortification(const proj_itemst &p)
{
    // distance_flown is raised before the move is tested, so 1 is the first step: a shot from
    // right behind a fortification gets through whatever the item is.
    if (p.distance_flown <= 1) return true;
    const int16_t type = p.item ? int16_t(p.item->get_type()) : int16_t(ITEM_TYPE_NONE);
    const bool missile = type == ITEM_TYPE_AMMO || type == ITEM_TYPE_SIEGEAMMO || type == ITEM_TYPE_ROCK ||
                         (type == ITEM_TYPE_BOULDER && gamemode == GAMEMODE_KEEPSTEAD);
    if (!missile) return false;
    // The roll widens by 20 a tile up to 100. With accuracy 30 the chance is 30 in 60 at distance
    // 3 and 30 in 100 from distance 5 on; accuracy 60 still passes surely at distance 3.
    return random_below_int(std::min(p.distance_flown * 20, 100)) < p.accuracy;
}

// Whether the step from `cur` to `n` is free.
bool can_move(const proj_itemst &p, const map_posst &n)
{
    const projst::posst &cur = p.cur_pos;
    bool open = tile_is_open_for_move(world, n.x, n.y, n.z);
    if (n.z == cur.z) {
        const int32_t type = world.get_tiletype(n.x, n.y, n.z);
        if (type != 0) {
            if (tiletype_is_tree_class(type) && ((p.flags & PROJ_FLAG_HEAVY) || (p.flags & PROJ_FLAG_PASSES_TREES)))
                open = true;
            else if (tiletype_is_fortification(type))
                // Nothing walks through a fortification; only what is shot
                // through its gaps gets past.
                return passes_fortification(p);
        }
        return open;
    }
    // The exceptions for trees and fortifications hold on one level only; a step that changes
    // level needs an open target tile and a gap to pass through.
    if (!open) return false;
    const bool straight = n.x == cur.x && n.y == cur.y;
    if (n.z > cur.z) {
        if (straight) return open_for_fall(n.x, n.y, n.z);
        // A slanted climb has two ways round the corner: sideways on the old level and then up
        // through the open target tile, or straight up first and then sideways. One is enough.
        return (open_for_fall(n.x, n.y, n.z) && tile_is_open_for_move(world, n.x, n.y, cur.z)) ||
               open_for_fall(cur.x, cur.y, n.z);
    }
    if (straight) return open_for_fall(cur.x, cur.y, cur.z);
    // The same corner going down: over the side tile and down through it, or down through the
    // current tile and then sideways below.
    return open_for_fall(n.x, n.y, cur.z) ||
           (open_for_fall(cur.x, cur.y, cur.z) && tile_is_open_for_move(world, cur.x, cur.y, n.z));
}

// Caged units count here too, so neither line flight nor free flight hits them.
bool unit_flies_or_is_gone(const unitst &u)
{
    return (u.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED)) != 0;
}

// The unit the projectile strikes at the tile, or null.
unitst *pick_victim(const proj_itemst &p, const map_posst &n)
{
    // The unit aimed at is tried before the others and skips the tests for lying down and for
    // being an enemy. If it is not on this tile, the active units get their turn.
    for (unitst *u : world.units_all)
        if (u->id == p.target_unit_id) {
            if (!unit_flies_or_is_gone(*u) && u->item_position_check(n.x, n.y, n.z)) return u;
            break;
        }
    for (unitst *u : world.units_active) {
        if (unit_flies_or_is_gone(*u)) continue;
        // Units lying down are passed over until the projectile has flown low_hit_distance: with 6
        // they are missed at distance 5 and can be hit at 6. With -1 they are missed at every
        // distance here.
        if ((u->flags1 & UNIT_FLAGS1_PRONE) && !(p.low_hit_distance != -1 && p.distance_flown >= p.low_hit_distance))
            continue;
        // Without a firer there are no sides, so everyone counts; otherwise a unit must be the
        // target or be in a conflict against the firer. The first match in list order is taken,
        // one victim a step.
        const bool fair = (p.flags & PROJ_FLAG_ANY_TARGET) || !p.firer || u->id == p.target_unit_id ||
                          find_opposing_conflict_activity(*p.firer, *u) != -1;
        if (fair && u->item_position_check(n.x, n.y, n.z)) return u;
    }
    return nullptr;
}

// The projectile comes to rest where it is; true when it is finished.
bool rest_item(proj_itemst &p, bool out_of_line, const projst::posst &at)
{
    // A fall is tried first: if it starts, the same projectile lives on with a new line and false
    // keeps it in the list. Only otherwise does land decide, by its result, whether the item is
    // put down at `at`.
    if (p.try_start_fall()) return false;
    if (p.land(out_of_line) && p.item) p.item->move_to_ground(at.x, at.y, at.z);
    return true;
}

}  // namespace

// Percent chance for a tile type. The two lists share no value, so the order of the tests does not
// matter, and a type in neither gives 0, which no roll can fall below.
int32_t tile_catch_chance(int32_t t)
{
    static constexpr int16_t half[] = {25,  26,  36,  37,  39,  40,  49,  50,  52,  53,  55,  56,  58,  59,  61,
                                       62,  107, 108, 111, 112, 113, 114, 116, 147, 148, 149, 150, 151, 152, 153,
                                       154, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 218, 219, 220, 221,
                                       222, 223, 224, 225, 477, 478, 511, 512};
    static constexpr int16_t quarter[] = {72, 109, 110, 115, 155};
    if (std::find(std::begin(half), std::end(half), t) != std::end(half)) return 50;
    if (std::find(std::begin(quarter), std::end(quarter), t) != std::end(quarter)) return 25;
    return 0;
}

// Tests the shape of the two tiles only. The roll against tile_catch_chance is left to the
// callers, so a true here does not yet mean that something falls.
bool could_fall_from(int16_t x, int16_t y, int16_t z)
{
    return open_for_fall(x, y, z) && z >= 1 && open_class_at(x, y, int16_t(z - 1));
}

// Puts the item in free flight, so free_flight_step moves it and the range and target of line
// flight play no part. It does not test whether the tile is open; could_fall_from answers that.
proj_itemst *start_item_fall(itemst &item, int16_t x, int16_t y, int16_t z)
{
    // Old references go before the projectile's own is added further down, so that one is not
    // among those removed.
    item.remove_all_refs(2);
    item.pos.x = x;
    item.pos.y = y;
    item.pos.z = z;
    proj_itemst *p = new_item_projectile();
    p->origin_pos = p->prev_pos = p->cur_pos = {x, y, z};
    p->flags |= PROJ_FLAG_LAUNCHED | PROJ_FLAG_HEAVY | PROJ_FLAG_FREE_FLIGHT | PROJ_FLAG_NOT_PAUSING;
    // A vehicle keeps its own collisions; anything else bounces loose.
    if (item.get_vehicle_id() == -1) p->flags |= PROJ_FLAG_BOUNCING | PROJ_FLAG_LOOSE_ITEM;
    // The division keeps only the high part of the draw: below 195225787 it gives 0, and 400000000
    // gives 2.
    p->accuracy = int32_t(random_draw() / 195225787u);
    p->item = &item;
    item.add_general_ref(GENERAL_REF_PROJECTILE, p->id);
    item.flags |= ITEM_FLAG_CLAIMED;
    // Whoever rides the item goes down with it.
    for (general_refst *ref : item.general_refs) {
        if (ref->get_type() != GENERAL_REF_UNIT_RIDER) continue;
        if (unitst *rider = ref->get_unit()) {
            rider->pos.x = x;
            rider->pos.y = y;
            rider->pos.z = z;
            // Bit 19 is exchanged for bit 20. meet_units_at passes over units with either, so a
            // falling rider is not knocked by flying items.
            rider->flags3 = (rider->flags3 & ~(1u << 19)) | (1u << 20);
        }
    }
    return p;
}

// Reuses the projectile for a new line flight straight down. On false nothing in it has changed,
// so the caller can go on to land it.
bool projst::try_start_fall()
{
    const int16_t x = cur_pos.x, y = cur_pos.y, z = cur_pos.z;
    if (!could_fall_from(x, y, z)) return false;
    // On a tile with chance 50 the rolls 0 to 49 hold the projectile up. The roll is made anew at
    // each call.
    if (random_below_int(100) < tile_catch_chance(world.get_tiletype(x, y, z))) return false;
    origin_pos = prev_pos = cur_pos;
    target_pos = {x, y, int16_t(z - 1)};
    flags |= PROJ_FLAG_LAUNCHED;
    distance_flown = 0;
    // With -1 proj_itemst::flight_step returns before it looks for units, so an item in such a
    // fall strikes nobody on its way.
    hit_min_distance = -1;
    low_hit_distance = -1;
    max_range = FALL_RANGE;
    firer = nullptr;
    step_wait = step_delay = FALL_STEP_DELAY;
    return true;
}

// True tells step_projectiles to delete the projectile, false keeps it in the list. Free flight
// branches off first because delay, range and target belong to line flight alone.
bool proj_itemst::flight_step()
{
    if (flags & PROJ_FLAG_FREE_FLIGHT) return free_flight_step();
    if (step_wait > 0) {
        --step_wait;
        return false;
    }
    step_wait = step_delay;
    // An origin equal to the target gives no direction to fly in, so it ends the flight just as a
    // spent range does.
    if (distance_flown >= max_range || same_pos(origin_pos, target_pos)) return rest_item(*this, false, cur_pos);
    ++distance_flown;
    // The target is mirrored away from the fixed origin, which keeps the direction: from x = 10 a
    // target at 13 moves to 16 and, once that is reached, to 22.
    if (same_pos(cur_pos, target_pos)) {
        target_pos.x = int16_t(2 * target_pos.x - origin_pos.x);
        target_pos.y = int16_t(2 * target_pos.y - origin_pos.y);
        target_pos.z = int16_t(2 * target_pos.z - origin_pos.z);
    }
    // Out of points means the line has left the map. The item is then put down at prev_pos, one
    // tile behind cur_pos, unless a fall starts or land says no.
    if (distance_flown >= build_flight_line(*this)) {
        if (try_start_fall()) return false;
        if (!land(true)) return true;
        if (item) item->move_to_ground(prev_pos.x, prev_pos.y, prev_pos.z);
        return true;
    }
    // The index is in range because the count was checked just above, and the points are still
    // those build_flight_line left there.
    const map_posst n = world.path_state.points().entries[0][distance_flown];
    if (!can_move(*this, n)) return rest_item(*this, false, cur_pos);
    prev_pos = cur_pos;
    cur_pos = {n.x, n.y, n.z};
    if (item) {
        item->pos.x = n.x;
        item->pos.y = n.y;
        item->pos.z = n.z;
    }
    // Units nearer than hit_min_distance are flown past: with 3, steps 1 and 2 hit nobody. With
    // -1, or with the flag for passing trees, no unit is looked for.
    if (distance_flown < hit_min_distance || hit_min_distance == -1 || (flags & PROJ_FLAG_PASSES_TREES)) return false;
    // The occupancy bits spare the walk through the unit lists on empty tiles.
    if (!(world.get_occupancy(n.x, n.y, n.z) & (OCC_UNIT | OCC_UNIT_PRONE))) return false;
    unitst *victim = pick_victim(*this, n);
    if (!victim) return false;
    const int32_t strikes = (flags & PROJ_FLAG_HEAVY) ? 1 + random_below_int(7) : 1;
    // Cleared before the strikes, so that finding it set afterwards speaks of these strikes and
    // not of an earlier victim.
    flags &= ~PROJ_FLAG_STOPPED;
    for (int32_t i = 0; i < strikes; ++i) {
        strike_with_projectile(nullptr, victim, this);
        if (victim->flags1 & UNIT_FLAGS1_INACTIVE) break;
    }
    if (!(flags & PROJ_FLAG_STOPPED)) return false;
    // A heavy projectile is not put to rest by a hit. It flies on with a changed range, which is
    // compared with the distance on its next step; without an item the weight counts as 0.
    if (flags & PROJ_FLAG_HEAVY) {
        const int32_t w = item ? item->get_total_weight() : 0;
        if (w >= 150)
            max_range -= 5;
        else if (w <= 50)
            max_range -= 50;
        else
            max_range += (w - 150) * 45 / 100 + 5;
        return false;
    }
    return rest_item(*this, false, cur_pos);
}

namespace {

constexpr int32_t FREE_FLIGHT_SPEED_CAP = 270000;
// Excess speed is worked off in steps, not cut at once: without drag, 295000 becomes 285000,
// 275000 and then 270000.
constexpr int32_t SPEED_CAP_STEP = 10000;
constexpr int32_t BOUNCE_SPEED = 10000;

// How much a liquid of the depth slows each speed component per step.
int32_t liquid_drag(int32_t depth, bool magma)
{
    if (depth < 2) return 0;
    // At depth 4 water takes 300 and magma 1500 from each component; depth 0 or 1 takes nothing.
    return (depth - 1) * (magma ? 500 : 100);
}

// Stops at zero and does not cross it, so drag cannot turn a movement round: 300 slowed by 500
// gives 0.
int32_t toward_zero(int32_t v, int32_t by)
{
    if (v > 0) return std::max(0, v - by);
    if (v < 0) return std::min(0, v + by);
    return 0;
}

bool open_for_move_at(int16_t x, int16_t y, int16_t z)
{
    return inside_map(x, y, z) && tile_is_open_for_move(world, x, y, z);
}

// A percent roll against the catch chance of the tile: true when it catches.
bool caught_at(int16_t x, int16_t y, int16_t z)
{
    // Outside the map nothing catches, and no random number is drawn.
    return inside_map(x, y, z) && random_below_int(100) < tile_catch_chance(world.get_tiletype(x, y, z));
}

// Whether a free-flying object may change level from `cur` into `t`, each
// tile looked at getting its chance to catch it.
bool level_change_allowed(const projst::posst &cur, const map_posst &t)
{
    // Expects a caller that has already found `t` open for movement. It checks the gap between the
    // levels as can_move does, and then rolls; of two tiles with chance 50, both let the object by
    // one time in four.
    const bool straight = t.x == cur.x && t.y == cur.y;
    if (t.z > cur.z) {
        if (straight) return open_for_fall(t.x, t.y, t.z) && !caught_at(t.x, t.y, t.z);
        if (open_for_fall(t.x, t.y, t.z) && open_for_move_at(t.x, t.y, cur.z))
            return !caught_at(t.x, t.y, t.z) && !caught_at(cur.x, cur.y, t.z);
        return open_for_fall(cur.x, cur.y, t.z) && !caught_at(t.x, t.y, t.z) && !caught_at(cur.x, cur.y, t.z);
    }
    if (straight) return open_for_fall(cur.x, cur.y, cur.z) && !caught_at(t.x, t.y, t.z);
    if (open_for_fall(t.x, t.y, cur.z) ||
        (open_for_fall(cur.x, cur.y, cur.z) && open_for_move_at(cur.x, cur.y, t.z)))
        return !caught_at(t.x, t.y, cur.z) && !caught_at(cur.x, cur.y, cur.z);
    return false;
}

}  // namespace

// Works axis by axis: p is the momentum of a, r what b would need to reach a's speed. If r is the
// larger, a stops and b gets p / mb; otherwise b takes a's speed and a keeps the rest. Mass 10 at
// 6000 against a resting 50 gives 0 and 1200; mass 100 gives 3000 and 6000.
void exchange_momentum(int32_t mass_a, int32_t speed_a[3], int32_t mass_b, int32_t speed_b[3])
{
    // 64 bits because mass times speed outgrows 32, as 10000 times 270000 does; the minimum of 1
    // keeps the divisions valid.
    const int64_t ma = std::max(1, mass_a), mb = std::max(1, mass_b);
    int64_t taken[3];
    for (int axis = 0; axis < 3; ++axis) {
        const int64_t a = speed_a[axis], b = speed_b[axis];
        const int64_t p = ma * a, r = mb * (a - b);
        if (p == 0) {
            taken[axis] = 0;
        } else if (p > 0) {
            // Here b already runs ahead of a. meet_units_at passes a resting b, for which r has
            // the sign of p, so it does not come this way.
            if (r < 0) return;
            if (r >= p) {
                speed_a[axis] = 0;
                taken[axis] = p / mb;
            } else {
                taken[axis] = a;
                speed_a[axis] = int32_t((p - r) / ma);
            }
        } else {
            // The mirror image for movement in the negative direction: p < r now means that a has
            // momentum to spare.
            if (r > 0) return;
            if (p < r) {
                taken[axis] = a;
                speed_a[axis] = int32_t((p - r) / ma);
            } else {
                speed_a[axis] = 0;
                taken[axis] = p / mb;
            }
        }
    }
    for (int axis = 0; axis < 3; ++axis) speed_b[axis] = int32_t(taken[axis]);
}

namespace {

constexpr int32_t FLING_SPEED = 5000;
constexpr int32_t STRIKING_SPEED = 9999;

// The largest single component, not the length: 3000, 4000 and 0 give 4000.
int32_t fastest_axis(const int32_t speed[3])
{
    return std::max({std::abs(speed[0]), std::abs(speed[1]), std::abs(speed[2])});
}

// A tile a unit can step aside to from a flying object.
bool free_to_dodge_to(int16_t x, int16_t y, int16_t z, const projst::posst &from)
{
    // `from` is where the item was at the start of its tick, so a unit does not step back into its
    // path.
    if (x == from.x && y == from.y && z == from.z) return false;
    if (!open_class_at(x, y, z) || tiletype_is_fortification(world.get_tiletype(x, y, z))) return false;
    return !(world.get_occupancy(x, y, z) & OCC_UNIT);
}

bool can_try_dodge(unitst &u)
{
    if (u.has_caste_flag(CASTE_RAW_FLAG_IMMOBILE) || u.unconscious > 0 || u.webbed > 9 || u.paralysis > 99) return false;
    if ((u.flags1 & UNIT_FLAGS1_CHAINED) || u.mood == 7 || !u.holds.empty()) return false;
    // A successful dodge adds this very action, so a unit cannot dodge again until it has found
    // its feet.
    for (const unit_actionst *a : u.actions)
        if (a->kind == UNIT_ACTION_REGAIN_FOOTING) return false;
    return true;
}

// The unit steps out of the way of the flying item; true when it did.
bool dodge_flying_item(unitst &u, const proj_itemst &mover)
{
    if (!can_try_dodge(u)) return false;
    std::vector<map_posst> tiles;
    for (int16_t dx = -1; dx <= 1; ++dx)
        for (int16_t dy = -1; dy <= 1; ++dy)
            if ((dx || dy) && free_to_dodge_to(int16_t(u.pos.x + dx), int16_t(u.pos.y + dy), u.pos.z, mover.prev_pos))
                tiles.push_back({int16_t(u.pos.x + dx), int16_t(u.pos.y + dy), u.pos.z});
    if (tiles.empty()) return false;
    int32_t roll = u.compute_skill_roll(0, 11, 15, 50, 0, nullptr, nullptr, 3, -1, -1);
    if (u.flags1 & UNIT_FLAGS1_PRONE) roll /= 2;
    // Only sideways speed makes dodging harder. At 30000 the roll must exceed 9 + 1 = 10, below
    // 10000 it must exceed 1; the square needs 64 bits.
    const int64_t v = std::max(std::abs(mover.speed[0]), std::abs(mover.speed[1]));
    if (v * v / 100000000 + 1 >= roll) return false;
    const map_posst to = tiles[size_t(random_below_int(int32_t(tiles.size())))];
    u.move_to_tile(to.x, to.y, to.z, true);
    u.cancel_all_actions();
    // The stored route led on from the tile the unit has just left.
    u.path_x.clear();
    u.path_y.clear();
    u.path_z.clear();
    u.flags1 &= ~(1u | (1u << 14));
    u.ensure_regain_footing(3);
    return true;
}

// A unit knocked hard enough takes to the air.
void fling_unit(unitst &u, const int32_t speed[3], const proj_itemst &mover)
{
    auto *p = new proj_unitst(false);
    p->unit = &u;
    p->origin_pos = p->prev_pos = p->cur_pos = {u.pos.x, u.pos.y, u.pos.z};
    p->flags |= PROJ_FLAG_FREE_FLIGHT | PROJ_FLAG_NOT_PAUSING | PROJ_FLAG_HEAVY | PROJ_FLAG_LAUNCHED;
    // Each axis gets its own scatter of -10000 to 10000 in steps of 1000, so even an axis without
    // a push can start moving.
    for (int axis = 0; axis < 3; ++axis) p->speed[axis] = speed[axis] + random_below_int(21) * 1000 - 10000;
    p->last_hit_item_id = mover.item ? mover.item->id : -1;
    // The occupancy is removed while the flags still describe the unit as it stood. The projectile
    // flag set afterwards makes later victim searches pass it over.
    u.remove_occupancy();
    u.flags1 &= ~UNIT_FLAGS1_PRONE;
    u.flags1 |= UNIT_FLAGS1_PROJECTILE;
    u.release_climb_hold();
    u.release_all_links();
}

// A fast item strikes the unit it runs into through a record made for the
// one strike.
void strike_in_passing(unitst &u, const proj_itemst &mover, const map_posst &t, int32_t fastest)
{
    if (!mover.item) return;
    proj_itemst *strike = new_item_projectile();
    strike->origin_pos = strike->target_pos = strike->cur_pos = strike->prev_pos = {t.x, t.y, t.z};
    strike->max_range = 1;
    strike->hit_min_distance = 0;
    strike->low_hit_distance = 0;
    // `fastest` is the speed before the collision, since the mover has been slowed by now; 30000
    // gives 100.
    strike->velocity = fastest / 300;
    strike->flags |= PROJ_FLAG_COLLISION_STRIKE | PROJ_FLAG_HEAVY | PROJ_FLAG_NO_DEFENCE;
    strike->accuracy = random_below_int(11) + mover.item->get_quality();
    strike->item = mover.item;
    strike_with_projectile(nullptr, &u, strike);
    strike->flags &= ~PROJ_FLAG_NO_DEFENCE;
    // The item was only lent and still belongs to the mover, so the record lets go of it before it
    // is deleted.
    strike->item = nullptr;
    delete_projectile(strike);
}

// The units standing or lying on the tile the item enters dodge it or are
// knocked; false when the item was stopped dead.
bool meet_units_at(proj_itemst &mover, const map_posst &t)
{
    if (!(world.get_occupancy(t.x, t.y, t.z) & (OCC_UNIT | OCC_UNIT_PRONE))) return true;
    const int32_t mass = mover.item ? std::max(1, mover.item->get_total_weight()) : 1;
    // The units are gathered before one is acted on, because dodging and flinging change the
    // positions and flags tested in this loop.
    std::vector<unitst *> in_way;
    for (unitst *u : world.units_active) {
        if (unit_flies_or_is_gone(*u) || (u->flags3 & ((1u << 19) | (1u << 20) | (1u << 10)))) continue;
        const bool fair = (mover.flags & PROJ_FLAG_ANY_TARGET) || !mover.firer || u->id == mover.target_unit_id ||
                          find_opposing_conflict_activity(*mover.firer, *u) != -1;
        if (fair && u->item_position_check(t.x, t.y, t.z)) in_way.push_back(u);
    }
    for (unitst *u : in_way) {
        if (dodge_flying_item(*u, mover)) continue;
        const int32_t before = fastest_axis(mover.speed);
        // Despite its name this includes the vertical axis. Like `before`, it must be taken ahead
        // of the exchange, which lowers the mover's speed.
        const bool sideways_fast = std::abs(mover.speed[0]) > STRIKING_SPEED || std::abs(mover.speed[1]) > STRIKING_SPEED ||
                                   std::abs(mover.speed[2]) > STRIKING_SPEED;
        int32_t taken[3] = {0, 0, 0};
        exchange_momentum(mass, mover.speed, std::max(1, u->get_weight()), taken);
        // Mass 10 at 30000 gives a unit of 100 only 3000: the unit stays, the item stops dead, and
        // the strike still follows. Mass 50 gives 15000 and sends the unit flying.
        if (fastest_axis(taken) >= FLING_SPEED)
            fling_unit(*u, taken, mover);
        else
            mover.speed[0] = mover.speed[1] = mover.speed[2] = 0;
        if (sideways_fast) strike_in_passing(*u, mover, t, before);
        if (!mover.speed[0] && !mover.speed[1] && !mover.speed[2]) return false;
    }
    return true;
}

}  // namespace

// One tick of free flight: drag, cap and gravity change the speed, the speed is added to the
// offset within the tile, and the loop turns that offset into tile moves, each tested before it is
// made. True means the flight is over.
bool proj_itemst::free_flight_step()
{
    prev_pos = cur_pos;
    // Read once for the starting tile, so liquid entered during this tick slows the object only in
    // the next.
    const uint32_t designation = get_tile_designation(world, cur_pos.x, cur_pos.y, cur_pos.z);
    const int32_t depth = int32_t(designation & DESIG_LIQUID_DEPTH);
    const bool magma = (designation & DESIG_MAGMA) != 0;
    const int32_t drag = liquid_drag(depth, magma);
    const int32_t cap = depth == 7 ? (magma ? 5000 : 10000) : FREE_FLIGHT_SPEED_CAP;
    for (int axis = 0; axis < 3; ++axis) {
        int32_t &v = speed[axis];
        v = toward_zero(v, drag);
        if (v > cap) v = std::max(cap, v - SPEED_CAP_STEP);
        if (v < -cap) v = std::min(-cap, v + SPEED_CAP_STEP);
        fine_offset[axis] += v;
    }
    // Gravity comes after the offsets are updated, so it shows in the movement of the next tick.
    speed[2] -= FREE_FLIGHT_GRAVITY;

    bool stopped = false;
    // Each round moves at most one tile per axis and takes that tile off the offset: 1.7 tiles off
    // centre becomes 0.7, then -0.3, after two moves. An offset of exactly half a tile does not
    // cross.
    for (;;) {
        int16_t dx = 0, dy = 0, dz = 0;
        const int32_t half_xy = FREE_FLIGHT_TILE_XY / 2, half_z = FREE_FLIGHT_TILE_Z / 2;
        if (fine_offset[0] < -half_xy) dx = -1;
        if (fine_offset[0] > half_xy) dx = 1;
        if (fine_offset[1] < -half_xy) dy = -1;
        if (fine_offset[1] > half_xy) dy = 1;
        if (fine_offset[2] < -half_z) dz = -1;
        if (fine_offset[2] > half_z) dz = 1;
        if (!dx && !dy && !dz) break;
        fine_offset[0] -= dx * FREE_FLIGHT_TILE_XY;
        fine_offset[1] -= dy * FREE_FLIGHT_TILE_XY;
        fine_offset[2] -= dz * FREE_FLIGHT_TILE_Z;
        map_posst t{int16_t(cur_pos.x + dx), int16_t(cur_pos.y + dy), int16_t(cur_pos.z + dz)};
        bool go = false;
        if (dz == 0) {
            go = open_for_move_at(t.x, t.y, t.z);
        } else if (open_for_move_at(t.x, t.y, t.z) && level_change_allowed(cur_pos, t)) {
            go = true;
        } else {
            // A tile of type 35 at the old level ends the flight at once; the result of land is
            // not used and the item is not put down here.
            if (dz < 0 && inside_map(t.x, t.y, cur_pos.z) && world.get_tiletype(t.x, t.y, cur_pos.z) == 35) {
                land(false);
                return true;
            }
            // Go on sideways at the old level, when there is a side to go to.
            const bool sideways = (dx || dy) && open_for_move_at(t.x, t.y, cur_pos.z);
            const bool fast = std::abs(speed[0]) >= BOUNCE_SPEED || std::abs(speed[1]) >= BOUNCE_SPEED;
            // A bouncing object needs 10000 on x or y to go on sideways, others slide at whatever
            // speed they have.
            if (sideways && (!(flags & PROJ_FLAG_BOUNCING) || fast)) {
                t.z = cur_pos.z;
                if (flags & PROJ_FLAG_BOUNCING) {
                    fine_offset[2] = 0;
                    // The vertical speed turns round but keeps at most 1000: -8000 becomes 1000,
                    // -600 becomes 600. Sideways a quarter is lost, so 12000 drops to 9000, too
                    // slow for another bounce.
                    speed[2] = std::clamp(-speed[2], -1000, 1000);
                    speed[0] = speed[0] * 3 / 4;
                    speed[1] = speed[1] * 3 / 4;
                } else {
                    // Sliding along the floor it stands on.
                    fine_offset[2] = -half_z;
                    // With the offset on the tile's lower edge, the next downward movement tests
                    // the floor again.
                    speed[2] = 0;
                }
                go = true;
            }
        }
        if (!go) {
            const int32_t before[3] = {speed[0], speed[1], speed[2]};
            speed[0] = speed[1] = speed[2] = 0;
            if (item) item->handle_abrupt_stop(cur_pos.x, cur_pos.y, cur_pos.z, before, speed);
            // Gives back the tile taken off above, as the move did not happen; the clamps then
            // hold the object at the border so that the leftover does not cross it next tick.
            fine_offset[0] -= -dx * FREE_FLIGHT_TILE_XY;
            fine_offset[1] -= -dy * FREE_FLIGHT_TILE_XY;
            fine_offset[2] = std::clamp(fine_offset[2] + dz * FREE_FLIGHT_TILE_Z, -half_z, half_z);
            fine_offset[0] = std::clamp(fine_offset[0], -half_xy, half_xy);
            fine_offset[1] = std::clamp(fine_offset[1], -half_xy, half_xy);
            stopped = true;
            break;
        }
        // The units are met before the tile is entered, so an item they stop stays in the tile it
        // came from.
        if (!meet_units_at(*this, t)) {
            fine_offset[0] = std::clamp(fine_offset[0] + dx * FREE_FLIGHT_TILE_XY, -half_xy, half_xy);
            fine_offset[1] = std::clamp(fine_offset[1] + dy * FREE_FLIGHT_TILE_XY, -half_xy, half_xy);
            fine_offset[2] = std::clamp(fine_offset[2] + dz * FREE_FLIGHT_TILE_Z, -half_z, half_z);
            stopped = true;
            break;
        }
        // prev_pos keeps the tile from the start of the tick even when several are crossed.
        cur_pos = {t.x, t.y, t.z};
        if (item) {
            item->pos.x = t.x;
            item->pos.y = t.y;
            item->pos.z = t.z;
        }
    }
    // Losing all speed is not enough to end a flight; gravity goes on pulling until a tile or a
    // unit stops the object.
    if (!stopped) return false;
    // At rest: it stays in flight only where it can drop further.
    if (could_fall_from(cur_pos.x, cur_pos.y, cur_pos.z) && random_below_int(100) >= tile_catch_chance(world.get_tiletype(cur_pos.x, cur_pos.y, cur_pos.z)))
        return false;
    if (land(false) && item) item->move_to_ground(cur_pos.x, cur_pos.y, cur_pos.z);
    return true;
}

// Walking a stored path: the single step onto the next entry, and the move
// that clears the way when that step is blocked (a short repair search,
// knocking over or swapping places with the blocker, crawling) before the
// unit gives up its path and its job.

#include <cstdlib>

#include "core/game_mode.h"
#include "core/random.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_path_log.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/path_moves.h"
#include "world/path_search.h"
#include "world/world.h"

namespace {

constexpr uint32_t UNIT_FLAGS1_MOVE_DUE = 1u << 0;
constexpr uint32_t UNIT_FLAGS1_READY = 1u << 14;
// Dead, gone, carried, lying and flung units take no part in clearing a way.
constexpr uint32_t UNIT_FLAGS1_OUT_OF_PLAY = 0x2018202;
constexpr uint32_t UNIT_FLAGS3_ON_VEHICLE = (1u << 19) | (1u << 20);
constexpr uint32_t UNIT_FLAGS3_STAYS_PUT = 1u << 10;
constexpr int32_t GENERAL_REF_VEHICLE_RIDER = 57;
constexpr int32_t JOB_CANCEL_PATH_BLOCKED = 46;
constexpr int16_t GOAL_ADVENTURE_AUTOMOVE = 214;
constexpr int16_t GOAL_ADVENTURE_AUTOMOVE_ACROBATIC = 215;
constexpr int32_t SWAP_WAIT = 15;
constexpr int32_t SWAP_WAIT_AT_GOAL = 50;

bool stands_on(const unitst &u, int16_t x, int16_t y, int16_t z)
{
    return u.pos.x == x && u.pos.y == y && u.pos.z == z;
}

void drop_first_path_entry(unitst &u)
{
    u.path_x.erase(u.path_x.begin());
    u.path_y.erase(u.path_y.begin());
    u.path_z.erase(u.path_z.begin());
}

// A unit that has just been pushed aside or pushed past waits and finds its
// feet again before it moves on.
void pause_after_swap(unitst &u)
{
    u.flags1 &= ~(UNIT_FLAGS1_MOVE_DUE | UNIT_FLAGS1_READY);
    u.move_cooldown = SWAP_WAIT;
    u.ensure_regain_footing(3);
}

void wait_longer_at_goal(unitst &u)
{
    if ((u.current_job && stands_on(u, u.path_goal.x, u.path_goal.y, u.path_goal.z)) ||
        gamemode == GAMEMODE_ADVENTURE)
        u.move_cooldown = SWAP_WAIT_AT_GOAL;
}

bool takes_part(const unitst &t)
{
    return !(t.flags1 & UNIT_FLAGS1_OUT_OF_PLAY) && !(t.flags3 & UNIT_FLAGS3_ON_VEHICLE) &&
           !(t.flags3 & UNIT_FLAGS3_STAYS_PUT);
}

// The player's creature walking off a vehicle it rode: it lets go of the
// vehicle and lands on its side.
void step_off_vehicle(unitst &u)
{
    u.flags3 &= ~UNIT_FLAGS3_ON_VEHICLE;
    if (itemst *vehicle = find_item_by_id(world.items.all_items, u.vehicle_item_id)) {
        vehicle->remove_general_ref(GENERAL_REF_VEHICLE_RIDER, u.id);
        bool ridden = false;
        for (general_refst *ref : vehicle->general_refs)
            if (ref && ref->get_type() == GENERAL_REF_VEHICLE_RIDER) ridden = true;
        if (!ridden) vehicle->flags &= ~1u;
    }
    u.vehicle_item_id = -1;
    u.flags1 |= UNIT_FLAGS1_PRONE;
    u.add_occupancy();
}

bool is_own_leader(const unitst &u, const unitst &t, bool member)
{
    return !member && t.id == u.group_leader_id;
}

} // namespace

bool unitst::has_grips_held_on() const
{
    for (const unitst *other : world.units_active) {
        if (other == this) continue;
        for (const unit_hold_entryst &hold : other->holds)
            if (hold.target_id == id) return true;
    }
    return false;
}

bool unitst::try_path_step(int32_t pace)
{
    // The pace times the move action that called; the step itself is the
    // same at any pace.
    (void)pace;
    while (!path_x.empty() && stands_on(*this, path_x[0], path_y[0], path_z[0])) drop_first_path_entry(*this);
    if (path_x.empty() || has_grips_held_on()) return false;
    const map_posst from{pos.x, pos.y, pos.z}, to{path_x[0], path_y[0], path_z[0]};
    if (std::abs(to.x - from.x) > 1 || std::abs(to.y - from.y) > 1 || std::abs(to.z - from.z) > 1) return false;
    if (is_beyond_chain_reach(to.x, to.y, to.z)) return false;
    const uint32_t designation = get_tile_designation(world, from.x, from.y, from.z);
    if (!can_move_between_tiles(world, from, to, get_movement_flags(true, false), false, true,
                                world.get_tiletype(from.x, from.y, from.z), designation & DESIG_MAGMA,
                                (int32_t)(designation & DESIG_LIQUID_DEPTH)))
        return false;
    if (!(flags1 & UNIT_FLAGS1_PRONE) && (world.get_occupancy(to.x, to.y, to.z) & OCC_UNIT)) return false;
    move_to_tile(to.x, to.y, to.z, true);
    drop_first_path_entry(*this);
    return true;
}

void unitst::advance_along_path(int32_t pace)
{
    if (path_x.empty()) return;
    const bool adventure = gamemode == GAMEMODE_ADVENTURE;
    if (adventure && this == world.adventurer && (flags3 & UNIT_FLAGS3_ON_VEHICLE)) step_off_vehicle(*this);

    bool moved = try_path_step(pace);
    if (!moved && path_x.size() >= 2) {
        const int32_t result = repair_path_ahead(world, pos.x, pos.y, pos.z, get_movement_flags(true, false),
                                                 (flags1 & UNIT_FLAGS1_PRONE) != 0, path_x, path_y, path_z);
        if (result == PATH_SAME_SQUARE || result == PATH_INVALID_START || result == PATH_INVALID_GOAL)
            log_unit_path_failure(*this, result, "loop path fail: ");
        moved = try_path_step(pace);
    }

    if (!moved && !path_x.empty() && !(flags1 & UNIT_FLAGS1_PRONE) && !(flags3 & UNIT_FLAGS3_GHOST) &&
        !has_grips_held_on() && can_step_to(path_x[0], path_y[0], path_z[0], true)) {
        const int16_t nx = path_x[0], ny = path_y[0], nz = path_z[0];
        const bool knock_over = (mt_genrand() % 2147483647u) >= 1073741824u;
        const bool member = is_player_civ_member();
        if (!adventure && member && knock_over) {
            for (unitst *t : world.units_active) {
                if (t == this || !takes_part(*t) || is_own_leader(*this, *t, member) || !stands_on(*t, nx, ny, nz))
                    continue;
                t->remove_occupancy();
                t->knock_down();
            }
            moved = try_path_step(pace);
        } else {
            unitst *swap = nullptr;
            for (unitst *t : world.units_active) {
                if (t == this || !takes_part(*t) || !stands_on(*t, nx, ny, nz) || !(t->flags1 & UNIT_FLAGS1_READY) ||
                    is_own_leader(*this, *t, member) || t->has_grips_held_on() ||
                    !t->can_step_to(pos.x, pos.y, pos.z, true))
                    continue;
                swap = t;
                break;
            }
            if (swap) {
                remove_occupancy();
                swap->move_to_tile(pos.x, pos.y, pos.z, true);
                swap->cancel_all_actions();
                move_to_tile(nx, ny, nz, false);
                pause_after_swap(*this);
                if (!(swap->flags3 & UNIT_FLAGS3_GHOST)) pause_after_swap(*swap);
                wait_longer_at_goal(*this);
                if (swap->current_job && stands_on(*swap, swap->path_goal.x, swap->path_goal.y, swap->path_goal.z))
                    swap->move_cooldown = SWAP_WAIT_AT_GOAL;
                drop_first_path_entry(*this);
                swap->path_x.clear();
                swap->path_y.clear();
                swap->path_z.clear();
                moved = true;
            }
        }
    }

    if (!moved) {
        // Lying down lets the unit pass tiles held by standing creatures.
        remove_occupancy();
        knock_down();
        moved = try_path_step(pace);
        if (!moved) {
            clear_path();
            if (current_job) {
                job_cancel_reasonst reason;
                reason.kind = JOB_CANCEL_PATH_BLOCKED;
                cancel_job(false, 0, false, &reason);
            }
            return;
        }
    }

    if (adventure && this == world.adventurer) {
        const bool automove =
            path_goal_kind == GOAL_ADVENTURE_AUTOMOVE || path_goal_kind == GOAL_ADVENTURE_AUTOMOVE_ACROBATIC;
        if (!automove || stands_on(*this, path_goal.x, path_goal.y, path_goal.z) || path_x.empty()) clear_path();
    }
}

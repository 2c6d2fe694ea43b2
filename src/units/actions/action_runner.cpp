// The action runner: once a tick every queued action of a unit counts its
// timer down or is carried out. This file holds the pass and the kinds that
// move or place the unit's body; the combat, work, speech and ranged kinds
// join the same switch.

#include <algorithm>
#include <string>

#include "core/crash_context.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/skills.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/actions/action_runner_combat.h"
#include "units/actions/situation_scan.h"
#include "units/actions/unit_links.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_defence_options.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/path_moves.h"
#include "world/tile_names.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// Announcement types of the runner's messages.
constexpr int16_t ANN_FALL_OVER = 111;
constexpr int16_t ANN_STAND_UP = 132;
constexpr int16_t ANN_FLOUNDER_IN_LIQUID = 157;
constexpr int16_t ANN_LOSE_HOLD_OF_SURFACE = 169;
constexpr int16_t ANN_PUSH_ITEM = 173;
constexpr int16_t ANN_MOUNT = 336;
constexpr int16_t ANN_CANNOT_MOUNT = 337;
constexpr int16_t ANN_FAILED_MOUNT = 338;
constexpr int16_t ANN_DISMOUNT = 339;
constexpr int16_t ANN_FAILED_DISMOUNT = 340;

constexpr uint32_t UNIT_FLAGS3_DEEP_LIQUID_NO_SWIM = 1u << 18;
// Either bit is enough to rule a unit out of a charge in do_move.
constexpr uint32_t UNIT_FLAGS3_ITEM_LINKS = (1u << 19) | (1u << 20);
constexpr uint32_t UNIT_FLAGS1_MOUNT_SEAT_OTHER = 1u << 24;
constexpr uint32_t UNIT_FLAGS4_MOUNT_SEAT_1 = 1u << 18;
constexpr uint32_t DESIG_FEATURE_MAGMA_SEA = 1u << 15;  // magma of the deep sea, not lava
constexpr int16_t STATUS_FAILED_GRIP = 56;
constexpr int32_t SOUND_FLOUNDER = 5901;

bool at(const unitst &u, const unit_action_posst &p) { return u.pos.x == p.x && u.pos.y == p.y && u.pos.z == p.z; }
map_posst mp(const unit_action_posst &p) { return {p.x, p.y, p.z}; }
map_posst mp(const unitst &u) { return {u.pos.x, u.pos.y, u.pos.z}; }

// A position-bound action ends at once when the unit has moved or is led.
bool still_bound(const unitst &u, const unit_action_posst &start) { return at(u, start) && u.led_by_unit_id == -1; }

// One waiting pass: exertion, then the timer; true when the action is due.
bool wait_out(unitst &u, int32_t &timer, int32_t exertion)
{
    // Exertion is charged on every pass, the last one included: a timer of 5 with exertion 2 adds
    // 10.
    if (exertion != 0 && u.tires_from_exertion()) u.exhaustion += exertion;
    --timer;
    // A timer of 3 is due on the third pass; 1, 0 or a negative value is due on the first.
    return timer <= 0;
}

bool is_dead(const unitst &u) { return (u.flags1 & UNIT_FLAGS1_INACTIVE) != 0; }

// The head of a position-bound kind with a timer: it ends when the unit has
// moved or is led, waits while the timer runs, and ends when it is due,
// which the answer tells.
bool bound_and_due(unitst &u, unit_actionst &a, const unit_action_posst &start, int32_t &timer, int32_t exertion)
{
    // Tested on every pass, so being moved or led away midway ends the action without any effect.
    if (!still_bound(u, start)) {
        a.kind = UNIT_ACTION_NONE;
        return false;
    }
    if (!wait_out(u, timer, exertion)) return false;
    // The record is ended before the caller does its work, so the caller can return at any point
    // without leaving it queued.
    a.kind = UNIT_ACTION_NONE;
    return true;
}

// Whether the unit gets a grip on the surface tile: the climbing roll.
bool can_grip_tile(unitst &u, const unit_action_posst &hold)
{
    // An x of -30000 marks a position that is not set; no roll is made for it.
    if (hold.x == -30000) return false;
    return roll_climb_at(u, hold.x, hold.y, hold.z);
}

void flounder(unitst &u)
{
    int16_t x, y, z;
    get_unit_position(u, x, y, z);
    std::string text = unit_sentence_start(u, " flounder", " flounders");
    if (x != -30000) {
        // Water is looked at first, so a tile with both liquids is reported as water.
        if (world.get_water_level(x, y, z) > 0) {
            text += " in the water";
        } else if (world.get_magma_level(x, y, z) > 0) {
            const map_blockst *b = world.get_map_block(x, y, z);
            // The low four bits pick the tile inside its block: x = 35 gives column 3. A tile
            // without a block is worded as lava.
            text += b && (b->designation[x & 15][y & 15] & DESIG_FEATURE_MAGMA_SEA) ? " in the magma" : " in the lava";
        }
    }
    text += "!";
    report_unit_message(u, ANN_FLOUNDER_IN_LIQUID, text, 6, 1, x, y, z);
    if (is_adventurer_form(u)) {
        u.clear_path();
        (void)SOUND_FLOUNDER;  // the sound joins with the adventure sounds
    }
    reset_unit_run(u);
}

// Waits out the step's delay, then does one of three things: flounders, charges a unit on the goal
// tile, or takes a step along the path.
void do_move(unitst &u, unit_actionst &a)
{
    auto &m = a.data.move;
    // A unit already standing on its goal has nothing left to walk, so the action ends without
    // waiting.
    if (!still_bound(u, m.start) ||
        (u.path_goal.x == u.pos.x && u.path_goal.y == u.pos.y && u.path_goal.z == u.pos.z)) {
        a.kind = UNIT_ACTION_NONE;
        return;
    }
    if (!wait_out(u, m.timer, m.exertion)) return;
    a.kind = UNIT_ACTION_NONE;
    // In deep liquid without swimming, two due moves in three are lost to floundering.
    if ((u.flags3 & UNIT_FLAGS3_DEEP_LIQUID_NO_SWIM) && random_below(3) != 0) {
        flounder(u);
        return;
    }
    // Bit 0 of the flags asks for a charge, which needs a goal that is set.
    if ((m.flags & 1) && u.path_goal.x != -30000) {
        for (unitst *other : world.units_active) {
            if (other == &u || is_dead(*other) || (other->flags1 & UNIT_FLAGS1_CAGED)) continue;
            int16_t x, y, z;
            get_unit_position(*other, x, y, z);
            if (x != u.path_goal.x || y != u.path_goal.y || z != u.path_goal.z) continue;
            auto blocked = [](const unitst &w) {
                return (w.flags1 & (UNIT_FLAGS1_PRONE | UNIT_FLAGS1_RIDING | UNIT_FLAGS1_PROJECTILE)) ||
                       (w.flags3 & UNIT_FLAGS3_ITEM_LINKS) || w.climb_hold.pos.x != -30000;
            };
            // The test covers both sides: if this unit is blocked no charge happens and it walks
            // on, while a blocked target only sends the search to the next unit.
            if (blocked(u) || blocked(*other)) continue;
            u.resolve_charge(*other, m.flags);
            // One charge uses up the move, so no step along the path follows.
            return;
        }
    }
    u.update_path();
    // The refresh may leave no path, and then the unit stays where it is.
    if (u.path_x.empty()) return;
    u.advance_along_path(m.full_delay);
}

// Has no timer: the unit becomes a projectile on the first pass that handles the action.
void do_jump(unitst &u, unit_actionst &a)
{
    auto &j = a.data.jump;
    a.kind = UNIT_ACTION_NONE;
    if (!still_bound(u, j.start)) return;
    // The horizontal values scale with distance: two tiles along x give 25000 and one tile back
    // gives -12500, while the last value is fixed.
    make_jump_projectile(u, (j.dest.x - u.pos.x) * 12500, (j.dest.y - u.pos.y) * 12500, 10000);
    // Occupancy is taken off while the flags still describe how the unit was on the tile; they
    // change just below.
    u.remove_occupancy();
    u.flags1 &= ~UNIT_FLAGS1_PRONE;
    u.flags1 |= UNIT_FLAGS1_PROJECTILE;
    clear_unit_hold(u);
    release_unit_held_item(u);
    reset_unit_run(u);
    u.release_all_links();
}

// hold_tile and climb once their timer is out.
void finish_hold(unitst &u, const unit_action_posst &dest, const unit_action_posst &hold, bool climbing)
{
    // Gripping a tile lets go of a held item, so the two kinds of hold do not overlap. Only
    // climbing sets the climb counter.
    auto take_hold = [&] {
        set_unit_hold(u, hold.x, hold.y, hold.z);
        release_unit_held_item(u);
        reset_unit_run(u);
        if (climbing) u.climb_counter = 10;
    };
    // A unit already on the destination tile takes the hold without a roll.
    if (at(u, dest)) {
        take_hold();
        return;
    }
    if (!u.holds.empty()) {
        u.release_all_grips();
        // If a grip remains after the release, the attempt ends here with no move and no fall.
        if (!u.holds.empty()) return;
    }
    const bool grips = can_grip_tile(u, hold);
    bool moves = true;
    if (!grips) {
        u.set_status_counter(STATUS_FAILED_GRIP, 1200);
        // A failed grip still allows a move downwards. From z 10, a destination at z 9 is entered
        // before the fall, while one at z 10 or 11 leaves the unit in place.
        if (dest.z >= u.pos.z) moves = false;
    }
    if (moves) {
        move_unit_onto(u, dest.x, dest.y, dest.z);
        if (grips) {
            take_hold();
            return;
        }
    }
    // Only a failed grip gets this far, as a successful one has returned above.
    clear_unit_hold(u);
    release_unit_held_item(u);
    reset_unit_run(u);
    std::string tile;
    get_tile_name(world, tile, hold.x, hold.y, hold.z, false);
    std::string text = unit_sentence_start(u, " lose hold of the ", " loses hold of the ") + tile;
    text += climbing ? "!" : ".";
    report_unit_message(u, climbing ? ANN_FALL_OVER : ANN_LOSE_HOLD_OF_SURFACE, text, 6, -1, u.pos.x, u.pos.y,
                        u.pos.z);
    // The fall comes after the report, so that the message carries the place where the hold was
    // lost.
    unit_fall(u);
}

// Shares finish_hold with do_climb; the false selects the milder message and leaves the climb
// counter alone.
void do_hold_tile(unitst &u, unit_actionst &a)
{
    auto &h = a.data.hold_tile;
    if (!bound_and_due(u, a, h.start, h.timer, h.exertion)) return;
    finish_hold(u, h.dest, h.hold, false);
}

void do_climb(unitst &u, unit_actionst &a)
{
    auto &c = a.data.climb;
    if (!bound_and_due(u, a, c.start, c.timer, c.exertion)) return;
    finish_hold(u, c.dest, c.hold, true);
}

void do_dodge(unitst &u, unit_actionst &a)
{
    auto &d = a.data.dodge;
    if (!still_bound(u, d.start)) {
        a.kind = UNIT_ACTION_NONE;
        return;
    }
    // Waiting to dodge costs no exertion.
    if (!wait_out(u, d.timer, 0)) return;
    move_unit_onto(u, d.dest.x, d.dest.y, d.dest.z);
    u.cancel_all_actions();
    reset_unit_run(u);
    u.clear_path();
    u.flags1 &= ~((1u << 0) | (1u << 14));
    // Placed after the cancelling of actions, which would otherwise meet the recovery requested
    // here.
    u.ensure_regain_footing(3);
}

// An item lying on the ground where it is expected, or null.
itemst *item_on_ground(int32_t id)
{
    // Null covers both an unknown id and an item that is no longer on the ground, for instance
    // because it was picked up.
    itemst *item = find_item_by_id(world.items.all_items, id);
    return item && (item->flags & ITEM_FLAG_ON_GROUND) ? item : nullptr;
}

void do_push_item(unitst &u, unit_actionst &a)
{
    auto &p = a.data.push_item;
    // Only the position is compared here, so unlike the bound kinds a led unit can still push.
    if (!at(u, p.start)) {
        a.kind = UNIT_ACTION_NONE;
        return;
    }
    if (!wait_out(u, p.timer, 0)) return;
    a.kind = UNIT_ACTION_NONE;
    itemst *item = item_on_ground(p.item_id);
    // The item must still lie where it was when the push was queued; otherwise nothing is moved or
    // reported.
    if (!item || item->pos.x != p.item_pos.x || item->pos.y != p.item_pos.y || item->pos.z != p.item_pos.z) return;
    // The destination is tested once the timer is out, as it may have become blocked during the
    // wait.
    if (!tile_is_passable(world, p.dest.x, p.dest.y, p.dest.z, 0, false)) return;
    item->remove_all_refs(2);
    item->move_to_ground(p.dest.x, p.dest.y, p.dest.z);
    std::string name;
    item->get_full_name(name, 0, -1);
    report_unit_message(u, ANN_PUSH_ITEM, unit_sentence_start(u, " push ", " pushes ") + name + ".", 6, -1, p.dest.x,
                        p.dest.y, p.dest.z);
}

void do_hold_item(unitst &u, unit_actionst &a)
{
    auto &h = a.data.hold_item;
    if (!bound_and_due(u, a, h.start, h.timer, h.exertion)) return;
    // The tile hold goes before the item is looked up, so a failure below leaves the unit without
    // that hold.
    clear_unit_hold(u);
    itemst *item = item_on_ground(h.item_id);
    if (!item) return;
    // The unit holds an item from the tile above it: for an item at z 9 the unit belongs at z 10.
    const map_posst above{item->pos.x, item->pos.y, int16_t(item->pos.z + 1)};
    if (!is_step_possible(world, mp(u), above)) return;
    // A unit already above the item needs neither the passability test nor the move.
    if (!(mp(u) == above)) {
        if (!tile_is_passable(world, above.x, above.y, above.z, 0, false)) return;
        move_unit_onto(u, above.x, above.y, above.z);
    }
    // The former item is let go before the new id is written, since climb_hold has room for one
    // id.
    release_unit_held_item(u);
    u.climb_hold.item_id = item->id;
    // The hold is recorded on both sides, and do_release_hold_item has to undo both.
    item->add_general_ref(GENERAL_REF_UNIT_CLIMBER, u.id);
}

void do_release_hold_item(unitst &u, unit_actionst &a)
{
    a.kind = UNIT_ACTION_NONE;
    // A request naming an item the unit no longer holds is dropped, and so is one for a led unit.
    if (u.climb_hold.item_id != a.data.release_hold_item.item_id || u.led_by_unit_id != -1) return;
    clear_unit_hold(u);
    // Two ids of -1 also pass the comparison above, hence this test.
    if (u.climb_hold.item_id != -1) {
        if (itemst *item = find_item_by_id(world.items.all_items, u.climb_hold.item_id)) {
            item->remove_general_ref(GENERAL_REF_UNIT_CLIMBER, u.id);
            const map_posst there{item->pos.x, item->pos.y, item->pos.z};
            // The unit steps onto the item's own tile if it can be reached and entered; otherwise
            // it stays and only the hold ends.
            if ((item->flags & ITEM_FLAG_ON_GROUND) && !(there == mp(u)) && is_step_possible(world, mp(u), there) &&
                tile_is_passable(world, there.x, there.y, there.z, 0, false))
                move_unit_onto(u, there.x, there.y, there.z);
        }
    }
    // Reset even when the item no longer exists, so that no stale id remains.
    u.climb_hold.item_id = -1;
}

// Where another unit is: its container's place when it is held in one.
map_posst unit_place(const unitst &other)
{
    int16_t x, y, z;
    get_unit_position(other, x, y, z);
    return {x, y, z};
}

void refuse_mount(unitst &u, const std::string &mount_name)
{
    // Other units fail silently.
    if (is_adventurer_form(u))
        report_unit_message(u, ANN_FAILED_MOUNT, "You fail to mount " + mount_name + " in time.", 6, 1, u.pos.x,
                            u.pos.y, u.pos.z);
}

void do_mount(unitst &u, unit_actionst &a)
{
    auto &m = a.data.mount;
    // The mount is looked up only after the wait, so its present state and place count, not those
    // at queueing.
    if (!bound_and_due(u, a, m.start, m.timer, m.exertion)) return;
    unitst *mount = find_unit_by_id(world.units_all, m.mount_id);
    if (!mount) return;
    std::string mount_name;
    mount->get_name_for_text(mount_name, true, false, false);
    if (is_dead(*mount)) {
        refuse_mount(u, mount_name);
        return;
    }
    const map_posst there = unit_place(*mount);
    // The mount may have moved away during the wait; reach is measured to where it is now.
    if (!is_step_possible(world, mp(u), there)) {
        refuse_mount(u, mount_name);
        return;
    }
    for (const unitst *rider : world.riders) {
        // Only the same seat on the same mount conflicts: a rider in seat 0 does not stop this
        // unit from taking seat 1.
        if (rider == &u || rider->mount_link_id != mount->id || rider->mount_seat != m.seat) continue;
        if (is_adventurer_form(u))
            report_unit_message(u, ANN_CANNOT_MOUNT,
                                "You cannot mount " + mount_name + " due to the presence of an existing rider.", 6,
                                -1, u.pos.x, u.pos.y, u.pos.z);
        return;
    }
    u.remove_occupancy();
    u.clear_pair_links();
    u.clear_target_link();
    u.release_item_link_a();
    u.release_item_link_b();
    u.mount_link_id = mount->id;
    u.flags1 &= ~UNIT_FLAGS1_PRONE;
    u.flags1 |= UNIT_FLAGS1_RIDING;
    u.mount_seat = int16_t(m.seat);
    // The seat check above searches this list, so a rider missing from it would not block its
    // seat.
    world.riders.push_back(&u);
    u.move_to_tile(there.x, there.y, there.z, true);
    reset_unit_run(u);
    // The mount carries its own mark for the seat taken, and seat 1 has its bit in a different
    // flag word from the others.
    if (m.seat == 1)
        mount->flags4 |= UNIT_FLAGS4_MOUNT_SEAT_1;
    else
        mount->flags1 |= UNIT_FLAGS1_MOUNT_SEAT_OTHER;
    report_unit_message(u, ANN_MOUNT, unit_sentence_start(u, " mount ", " mounts ") + mount_name + ".", 6, -1,
                        u.pos.x, u.pos.y, u.pos.z);
}

void do_dismount(unitst &u, unit_actionst &a)
{
    auto &d = a.data.dismount;
    if (!bound_and_due(u, a, d.start, d.timer, d.exertion)) return;
    // Tested before anything is released, so a failed dismount leaves the rider's links and
    // position unchanged.
    if (!is_step_possible(world, mp(u), mp(d.dest))) {
        if (is_adventurer_form(u))
            report_unit_message(u, ANN_FAILED_DISMOUNT, "You fail to dismount in time.", 6, 1, u.pos.x, u.pos.y,
                                u.pos.z);
        return;
    }
    // Reported before the position changes, so the message belongs to the tile the rider leaves.
    report_unit_message(u, ANN_DISMOUNT, unit_sentence_start(u, " dismount", " dismounts") + ".", 6, -1, u.pos.x,
                        u.pos.y, u.pos.z);
    u.clear_pair_links();
    u.clear_target_link();
    u.release_item_link_a();
    u.release_item_link_b();
    u.pos.x = d.dest.x;
    u.pos.y = d.dest.y;
    u.pos.z = d.dest.z;
    note_unit_moved(u);
    u.clear_path();
    // If another unit has claimed the tile, the rider lands prone and claims nothing; otherwise it
    // stands and sets the bit itself.
    if (world.get_occupancy(d.dest.x, d.dest.y, d.dest.z) & OCC_UNIT) {
        u.knock_down();
    } else {
        u.flags1 &= ~UNIT_FLAGS1_PRONE;
        if (map_blockst *b = world.get_map_block(d.dest.x, d.dest.y, d.dest.z))
            b->occupancy[d.dest.x & 15][d.dest.y & 15] |= OCC_UNIT;
    }
    u.ensure_regain_footing(3);
    u.check_tile_hazards();
}

void do_lead_animal(unitst &u, unit_actionst &a)
{
    a.kind = UNIT_ACTION_NONE;
    unitst *animal = find_unit_by_id(world.units_all, a.data.lead_animal.animal_id);
    if (!animal || is_dead(*animal) || !is_step_possible(world, mp(u), unit_place(*animal))) return;
    // Existing links on both sides are dropped first, so the new pair of ids does not overlap an
    // older one.
    u.clear_pair_links();
    animal->clear_pair_links();
    animal->clear_target_link();
    animal->release_item_link_a();
    animal->release_item_link_b();
    // The two ids must be set together. Being led also makes still_bound fail, which ends the
    // animal's position-bound actions.
    animal->led_by_unit_id = u.id;
    u.leading_unit_id = animal->id;
}

// Getting up and lying down share one announcement type, plain white.
void report_posture(unitst &u, const char *adventurer_text, const char *rest)
{
    std::string text;
    if (is_adventurer_form(u)) {
        text = adventurer_text;
    } else {
        u.get_name_for_text(text, true, true, false);
        text += rest;
    }
    report_unit_message(u, ANN_STAND_UP, text, 7, 0, u.pos.x, u.pos.y, u.pos.z);
}

void do_stand_up(unitst &u, unit_actionst &a)
{
    // Exhaustion counts only for units that tire, and 4000 is already too much.
    const bool weak = u.tires_from_exertion() && u.exhaustion >= 4000;
    // Checked on every pass, so the attempt ends as soon as the unit passes out, is already up, or
    // finds the tile claimed by another.
    if (u.unconscious > 0 || !u.can_stand_up() || !(u.flags1 & UNIT_FLAGS1_PRONE) ||
        (world.get_occupancy(u.pos.x, u.pos.y, u.pos.z) & OCC_UNIT) || weak) {
        a.kind = UNIT_ACTION_NONE;
        return;
    }
    if (!wait_out(u, a.data.stand_up.timer, 0)) return;
    a.kind = UNIT_ACTION_NONE;
    u.remove_occupancy();
    u.flags1 &= ~UNIT_FLAGS1_PRONE;
    // A standing unit claims its tile, which is what the check above looks for in others.
    if (map_blockst *b = world.get_map_block(u.pos.x, u.pos.y, u.pos.z))
        b->occupancy[u.pos.x & 15][u.pos.y & 15] |= OCC_UNIT;
    report_posture(u, "You stand up.", " stands up.");
}

void do_lie_down(unitst &u, unit_actionst &a)
{
    // Something else may have brought the unit down during the wait, and then there is nothing to
    // do or announce.
    if (u.flags1 & UNIT_FLAGS1_PRONE) {
        a.kind = UNIT_ACTION_NONE;
        return;
    }
    if (!wait_out(u, a.data.lie_down.timer, 0)) return;
    a.kind = UNIT_ACTION_NONE;
    u.remove_occupancy();
    u.knock_down();
    report_posture(u, "You lie on the ground.", " lies on the ground.");
}

// The work action: when its countdown runs out the job's work is done once,
// and a job that reports itself finished without completing is given up.
void do_job_work(unitst &u, unit_actionst &a)
{
    if (--a.data.job.timer > 0) return;
    a.kind = UNIT_ACTION_NONE;
    // The job may have been dropped while the timer ran.
    if (!u.current_job) return;
    bool finished = false;
    int32_t experience = 30;
    // The job is tested again because the call may have cleared it; only one that is still there
    // is cancelled.
    if (!u.complete_work_action(finished, experience) && finished && u.current_job) {
        u.clear_path();
        u.cancel_job(true, experience, false, nullptr);
    }
}

// The kinds that only count down until the code that owns them takes over.
void count_down(unit_actionst &a, int32_t &timer)
{
    // No effect follows when the timer ends; the record merely stops being queued.
    if (--timer <= 0) a.kind = UNIT_ACTION_NONE;
}

}  // namespace

void unitst::advance_actions()
{
    crash_context_guard phase(crash_phase::advancing_unit_moves);
    // The count is fixed here so that actions appended by a handler wait for the next pass.
    const size_t n = actions.size();
    // Records handed out during this pass wait for the next, even when they
    // reuse a freed record at an earlier index.
    const int32_t first_new_id = next_action_id;
    // The current size is tested as well, because a handler may shorten the list.
    for (size_t i = 0; i < n && i < actions.size(); ++i) {
        unit_actionst &a = *actions[i];
        // With next_action_id at 40 when the pass starts, records with id 40 or higher are
        // skipped.
        if (a.kind < 0 || a.kind >= UNIT_ACTION_KIND_COUNT || a.id >= first_new_id) continue;
        switch (a.kind) {
        case UNIT_ACTION_MOVE: do_move(*this, a); break;
        case UNIT_ACTION_JUMP: do_jump(*this, a); break;
        case UNIT_ACTION_HOLD_TILE: do_hold_tile(*this, a); break;
        case UNIT_ACTION_RELEASE_HOLD_TILE:
            clear_unit_hold(*this);
            release_unit_held_item(*this);
            a.kind = UNIT_ACTION_NONE;
            break;
        case UNIT_ACTION_CLIMB: do_climb(*this, a); break;
        case UNIT_ACTION_DODGE: do_dodge(*this, a); break;
        case UNIT_ACTION_ATTACK: advance_attack_action(*this, a); break;
        case UNIT_ACTION_PARRY:
        case UNIT_ACTION_BLOCK: advance_defence_action(*this, a); break;
        case UNIT_ACTION_PUSH_ITEM: do_push_item(*this, a); break;
        case UNIT_ACTION_HOLD_ITEM: do_hold_item(*this, a); break;
        case UNIT_ACTION_RELEASE_HOLD_ITEM: do_release_hold_item(*this, a); break;
        case UNIT_ACTION_MOUNT: do_mount(*this, a); break;
        case UNIT_ACTION_DISMOUNT: do_dismount(*this, a); break;
        case UNIT_ACTION_LEAD_ANIMAL: do_lead_animal(*this, a); break;
        case UNIT_ACTION_STOP_LEAD_ANIMAL:
            // A request that names another animal than the one now led ends without touching the
            // links.
            if (a.data.stop_lead_animal.animal_id == leading_unit_id) clear_pair_links();
            a.kind = UNIT_ACTION_NONE;
            break;
        case UNIT_ACTION_JOB: do_job_work(*this, a); break;
        case UNIT_ACTION_STAND_UP: do_stand_up(*this, a); break;
        case UNIT_ACTION_LIE_DOWN: do_lie_down(*this, a); break;
        case UNIT_ACTION_REGAIN_FOOTING: count_down(a, a.data.regain_footing.timer); break;
        case UNIT_ACTION_WORK_PAUSE: count_down(a, a.data.work_pause.timer); break;
        case UNIT_ACTION_RANGED_RECOVERY: count_down(a, a.data.ranged_recovery.timer); break;
        case UNIT_ACTION_PARRY_RECOVERY: count_down(a, a.data.parry_recovery.timer); break;
        case UNIT_ACTION_TALK: advance_talk_action(*this, a); break;
        case UNIT_ACTION_SUCK_BLOOD: advance_suck_blood_action(*this, a); break;
        case UNIT_ACTION_READY_AMMO: advance_ready_ammo_action(*this, a); break;
        case UNIT_ACTION_SHOOT: advance_shoot_action(*this, a); break;
        case UNIT_ACTION_THROW_ITEM: advance_throw_action(*this, a); break;
        default: break;
        }
    }
}

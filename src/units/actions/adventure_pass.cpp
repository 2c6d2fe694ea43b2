/*
 * Gives active units their turn in two halves: advance_adventure_units lets each scan its
 * surroundings and decide, which may queue a move or a job, and advance_queued_unit_moves later
 * carries out the queue of one unit. With multithreading on, the scan is split into phases over a
 * shared work list, and decisions start only when all scans are done; otherwise one unit scans and
 * decides before the next begins. The adventurer gets an awareness step instead and is passed over
 * in the second half. A flag on each unit keeps the second half from advancing it twice in a step.
 */
#include "units/actions/adventure_pass.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/random.h"
#include "defs/d_init.h"
#include "objects/job.h"
#include "units/actions/situation_scan.h"
#include "units/actions/unit_situation.h"
#include "units/unit.h"
#include "units/unit_facing.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/unit_action.h"
#include "world/world.h"

namespace {

constexpr uint32_t PASS_FLAGS3_UNDISCOVERED = 1u << 9;
constexpr uint32_t PASS_FLAGS3_ITEM_LINKS = (1u << 19) | (1u << 20);
constexpr uint32_t PASS_FLAGS4_ADVANCED_THIS_STEP = 1u << 17;
constexpr int16_t GOAL_AUTOMOVE = 214, GOAL_AUTOMOVE_ACROBATIC = 215;

// Caged units are left out of scanning and deciding, though advance_queued_unit_moves still ticks
// their status.
bool is_skipped(const unitst &u)
{
    return (u.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED)) ||
           (u.flags3 & PASS_FLAGS3_UNDISCOVERED);
}

// The units the player steers; they take the awareness step instead of a
// decision.
bool is_controlled(const worldst &w, const unitst &u) { return w.adventurer == &u; }

bool is_incapacitated(const unitst &u) { return u.unconscious > 0 || u.webbed >= 10 || u.paralysis >= 100; }

// Talking does not count as busy, so a unit can walk or take up its job while it speaks. Kinds
// outside the valid range are ignored.
bool has_busy_action(const unitst &u)
{
    for (const unit_actionst *a : u.actions)
        if (a->kind >= 0 && a->kind < UNIT_ACTION_KIND_COUNT && a->kind != UNIT_ACTION_TALK) return true;
    return false;
}

bool at_path_goal(const unitst &u)
{
    return u.path_goal.x == u.pos.x && u.path_goal.y == u.pos.y && u.path_goal.z == u.pos.z;
}

// Queues the next step toward the path goal, finding a path first when needed.
void queue_next_path_step(unitst &u)
{
    // A goal with x at -30000 means no goal is set.
    if (u.path_goal.x == -30000 || at_path_goal(u)) return;
    u.update_path();
    if (u.path_x.empty()) return;
    const int32_t delay = u.get_move_delay(true, true, nullptr);
    // Only a change in both x and y counts as diagonal; a change of level alone does not lengthen
    // the step.
    const bool diagonal = u.path_x[0] != u.pos.x && u.path_y[0] != u.pos.y;
    unit_actionst &a = *u.new_action();
    a.kind = UNIT_ACTION_MOVE;
    a.data.move = {{u.pos.x, u.pos.y, u.pos.z}, action_timer_from_delay(delay, diagonal), delay, 0, 0};
}

// Kept between passes so its storage is reused. parallel_pass empties it first, so one pass must
// not start inside another.
std::vector<unitst *> work_list;

void parallel_pass(worldst &w)
{
    work_list.clear();
    for (unitst *u : w.units_active)
        if (!is_skipped(*u)) work_list.push_back(u);
    // The partition need not keep the order of the active list. The order it leaves is the one all
    // the serial loops below follow.
    auto first_controlled = std::partition(work_list.begin(), work_list.end(),
                                           [&](const unitst *u) { return !is_controlled(w, *u); });
    for (auto it = first_controlled; it != work_list.end(); ++it) (*it)->advance_awareness();
    work_list.erase(first_controlled, work_list.end());
    // Facings draw random numbers, so they are settled here before any scan band runs.
    for (unitst *u : work_list) give_random_facing(*u);

    // What the scans would change in shared records is settled here, on this
    // thread and in work-list order: the sides are counted before, the draws
    // and the changes to other units made between the two parallel phases.
    for (unitst *u : work_list) count_conflict_sides_of(*u);
    const int32_t n = int32_t(work_list.size());
    // One slot per unit, at the same index as in the work list, so a band writes only to the slots
    // of its own units.
    auto works = std::make_unique<scan_workst[]>(size_t(n));
    auto situations = std::make_unique<unit_situationst[]>(size_t(n));
    {
        // The hold lasts to the end of this block, and so covers the sight phase alone.
        const sight_grid_holdst near_units;
        run_scan_bands(n, [&](int32_t i) { scan_sight_phase(*work_list[size_t(i)], works[size_t(i)]); });
    }
    for (int32_t i = 0; i < n; ++i) scan_serial_phase(*work_list[size_t(i)], works[size_t(i)]);
    run_scan_bands(n, [&](int32_t i) { scan_finish_phase(*work_list[size_t(i)], situations[size_t(i)], works[size_t(i)]); });
    for (int32_t i = 0; i < n; ++i) work_list[size_t(i)]->decide_adventure_action(situations[size_t(i)]);
}

}  // namespace

void give_random_facing(unitst &u)
{
    if (u.facing_x != 0 || u.facing_y != 0) return;
    const uint32_t r = mt_genrand() % 2147483647u;
    // Scales the draw to thousandths of a radian, from 0 to 6279, just under a full turn. An angle
    // of 1000 gives cos 0.54 and sin 0.84, which times 10 and cut to whole numbers is a facing of
    // (5, 8).
    const int32_t angle = int32_t(r / 341956);
    u.facing_angle = angle;
    const int32_t fx = int32_t(std::cos(angle / 1000.0) * 10), fy = int32_t(std::sin(angle / 1000.0) * 10);
    if (fx == u.facing_x && fy == u.facing_y) return;
    u.facing_x = fx;
    u.facing_y = fy;
    u.flags3 |= UNIT_FLAGS3_FACING_CHANGED;
}

void advance_adventure_units(worldst &w)
{
    unitst::batch_active_units(w);
    if (d_init.play_flag(D_INIT_PLAY_MULTITHREADING)) {
        parallel_pass(w);
        return;
    }
    // Walks backwards and tests the index again each time, since a decision may shorten the active
    // list.
    for (size_t i = w.units_active.size(); i-- > 0;) {
        if (i >= w.units_active.size()) continue;
        unitst &u = *w.units_active[i];
        if (is_skipped(u)) continue;
        if (is_controlled(w, u)) {
            u.advance_awareness();
            continue;
        }
        give_random_facing(u);
        unit_situationst situation;
        u.scan_situation(situation);
        u.decide_adventure_action(situation);
    }
}

// Works down a list of claims on the unit: a brawl or group orders, then whatever keeps it from
// acting, then an action under way, then its path goal, and last its job. At most one move or job
// is queued per call.
void unitst::decide_adventure_action(unit_situationst &situation)
{
    advance_emotional_state(situation);
    const bool incapacitated = is_incapacitated(*this);
    if (!incapacitated) {
        unit_behaviour_choicest choice;
        propose_brawl(choice, situation);
        // Proposing a brawl can leave the unit inactive, and then nothing more may be decided for
        // it.
        if (flags1 & UNIT_FLAGS1_INACTIVE) return;
        if (choice.kind == BEHAVIOUR_NONE) advance_group_orders(situation);
    }
    if (retract_index != -1 || incapacitated || (flags1 & UNIT_FLAGS1_RIDING) || (flags3 & PASS_FLAGS3_ITEM_LINKS) ||
        led_by_unit_id != -1) {
        // A unit that is ridden along, led or otherwise held loses only its path; its queued
        // actions are cancelled only when it is incapacitated.
        clear_path();
        if (incapacitated) cancel_all_actions();
        return;
    }
    if (has_busy_action(*this)) return;
    if (path_goal.x != -30000 && !at_path_goal(*this)) {
        queue_next_path_step(*this);
        return;
    }
    if (!current_job) {
        clear_path();
        return;
    }
    unit_actionst &a = *new_action();
    a.kind = UNIT_ACTION_JOB;
    a.data.job = {{pos.x, pos.y, pos.z}, 10};
}

void advance_queued_unit_moves(worldst &w, int32_t index)
{
    // An index past the list is as harmless as a negative one.
    if (index < 0 || size_t(index) >= w.units_active.size()) return;
    unitst &u = *w.units_active[size_t(index)];
    if (&u == w.adventurer || (u.flags4 & PASS_FLAGS4_ADVANCED_THIS_STEP)) return;
    // Unlike is_skipped, this lets caged units through, because they still need their status tick
    // below.
    if ((u.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE)) || (u.flags3 & PASS_FLAGS3_UNDISCOVERED)) return;
    u.step_value = 0;
    // Set before the work starts, so the unit counts as advanced whichever way its step ends.
    u.flags4 |= PASS_FLAGS4_ADVANCED_THIS_STEP;
    if (u.flags1 & UNIT_FLAGS1_CAGED) {
        u.status_tick();
        return;
    }
    u.advance_adventure_unit();
}

// Hazards come first, then status, and either can end the step before any action advances. An
// automove step is queued ahead of advance_actions, so it begins counting down on this same pass.
void unitst::advance_adventure_unit()
{
    if (check_tile_hazards()) return;
    if (status_tick()) return;
    if ((path_goal_kind == GOAL_AUTOMOVE || path_goal_kind == GOAL_AUTOMOVE_ACROBATIC) && !has_busy_action(*this))
        queue_next_path_step(*this);
    advance_actions();
}

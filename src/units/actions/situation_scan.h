#pragma once
// The situation scan in phases, for the adventure pass that runs scans on the
// parallel pool: the sight phase and the finishing phase only write their own
// unit and records, the middle phase makes the scan's draws and the changes
// to other units and shared records, on the simulation thread and in
// work-list order. unitst::scan_situation runs the three in a row.

#include <cstdint>
#include <functional>
#include <vector>

#include "units/actions/unit_situation.h"
#include "units/skill_roll_plan.h"

struct unitst;
struct conflict_sidest;

// A unit sighted at a range where it may stay hidden: whether it does takes
// two skill rolls.
struct scan_hide_testst {
    unitst *other = nullptr;
    int32_t score = 0;  // what the observer's roll must beat before the sneak roll
    bool sneaking = false;
    int32_t key = 0;
};

struct scan_workst {
    bool perceives = false;
    bool sighted = false;  // the sight part ran
    // The seen list in the order of the heap, with its keys.
    unitst *seen[SITUATION_MAX_SEEN];
    int32_t keys[SITUATION_MAX_SEEN];
    int32_t seen_count = 0;
    std::vector<scan_hide_testst> hide_tests;
    // The viewer's awareness roll for the hiding tests, planned with the
    // sight phase (the plan only reads the viewer) when there is a test.
    skill_roll_planst awareness;
    // Whether the units seen feed the unit's needs to see beasts this tick
    // (drawn on the simulation thread).
    bool feeds_needs = false;
    // Whether a unit that sneaked when it was seen is among the seen.
    bool saw_sneaker = false;
    int32_t full_range = 0;  // the unit's sight range in full light this tick
};

// While one is held, the sight scans look only at the listed units near each
// viewer rather than at every one, with the same results: whatever places a
// unit on another tile calls note_unit_moved, and whatever adds a unit to the
// active list or takes one off calls note_unit_list_changed. The unit update
// holds one for its whole tick, the adventure pass for its sight phase. A
// hold inside another does nothing.
class sight_grid_holdst {
public:
    sight_grid_holdst();
    ~sight_grid_holdst();
    sight_grid_holdst(const sight_grid_holdst &) = delete;
    sight_grid_holdst &operator=(const sight_grid_holdst &) = delete;

private:
    bool owns_ = false;
};

// The unit now stands on another tile (or joined the active list after a
// move made while off it): the held grid moves it to the tile's cell, and
// the active units' tile index (units/active_unit_index.h) follows too.
void note_unit_moved(const unitst &unit);
// The held grid is made again, from the lists as they are, before its next
// use.
void note_unit_list_changed();

// Makes the held grid again now when the lists changed since it was made,
// so that sight phases about to run at once only read it.
void refresh_sight_grid();

// Held around sight phases that run while nothing in the world changes (the
// staged unit update's scans, all before any decision): what a hiding test
// reads of each listed unit (its stealth with its posture and actions, the
// cover and the sides of its tile, whether it sneaks) is worked out once for
// all the phases instead of once for every viewer. Only inside a held grid;
// a hold inside another does nothing.
class sight_facts_holdst {
public:
    sight_facts_holdst();
    ~sight_facts_holdst();
    sight_facts_holdst(const sight_facts_holdst &) = delete;
    sight_facts_holdst &operator=(const sight_facts_holdst &) = delete;

private:
    bool owns_ = false;
};
// Calls step(i) for every i in [0, count), in bands of units spread over the
// scans' worker pool and the calling thread, and returns when all are done;
// the steps must not depend on each other.
void run_scan_bands(int32_t count, const std::function<void(int32_t)> &step);

void scan_sight_phase(unitst &unit, scan_workst &work);
void scan_serial_phase(unitst &unit, scan_workst &work);
void scan_finish_phase(unitst &unit, unit_situationst &situation, scan_workst &work);
// How the viewer sees the target: 0 unseen, 1 at the side, 2 ahead. In
// adventure play its facing and its caste's vision arcs decide; elsewhere
// units see all around. A sneaking target is seen only when the viewer's
// last scan saw it.
int32_t unit_sight_of(const unitst &viewer, const unitst &target);
// How far the unit sees from where it stands: the visibility of its tile
// (weather, 25 at most).
int32_t unit_vision_range(const unitst &unit);
// Adds a sighted unit with its key (|dx| + |dy| + |dz|) to the seen list.
void scan_add_seen(scan_workst &work, unitst *other, int32_t key);

// The fighting strength of a side: its units that are alive, free, not
// kept out of fights, not helpless and not fleeing, each by its caste's
// strength (1 without a caste); the peak keeps the most it had.
void count_side_strength(conflict_sidest &side);
// Counts every side still uncounted in the unit's conflicts, so that scans
// running at once only read them.
void count_conflict_sides_of(const unitst &unit);

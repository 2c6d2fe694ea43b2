#pragma once
// The per-tick life of the units on the local map: the behaviour kinds and
// priorities of the decision ladder (its records are in
// units/actions/unit_situation.h), the update
// of every active unit (`update_units`), the noise of work that wakes
// sleepers, and the small shared measures of the proposers.

#include <cstdint>
#include <vector>

#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"

struct buildingst;
struct itemst;
struct unitst;
class activity_eventst;

// Priorities shared by the ladder and its proposers.
enum : int32_t {
    PRIORITY_STAND_UP = 15000,
    PRIORITY_DANGER = 10000,
    PRIORITY_THREAT = 90,
    PRIORITY_GRUDGE = 87,
    PRIORITY_POSSESSIONS = 86,
    PRIORITY_NEEDS = 85,
    PRIORITY_MAIN = 75,
    PRIORITY_FOLLOW = 70,
    PRIORITY_CLOTHING = 55,
    PRIORITY_ADVENTURE_ITEM = 51,
    PRIORITY_UPKEEP = 50,
    PRIORITY_DAILY = 40,
    PRIORITY_WALK_SITE = 25,
    PRIORITY_OWN_TARGET = 15,
    PRIORITY_IDLE = 1,
};


// A bed a sleepy unit weighs: its score for the unit and its planar distance.
struct bed_candidatest {
    int32_t score = 0;
    int32_t distance = 0;
};
// The index of the bed to take: the best score (at least 1), the nearer of
// equal scores, never one 3120 tiles or more away; -1 for none.
int32_t choose_best_bed(const std::vector<bed_candidatest> &beds);

// The unit update of one keepstead tick: countdowns, chunks, then each unit
// that may act runs its steps and its decision. `staged` runs the steps
// stage by stage over the whole list (the MULTITHREADING setting).
void update_units(bool staged);
// The noise of work of the job type at the tile: sleepers near it are
// disturbed and the map feature below stirs.
void make_work_noise(int16_t x, int16_t y, int16_t z, int16_t job_type);
// The noise radius of a job type, 0 for a quiet one.
int32_t work_noise_radius(int16_t job_type);

// Walking distance: the planar straight line (truncated) plus the levels.
int16_t compute_distance_3d(int16_t dx, int16_t dy, int16_t dz);
// Natural walls, pillars and columns and the glowing barrier: what has to be
// dug through rather than broken.
bool tiletype_is_natural_wall_or_pillar(uint16_t t);

// The staged update's lists, kept from tick to tick so that a tick allocates
// nothing once they have grown.
struct unit_update_listsst {
    std::vector<unitst *> update;
    std::vector<unitst *> snapshot;
    struct slot {
        unitst *unit = nullptr;
        unit_situationst situation;
    };
    std::vector<slot> slots;
};
unit_update_listsst &unit_update_lists();

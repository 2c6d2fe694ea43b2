#pragma once
// The per-tick life of the units on the local map: what a unit's scan saw
// (`unit_situationst`), the candidate behaviour of its decision
// (`unit_behaviour_choicest`) with the priorities of the ladder, the update
// of every active unit (`update_units`), the noise of work that wakes
// sleepers, and the small shared measures of the proposers.

#include <cstdint>
#include <vector>

struct buildingst;
struct itemst;
struct unitst;
class activity_eventst;

// What a unit's scan of its surroundings found; filled by
// `unitst::scan_situation`, read by the decision.
enum : uint8_t {
    SITUATION_DANGER = 1u << 0,
    SITUATION_YIELD_ACCEPTED = 1u << 1,
    SITUATION_THREAT_SEEN = 1u << 2,
    SITUATION_FIRST_REQUEST = 1u << 4,
    SITUATION_SECOND_REQUEST = 1u << 5,
};
struct unit_situationst {
    unitst *threat = nullptr;
    int32_t kind = -1;  // 3 a non-lethal fight
    uint8_t flags = 0;
    int32_t allies = 0, enemies = 0;
    int32_t fallen_allies = 0, fallen_enemies = 0;
    std::vector<unitst *> in_view;
    const void *duel = nullptr;
    int32_t first_request = -1, second_request = -1;
};

// Behaviour kinds written by the ladder itself.
enum behaviour_kind : int32_t {
    BEHAVIOUR_NONE = -1,
    BEHAVIOUR_FIGHT = 0,
    BEHAVIOUR_FLEE = 1,
    BEHAVIOUR_TAKE_PART = 3,
    BEHAVIOUR_YIELD = 4,
    BEHAVIOUR_JOIN_EVENT = 6,
    BEHAVIOUR_WALK_SITE = 7,
    BEHAVIOUR_WORK_JOB = 12,
    BEHAVIOUR_SLEEP_HERE = 16,
    BEHAVIOUR_SLEEP_IN_ZONE = 17,
    BEHAVIOUR_SLEEP_IN_BED = 18,
    BEHAVIOUR_IDLE = 47,
    BEHAVIOUR_GHOST = 51,
    BEHAVIOUR_LEAVE_MAP = 58,
    BEHAVIOUR_GO_TO_TARGET = 60,
    BEHAVIOUR_STAND_UP = 82,
    BEHAVIOUR_GRUDGE = 84,
    BEHAVIOUR_LIE_DOWN = 85,
    BEHAVIOUR_RECLAIM_POSSESSIONS = 96,
    BEHAVIOUR_FIRST_REQUEST = 97,
    BEHAVIOUR_SECOND_REQUEST = 98,
    BEHAVIOUR_OPPONENT = 115,
};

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

// The candidate of one decision; it only borrows what it points at and lives
// on the caller's stack. A candidate replaces the current one only with a
// strictly higher priority.
struct unit_behaviour_choicest {
    int32_t kind = BEHAVIOUR_NONE;
    int32_t priority = 0;
    unitst *target_unit = nullptr;
    buildingst *target_building = nullptr;
    int64_t spare_value = -1;
    const void *meeting = nullptr;
    activity_eventst *event = nullptr;
    int16_t x = -30000, y = -30000, z = -30000;
    int32_t target_param = -1;
    int32_t target_kind = -1;
    itemst *item = nullptr;
    itemst *second_item = nullptr;
    int16_t spare_word = 0;
    uint8_t flag = 0;
    int32_t extra_flag = 0;
    const void *extra[3] = {nullptr, nullptr, nullptr};

    // Writes the kind at the priority when that beats the current one;
    // true when it did.
    bool offer(int32_t new_kind, int32_t new_priority)
    {
        if (priority >= new_priority) return false;
        kind = new_kind;
        priority = new_priority;
        return true;
    }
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

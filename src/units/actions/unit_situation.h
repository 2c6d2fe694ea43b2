#pragma once
// The per-tick records of one unit's decision: what it sees and whom it must
// face (`unit_situationst`, filled by unitst::scan_situation), and the
// behaviour candidate the choice leaves for the dispatcher
// (`unit_behaviour_choicest`). Both live on the caller's stack for one tick
// and only borrow what they point to.

#include <cstdint>

struct unitst;
struct itemst;
struct buildingst;
class activity_event_conflictst;
class activity_eventst;

// Bits of `unit_situationst::flags`.
enum : uint32_t {
    SITUATION_HAS_OPPONENT = 1u << 0,         // an opponent in the unit's conflicts
    SITUATION_OPPONENT_CAN_STEP = 1u << 1,    // some opponent can step to the unit
    SITUATION_TARGET_SEEN = 1u << 2,
    SITUATION_TARGET_CAN_STEP = 1u << 3,
    // Set by the requests a unit answers this tick, not by the scan.
    SITUATION_FIRST_REQUEST = 1u << 4,
    SITUATION_SECOND_REQUEST = 1u << 5,
};

inline constexpr int32_t SITUATION_MAX_SEEN = 200;

struct unit_situationst {
    unitst *target = nullptr;  // the most urgent opponent
    int32_t target_level = -1;
    uint32_t flags = 0;
    int32_t own_strength = 0, enemy_strength = 0;
    int32_t own_losses = 0, enemy_losses = 0;
    unitst *seen_units[SITUATION_MAX_SEEN];  // not cleared; seen_count holds
    int32_t seen_count = 0;
    activity_event_conflictst *conflict_event = nullptr;
    // The two request indexes; the scan leaves them alone.
    int32_t first_request = -1, second_request = -1;
};

// The candidate of one decision; it only borrows what it points at and lives
// on the caller's stack. A candidate replaces the current one only with a
// strictly higher priority.
struct unit_behaviour_choicest {
    int32_t kind = -1;  // a behaviour kind; -1 none
    int32_t priority = 0;
    unitst *target_unit = nullptr;
    buildingst *target_building = nullptr;
    int64_t spare_value = 0;  // not written by the choice
    void *meeting = nullptr;  // the meeting pair record of the meeting proposers
    activity_eventst *event = nullptr;
    int16_t x = 0, y = 0, z = 0;  // the target position
    // An id, an index or a parameter of the target, by kind (passed on as the
    // unit's target parameter by the movement kinds).
    int32_t target_param = -1;
    int32_t target_kind = 0;  // the second movement parameter (a wander radius for some kinds)
    itemst *item = nullptr;
    itemst *second_item = nullptr;
    int16_t job_type = 0;  // the job the job-making kinds make
    uint8_t flag = 0;
    uint8_t well_tag = 0;
    int32_t extra_flag = 0;
    void *population_link = nullptr;
    void *ram_crew = nullptr;
    void *topic_holder = nullptr;

    // The empty state every decision starts from: no kind, no index, and
    // every other field 0 or none.
    unit_behaviour_choicest() = default;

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

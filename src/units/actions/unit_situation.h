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
    int64_t reserved = -1;
};

struct unit_behaviour_choicest {
    int32_t kind = -1;  // unit_behaviour_kind; -1 none
    int32_t priority = 0;
    unitst *target_unit = nullptr;
    buildingst *building = nullptr;
    int64_t spare = 0;
    void *meeting = nullptr;
    activity_eventst *activity_event = nullptr;
    int16_t target_x = 0, target_y = 0, target_z = 0;
    // An id, an index or a parameter of the target, by kind (passed on as the
    // target reason by the movement kinds).
    int32_t number = -1;
    int32_t radius = 0;  // the wander radius, passed on as the target kind
    itemst *item = nullptr;
    itemst *second_item = nullptr;
    int16_t job_type = 0;  // the job the job-making kinds make
    uint8_t choice_flags = 0;
    uint8_t well_tag = 0;
    int32_t extra_flag = 0;
    void *population_link = nullptr;
    void *ram_crew = nullptr;
    void *topic_holder = nullptr;

    // The empty state every decision starts from: no kind, no index, and
    // every other field 0 or none.
    unit_behaviour_choicest() = default;
};

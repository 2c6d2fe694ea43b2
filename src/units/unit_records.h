#pragma once
// The small side records a unit owns: what it carries, its wounds, its health
// record, its group membership, the matters it wants to raise with an office
// holder, the use tally of its blocking and parrying items, its dated entries
// the reason given when it abandons a job, its active syndromes and the
// record that marks an animated dead body.

#include <cstdint>
#include <string>
#include <vector>

struct itemst;
struct syndromest;

// Inventory modes of `unit_inventory_itemst::mode`.
enum unit_inventory_mode : int16_t {
    INVENTORY_HAULED = 0,
    INVENTORY_WEAPON = 1,   // held in a grasp
    INVENTORY_WORN = 2,
    INVENTORY_PIERCING = 3,
    INVENTORY_FLASK = 4,    // worn over a mode-2 or mode-5 item on the same part
    INVENTORY_WRAPPED = 5,  // wrapped around a part
    INVENTORY_STUCK_IN = 6,
    INVENTORY_IN_MOUTH = 7,
    INVENTORY_PET = 8,
    INVENTORY_SEWN_INTO = 9,
    INVENTORY_STRAPPED = 10,
    INVENTORY_NOCKED = 11,  // ammunition nocked in the weapon named by wound_id
};

struct unit_inventory_itemst {
    itemst *item = nullptr;  // saved as its id
    int16_t mode = INVENTORY_HAULED;
    int16_t body_part_id = -1;
    int32_t pet_seed = 0;
    // Modes 6 and 9: the wound the item is in; mode 11: the weapon the
    // ammunition is nocked in.
    int32_t wound_id = -1;
};

// One wounded part of a wound; a positive bleeding value means it bleeds.
struct unit_wound_partst {
    int32_t body_part_id = -1;
    int32_t layer_idx = -1;  // within the part; -1 the part as a whole
    int32_t bleeding = 0;
    // Bits 0 cut, 1 smashed, 4 to 9 tendon and ligament damage, 10 and 11
    // motor and sensory nerve severed, ...
    uint32_t flags = 0;
    std::vector<int32_t> effect_levels;  // the current level of each effect, in percent
    int32_t contact_area = 0;
    // Counted to 100.
    int32_t motor_severity = 0, sensory_severity = 0, function_severity = 0;
};

struct unit_woundst {
    int32_t id = -1;
    std::vector<unit_wound_partst *> parts;  // owned
    uint32_t flags = 0;

    unit_woundst() = default;
    ~unit_woundst();
    unit_woundst(const unit_woundst &) = delete;
    unit_woundst &operator=(const unit_woundst &) = delete;
};

// Bits of `unit_health_recordst::flags`: bit 0 diagnosis required, 1 to 9 the
// other needs, bit 10 crutch required.
enum : uint32_t {
    HEALTH_NEEDS_DIAGNOSIS = 1u << 0,
    HEALTH_NEEDS_RECOVERY = 1u << 1,
    HEALTH_NEEDS_IMMOBILIZATION = 1u << 2,
    HEALTH_NEEDS_CRUTCH = 1u << 10,
};

struct unit_health_recordst {
    uint32_t flags = 0;  // requests; bit 5 cleaning
    std::vector<uint32_t> body_part_flags;  // per body part; bit 2 needs cleaning
};

// The unit's place in a keepstead group (a squad, a work group ...).
struct unit_group_membershipst {
    int32_t kind = -1;
    int32_t group_id = -1;
};

// A matter the unit wants to raise with an office holder.
struct unit_meeting_requestst {
    int32_t code = -1;
    int32_t state = 0;
};

// How familiar the unit is with one of its items: how long it has held it and
// how often it used it to strike, block or parry.
struct unit_item_use_tallyst {
    int32_t item_id = -1;
    int32_t time_held = 0;
    int32_t unused2 = 0;
    int32_t count = 0;
};

// Two sets of parallel lists of ids stamped with the year and the tick they
// were entered.
struct unit_dated_recordst {
    std::vector<int32_t> ids[2];
    std::vector<int32_t> years[2];
    std::vector<int32_t> ticks[2];
};

// Why a job was abandoned; kind 8 reads "Too injured".
struct unit_job_cancel_reasonst {
    int32_t kind = -1;
};
// Whether the reason lies with the unit's own state rather than the work;
// such a reason never suspends the work for everyone.
bool job_cancel_reason_is_personal(int32_t kind);
inline constexpr int32_t JOB_CANCEL_TOO_INJURED = 8;

// One syndrome acting on the unit.
struct unit_syndromest {
    const syndromest *syndrome = nullptr;  // the definition; resolved, not saved
    int32_t type = -1;      // the syndrome's number in the world's registry
    int32_t origin = -1;    // how it was given (8: an interaction effect)
    int32_t source_a = -1, source_b = -1;
    int32_t amount = 0;     // concentration
    int32_t year = -1, season_count = -1;  // when it was given
};

// Present while the unit is an animated dead body.
struct unit_undead_infost {
    int32_t marker = 0;
    int32_t effect_word = -1;
    int32_t interaction_id = -1;
    int32_t context_value = -1;
    int32_t effect_number = -1;
    int32_t decay_choice = 0;  // 0 or 1
    int16_t root_part = -1;    // the first body part not missing
    std::string name;          // from the figure's curse, when it has one
    int32_t head_count = 0;    // present HEAD parts
    int32_t grasp_count = 0;   // present GRASP parts
    int16_t last_word = 0;
};

#pragma once
// The small side records a unit owns: what it carries, its wounds, its health
// record, its group membership, the matters it wants to raise with an office
// holder, the use tally of its blocking and parrying items, its dated entries
// the reason given when it abandons a job, its active syndromes and the
// record that marks an animated dead body.

#include <cstdint>
#include <string>
#include <vector>

class compressed_filest;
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

// The changes an attribute-altering syndrome makes: each attribute counts as
// its value times the percent / 100 plus the add. Physical order STRENGTH,
// AGILITY, TOUGHNESS, ENDURANCE, RECUPERATION, DISEASE_RESISTANCE; mental
// order ANALYTICAL_ABILITY ... SOCIAL_AWARENESS.
struct attribute_modifier_blockst {
    int32_t physical_percent[6];
    int32_t physical_add[6];
    int32_t mental_percent[13];
    int32_t mental_add[13];

    attribute_modifier_blockst() { reset(); }
    void reset();
    // Folds another block in: each percentage becomes the product of the two
    // over 100 (truncated), each addition their sum.
    void combine(const attribute_modifier_blockst &other);
};

// What syndrome effects carried by a wound change in the creature.
struct unit_wound_effectsst {
    uint32_t sense_flags = 0;  // bit 0: a creature class is sensed
    // Simple creature flags added and removed; bit 5 of the first words is
    // NOBREATHE.
    uint32_t added_tags1 = 0, removed_tags1 = 0;
    uint32_t added_tags2 = 0, removed_tags2 = 0;
    uint8_t has_display_name = 0;
    std::string name_singular, name_plural, name_adjective;
    // Symbol, foreground, background, brightness; symbol 0: no replacement.
    uint8_t display_tile[4] = {0, 4, 0, 0};
    uint8_t flash_tile[4] = {0, 4, 0, 0};
    int32_t flash_period = 0, flash_time = 0;
    int32_t speed_add = 0;
    int32_t speed_percent = 100;
    attribute_modifier_blockst *attribute_changes = nullptr;  // owned
    int16_t *facet_changes = nullptr;  // owned, 50 values
    int32_t skill_roll_percent = 100;
    int32_t erratic_behavior = 0;  // 0 to 100
    std::vector<int32_t> interaction_effect_ids;     // ascending
    std::vector<int32_t> interaction_marks;  // parallel: in force when equal to step_count
    int32_t step_count = 0;
    int32_t transform_race = -1, transform_caste = -1;
    std::vector<int32_t> body_modifier_values;
    std::vector<int32_t> bp_modifier_values;

    unit_wound_effectsst() = default;
    ~unit_wound_effectsst();
    unit_wound_effectsst(const unit_wound_effectsst &) = delete;
    unit_wound_effectsst &operator=(const unit_wound_effectsst &) = delete;
    // Every field back to its initial value (the owned blocks freed).
    void construct();
    // An independent duplicate of `source`; copying a block onto itself
    // leaves it as it is.
    void copy_from(const unit_wound_effectsst &source);
    // Whether the block changes nothing.
    bool is_empty() const;
};

inline constexpr int32_t WOUND_PERSONALITY_VALUES = 50;
// The damage bits and whole-part offsets are in units/combat/wound_record.h.
// One damaged tissue layer (or whole part) of a wound; a positive bleeding
// value means it bleeds.
struct unit_wound_partst {
    // Body-wide layer index; a whole-part entry: the part + 1,000,000 (burst
    // under pressure, severed) or + 2,000,000 (gelded).
    int32_t global_layer_id = -1;
    int32_t body_part = -1;
    int32_t layer = -1;  // within the part; -1 the part as a whole
    // The area the blow or force touched, never beyond the part's surface.
    int32_t contact_area = 1;
    int16_t contact_percent = 0;  // contact_area of the part's surface, 1 to 100
    int32_t strain = 0;           // beyond the yield; at most 100,000,000
    std::vector<int16_t> effect_percents;      // parallel to effect_kinds
    std::vector<int16_t> effect_max_percents;  // the highest each reached
    // One entry per kind; kind 0 is the bruise. Kind 8 with value 99 at the
    // head, contact_percent 100 and flags2 bit 1: the layer no longer counts
    // as rotting.
    std::vector<int16_t> effect_kinds;
    int16_t contact_roll = 0;  // the smallest share of the contact drawn for the struck layers
    int32_t bleeding = 0;
    uint32_t flags1 = 0;  // WOUND_PART_* damage bits
    // Bit 0 a SETTABLE tissue broken through, 1 the contact covered the whole
    // part, 2 a whole-part entry.
    uint32_t flags2 = 0;
    int32_t pain = 0;
    int32_t nausea = 0, dizziness = 0;
    int32_t paralysis = 0, numbness = 0;
    int32_t swelling = 0;    // at most 100
    int32_t impairment = 0;  // lost function of a FUNCTIONAL tissue
    // Compared with 100 by the paralysis, numbness and impairment effects.
    int32_t paralysis_gate = 0, numbness_gate = 0, impairment_gate = 0;
    int16_t penetration_percent = 0, max_penetration_percent = 0;
    int32_t fragment_layer_id = -1;  // a broken layer whose pieces were driven in here
    int32_t amount_taken = 0;  // of the layer's material, out of remains
    std::vector<int32_t> effect_levels;  // the current level of each effect, in percent
    int32_t impaired_area = 0;
    // Counted to 100.
    int32_t motor_severity = 0, sensory_severity = 0, function_severity = 0;

    // Every scalar field and the three 16-bit lists of `source`.
    void copy_from(const unit_wound_partst &source);
};

void delete_wound_part(unit_wound_partst *entry);

struct unit_woundst {
    int32_t id = -1;
    std::vector<unit_wound_partst *> parts;  // owned
    int32_t age = 0;
    int32_t attacker_unit_id = -1;
    int32_t attacker_figure_id = -1;
    // Bit 0 the stump of a severed part, bit 1 a part under pressure burst
    // open in it; the other bits are the status tick's.
    uint32_t flags = 0;
    // The unit's active syndrome entry that made it; -1 for a strike.
    int32_t syndrome_id = -1;
    // Whole-body symptom levels; 0 or less: absent.
    int32_t pain = 0, nausea = 0, dizziness = 0, paralysis = 0, numbness = 0, fever = 0;
    unit_wound_effectsst *effects = nullptr;  // owned
    // Whole-body values the paralysis and numbness effects compare with 100.
    int32_t paralysis_gate = 0, numbness_gate = 0;

    unit_woundst() = default;
    ~unit_woundst();
    unit_woundst(const unit_woundst &) = delete;
    unit_woundst &operator=(const unit_woundst &) = delete;
    // Frees the entries and the effect block; the scalar fields stay.
    void clear();
    // Whether the wound no longer does anything: no entries, no whole-body
    // value above 0, no syndrome and a neutral effect block
    // (units/syndromes/unit_syndrome_steps.cpp).
    bool is_empty() const;
    // An independent duplicate of `source` (a different record).
    void copy_from(const unit_woundst &source);
};

// Bits of `unit_health_recordst::flags`: bit 0 diagnosis required, 1 to 9 the
// other needs, bit 10 crutch required.
// Bit 1 means the unit must rest where it is, bit 2 that it needs a bed.
enum : uint32_t {
    HEALTH_NEEDS_DIAGNOSIS = 1u << 0,
    HEALTH_NEEDS_RECOVERY = 1u << 1,
    HEALTH_NEEDS_IMMOBILIZATION = 1u << 2,  // the old name of the bed need
    HEALTH_NEEDS_REST = 1u << 1,
    HEALTH_NEEDS_BED = 1u << 2,
    HEALTH_NEEDS_IMMOBILIZE = 1u << 3,
    HEALTH_NEEDS_DRESSING = 1u << 4,
    HEALTH_NEEDS_CLEANING = 1u << 5,
    HEALTH_NEEDS_SURGERY = 1u << 6,
    HEALTH_NEEDS_SUTURES = 1u << 7,
    HEALTH_NEEDS_SET_BONE = 1u << 8,
    HEALTH_NEEDS_TRACTION = 1u << 9,
    HEALTH_NEEDS_CRUTCH = 1u << 10,
    HEALTH_NEEDS_ANY_CARE = 0x7fd,  // every need but resting
};

// Bits of a `unit_health_recordst::body_part_flags` word: bits 0-6 the
// treatment the part needs (its need bit is three higher), 7 the part is left
// out of the wound review, 8 and 9 its bandage and its splint or cast are
// still needed.
enum : uint32_t {
    HEALTH_PART_IMMOBILIZE = 1u << 0,
    HEALTH_PART_DRESSING = 1u << 1,
    HEALTH_PART_CLEANING = 1u << 2,
    HEALTH_PART_SURGERY = 1u << 3,
    HEALTH_PART_SUTURES = 1u << 4,
    HEALTH_PART_SET_BONE = 1u << 5,
    HEALTH_PART_TRACTION = 1u << 6,
    HEALTH_PART_TREATMENTS = 0x7f,
    HEALTH_PART_EXCLUDED = 1u << 7,
    HEALTH_PART_KEEP_BANDAGE = 1u << 8,
    HEALTH_PART_KEEP_SPLINT = 1u << 9,
};

// One treatment a caregiver gave the unit: the treatment job's type, the five
// values its job step passes (-1 unused), when, and by whom.
struct unit_health_treatmentst {
    int16_t job_type = -1;
    int32_t values[5] = {-1, -1, -1, -1, -1};
    int32_t year = -1, tick = -1;
    int32_t caregiver_id = -1;
};

// One finding of a diagnosis: the value its caller passes (a wound or
// syndrome id), when, and the doctor. The doctor is not kept in a save and
// reads -1 after loading.
struct unit_health_diagnosisst {
    int32_t value = -1;
    int32_t year = -1, tick = -1;
    int32_t doctor_id = -1;
};

// Made on first need and kept while the unit lives.
struct unit_health_recordst {
    int32_t unit_id = -1;
    uint32_t flags = 0;  // requests; bit 5 cleaning
    std::vector<uint32_t> body_part_flags;  // per body part; bit 2 needs cleaning
    // Count-downs that hold back a new search or request while above 0.
    int16_t supply_wait = 0;
    int16_t immobilize_wait = 0, dress_wait = 0, suture_wait = 0, crutch_wait = 0;
    int16_t traction_review = 0;
    std::vector<unit_health_treatmentst> second_history;       // treatments, oldest first
    std::vector<unit_health_diagnosisst> identified_syndromes;  // diagnoses, oldest first

    // The stored form (units/combat/health_care.cpp). Reading replaces the
    // three lists; a count that is negative or runs past the stream fails
    // the read.
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);

private:
    bool read_fields(compressed_filest &file);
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

// Bit of `unit_delivery_requestst::flags`: the item is to be handed over now.
inline constexpr uint8_t DELIVERY_HAND_OVER_NOW = 1u << 1;

// Something the unit must hand over to a receiver of its arriving group
// (-1: any fit member of the group).
struct unit_delivery_requestst {
    int32_t group_id = -1;
    int32_t receiver_id = -1;
    int32_t item_id = -1;
    uint8_t flags = 0;
};

// Bits of `unit_visit_goalst::flags` and `unit_visit_recordst::flags`.
inline constexpr uint8_t VISIT_GOAL_DONE = 1u << 0;
inline constexpr uint8_t VISIT_HAS_GOALS = 1u << 0;
inline constexpr uint8_t VISIT_DEPARTURE_DUE = 1u << 1;
inline constexpr uint8_t VISIT_DEPARTURE_RECORDED = 1u << 2;

// One aim of a visitor's stay (kind 0 to pray, 1 to study, 2, 3 and 10 for
// company; kinds 4 to 7 and 9 are petitions an official hears) and the unit
// that took it up. A visit that takes several sittings (a prayer, a
// performance) counts them down from when its first one ended.
struct unit_visit_goalst {
    int32_t kind = -1;
    uint8_t flags = 0;
    int32_t taker_id = -1;
    int32_t target_id = -1;
    int32_t countdown = -1;  // sittings still to go, -1 not begun
    int32_t begun_year = -1, begun_tick = -1;
};

// How long a visitor stays and what it came for.
struct unit_visit_recordst {
    int32_t departure_year = -1, departure_tick = -1;
    uint8_t flags = 0;
    int32_t recorded_year = -1, recorded_tick = -1;  // when the departure was noted
    std::vector<unit_visit_goalst> goals;
    // The visiting party this stay belongs to, the other side of the unit's
    // `visit_link` (-1: a guest on its own).
    int32_t link = -1;
};

// How familiar the unit is with one of its items: how long it has held it and
// how often it used it to strike, block or parry.
struct unit_item_use_tallyst {
    int32_t item_id = -1;
    int32_t time_held = 0;
    uint32_t flags = 0;  // bit 0: the unit has grown attached to the item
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
// Why a unit gives up its job, handed to `unitst::cancel_job`. The needed-item
// fields describe the requirement the job failed to meet (reasons 23 and
// 135); the interrupter names the unit that broke off the work (reason 1);
// the position points at an inaccessible item (reason 11). A default record
// is in the state `init_job_cancel_reason` gives.
struct job_cancel_reasonst {
    int16_t kind = -1;
    int16_t item_type = -1, item_subtype = -1;
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    uint32_t flags1 = 0, flags2 = 0, flags3 = 0, flags4 = 0, flags5 = 0;
    int16_t quantity = 1;
    int32_t interrupter_id = -1;
    std::string reaction_class;
    std::string reaction_product;
    int32_t requirement_value_a = -1, requirement_value_b = -1;
    std::vector<int32_t> contains;
    int32_t tool_use = -1;
    int16_t requirement_value_c = -1;
    int32_t requirement_value_d = -1;
    struct {
        int16_t x = -30000, y = -30000, z = -30000;
    } pos;
};
// Puts the record in its starting state (flag words 0, strings and contents
// empty, the requirement values -1, no position); the kind, the needed-item
// fields before the flag words, the quantity and the interrupter are left
// for the caller.
job_cancel_reasonst &init_job_cancel_reason(job_cancel_reasonst &reason);
// Frees what the record holds (its contents and strings).
void destroy_job_cancel_reason(job_cancel_reasonst &reason);
// The military professions that squad members on duty take (75 to 97).
inline bool is_special_profession(int16_t profession) { return profession >= 75 && profession <= 97; }
// Whether the reason lies with the unit's own state rather than the work;
// such a reason never suspends the work for everyone.
bool job_cancel_reason_is_personal(int32_t kind);
inline constexpr int32_t JOB_CANCEL_TOO_INJURED = 8;

// One syndrome acting on the unit.
// The progress of one effect of a unit's syndrome: either on the whole body
// (the first three fields) or on (part, layer) targets (the parallel lists).
struct unit_syndrome_effectst {
    int32_t strength = 0;     // whole-body strength before resistance
    int32_t delay_count = 0;  // whole-body size-delay accumulator
    int32_t timer = 0;        // whole-body steps run
    std::vector<int16_t> part_indices;
    std::vector<int16_t> layer_indices;  // -1: the whole part
    std::vector<int32_t> part_strengths;
    std::vector<int32_t> part_delay_counts;
    std::vector<int32_t> part_timers;
    // Bit 0: finished, or never took hold; bit 1: in force at the last step.
    uint32_t flags = 0;
    int32_t transform_race = -1, transform_caste = -1;

    // The stored form (units/unit_sub_records.cpp).
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

enum : uint32_t {
    UNIT_SYNDROME_EFFECT_DONE = 0x1,
    UNIT_SYNDROME_EFFECT_IN_FORCE = 0x2,
};

// Bits of `unit_syndromest::care_flags`.
enum : uint32_t {
    UNIT_SYNDROME_CARE_SEVERE = 0x1,
    UNIT_SYNDROME_CARE_MILD = 0x2,
    UNIT_SYNDROME_DIAGNOSED = 0x4,
    UNIT_SYNDROME_IDENTIFIED = 0x8,
};

// One syndrome acting on a unit; the unit's list is sorted by syndrome_id.
struct unit_syndromest {
    const syndromest *syndrome = nullptr;  // the definition; resolved, not saved
    int32_t syndrome_id = -1;  // the syndrome's number in the world's registry
    int32_t start_year = -1, start_tick = -1;  // when it was contracted
    int32_t elapsed = 0;       // steps since contraction
    std::vector<int32_t> delivering_wound_ids;  // the wounds it came through
    int32_t wound_id = -1;     // the wound holding its values; -1 until needed
    std::vector<unit_syndrome_effectst> effect_states;  // one per effect, definition order
    int16_t earlier_exposures = 0;
    uint32_t care_flags = 0;
    std::vector<int32_t> extra_values;  // the ids of the doctors who diagnosed it

    // The stored form (units/unit_sub_records.cpp): the effect states go from
    // the last to the first, and each is read back into its own slot. The
    // definition is resolved by the caller.
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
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
    // Ticks the body stays active for: a living unit that sees it renews
    // the count to 100, the status tick counts it down.
    int16_t watch_counter = 0;
};

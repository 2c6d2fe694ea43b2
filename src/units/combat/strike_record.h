#pragma once
// The small records a blow passes from stage to stage: the bits of an attack
// action's flag word, the strike record the wound code reads
// (`strike_infost`), and the list of what happened in one strike
// (`combat_events`) that the combat report turns into sentences.

#include <cstdint>
#include <string>
#include <vector>

struct itemst;

// Bits of an attack action's `attack_flags` read by the strike code.
enum : uint32_t {
    ATTACK_FLAG_AIMED = 0x1,             // a near miss lands on a neighbouring part
    ATTACK_FLAG_CARRIES_MOMENTUM = 0x2,  // relative motion adds to the force
    ATTACK_FLAG_BAD_MULTIATTACK = 0x400, // made beside other attacks with a part unfit for it
    ATTACK_FLAG_LIGHT_TAP = 0x800,       // the blow has no force
    ATTACK_FLAG_NO_LATCH = 0x1000,       // a bite does not latch
    ATTACK_FLAG_UNOPPOSED = 0x2000,      // no dodge, block, parry or reaction
    ATTACK_FLAG_SPARRING = 0x4000,       // training
};

// Bit numbers of `strike_infost::strike_flags`.
enum strike_flag_bit : int32_t {
    STRIKE_FLAG_UNPARRIABLE = 0,
    STRIKE_FLAG_SPARRING = 1,
    STRIKE_FLAG_MEANS_IN_SENTENCE = 2,
    STRIKE_FLAG_BODY_ATTACK = 3,  // no weapon; never lodges
    STRIKE_FLAG_LATCHING = 4,
    STRIKE_FLAG_GRAB = 8,
    STRIKE_FLAG_LIGHT_TAP = 9,
};

// Kinds of a body attack's special effect.
enum strike_special_kind : int32_t {
    STRIKE_SPECIAL_MATERIAL = 0,  // inject or extract a material
    STRIKE_SPECIAL_SUCK_BLOOD = 1,
    STRIKE_SPECIAL_INTERACTION = 2,
};

// One blow as the wound code needs it; built and dropped within one strike.
struct strike_infost {
    int32_t force = 0;
    std::vector<int16_t> striking_parts;   // the attacker's parts that strike
    std::vector<int16_t> striking_layers;  // per striking part; -1 every layer
    itemst *weapon = nullptr;              // the weapon, the missile or the grab's item
    int16_t target_part = -1;
    itemst *grabbed_item = nullptr;
    std::string verb;
    std::string means_text;
    uint8_t strike_flags[3] = {0, 0, 0};
    // Parallel lists, one entry per special effect of a body attack.
    std::vector<int32_t> special_kinds;
    std::vector<int16_t> special_mat_types;
    std::vector<int32_t> special_mat_indexes;
    std::vector<int16_t> special_mat_states;
    std::vector<int32_t> special_amounts;
    std::vector<int32_t> special_interactions;
    int32_t edge = 0;  // 0 blunt
    int32_t contact_area = 2000;
    int32_t penetration = 2000;
    int32_t striking_size = 0;
    int16_t striking_mat_type = -1;
    int32_t striking_mat_index = -1;
    int16_t striking_mat_state = -1;
    int32_t hit_roll = 0;  // also how deep the blow reaches past armour skill
    int16_t skill = 99;  // trained by the blow; wrestling until set

    bool has_flag(int32_t bit) const { return (strike_flags[bit >> 3] >> (bit & 7)) & 1; }
    void set_flag(int32_t bit) { strike_flags[bit >> 3] |= uint8_t(1u << (bit & 7)); }
    // Adds one special; the six lists stay parallel.
    void add_special(int32_t kind, int16_t mat_type, int32_t mat_index, int16_t mat_state, int32_t amount,
                     int32_t interaction);
    // An animated dead body's bite carries nothing: drops every material
    // special from all six lists at once.
    void remove_empty_specials();
};

// Kinds of combat event that are counted; higher kinds are kept uncounted.
inline constexpr int32_t COMBAT_EVENT_KIND_COUNT = 38;
enum combat_event_kind : int16_t {
    COMBAT_EVENT_DEFLECTED = 1,
    COMBAT_EVENT_UNCONSCIOUS = 6,
    COMBAT_EVENT_STUNNED = 7,
    COMBAT_EVENT_STUNNED_AGAIN = 8,
    COMBAT_EVENT_BREATHING = 9,
    COMBAT_EVENT_BREATHING_MORE = 10,
    COMBAT_EVENT_NAUSEOUS = 11,
    COMBAT_EVENT_NAUSEOUS_MORE = 12,
    COMBAT_EVENT_PART_FLIES_OFF = 13,
    COMBAT_EVENT_INJECTED = 15,
    COMBAT_EVENT_SPREAD = 16,
    COMBAT_EVENT_SUCKED_OUT = 17,
    COMBAT_EVENT_BLOW = 18,
    COMBAT_EVENT_GRAB_DEAD_OR_FLYING = 19,
    COMBAT_EVENT_PROPELLED = 20,
    COMBAT_EVENT_LODGED = 21,
    COMBAT_EVENT_LATCHED_PART = 22,
    COMBAT_EVENT_LATCHED = 23,
    COMBAT_EVENT_ENRAGED = 24,
    COMBAT_EVENT_PASSED_THROUGH = 25,
    COMBAT_EVENT_GLANCED = 26,
    COMBAT_EVENT_NO_FORCE = 33,
    COMBAT_EVENT_INTERRUPTED = 34,
};

// One thing that happened in a strike. values: [0] the item id (kinds 21
// and 37, the deflecting or passed item), the wound part id (kind 2) or the
// tissue layer (kinds 27 to 32); [1] and [2] the kind's two measures (the
// material index of kinds 15 and 16, the damage bits of kinds 27 and 28).
// short_values: [0] the body part (the material type for kinds 15 and 16),
// [1] the matter state, [2] the part a substance lands on.
struct combat_eventst {
    int16_t kind = 0;
    int32_t values[4] = {0, 0, 0, 0};
    int16_t short_values[4] = {0, 0, 0, 0};
    std::string custom_text, verb, means_text, extra_text;
    int32_t flags = 0;

    void clear_flags() { flags = 0; }
};

// The events of the current strike, in the order added. Holds at most 100;
// its entries are made once and overwritten, so adding never allocates
// beyond the strings' own growth.
inline constexpr int32_t COMBAT_EVENT_CAPACITY = 100;
struct combat_event_listst {
    combat_eventst entries[COMBAT_EVENT_CAPACITY];
    int16_t kind_count[COMBAT_EVENT_KIND_COUNT];
    int16_t first_index[COMBAT_EVENT_KIND_COUNT];
    int16_t last_index[COMBAT_EVENT_KIND_COUNT];
    int16_t count = 0;

    combat_event_listst() { clear(); }
    // Copies the event into the next entry; nothing once the list is full.
    void add(const combat_eventst &event);
    void clear();
};

// The one list every strike clears and fills in turn, on the simulation
// thread only.
extern combat_event_listst combat_events;

// Outcome bits of a blow on one body part, as the wound code reports them.
enum : uint32_t {
    STRIKE_OUTCOME_PASSED_THROUGH = 0x1,
    STRIKE_OUTCOME_STRUCK_THROUGH = 0x2,
    STRIKE_OUTCOME_NO_FORCE = 0x4,  // always for a force below 1 or a light tap
};

struct unitst;
struct unit_woundst;
// The wound code behind `unitst::take_strike`; registered by the body code
// (and by tests with a stand-in).
using strike_wound_service_fn = unit_woundst *(*)(unitst &defender, int16_t part, strike_infost &strike,
                                                   unitst *attacker, uint32_t &outcome, int32_t &lodge_chance,
                                                   int32_t &momentum, int32_t defence_threshold, int32_t &severity,
                                                   int32_t contact_level);
void set_strike_wound_service(strike_wound_service_fn service);

struct projst;
// The combat report: the sentences of the events of one strike. The report
// code registers the writer; without one nothing is written.
using combat_report_writer_fn = void (*)(combat_event_listst &events, unitst *attacker, unitst *defender,
                                         projst *projectile, unit_woundst *wound, strike_infost &strike,
                                         int16_t part);
void set_combat_report_writer(combat_report_writer_fn writer);
void write_combat_report(combat_event_listst &events, unitst *attacker, unitst *defender, projst *projectile,
                         unit_woundst *wound, strike_infost &strike, int16_t part);

struct unit_actionst;
// Units within two tiles that see the mover may notice its new move: a
// level by their awareness roll (at the side 50 and more, ahead 20 and
// more), kept in one of their ten noticed-move slots.
void note_move_by_observers(unitst &mover, const unit_actionst &action);
// The parts of it: the level noticed (-1 none) by the sight (1 at the
// side, 2 ahead) and the roll; whether a tile difference is near enough;
// the slot a new notice takes (-1 none).
int32_t noticed_move_level(int32_t sight, int32_t roll);
bool within_notice_distance(int32_t dx, int32_t dy, int32_t dz);
int32_t choose_noticed_slot(const unitst &observer, int32_t time_key, int32_t phase);

// The wound code's answer to a force on one body part (a pull, twist, bend,
// pinch or shake of force kind 0..5): the wound made or extended through
// the given one (or null), with the body parts torn away as items in
// `torn`. Registered by the body code; without one a force does nothing.
using body_force_service_fn = unit_woundst *(*)(unitst &defender, int16_t part, int32_t amount, int32_t force_kind,
                                                int32_t wound_id, unitst *attacker, std::vector<itemst *> &torn);
void set_body_force_service(body_force_service_fn service);
unit_woundst *apply_force_to_body_part(unitst &defender, int16_t part, int32_t amount, int32_t force_kind,
                                       int32_t wound_id, unitst *attacker, std::vector<itemst *> &torn);

#pragma once
// unit_actionst: one queued action of a unit (a step, a strike, a pause ...),
// made by the deciding code and carried out later by the action runner. A
// finished action only gets kind -1; its record stays with the unit and is
// handed out again. Also the write and read of a unit's action list.

#include <cstdint>
#include <vector>

class compressed_filest;

enum unit_action_kind : int32_t {
    UNIT_ACTION_NONE = -1,  // a free record
    UNIT_ACTION_MOVE = 0,
    UNIT_ACTION_ATTACK = 1,
    UNIT_ACTION_JUMP = 2,
    UNIT_ACTION_HOLD_TILE = 3,
    UNIT_ACTION_RELEASE_HOLD_TILE = 4,
    UNIT_ACTION_CLIMB = 5,
    UNIT_ACTION_JOB = 6,
    UNIT_ACTION_TALK = 7,  // also a timed part in an activity; it does not occupy the unit
    UNIT_ACTION_REGAIN_FOOTING = 8,
    UNIT_ACTION_PARRY = 9,
    UNIT_ACTION_BLOCK = 10,
    UNIT_ACTION_DODGE = 11,
    UNIT_ACTION_PARRY_RECOVERY = 12,
    UNIT_ACTION_STAND_UP = 13,
    UNIT_ACTION_LIE_DOWN = 14,
    UNIT_ACTION_WORK_PAUSE = 15,
    UNIT_ACTION_PUSH_ITEM = 16,
    UNIT_ACTION_SUCK_BLOOD = 17,
    UNIT_ACTION_HOLD_ITEM = 18,
    UNIT_ACTION_RELEASE_HOLD_ITEM = 19,
    UNIT_ACTION_MOUNT = 20,
    UNIT_ACTION_DISMOUNT = 21,
    UNIT_ACTION_LEAD_ANIMAL = 22,
    UNIT_ACTION_STOP_LEAD_ANIMAL = 23,
    UNIT_ACTION_READY_AMMO = 24,
    UNIT_ACTION_SHOOT = 25,
    UNIT_ACTION_THROW_ITEM = 26,
    UNIT_ACTION_RANGED_RECOVERY = 27,
    UNIT_ACTION_KIND_COUNT = 28,
};

// The save version from which a thrown item's flags are written.
inline constexpr int32_t UNIT_ACTION_THROW_FLAGS_VERSION = 3540;
// From this version on a `talk` ends with its speech record's fifth value
// (-1 before).
inline constexpr int32_t UNIT_ACTION_SPEECH_FIFTH_VALUE_VERSION = 3563;

// A map position inside action data; x -30000 is none.
struct unit_action_posst {
    int16_t x, y, z;
};

// The per-kind data. Position-bound kinds keep where the unit stood when the
// action was made (`start`): the runner drops them once the unit has moved.
struct unit_action_movest {
    unit_action_posst start;
    int32_t timer;
    int32_t full_delay;  // the step's delay, handed on to the path step
    int32_t exertion;    // per waiting pass
    int32_t flags;       // bit 0: the step is a charge
};
struct unit_action_attackst {
    int32_t target_unit_id;
    int32_t wrestle_move;  // -1 plain strike, 0 or 1 a wrestling move
    int16_t own_grasp_part, target_grasp_part;
    int32_t wrestle_item_id[2];
    int32_t wrestle_detail;
    int16_t wrestle_detail_short;
    int32_t weapon_item_id;
    int16_t target_body_part;
    int16_t attacking_body_part;
    int32_t attack_index;  // -1 a push with the whole body
    int32_t accuracy_level;  // 2 is neutral
    int32_t contact_level;
    int32_t velocity;
    uint32_t attack_flags;
    int16_t attack_skill;
    int32_t hit_roll;
    int32_t strike_timer;
    int32_t recover_timer;
};
struct unit_action_jumpst {
    unit_action_posst start, dest;
};
// hold_tile and climb share one shape; climb also keeps the step's delay.
struct unit_action_hold_tilest {
    unit_action_posst start, dest, hold;
    int32_t timer;
    int32_t exertion;
};
struct unit_action_release_hold_tilest {
    unit_action_posst pos;
};
struct unit_action_climbst {
    unit_action_posst start, dest, hold;
    int32_t timer;
    int32_t full_delay;
    int32_t exertion;
};
struct unit_action_jobst {
    unit_action_posst pos;
    int32_t timer;
};
// The speech detail record of a sentence: its kind and the values it names.
// A raised topic is {topic kind, flag, item id, building id, further id}.
struct unit_action_speechst {
    int32_t kind, value_a, value_b, value_c, value_d;
};
struct unit_action_talkst {
    int32_t speech_kind;
    int32_t activity_id;
    int32_t event_id;
    unit_action_speechst speech;
    // Conversation state; [1] the timer, [2] and [3] the listener's unit and
    // figure ids.
    int32_t words[11];
};
struct unit_action_timerst {
    int32_t timer;
};
struct unit_action_defendst {  // parry and block
    int32_t attacker_id;
    int32_t attack_action_id;
    int32_t item_id;
};
struct unit_action_dodgest {
    unit_action_posst start;
    int32_t timer;
    unit_action_posst dest;
};
struct unit_action_parry_recoveryst {
    int32_t timer;  // 1 to 3
    int32_t item_id;
};
struct unit_action_push_itemst {
    unit_action_posst start, item_pos, dest;
    int32_t timer;
    int32_t item_id;
};
struct unit_action_suck_bloodst {
    int32_t victim_id;
    int32_t timer;
};
struct unit_action_hold_itemst {
    unit_action_posst start, second;
    int32_t item_id;
    int32_t timer;
    int32_t exertion;
};
struct unit_action_release_hold_itemst {
    int32_t item_id;
};
struct unit_action_mountst {
    unit_action_posst start, dest;
    int32_t mount_id;
    int32_t seat;  // 1 marks the mount's fourth flag word
    int32_t timer;
    int32_t exertion;
};
struct unit_action_dismountst {
    unit_action_posst start, dest;
    int32_t timer;
    int32_t exertion;
};
struct unit_action_lead_animalst {
    int32_t animal_id;
};
// ready_ammo and shoot.
struct unit_action_rangedst {
    int32_t timer;
    int32_t weapon_id;
    int32_t ammo_id;
    int32_t flags;  // ready_ammo: bit 0 shoot when ready, bit 1 marks the shot; shoot: bit 0 marks the shooter
    int32_t target_unit_id;
    unit_action_posst target;
    int16_t target_body_part;
    int32_t shot_value;
};
struct unit_action_throw_itemst {
    int32_t timer;
    int32_t item_id;
    int32_t target_unit_id;
    unit_action_posst target;
    int16_t target_body_part;
    int32_t throw_value;
    int32_t throw_flags;  // bit 0 marks the projectile
};

struct unit_actionst {
    int32_t kind = UNIT_ACTION_NONE;
    int32_t id = -1;  // unique within the unit, from its next_action_id
    // The kinds share one storage area, so a reused record holds whatever
    // its last kind left there.
    union {
        unit_action_movest move;
        unit_action_attackst attack;
        unit_action_jumpst jump;
        unit_action_hold_tilest hold_tile;
        unit_action_release_hold_tilest release_hold_tile;
        unit_action_climbst climb;
        unit_action_jobst job;
        unit_action_talkst talk;
        unit_action_timerst regain_footing;
        unit_action_defendst parry;
        unit_action_defendst block;
        unit_action_dodgest dodge;
        unit_action_parry_recoveryst parry_recovery;
        unit_action_timerst stand_up;
        unit_action_timerst lie_down;
        unit_action_timerst work_pause;
        unit_action_push_itemst push_item;
        unit_action_suck_bloodst suck_blood;
        unit_action_hold_itemst hold_item;
        unit_action_release_hold_itemst release_hold_item;
        unit_action_mountst mount;
        unit_action_dismountst dismount;
        unit_action_lead_animalst lead_animal;
        unit_action_lead_animalst stop_lead_animal;
        unit_action_rangedst ready_ammo;
        unit_action_rangedst shoot;
        unit_action_throw_itemst throw_item;
        unit_action_timerst ranged_recovery;
    } data = {};
};

// Whole ticks of a delay in hundredths: delay / 100 and one more when a draw
// below 100 falls under the remainder; a diagonal step costs 362/256 first.
int32_t action_timer_from_delay(int32_t delay, bool diagonal);
// Exertion spread over a timer, per tick: small totals and short timers keep
// the whole, others e / t but at least 5.
int32_t action_exertion_per_tick(int32_t exertion, int32_t timer);

// The unit's list in its save form: the count, each record's kind, id and its
// kind's fields, then next_action_id.
void write_unit_actions(compressed_filest &file, const std::vector<unit_actionst *> &actions,
                        int32_t next_action_id);
// Appends the records read to `actions` (owned by the caller). A record of
// a kind with no known field list damages the stream, since what follows
// could not be found. Saves older than the thrown item's flags read them as 0.
bool read_unit_actions(compressed_filest &file, int32_t version, std::vector<unit_actionst *> &actions,
                       int32_t &next_action_id);

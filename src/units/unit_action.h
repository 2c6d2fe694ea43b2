#pragma once
// unit_actionst: one queued action of a unit (a step, a strike, a pause ...),
// made by the deciding code and carried out later by the action runner. A
// finished action only gets kind -1; its record stays with the unit and is
// handed out again.

#include <cstdint>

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
};

// Data of the kinds whose fields are declared so far; the kinds share one
// storage area, so a reused record holds whatever its last kind left there.
struct unit_action_regain_footingst {
    int32_t timer;
};

// Work on the current job at a spot; when the countdown runs out the job's
// work action is complete.
struct unit_action_jobst {
    int16_t x, y, z;
    int32_t timer;
};

struct unit_actionst {
    int32_t kind = UNIT_ACTION_NONE;
    int32_t id = -1;  // unique within the unit, from its next_action_id
    union {
        unit_action_regain_footingst regain_footing;
        unit_action_jobst job;
    } data = {};
};

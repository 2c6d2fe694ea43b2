#pragma once
// The one way the unit's own tick kills a unit (hunger, thirst, blood loss,
// drowning, suffocation, a chasm): a unit on the ground dies at once through
// the death service; a flying one is only marked, keeping the first cause, and
// dies when it lands.

#include <cstdint>

struct unitst;

// Death causes the tick gives.
enum : int16_t {
    DEATH_CAUSE_OLD_AGE = 0,
    DEATH_CAUSE_STARVATION = 1,
    DEATH_CAUSE_THIRST = 2,
    DEATH_CAUSE_BLEEDING = 4,
    DEATH_CAUSE_DROWNING = 5,
    DEATH_CAUSE_SUFFOCATION = 6,
    DEATH_CAUSE_CHASM = 18,
    DEATH_CAUSE_VANISHED = 22,
    DEATH_CAUSE_INFECTION = 43,
};

// True when the unit died or was marked to die on landing. A unit missing
// from the active list is left alive: one error line, and false, so that the
// caller goes on with it rather than skipping a live unit for good.
bool kill_unit_in_tick(unitst &unit, int16_t cause);

// What makes a dead unit's body and records its death; the unit's code
// registers it at start-up. Until one is registered a death only marks the
// unit dead (inactive and dead bits) with nothing left behind.
using unit_death_service = void (*)(unitst &unit, int16_t cause);
void set_unit_death_service(unit_death_service service);

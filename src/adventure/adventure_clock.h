#pragma once
// The adventure's clock. Between commands the world stands; once the player
// has given the adventurer a command the main screen's logic runs the world on
// in sub-ticks (144 make one calendar tick), one sub-tick over three frames,
// until the adventurer can act again.

#include <cstdint>

// Values of `adventure_clockst::tick_state`.
enum : int32_t {
    ADVENTURE_TICK_WAITING = 0,       // for the adventurer's next command
    ADVENTURE_TICK_COMMAND_GIVEN = 1, // the run begins on the next frame
    ADVENTURE_TICK_FIRST_SUB_TICK = 2,
    ADVENTURE_TICK_PRE_STEP = 3,
    ADVENTURE_TICK_UNIT_ACTIONS = 4,
    ADVENTURE_TICK_CLOCK = 5,
    ADVENTURE_TICK_LONG_WAIT = 6,     // paused: the adventurer has not acted for long
};

// A run that has gone this many sub-ticks (three calendar ticks) without the
// adventurer acting pauses, so the player can stop it.
inline constexpr int64_t ADVENTURE_LONG_WAIT_SUB_TICKS = 432;

// The run of the world's clock after a command: the tick state, the sub-ticks
// run, the further sub-ticks the adventurer must wait, and the date the run or
// the wait began (year -1 none). Not saved: a loaded adventure waits for its
// next command.
struct adventure_clockst {
    int32_t tick_state = 0;
    int32_t sub_ticks_run = 0;
    int32_t extra_wait = 0;
    int32_t action_start_year = -1;
    int32_t action_start_year_tick = 0;
    int32_t action_start_fine_tick = 0;
};
extern adventure_clockst adventure_clock;

// What one clock step ran besides moving the clock.
struct adventure_clock_stepst {
    bool world_event_step = false;  // every ninth sub-tick: the world's history steps
    bool calendar_tick = false;     // when the sub-tick wraps to 0
};

// One frame of the run for the main screen's logic: dispatches on the tick
// state (begin, pre-step, unit actions, clock step). Nothing in state 0 or 6.
void run_adventure_clock_frame(adventure_clockst &state);

// The clock step of a sub-tick: the sub-tick and the fine clock move on, the
// world's history steps every ninth sub-tick and the calendar ticks when the
// sub-tick wraps.
adventure_clock_stepst advance_adventure_clock_step();

// The calendar tick of adventure mode: the tick within the year moves on, and
// every tenth tick the light is marked for a recount.
void advance_adventure_calendar();

// Stores the present date as the start of the adventurer's wait.
void note_adventure_action_start(adventure_clockst &state);

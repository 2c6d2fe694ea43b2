#include "adventure/adventure_clock.h"

#include "core/enabler.h"
#include "objects/building_users.h"
#include "objects/rot_pass.h"
#include "units/figure_links/figure_links.h"
#include "units/unit.h"
#include "units/unit_departures.h"
#include "world/calendar.h"
#include "world/calendar_step.h"
#include "world/world.h"

adventure_clockst adventure_clock;

namespace {

constexpr int32_t SUB_TICKS_PER_TICK = 144;
constexpr int32_t SUB_TICKS_PER_WORLD_EVENT_STEP = 9;
constexpr int32_t PRECISE_PHASE_WRAP = 14515200;
constexpr int64_t SUB_TICKS_PER_YEAR = 58060800;
constexpr int32_t ROT_PASS_SUB_TICKS = 1440;

// Whether the adventurer still has something under way that the clock must
// run for: a wait, or a flight through the air. A missing adventurer has
// nothing.
bool adventurer_is_busy(const adventure_clockst &state)
{
    const unitst *adventurer = world.adventurer;
    if (!adventurer) return false;
    return state.extra_wait >= 1 || (adventurer->flags1 & UNIT_FLAGS1_PROJECTILE);
}

bool adventurer_is_dead()
{
    return world.adventurer && (world.adventurer->flags1 & UNIT_FLAGS1_INACTIVE);
}

// The pre-step of a sub-tick; whether the run goes on.
bool run_pre_step(adventure_clockst &state)
{
    enabler.flags |= ENABLER_FLAG_RUN_CONTINUOUSLY;
    if (!adventurer_is_busy(state) || (adventurer_is_dead() && state.tick_state != ADVENTURE_TICK_FIRST_SUB_TICK)) {
        state.tick_state = ADVENTURE_TICK_WAITING;
        note_adventure_action_start(state);
        return false;
    }
    if (state.action_start_year != -1) {
        const int64_t now = int64_t(year) * SUB_TICKS_PER_YEAR + precise_phase;
        const int64_t start = int64_t(state.action_start_year) * SUB_TICKS_PER_YEAR + state.action_start_fine_tick;
        if (now - start >= ADVENTURE_LONG_WAIT_SUB_TICKS) {
            note_adventure_action_start(state);
            state.tick_state = ADVENTURE_TICK_LONG_WAIT;
            return false;
        }
    }
    ++state.sub_ticks_run;
    if (state.extra_wait > 0) --state.extra_wait;
    // Those who walked off the map leave play before anyone else acts.
    remove_departed_units();
    state.tick_state = ADVENTURE_TICK_UNIT_ACTIONS;
    return true;
}

}  // namespace

void note_adventure_action_start(adventure_clockst &state)
{
    state.action_start_year = year;
    state.action_start_year_tick = season_count;
    state.action_start_fine_tick = precise_phase;
}

void advance_adventure_calendar()
{
    season_count = (season_count + 1) % TICKS_PER_YEAR;
    if (season_count % 10 == 0) {
        updatelightstate = 1;
        advance_season_timer();
    }
}

adventure_clock_stepst advance_adventure_clock_step()
{
    adventure_clock_stepst ran;
    // Rot and miasma move on once every ten calendar ticks' worth of sub-ticks.
    if (precise_phase % ROT_PASS_SUB_TICKS == 0) update_rotting_items();
    adventure_sub_tick = (adventure_sub_tick + 1) % SUB_TICKS_PER_TICK;
    precise_phase = (precise_phase + 1) % PRECISE_PHASE_WRAP;
    // Claims on beds, chairs and tables that nothing backs any more, twice a
    // day.
    if (precise_phase % 7200 == 2880) prune_building_users(world.buildings_in_use);
    // Sixteen steps of the world's history a calendar tick, as the keepstead
    // runs them.
    if (adventure_sub_tick % SUB_TICKS_PER_WORLD_EVENT_STEP == 0) {
        advance_figures_at_sites();
        ran.world_event_step = true;
    }
    if (adventure_sub_tick == 0) {
        advance_adventure_calendar();
        ran.calendar_tick = true;
    }
    return ran;
}

void run_adventure_clock_frame(adventure_clockst &state)
{
    switch (state.tick_state) {
    case ADVENTURE_TICK_UNIT_ACTIONS:
        // The units take their turns here once they act in adventure mode.
        state.tick_state = ADVENTURE_TICK_CLOCK;
        return;
    case ADVENTURE_TICK_CLOCK:
        advance_adventure_clock_step();
        state.tick_state = ADVENTURE_TICK_PRE_STEP;
        return;
    case ADVENTURE_TICK_COMMAND_GIVEN:
        enabler.flags |= ENABLER_FLAG_RUN_CONTINUOUSLY;
        state.tick_state = ADVENTURE_TICK_FIRST_SUB_TICK;
        run_pre_step(state);
        return;
    case ADVENTURE_TICK_FIRST_SUB_TICK:
    case ADVENTURE_TICK_PRE_STEP:
        run_pre_step(state);
        return;
    default:
        return;
    }
}

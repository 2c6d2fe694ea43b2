#pragma once
// The calendar: the current year and the tick within it (twelve months of 28
// days, each day 1200 ticks: 403,200 ticks a year). Both play modes advance
// them; dated records stamp themselves with them.

#include <cstdint>

inline constexpr int32_t TICKS_PER_DAY = 1200;
inline constexpr int32_t DAYS_PER_MONTH = 28;
inline constexpr int32_t MONTHS_PER_YEAR = 12;
inline constexpr int32_t TICKS_PER_YEAR = TICKS_PER_DAY * DAYS_PER_MONTH * MONTHS_PER_YEAR;
static_assert(TICKS_PER_YEAR == 403200);

inline constexpr int32_t SEASON_TIMER_STEPS = 10080;  // steps of 10 ticks a season

extern int32_t year;
extern int32_t season_count;  // 0..403199
extern int8_t season;         // 0 spring, 1 summer, 2 autumn, 3 winter
extern int32_t season_timer;  // the step within the season, 0..10079
// Adventure mode advances time in 144 steps per game tick: the step within
// the current tick, 0..143.
extern int32_t adventure_sub_tick;
// Advanced by 144 a tick, modulo 14515200.
extern int32_t precise_phase;
// Set when what the adventurer can see may have changed (a door, a building
// gone); the adventure tick recomputes the view and clears it.
extern uint8_t updatelightstate;

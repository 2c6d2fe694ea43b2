/*
 * Keeps the shared calendar counters and turns the season on the 10080th step, adding a year when
 * winter gives way to spring.
 */
#include "world/calendar.h"
#include "world/calendar_step.h"

int32_t year = 0;
int32_t season_count = 0;
int8_t season = 0;
int32_t season_timer = 0;
int32_t adventure_sub_tick = 0;
int32_t precise_phase = 0;
uint8_t updatelightstate = 0;

bool advance_season_timer()
{
    if (++season_timer < SEASON_TIMER_STEPS) return false;
    season_timer = 0;
    season = int8_t((season + 1) % 4);
    if (season == 0) ++year;
    return true;
}

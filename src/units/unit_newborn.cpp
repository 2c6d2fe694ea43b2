/*
 * Stamps a new unit with the current date and rolls the date of its death from old age.
 */
#include "units/unit_newborn.h"

#include <cstdint>

#include "core/random.h"
#include "defs/world_raws.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/world.h"

void date_new_life(unitst &unit)
{
    unit.birth_year = year;
    unit.birth_time = season_count;
    const int32_t lifespan = world.raws.creatures.roll_max_age(unit.race, unit.caste);
    if (lifespan < 0) return;
    unit.old_year = year + lifespan;
    unit.old_time = season_count + int32_t(random_below(2147483647u) / 5327);
    // The scatter reaches at most 403131 ticks, so the sum can pass the year's end and carry into
    // the next.
    if (unit.old_time >= TICKS_PER_YEAR) {
        unit.old_time -= TICKS_PER_YEAR;
        ++unit.old_year;
    }
}

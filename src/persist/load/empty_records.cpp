/*
 * Makes world records that start out empty: each function lets append_empty_record allocate and
 * list the record, then overwrites the defaults that differ. The world's list holds the same
 * pointer that is returned.
 */
#include "persist/load/empty_records.h"

#include "core/random.h"
#include "history/site_population.h"
#include "world/map_event_lists.h"
#include "world/world.h"

tomb_triggerst *new_zone_box_record(worldst &world)
{
    tomb_triggerst *record = append_empty_record(world.zone_box_records);
    record->pos = map_posst{-1, -1, -1};
    record->value = -1;
    return record;
}

wave_sourcest *new_wave_source(worldst &world)
{
    wave_sourcest *record = append_empty_record(world.wave_sources);
    // 42949673 splits the draw's range into 50 equal parts.
    record->countdown = uint8_t(random_draw() / 42949673u);
    return record;
}

wavest *new_wave(worldst &world)
{
    wavest *record = append_empty_record(world.waves);
    // Bit 3 is already set in 40, so the OR adds only the low three bits: a shifted draw of 5
    // gives 45, and 13 gives 45 too.
    record->step_countdown = uint8_t((random_draw() >> 28) | 40u);
    record->life = 120;
    record->active = 0;
    return record;
}

local_populationst *new_local_population(worldst &world)
{
    local_populationst *record = append_empty_record(world.local_populations);
    record->count = POPULATION_UNLIMITED;
    return record;
}

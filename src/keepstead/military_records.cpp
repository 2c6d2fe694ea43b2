/*
 * Saves and loads schedules and formation ids, and finds the activity a schedule asks for now.
 * Reading takes the fields in the order writing put them, so the two must change together. The
 * lookup turns the calendar and the schedule's world column into a time of day, then tests the
 * entries against it.
 */
#include "keepstead/military_records.h"

#include "core/compressed_file.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

schedulest::~schedulest() { clear_owned_pointer_list(entries); }

void schedulest::write_file(compressed_filest &file) const
{
    file.write_int32(id);
    file.write_int16(world_x);
    file.write_int32((int32_t)entries.size());
    for (const schedule_entryst *e : entries) {
        file.write_int16(e->activity);
        file.write_int16(e->start);
        file.write_int16(e->end);
        file.write_int16(e->priority);
        file.write_byte(e->off);
    }
}

bool schedulest::read_file(compressed_filest &file)
{
    file.read_int32(id);
    file.read_int16(world_x);
    int32_t count = 0;
    if (!file.read_record_count(count, "schedule entry")) return false;
    clear_owned_pointer_list(entries);
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        auto *e = new schedule_entryst();
        // The schedule owns the entry before its fields are read, so a read that fails halfway
        // leaks nothing.
        entries.push_back(e);
        file.read_int16(e->activity);
        file.read_int16(e->start);
        file.read_int16(e->end);
        file.read_int16(e->priority);
        file.read_byte(e->off);
    }
    return !file.failed();
}

int16_t schedule_time_of_day(int32_t world_x, int32_t world_width, int32_t season_count, int32_t season_timer)
{
    // The added 1200 keeps columns west of the middle from making the sum negative. Column 60 of
    // 100, season_count 25 and season_timer 3 give 1245 % 1200 = 45, so time 90.
    const int32_t step = (season_count % 10 + 10 * season_timer + 1200 + world_x - world_width / 2) % 1200;
    return int16_t(2 * step);
}

int16_t schedulest::get_current_activity() const
{
    int16_t t;
    if (gametype == 4 || gametype == 5) {
        t = world.fixed_time_of_day;
    } else {
        const int32_t width = world.world_data ? world.world_data->width : 0;
        t = schedule_time_of_day(world_x, width, season_count, season_timer);
    }
    int16_t best_priority = -1;
    int16_t activity = SCHEDULE_ACTIVITY_DEFAULT;
    for (const schedule_entryst *e : entries) {
        // An entry whose start is after its end matches no time, so a span over midnight takes two
        // entries.
        if (e->off != 0 || t < e->start || t > e->end) continue;
        if (e->priority > best_priority) {
            best_priority = e->priority;
            activity = e->activity;
        }
    }
    return activity;
}

void formationst::write_file(compressed_filest &file) const { file.write_int32(id); }

bool formationst::read_file(compressed_filest &file) { return file.read_int32(id); }

/*
 * Follows armies across the map as records of dated steps in world.army_tracking_info, and saves
 * and loads those records. While an army travels, army_tracking_append_step looks up its current
 * record by id, has army_tracking_new open one when there is none or it is full, then works out
 * the flags and time for army_tracking_add_step to store. An army refers to its latest record
 * alone, through track_record_id; a filled one stays in the world list. The write and read
 * functions must keep to one field order, because values are matched by position.
 */
#include "history/army_tracking.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "history/army.h"
#include "world/next_ids.h"
#include "world/world.h"

#include <string>

// Just the signs of the two differences count, so a longer step gets the same code as a one-tile
// step that way. From (5, 5) to (6, 5) takes row 2, column 1 and gives 18: bit 1 is set and 18 >>
// 2 is 4, the west edge the step came from. No movement gives 0, which leaves bit 1 clear.
uint8_t step_direction_code(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // Rows: x1 < x0, x1 = x0, x1 > x0; columns: y1 > y0, y1 = y0, y1 < y0.
    static const uint8_t codes[3][3] = {{14, 10, 26}, {2, 0, 6}, {22, 18, 30}};
    int row = x1 < x0 ? 0 : (x1 == x0 ? 1 : 2);
    int column = y1 > y0 ? 0 : (y1 == y0 ? 1 : 2);
    return codes[row][column];
}

army_tracking_infost *army_tracking_new(const armyst &army, int32_t year, int32_t season_count)
{
    auto *record = new army_tracking_infost();
    record->id = next_army_tracking_info_global_id++;
    for (const army_memberst *m : army.members)
        record->army_ids.push_back(m->nemesis_id);
    for (const population_groupst *g : army.population_groups) {
        record->member_second_ids.push_back(g->race_caste);
        record->member_spare_ids.push_back(-1);
        record->member_first_ids.push_back(g->count);
    }
    record->start_year = year;
    record->start_tick = season_count;
    record->controller_id = army.controller_id;
    add_unique_to_global_id_vector(record, world.army_tracking_info);
    return record;
}

void army_tracking_append_step(armyst &army, int16_t from_x, int16_t from_y, int16_t x, int16_t y,
                               int32_t year, int32_t season_count, int32_t sub_tick)
{
    army_tracking_infost *record =
        find_in_id_vector_or_null(world.army_tracking_info, army.track_record_id);
    if (!record || record->step_count >= ARMY_TRACKING_MAX_STEPS) {
        record = army_tracking_new(army, year, season_count);
        army.track_record_id = record->id;
    }
    // The year is widened before multiplying because 5327 times 403200 no longer fits 32 bits.
    // From year 100, tick 403000, to year 101, tick 200, is 400 ticks, stored as 57600 plus the
    // sub-tick.
    const int64_t now = int64_t(year) * 403200 + season_count;
    const int64_t start = int64_t(record->start_year) * 403200 + record->start_tick;
    const int32_t time = int32_t((now - start) * 144 + sub_tick);
    uint8_t flags = uint8_t(TRACK_STEP_PRESENT | step_direction_code(from_x, from_y, x, y));
    if (army.flags.is_set(0))
        flags |= TRACK_STEP_ARMY_FLAG0;
    army_tracking_add_step(*record, flags, x, y, time);
}

bool army_tracking_add_step(army_tracking_infost &r, uint8_t flags, int16_t x, int16_t y, int32_t time)
{
    if (r.step_count >= ARMY_TRACKING_MAX_STEPS) return false;
    int32_t i = r.step_count;
    r.step_flags[i] = flags;
    r.step_x[i] = x;
    r.step_y[i] = y;
    r.step_time[i] = time;
    // The box starts at -1, which would survive as the minimum if the first step were merely
    // compared.
    if (i == 0) {
        r.min_x = r.max_x = x;
        r.min_y = r.max_y = y;
    } else {
        if (x < r.min_x) r.min_x = x;
        if (x > r.max_x) r.max_x = x;
        if (y < r.min_y) r.min_y = y;
        if (y > r.max_y) r.max_y = y;
    }
    r.step_count++;
    return true;
}

bool army_tracking_write(const army_tracking_infost &r, compressed_filest &file)
{
    bool ok = file.write_int32(r.id);
    // The call stands before && ok so that it still runs after an earlier failure; ok just
    // remembers that one happened.
    ok = file.write_int_vector(r.army_ids) && ok;
    ok = file.write_int_vector(r.member_second_ids) && ok;
    ok = file.write_int_vector(r.member_spare_ids) && ok;
    ok = file.write_int_vector(r.member_first_ids) && ok;
    ok = file.write_int32(r.start_year) && ok;
    ok = file.write_int32(r.start_tick) && ok;
    ok = file.write_int32(r.step_count) && ok;
    for (int32_t i = 0; i < r.step_count && i < ARMY_TRACKING_MAX_STEPS; ++i) {
        ok = file.write_byte(r.step_flags[i]) && ok;
        ok = file.write_int16(r.step_x[i]) && ok;
        ok = file.write_int16(r.step_y[i]) && ok;
        ok = file.write_int32(r.step_time[i]) && ok;
    }
    for (int32_t v : {r.spare, r.controller_id, r.min_x, r.max_x, r.min_y, r.max_y}) ok = file.write_int32(v) && ok;
    return ok;
}

bool army_tracking_read(army_tracking_infost &r, compressed_filest &file)
{
    // Reading stops at the first failure and leaves the record partly filled, so a caller must not
    // use it after false.
    if (!file.read_int32(r.id) || !file.read_int_vector(r.army_ids) || !file.read_int_vector(r.member_second_ids) ||
        !file.read_int_vector(r.member_spare_ids) || !file.read_int_vector(r.member_first_ids) ||
        !file.read_int32(r.start_year) || !file.read_int32(r.start_tick))
        return false;
    int32_t count;
    if (!file.read_int32(count)) return false;
    // The fixed arrays hold 200 steps; more would write past them.
    if (count < 0 || count > ARMY_TRACKING_MAX_STEPS)
        return file.fail_damaged("army track step count " + std::to_string(count) + " out of range");
    r.step_count = count;
    for (int32_t i = 0; i < count; ++i) {
        if (!file.read_byte(r.step_flags[i]) || !file.read_int16(r.step_x[i]) || !file.read_int16(r.step_y[i]) ||
            !file.read_int32(r.step_time[i]))
            return false;
    }
    return file.read_int32(r.spare) && file.read_int32(r.controller_id) && file.read_int32(r.min_x) &&
           file.read_int32(r.max_x) && file.read_int32(r.min_y) && file.read_int32(r.max_y);
}

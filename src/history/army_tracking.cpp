#include "history/army_tracking.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"

#include <string>

uint8_t step_direction_code(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // Rows: x1 < x0, x1 = x0, x1 > x0; columns: y1 > y0, y1 = y0, y1 < y0.
    static const uint8_t codes[3][3] = {{14, 10, 26}, {2, 0, 6}, {22, 18, 30}};
    int row = x1 < x0 ? 0 : (x1 == x0 ? 1 : 2);
    int column = y1 > y0 ? 0 : (y1 == y0 ? 1 : 2);
    return codes[row][column];
}

army_tracking_infost *army_tracking_new(std::vector<army_tracking_infost *> &tracking, int32_t &next_id)
{
    auto *record = new army_tracking_infost();
    record->id = next_id++;
    add_unique_to_global_id_vector(record, tracking);
    return record;
}

bool army_tracking_add_step(army_tracking_infost &r, uint8_t flags, int16_t x, int16_t y, int32_t time)
{
    if (r.step_count >= ARMY_TRACKING_MAX_STEPS) return false;
    int32_t i = r.step_count;
    r.step_flags[i] = flags;
    r.step_x[i] = x;
    r.step_y[i] = y;
    r.step_time[i] = time;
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

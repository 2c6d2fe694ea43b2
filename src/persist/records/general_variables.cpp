/*
 * Copies a fixed run of global variables to a file and back, write_file and read_file going
 * through them in the same order, since nothing in the file names a value. Pointers to units and
 * items are stored as ids, with -1 for null, and looked up again on reading, so the world's units
 * and items have to be loaded before read_file runs. Values an older file lacks are given a
 * default, left alone or cleared, depending on which they are. Most single reads and writes go
 * untested, and file.failed() gives the result at the end.
 */
#include "persist/records/general_variables.h"

#include "adventure/adventure_state.h"
#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "defs/d_init.h"
#include "keepstead/main_view.h"
#include "keepstead/report.h"
#include "keepstead/side_menu_columns.h"
#include "world/standing_orders.h"
#include "keepstead/work_switches.h"
#include "objects/item.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/fishing_marks.h"
#include "world/tile_flags.h"
#include "world/world.h"

namespace {

constexpr int32_t IGNORE_STONE_VERSION = 3544;
constexpr int32_t PETITION_ORDERS_VERSION = 3544;
constexpr int32_t FORBID_CLEANING_VERSION = 2043;
// From this version on the section ends with fishing's marks on the waters.
constexpr int32_t FISHING_MARKS_VERSION = 3562;
// Where the gated orders stand in the saved list.
constexpr int32_t FIRST_IGNORE_STONE = 8, LAST_IGNORE_STONE = 9;
// These ranges are places in the table from saved_standing_orders(), both ends included: 37 to 41
// is five orders, 42 to 47 six. Moving an entry of that table means moving these numbers too.
constexpr int32_t FIRST_FORBID_CLEANING = 37, LAST_FORBID_CLEANING = 41;
constexpr int32_t FIRST_PETITION = 42, LAST_PETITION = 47;
// The longest item id list a reader accepts.
constexpr int32_t MAX_LIST_ENTRIES = 10000000;

// A null entry still takes a place in the file, as -1, so that the count written first matches the
// ids that follow.
bool write_item_ids(compressed_filest &file, const std::vector<itemst *> &list)
{
    if (!file.write_int32(int32_t(list.size()))) return false;
    for (const itemst *item : list)
        if (!file.write_int32(item ? item->id : -1)) return false;
    return true;
}

bool read_item_ids(compressed_filest &file, std::vector<itemst *> &list, const char *what)
{
    list.clear();
    int32_t count = 0;
    if (!file.read_record_count(count, what)) return false;
    if (count > MAX_LIST_ENTRIES) return file.fail_damaged(std::string(what) + " count out of range");
    const std::vector<itemst *> &all = world.items.all_items;
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = -1;
        if (!file.read_int32(id)) return false;
        const int32_t at = id == -1 ? -1 : id_vector_search(all, id);
        // Ids that are -1 or match no item are left out, so the list can come back shorter: stored
        // ids 5, -1 and 9 with no item 9 in the world give at most one entry.
        if (at >= 0) list.push_back(all[size_t(at)]);
    }
    return true;
}

} // namespace

namespace general_variables {

bool write_file(compressed_filest &file)
{
    file.write_byte(paused);
    file.write_int16(dung_attackmode);
    file.write_int16(dung_dodgemode);
    file.write_int16(dung_chargedefendmode);
    file.write_int16(dung_swimmode);
    for (int32_t value : jobvalue) file.write_int32(value);
    file.write_int32(world.reports.alert_value);
    file.write_int32(scrollx);
    file.write_int32(scrolly);
    file.write_int32(scrollz);
    file.write_byte(uint8_t(season));
    file.write_int32(season_timer);
    for (const auto &tile : cur_rain)
        for (int16_t v : tile) file.write_int16(v);
    for (const auto &tile : cur_snow)
        for (int16_t v : tile) file.write_int16(v);
    file.write_int16(cur_rain_counter);
    file.write_int16(cur_snow_counter);
    for (const auto &row : cur_weather)
        for (uint8_t v : row) file.write_byte(v);
    file.write_int16(weathertimer);
    file.write_int32(year);
    file.write_byte(assigndesjobs);
    file.write_byte(assignbuildingjobs);
    file.write_int32(season_count);
    file.write_int32(precise_phase);
    // The table gives the address of each order's byte, and an order's index sets its place in the
    // file. The reader walks the same table, so a reordering would still match new saves but
    // misread older ones.
    uint8_t *const *orders = saved_standing_orders();
    for (int32_t i = 0; i < SAVED_STANDING_ORDER_COUNT; ++i) file.write_byte(*orders[i]);
    file.write_byte(uint8_t(menuposition[0]));
    file.write_byte(uint8_t(menuposition[1]));
    file.write_byte(option_exceptions);
    file.write_byte(standingorder_mixfoods);
    file.write_short_vector(itemmade);
    file.write_short_vector(itemmade_subtype);
    file.write_short_vector(itemmade_subcat1);
    // The save keeps the material index in 16 bits.
    file.write_short_vector(std::vector<int16_t>(itemmade_subcat2.begin(), itemmade_subcat2.end()));
    file.write_int_vector(itemmade_number);
    // Setters are stored as unit ids, one for each element of jobvalue_setter and without a count,
    // so its length is part of the file layout.
    for (const unitst *unit : jobvalue_setter) file.write_int32(unit ? unit->id : -1);
    write_item_ids(file, world.items.critters);
    write_item_ids(file, world.items.job_watched_items);
    const fishing_marksst &marks = fishing_marks();
    file.write_int32(marks.count);
    file.write_short_vector(marks.square_x);
    file.write_short_vector(marks.square_y);
    file.write_short_vector(marks.feature);
    file.write_int_vector(marks.layer);
    return !file.failed();
}

bool read_file(compressed_filest &file, int32_t file_version)
{
    int8_t byte = 0;
    file.read_byte(paused);
    file.read_int16(dung_attackmode);
    file.read_int16(dung_dodgemode);
    file.read_int16(dung_chargedefendmode);
    file.read_int16(dung_swimmode);
    for (int32_t &value : jobvalue) file.read_int32(value);
    file.read_int32(world.reports.alert_value);
    file.read_int32(scrollx);
    file.read_int32(scrolly);
    file.read_int32(scrollz);
    file.read_byte(season);
    file.read_int32(season_timer);
    for (auto &tile : cur_rain)
        for (int16_t &v : tile) file.read_int16(v);
    for (auto &tile : cur_snow)
        for (int16_t &v : tile) file.read_int16(v);
    file.read_int16(cur_rain_counter);
    file.read_int16(cur_snow_counter);
    const bool weather_on = d_init.play_flag(D_INIT_PLAY_WEATHER);
    for (auto &row : cur_weather)
        for (uint8_t &v : row) {
            file.read_byte(v);
            // The byte is read even with weather off, because skipping it would shift the rest of
            // the section; only the stored value is cleared.
            if (!weather_on) v = 0;
        }
    file.read_int16(weathertimer);
    file.read_int32(year);
    file.read_byte(assigndesjobs);
    file.read_byte(assignbuildingjobs);
    file.read_int32(season_count);
    file.read_int32(precise_phase);
    uint8_t *const *orders = saved_standing_orders();
    // An order the file lacks must not consume a byte. A version 3000 file skips places 8, 9 and
    // 42 to 47, eight bytes fewer than the full table; a version 2000 file also skips 37 to 41,
    // thirteen fewer.
    for (int32_t i = 0; i < SAVED_STANDING_ORDER_COUNT; ++i) {
        if (i >= FIRST_IGNORE_STONE && i <= LAST_IGNORE_STONE && file_version < IGNORE_STONE_VERSION) {
            *orders[i] = 0;
            continue;
        }
        if (i >= FIRST_FORBID_CLEANING && i <= LAST_FORBID_CLEANING && file_version < FORBID_CLEANING_VERSION)
            continue;
        if (i >= FIRST_PETITION && i <= LAST_PETITION && file_version < PETITION_ORDERS_VERSION) {
            *orders[i] = 1;
            continue;
        }
        file.read_byte(*orders[i]);
    }
    file.read_byte(byte);
    menuposition[0] = byte;
    file.read_byte(byte);
    menuposition[1] = byte;
    file.read_byte(option_exceptions);
    file.read_byte(standingorder_mixfoods);
    file.read_short_vector(itemmade);
    file.read_short_vector(itemmade_subtype);
    file.read_short_vector(itemmade_subcat1);
    // Read as 16-bit values and then copied one by one into itemmade_subcat2; being signed, a
    // stored -1 stays -1.
    std::vector<int16_t> saved_indices;
    file.read_short_vector(saved_indices);
    itemmade_subcat2.assign(saved_indices.begin(), saved_indices.end());
    file.read_int_vector(itemmade_number);
    for (unitst *&unit : jobvalue_setter) {
        int32_t id = -1;
        file.read_int32(id);
        // A saved id with no unit in world.units_all leaves a null setter, the same as a saved -1.
        const int32_t at = id == -1 ? -1 : id_vector_search(world.units_all, id);
        unit = at >= 0 ? world.units_all[size_t(at)] : nullptr;
    }
    read_item_ids(file, world.items.critters, "critter item");
    read_item_ids(file, world.items.job_watched_items, "watched item");
    fishing_marksst &marks = fishing_marks();
    // Cleared ahead of the version test, so a file older than 3562 leaves no marks from an earlier
    // game.
    marks.clear();
    if (file_version >= FISHING_MARKS_VERSION) {
        file.read_int32(marks.count);
        file.read_short_vector(marks.square_x);
        file.read_short_vector(marks.square_y);
        file.read_short_vector(marks.feature);
        file.read_int_vector(marks.layer);
        const size_t places = marks.square_x.size();
        // The four vectors describe the same places by index, so with unequal lengths some places
        // would lack a coordinate, feature or layer; the file is refused instead.
        if (!file.failed() &&
            (marks.square_y.size() != places || marks.feature.size() != places || marks.layer.size() != places))
            return file.fail_damaged("empty fishing places of unequal length");
    }
    return !file.failed();
}

} // namespace general_variables

#include "history/occupation.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "units/unit.h"
#include "world/world.h"

void occupation_entryst::write_file(compressed_filest &file) const
{
    file.write_int32(kind);
    file.write_int32(use_count);
    for (int16_t v : short_values) file.write_int16(v);
    file.write_int32(expire_tick);
    file.write_int32(expire_year);
    file.write_int32(flags);
    for (int32_t v : values) file.write_int32(v);
}

bool occupation_entryst::read_file(compressed_filest &file)
{
    file.read_int32(kind);
    file.read_int32(use_count);
    for (int16_t &v : short_values) file.read_int16(v);
    file.read_int32(expire_tick);
    file.read_int32(expire_year);
    file.read_int32(flags);
    for (int32_t &v : values) file.read_int32(v);
    return !file.failed();
}

void occupationst::write_file(compressed_filest &file) const
{
    for (int32_t v : {id, type, histfig_id, unit_id, location_id, site_id, group_id}) file.write_int32(v);
    file.write_int32((int32_t)entries.size());
    for (const auto &e : entries) e->write_file(file);
    file.write_int32(value4);
}

bool occupationst::read_file(compressed_filest &file, int32_t file_version)
{
    for (int32_t *v : {&id, &type, &histfig_id, &unit_id, &location_id, &site_id, &group_id}) file.read_int32(*v);
    int32_t count = 0;
    if (!file.read_record_count(count, "occupation entry")) return false;
    entries.clear();
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        entries.push_back(std::make_unique<occupation_entryst>());
        entries.back()->read_file(file);
    }
    file.read_int32(value4);
    if (file_version < OCCUPATION_TRAILING_VALUE_DROPPED_VERSION) {
        int32_t dropped = 0;
        file.read_int32(dropped);
    }
    return !file.failed();
}

void occupationst_destroy(occupationst *occupation)
{
    if (!occupation) return;
    remove_from_id_vector(occupation->id, world.occupations);
    if (occupation->unit_id != -1)
        if (unitst *unit = find_in_id_vector(world.units_all, occupation->unit_id)) {
            auto &held = unit->occupations;
            held.erase(std::remove(held.begin(), held.end(), occupation), held.end());
        }
    delete occupation;
}

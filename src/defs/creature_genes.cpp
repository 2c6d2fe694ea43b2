#include "defs/creature_genes.h"

#include <string>

#include "core/compressed_file.h"

namespace {

void write_ranges(const std::vector<appearance_spec_rangest> &ranges, compressed_filest &file)
{
    file.write_int32((int32_t)ranges.size());
    for (const appearance_spec_rangest &r : ranges) {
        file.write_int32(r.id);
        file.write_int32(r.min);
        file.write_int32(r.max);
    }
}

bool read_ranges(std::vector<appearance_spec_rangest> &ranges, compressed_filest &file)
{
    int32_t count = 0;
    if (!file.read_record_count(count, "appearance record")) return false;
    ranges.clear();
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        appearance_spec_rangest r;
        file.read_int32(r.id);
        file.read_int32(r.min);
        file.read_int32(r.max);
        ranges.push_back(r);
    }
    return !file.failed();
}

} // namespace

void appearance_spec_write(const appearance_specst &spec, compressed_filest &file)
{
    write_ranges(spec.body_ranges, file);
    write_ranges(spec.part_ranges, file);
    file.write_int32((int32_t)spec.color_picks.size());
    for (const appearance_spec_pickst &p : spec.color_picks) {
        file.write_int32(p.id);
        file.write_int32(p.value);
    }
}

bool appearance_spec_read(appearance_specst &spec, compressed_filest &file)
{
    if (!read_ranges(spec.body_ranges, file) || !read_ranges(spec.part_ranges, file)) return false;
    int32_t count = 0;
    if (!file.read_record_count(count, "appearance record")) return false;
    spec.color_picks.clear();
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        appearance_spec_pickst p;
        file.read_int32(p.id);
        file.read_int32(p.value);
        spec.color_picks.push_back(p);
    }
    return !file.failed();
}

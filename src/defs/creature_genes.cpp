/*
 * Saves and loads the appearance ranges imposed on a creature. The body ranges, part ranges and
 * colour picks follow one another, each as a count and its entries, with nothing to mark which
 * list is which, so reader and writer must keep the same order. Read errors collect in the file
 * object, and the readers turn them into a false result.
 */
#include "defs/creature_genes.h"

#include <string>

#include "core/compressed_file.h"

namespace {

// Entries go out as they stand, unsorted and unchecked; a list that breaks the ascending order is
// refused only when it is read back.
void write_ranges(const std::vector<appearance_rangest> &ranges, compressed_filest &file)
{
    file.write_int32((int32_t)ranges.size());
    for (const appearance_rangest &r : ranges) {
        file.write_int32(r.id);
        file.write_int32(r.min);
        file.write_int32(r.max);
    }
}

bool read_ranges(std::vector<appearance_rangest> &ranges, compressed_filest &file)
{
    int32_t count = 0;
    if (!file.read_record_count(count, "appearance record")) return false;
    ranges.clear();
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        appearance_rangest r;
        file.read_int32(r.id);
        file.read_int32(r.min);
        file.read_int32(r.max);
        // Equal ids are refused too: 3, 7, 7 stops at the second 7. After a failed read the id
        // means nothing, so it is not compared.
        if (!file.failed() && !ranges.empty() && ranges.back().id >= r.id)
            return file.fail_damaged("appearance records out of order");
        ranges.push_back(r);
    }
    return !file.failed();
}

} // namespace

void write_appearance(const forced_appearancest &appearance, compressed_filest &file)
{
    write_ranges(appearance.body_ranges, file);
    write_ranges(appearance.part_ranges, file);
    file.write_int32((int32_t)appearance.color_picks.size());
    for (const appearance_color_pickst &p : appearance.color_picks) {
        file.write_int32(p.id);
        file.write_int32(p.value);
    }
}

// On false, `appearance` may be left partly filled, with earlier lists already replaced.
bool read_appearance(forced_appearancest &appearance, compressed_filest &file)
{
    if (!read_ranges(appearance.body_ranges, file) || !read_ranges(appearance.part_ranges, file)) return false;
    int32_t count = 0;
    if (!file.read_record_count(count, "appearance record")) return false;
    appearance.color_picks.clear();
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        appearance_color_pickst p;
        file.read_int32(p.id);
        file.read_int32(p.value);
        if (!file.failed() && !appearance.color_picks.empty() && appearance.color_picks.back().id >= p.id)
            return file.fail_damaged("appearance records out of order");
        appearance.color_picks.push_back(p);
    }
    return !file.failed();
}

/*
 * Copies, saves and loads location reports, with the kind deciding how many location ids take
 * part. Writing and reading use the same field order, and both stop at the first failed call and
 * return false.
 */
#include "core/location_report.h"

#include "core/compressed_file.h"

int32_t location_report_id_count(int32_t kind)
{
    switch (kind) {
    case 0:
    case 5:
        return 5;
    case 1:
    case 3:
        return 4;
    case 2:
    case 4:
        return 3;
    default:
        return 0;
    }
}

void location_reportst::copy_from(const location_reportst &source)
{
    kind = source.kind;
    flags = source.flags;
    year = source.year;
    tick = source.tick;
    for (int32_t i = 0; i < location_report_id_count(source.kind); ++i) location_id[i] = source.location_id[i];
    figure = source.figure;
}

bool location_reportst::write_file(compressed_filest &file) const
{
    if (!file.write_int32(id) || !file.write_int32(kind) || !file.write_int32(flags) || !file.write_int32(year) ||
        !file.write_int32(tick))
        return false;
    for (int32_t i = 0; i < location_report_id_count(kind); ++i)
        if (!file.write_int32(location_id[i])) return false;
    return file.write_int32(figure);
}

bool location_reportst::read_file(compressed_filest &file)
{
    if (!file.read_int32(id) || !file.read_int32(kind) || !file.read_int32(flags) || !file.read_int32(year) ||
        !file.read_int32(tick))
        return false;
    // The kind just read sets the loop length, so it has to come before the ids in the file: a
    // stored kind of 2 reads three ids, an unknown kind none.
    for (int32_t i = 0; i < location_report_id_count(kind); ++i)
        if (!file.read_int32(location_id[i])) return false;
    return file.read_int32(figure);
}

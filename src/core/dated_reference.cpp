/*
 * Keeps small records whose kind decides how many of the four id slots count. One table of id
 * counts drives initialising, comparing, writing and reading, so the saved layout follows from the
 * kind, which therefore goes first in the file.
 */
#include "core/dated_reference.h"

#include "core/compressed_file.h"

// Changing a count changes the saved size of that kind: kind 33 takes seven integers, kind 0 takes
// ten.
int dated_ref_stored_ids(int32_t kind)
{
    switch (kind) {
    case 33: return 1;
    case 2: case 5: case 13: case 14: case 26: case 27: case 28: case 30: case 31: case 32: return 2;
    case 4: case 6: case 8: case 15: case 17: case 25: case 29: return 3;
    case 0: case 1: case 3: case 7: case 9: case 10: case 11: case 12: case 16:
    case 18: case 19: case 20: case 21: case 22: case 23: case 24: return 4;
    default: return 0;
    }
}

namespace {

int compared_ids(int32_t kind)
{
    if (kind >= 18 && kind <= 24) return 3;
    return dated_ref_stored_ids(kind);
}

}  // namespace

// Year, tick, qualifiers and id slots beyond the kind's count keep their former values.
void dated_ref_init(dated_referencest &record, int32_t kind)
{
    record.kind = kind;
    for (int i = 0, n = dated_ref_stored_ids(kind); i < n; ++i) record.id[i] = -1;
    record.flags = 0;
}

int32_t dated_ref_get_kind(const dated_referencest &record) { return record.kind; }

bool dated_ref_equal(const dated_referencest &a, const dated_referencest &b)
{
    // The range check makes two records of kind -1 unequal, although they have no ids to differ
    // in.
    if (a.kind != b.kind || a.kind < 0 || a.kind > DATED_REF_KIND_MAX) return false;
    for (int i = 0, n = compared_ids(a.kind); i < n; ++i)
        if (a.id[i] != b.id[i]) return false;
    return true;
}

bool dated_ref_is_before(const dated_referencest &record, int32_t year, int32_t tick)
{
    if (record.flags & DATED_REF_FLAG_SUPERSEDED) return false;
    return record.year < year || (record.year == year && record.tick <= tick);
}

bool dated_ref_write(const dated_referencest &r, compressed_filest &file)
{
    bool ok = file.write_int32(r.kind);
    // The write stands before `&& ok`, so later fields are still attempted after a failure.
    for (int i = 0, n = dated_ref_stored_ids(r.kind); i < n; ++i) ok = file.write_int32(r.id[i]) && ok;
    ok = file.write_int32(r.year) && ok;
    ok = file.write_int32(r.tick) && ok;
    ok = file.write_int32(r.qualifier1) && ok;
    ok = file.write_int32(r.qualifier2) && ok;
    return file.write_int32(r.flags) && ok;
}

bool dated_ref_read(dated_referencest &r, compressed_filest &file)
{
    // The kind must arrive first because it bounds the id loop; a failure leaves the record partly
    // filled.
    if (!file.read_int32(r.kind)) return false;
    for (int i = 0, n = dated_ref_stored_ids(r.kind); i < n; ++i)
        if (!file.read_int32(r.id[i])) return false;
    return file.read_int32(r.year) && file.read_int32(r.tick) && file.read_int32(r.qualifier1) &&
           file.read_int32(r.qualifier2) && file.read_int32(r.flags);
}

#pragma once
// Dated references: one thing of the world named by a kind and up to four ids,
// with the date it became known and two qualifiers, as kept in knowledge and
// rumour lists and passed around by conversations and activities.

#include <cstdint>

class compressed_filest;

inline constexpr int32_t DATED_REF_KIND_MAX = 33;
inline constexpr int32_t DATED_REF_FLAG_SUPERSEDED = 1;

struct dated_referencest {
    int32_t id[4] = {-1, -1, -1, -1};
    int32_t year = -1;
    int32_t tick = -1;
    int32_t qualifier1 = -1;
    int32_t qualifier2 = -1;
    int32_t flags = 0;
    int32_t kind = -1;  // 0 .. 33; -1 means no reference
};

// How many ids a kind stores and saves (0 for a kind outside 0 .. 33).
int dated_ref_stored_ids(int32_t kind);

void dated_ref_init(dated_referencest &record, int32_t kind);
int32_t dated_ref_get_kind(const dated_referencest &record);
// Same kind (at most 33) and the same compared ids; kinds 18 .. 24 compare
// three ids although they store four. Dates, qualifiers and flags are ignored.
bool dated_ref_equal(const dated_referencest &a, const dated_referencest &b);
// False when superseded; else whether the record dates from (year, tick) or earlier.
bool dated_ref_is_before(const dated_referencest &record, int32_t year, int32_t tick);

bool dated_ref_write(const dated_referencest &record, compressed_filest &file);
bool dated_ref_read(dated_referencest &record, compressed_filest &file);

#pragma once
// `location_reportst`: a small dated record of where something is or was
// reported to be, kept in lists by figures, sites and plots. Its kind says how
// many of the five location ids mean anything, and only those are saved.

#include <cstdint>

class compressed_filest;

// Bit of location_reportst::flags: the report is free for the next one
// recorded in its list.
inline constexpr int32_t LOCATION_REPORT_FLAG_FREE = 1;

struct location_reportst {
    int32_t id = -1;    // number within the owning list
    int32_t kind = -1;  // 0 to 5; -1 not yet filled
    int32_t flags = 0;
    int32_t year = -1;
    int32_t tick = -1;  // 0 to 403199
    int32_t location_id[5] = {-1, -1, -1, -1, -1};
    int32_t figure = -1;  // historical figure id, -1 none

    // Everything but the id; only the ids the source's kind uses are copied.
    void copy_from(const location_reportst &source);

    bool write_file(compressed_filest &file) const;
    // Reads into this report; ids the stored kind does not use keep their values.
    bool read_file(compressed_filest &file);
};

// How many location ids a kind carries: 5 for kinds 0 and 5, 4 for 1 and 3,
// 3 for 2 and 4, none for any other kind.
int32_t location_report_id_count(int32_t kind);

#pragma once
// occupationst: a post of a location (tavern keeper, performer, doctor ...)
// and who holds it. The world keeps every occupation sorted by id; a unit
// points at the ones it holds.
#include <cstdint>
#include <memory>
#include <vector>

enum occupation_type : int32_t {
    OCCUPATION_TAVERN_KEEPER = 0,
    OCCUPATION_PERFORMER = 1,
    OCCUPATION_SCHOLAR = 2,
    OCCUPATION_MERCENARY = 3,
    OCCUPATION_MONSTER_SLAYER = 4,
    OCCUPATION_SCRIBE = 5,
    OCCUPATION_DOCTOR = 7,
    OCCUPATION_DIAGNOSTICIAN = 8,
    OCCUPATION_SURGEON = 9,
    OCCUPATION_BONE_DOCTOR = 10,
};

class compressed_filest;

// Occupations of files before this version carry one more int32, dropped.
inline constexpr int32_t OCCUPATION_TRAILING_VALUE_DROPPED_VERSION = 2057;

// A dated note of the occupation: its kind (1 dated), how many still use it,
// when it expires (year -1 never) and whether it is dead (bit 0); the other
// values are kept as they came.
struct occupation_entryst {
    int32_t kind = 0;
    int32_t use_count = 0;
    int32_t expire_tick = -1;
    int32_t expire_year = -1;
    int32_t flags = 0;
    // Stored between the use count and the expiry.
    int16_t short_values[3] = {0, 0, 0};
    int32_t values[11] = {};

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

struct occupationst {
    int32_t id = -1;
    int32_t type = -1;
    int32_t histfig_id = -1;
    int32_t unit_id = -1;  // the holder; -1 vacant
    int32_t location_id = -1;  // the abstract building of the site the post belongs to
    int32_t site_id = -1;
    int32_t group_id = -1;  // the entity served; -1 none
    std::vector<std::unique_ptr<occupation_entryst>> entries;
    int32_t value4 = -1;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file, int32_t file_version);
};

// Takes the occupation out of the world's list and its holder's, and deletes it.
void occupationst_destroy(occupationst *occupation);

#pragma once
// Keepstead designations turned into jobs: once a tick the marked map blocks
// are walked and each designated tile (dig, channel, stairs, ramp, smoothing,
// engraving, track, felling, gathering, construction removal) becomes one job,
// but only where some creature could stand to do the work. Making the job
// clears the tile's designation, so each designation yields one job. The
// per-tile makers are also called on their own (after a job next door ends,
// or when a unit walks into a dig designation).

#include <cstdint>
#include <vector>

struct worldst;

// Where a worker could stand for a job, with that tile's walk group.
struct designation_access_tilest {
    uint32_t walk_group = 0;
    int16_t x = -30000, y = -30000, z = -30000;
};

// The caller's scratch record for one tile: its words as the caller read
// them, and the access tiles a maker found.
struct designation_work_areast {
    uint32_t designation = 0;
    uint32_t occupancy = 0;
    uint16_t tiletype = 0;
    bool found = false;
    std::vector<designation_access_tilest> access;
};

// The job types these makers create that the job list names nowhere else.
inline constexpr int16_t JOB_REMOVE_CONSTRUCTION = 13;
// Bit 17 of a job's flag word: made from a designation.
inline constexpr uint32_t JOB_FLAG_FROM_DESIGNATION = 1u << 17;

void scan_designations_for_jobs(worldst &world);

// Each looks at one tile and makes at most one job; a tile that gets none is
// left untouched.
bool make_dig_job(worldst &world, int16_t x, int16_t y, int16_t z, designation_work_areast &area);
bool make_smoothing_job(worldst &world, int16_t x, int16_t y, int16_t z, designation_work_areast &area);
bool make_remove_construction_job(worldst &world, int16_t x, int16_t y, int16_t z, designation_work_areast &area);
bool make_fell_tree_job(worldst &world, int16_t x, int16_t y, int16_t z, designation_work_areast &area);
bool make_track_job(worldst &world, int16_t x, int16_t y, int16_t z, designation_work_areast &area);

// Whether a removable constructed tile stands there: a constructed tile type
// whose construction record is missing or not marked as kept.
bool has_removable_construction_at(worldst &world, int16_t x, int16_t y, int16_t z);
// The creature test of the work: false while a unit (other than
// `excluded_unit_id`) stands on the tile and could step aside.
bool tile_free_of_creatures(worldst &world, int16_t x, int16_t y, int16_t z, int32_t excluded_unit_id);

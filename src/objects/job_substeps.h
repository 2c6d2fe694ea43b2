#pragma once
// The small pieces of work many job steps share: claiming an item of a kind,
// fetching a claimed item, carrying it to a building, a unit or a tile,
// walking to a building or beside a unit, and filling a bucket with water.
//
// Each answers whether the worker is busy this tick: true while it is on the
// way, has just done a stage, or the job was cancelled; false when the goal
// already holds. A step calls them in order and stops at the first true. The
// claims answer true only when they cancelled the job.

#include <cstdint>

struct buildingst;
struct unitst;

bool job_get_cloth(unitst &worker);
bool job_get_soap(unitst &worker, int16_t slot, bool allow_flagged);
bool job_get_cast_powder_bag(unitst &worker);
bool job_get_empty_bucket(unitst &worker);
bool job_get_bucket(unitst &worker, int16_t slot);

bool job_fetch_item(unitst &worker, int16_t slot);
bool job_bring_item_to_building(unitst &worker, int16_t slot, buildingst *building);
bool job_bring_item_to_unit(unitst &worker, int16_t slot, unitst *unit);
// Job item 0 onto the tile; with `drop` the worker sets it down there.
bool job_carry_item_to_tile(unitst &worker, int16_t x, int16_t y, int16_t z, bool drop);
bool job_go_to_building(unitst &worker, buildingst *building);
bool job_go_next_to_unit(unitst &worker, unitst *unit);
// The bucket at the slot holds only water, at least one unit of it.
bool job_fill_bucket_with_water(unitst &worker, int16_t slot);

// The search for open water a worker can draw from (kind as the caller
// gives it); registered by unit behaviour. Without one a worker that has no
// well finds no water source.
using find_water_tile_fn = bool (*)(unitst &worker, int32_t kind, int16_t &x, int16_t &y, int16_t &z);
void register_find_water_tile(find_water_tile_fn finder);

// Path goal kinds the sub-steps give.
inline constexpr int16_t PATH_GOAL_FETCH_JOB_ITEM = 38;
inline constexpr int16_t PATH_GOAL_CARRY_JOB_ITEM = 39;
inline constexpr int16_t PATH_GOAL_BESIDE_UNIT = 40;
inline constexpr int16_t PATH_GOAL_WATER_TILE = 122;
inline constexpr int16_t PATH_GOAL_CARRY_TO_UNIT = 156;
inline constexpr int16_t PATH_GOAL_BUILDING_CENTRE = 157;

// Cancellation reasons of the sub-steps.
inline constexpr int32_t JOB_CANCEL_NEED_EMPTY_BUCKET = 3;
inline constexpr int32_t JOB_CANCEL_NO_ITEM = 24;
inline constexpr int32_t JOB_CANCEL_NEED_CLOTH = 100;
inline constexpr int32_t JOB_CANCEL_BAD_SCRIPT_2 = 103;
inline constexpr int32_t JOB_CANCEL_BAD_SCRIPT_3 = 104;
inline constexpr int32_t JOB_CANCEL_NEED_CAST_POWDER_BAG = 105;

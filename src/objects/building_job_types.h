/*
 * Typed compile-time names for job type numbers, inline so that many sources can include them
 * without clashing definitions; renumbering one would break its match with the job records.
 */
#pragma once
// The job types the building code asks about (the job type numbers of the
// job records).

#include <cstdint>

inline constexpr int16_t JOB_TYPE_EAT = 17;
inline constexpr int16_t JOB_TYPE_DRINK = 19;
inline constexpr int16_t JOB_TYPE_FILL_WATERSKIN = 21;
inline constexpr int16_t JOB_TYPE_SLEEP = 23;
inline constexpr int16_t JOB_TYPE_STORE_OWNED_ITEM = 36;
// The storing jobs from here run unbroken to 44, but a range test on 38 to 44 misses 36 and 242.
inline constexpr int16_t JOB_TYPE_STORE_ITEM_IN_STOCKPILE = 38;
inline constexpr int16_t JOB_TYPE_STORE_ITEM_IN_BAG = 39;
inline constexpr int16_t JOB_TYPE_STORE_ITEM_IN_LOCATION = 40;
inline constexpr int16_t JOB_TYPE_STORE_WEAPON = 41;
inline constexpr int16_t JOB_TYPE_STORE_ARMOR = 42;
inline constexpr int16_t JOB_TYPE_STORE_ITEM_IN_BARREL = 43;
inline constexpr int16_t JOB_TYPE_STORE_ITEM_IN_BIN = 44;
inline constexpr int16_t JOB_TYPE_REST = 50;
inline constexpr int16_t JOB_TYPE_DUMP_ITEM = 52;
// Both ends belong to the range: 53 to 65 spans thirteen numbers.
inline constexpr int16_t JOB_TYPE_FIRST_MOOD = 53;
inline constexpr int16_t JOB_TYPE_LAST_MOOD = 65;
inline constexpr int16_t JOB_TYPE_DESTROY_BUILDING = 88;
inline constexpr int16_t JOB_TYPE_MELT_METAL_OBJECT = 90;
inline constexpr int16_t JOB_TYPE_FERTILIZE_FIELD = 188;
inline constexpr int16_t JOB_TYPE_CLEAN_SELF = 206;
inline constexpr int16_t JOB_TYPE_STORE_SQUAD_EQUIPMENT = 242;

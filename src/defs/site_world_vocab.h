#pragma once
// Vocabularies of the world and its sites. So far the site types (signed
// 32-bit, 0 to 10; 6, 7 and 9 have no token) and the kinds of world
// construction (0 to 3), with their token tables both ways.

#include <cstdint>

#include "defs/token_table.h"

inline constexpr int32_t SITE_TYPE_COUNT = 11;
inline constexpr int16_t WORLD_CONSTRUCTION_TYPE_COUNT = 4;

extern const token_table32 site_type_table;
extern const token_table16 world_construction_table;

#pragma once
// The labor enumeration (the kinds of work that can be permitted or
// required) and its token table both ways. Numbers run from 0 to 93; 76 and
// 83 to 93 have no token.

#include <cstdint>

#include "defs/token_table.h"

enum unit_labor : int32_t {
  LABOR_NONE = -1,
#define LABOR(token, value) LABOR_##token = value,
#define LABOR_AGAIN(token, value)
#include "defs/labors.def"
#undef LABOR_AGAIN
#undef LABOR
};

// An entity definition keeps one permission byte per labor number.
inline constexpr int32_t UNIT_LABOR_COUNT = 94;

extern const token_table32 labor_tokens;

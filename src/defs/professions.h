#pragma once
// The profession (unit type) enumeration of units and historical figures,
// 0 to 134 with -1 for none, and its token table both ways.

#include <cstdint>

#include "defs/token_table.h"

enum profession : int16_t {
  PROFESSION_NONE = -1,
#define PROFESSION(token) PROFESSION_##token,
#include "defs/professions.def"
#undef PROFESSION
};

inline constexpr int16_t PROFESSION_LAST = PROFESSION_MESSENGER;
inline constexpr int32_t PROFESSION_COUNT = PROFESSION_LAST + 1;

extern const token_table16 profession_tokens;

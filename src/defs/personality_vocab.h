#pragma once
// The personality vocabularies: the 33 values a culture or a person holds
// (signed 32-bit, 0 to 32), the types and situations of mannerisms, and the
// types of needs and the habits a creature can have, each with its token table
// both ways.

#include <cstdint>

#include "defs/token_table.h"

inline constexpr int32_t VALUE_TYPE_COUNT = 33;

extern const token_table32 value_type_table;

enum mannerism_type : int16_t {
  MANNERISM_NONE = -1,
#define MANNERISM(token) MANNERISM_##token,
#include "defs/mannerism_types.def"
#undef MANNERISM
  MANNERISM_TYPE_COUNT  // 65
};

enum mannerism_situation : int16_t {
  MANNERISM_SITUATION_NONE = -1,
#define MANNERISM_SITUATION(token) MANNERISM_SITUATION_##token,
#include "defs/mannerism_situations.def"
#undef MANNERISM_SITUATION
  MANNERISM_SITUATION_COUNT  // 15
};

enum need_type : int32_t {
  NEED_NONE = -1,
#define NEED(token) NEED_##token,
#include "defs/need_types.def"
#undef NEED
  NEED_TYPE_COUNT  // 30
};

extern const token_table16 mannerism_type_tokens;
extern const token_table16 mannerism_situation_tokens;
extern const token_table32 need_type_tokens;
// GRIND_BONE_MEAL 0 ... GIANT_NEST 9.
extern const token_table16 habit_table;

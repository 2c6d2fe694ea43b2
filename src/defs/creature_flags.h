#pragma once
// The creature-level and caste flag vocabularies: the bit numbers of the flag
// arrays of creature and caste definitions, and their tokens both ways. The two
// enumerations are independent (creature flag 63 is GOOD, caste flag 63 is
// NOEXERT).

#include <cstdint>

#include "defs/token_table.h"

enum creature_raw_flag : int16_t {
#define CREATURE_RAW_FLAG(token) CREATURE_RAW_FLAG_##token,
#include "defs/creature_flags.def"
#undef CREATURE_RAW_FLAG
  CREATURE_RAW_FLAG_COUNT  // 136
};

enum caste_raw_flag : int16_t {
#define CASTE_RAW_FLAG(token) CASTE_RAW_FLAG_##token,
#include "defs/caste_flags.def"
#undef CASTE_RAW_FLAG
  CASTE_RAW_FLAG_COUNT  // 179
};

extern const token_table16 creature_flag_table;
extern const token_table16 caste_flag_table;

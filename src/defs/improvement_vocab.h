#pragma once
// Item improvement kinds (what is worked onto an item after it is made) and
// the item-specific improvements that complete ITEMSPECIFIC, each with its
// token table both ways. COLORATION (14) has no token here; only the
// converter names it.

#include <cstdint>

#include "defs/token_table.h"

enum improvement_type : int32_t {
  IMPROVEMENT_TYPE_NONE = -1,
#define IMPROVEMENT(token) IMPROVEMENT_TYPE_##token,
#define IMPROVEMENT_READ(token, kind)
#include "defs/improvement_types.def"
#undef IMPROVEMENT_READ
#undef IMPROVEMENT
  IMPROVEMENT_TYPE_COLORATION,
};

enum specific_improvement_type : int32_t {
  SPECIFIC_IMPROVEMENT_NONE = -1,
  SPECIFIC_IMPROVEMENT_HANDLE,
  SPECIFIC_IMPROVEMENT_ROLLERS,
  SPECIFIC_IMPROVEMENT_TRACTION_BENCH_ROPE,
  SPECIFIC_IMPROVEMENT_TRACTION_BENCH_CHAIN,
};

extern const token_table32 improvement_type_tokens;
extern const token_table32 specific_improvement_tokens;

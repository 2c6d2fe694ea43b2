#pragma once
// The 93 item types (signed 16-bit, -1 none) and their token table both ways.
// The numbers are compared as fixed numbers all over the program.

#include <cstdint>

#include "defs/token_table.h"

enum item_type : int16_t {
  ITEM_TYPE_NONE = -1,
#define ITEM_TYPE(token) ITEM_TYPE_##token,
#include "defs/item_types.def"
#undef ITEM_TYPE
  ITEM_TYPE_COUNT  // 93
};

extern const token_table16 item_type_tokens;

#pragma once
// The personality vocabularies. So far the 33 values a culture or a person
// holds (signed 32-bit, 0 to 32), with their token table both ways.

#include <cstdint>

#include "defs/token_table.h"

inline constexpr int32_t VALUE_TYPE_COUNT = 33;

extern const token_table32 value_type_table;

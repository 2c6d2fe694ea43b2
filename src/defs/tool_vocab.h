#pragma once
// The uses a tool serves (LIQUID_COOKING 0 ... GAMES_OF_CHANCE 25), as tool
// definitions list them and reagents and custom building items ask for them,
// with the token table both ways.

#include <cstdint>

#include "defs/token_table.h"

inline constexpr int32_t TOOL_USE_COUNT = 26;

extern const token_table16 tool_use_table;

#pragma once
// Procedural creature graphics layers: one key (0 to 1654) per picture a
// generated creature is drawn from, body shape by body shape, part by part.
// The tokens are generated from the rules that number them. Older spellings
// (BEAST_<shape>_ORGANIC... for BEAST_ORGANIC_<shape>..., and four shells named
// by their other side) are read only while the world's definitions were made
// under version 3541 or older.

#include <cstdint>
#include <string_view>

#include "defs/token_table.h"

inline constexpr int32_t PROCEDURAL_LAYER_KEY_COUNT = 1655;
// The last version whose definitions may use the older spellings.
inline constexpr int32_t PROCEDURAL_LAYER_OLDER_TOKENS_LAST_VERSION = 3541;

// The current tokens (1,656; two share 239) and the older ones (291).
extern const token_table32 procedural_layer_tokens;
extern const token_table32 procedural_layer_older_tokens;

// The key of a layer token, or -1 and, when `report` is set,
// "Unrecognized Procedural Layer Token: " + token.
int32_t procedural_layer_from_token(std::string_view token, bool report);

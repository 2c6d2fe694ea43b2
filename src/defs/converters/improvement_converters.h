#pragma once
// Item improvement kinds and item-specific improvements read from tool,
// reaction and entity definitions by token.

#include <cstdint>
#include <string_view>

// The improvement kind of a token, or -1 and "Unrecognized Item Improvement
// Token: " + token. Beside the kind tokens it reads GLAZED as COVERED,
// SPECIFIC as ITEMSPECIFIC, and COLORATION (14).
int32_t improvement_from_token(std::string_view token);

// The item-specific improvement of a token (HANDLE 0 to TRACTION_BENCH_CHAIN
// 3), or -1 and "Unrecognized Specific Item Improvement Token: " + token.
int32_t specific_improvement_from_token(std::string_view token);

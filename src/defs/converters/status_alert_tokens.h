#pragma once
// The unit statuses (0 to 40: hungry, sleeping, in a strange mood, webbed ...)
// and the announcement alert kinds (0 to 36: general, migrants, trade ...)
// that the graphics definitions give pictures, with their token tables.

#include <cstdint>
#include <string_view>

#include "defs/token_table.h"

inline constexpr int32_t UNIT_STATUS_COUNT = 41;
inline constexpr int32_t ANNOUNCEMENT_ALERT_COUNT = 37;

extern const token_table32 unit_status_tokens;
extern const token_table32 announcement_alert_tokens;

// The value of the token, or -1; a miss writes "Unrecognized Unit Status
// Token: " (or "Unrecognized Announcement Alert Token: ") and the token to
// the error log when `report` is set.
int32_t unit_status_from_token(std::string_view token, bool report);
int32_t announcement_alert_from_token(std::string_view token, bool report);

#pragma once
// The calendar: the current year and the tick within it (403,200 ticks a
// year). Both play modes advance them; dated records stamp themselves with
// them.

#include <cstdint>

inline constexpr int32_t TICKS_PER_YEAR = 403200;

extern int32_t year;
extern int32_t season_count;  // 0..403199

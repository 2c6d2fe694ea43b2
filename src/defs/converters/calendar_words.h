#pragma once
// The calendar's display words: twelve months of 28 days, each day 1200 ticks.

#include <cstdint>
#include <string>

inline constexpr int32_t TICKS_PER_DAY = 1200;
inline constexpr int32_t DAYS_PER_MONTH = 28;
inline constexpr int32_t MONTHS_PER_YEAR = 12;
inline constexpr int32_t TICKS_PER_YEAR = TICKS_PER_DAY * DAYS_PER_MONTH * MONTHS_PER_YEAR;

// Appends the month's name ("Granite" ... "Obsidian"); a month outside 0 to 11
// appends nothing.
void append_month_name(int32_t month, std::string &text);

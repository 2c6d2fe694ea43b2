#pragma once
// The calendar's display words.

#include <cstdint>
#include <string>

// Appends the month's name ("Granite" ... "Obsidian"); a month outside 0 to 11
// appends nothing.
void append_month_name(int32_t month, std::string &text);
// Appends the day of the month of the tick of the year, counted from 1, with
// its ordinal suffix, a blank and the month's name ("5th Granite").
void append_day_and_month(int32_t year_tick, std::string &text);

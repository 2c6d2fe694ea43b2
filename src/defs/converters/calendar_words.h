#pragma once
// The calendar's display words.

#include <cstdint>
#include <string>

// Appends the month's name ("Granite" ... "Obsidian"); a month outside 0 to 11
// appends nothing.
void append_month_name(int32_t month, std::string &text);

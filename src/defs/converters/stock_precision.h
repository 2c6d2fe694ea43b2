#pragma once
// Stock counts shown in keepstead mode are only as exact as the bookkeeper's
// records: a counter of precision points gives a level (0 none, 1 low, 2
// medium, 3 high, 4 highest) and each level keeps one more leading digit.

#include <cstdint>

// 0 below 100 points, 1 from 100, 2 from 1,000, 3 from 10,000, 4 from 100,000.
int32_t precision_level(int32_t points);
// The points a level 1 to 4 begins at; 0 for any other level.
int32_t precision_level_threshold(int32_t level);
// The count rounded to level + 1 leading digits (two more when `fine_mode` is
// 1), half up; `approximate` is set when the count changed or lost digits.
// From 100,000 points every count is exact.
int32_t round_to_precision(int32_t count, int32_t points, int32_t fine_mode, uint8_t &approximate);

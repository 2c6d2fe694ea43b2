#pragma once
// Fixed English words for numbers the interface and the diagnostics show: the
// direction from one map position to another, the headings of the goods
// categories, and the names of what a unit is stationed at and why it walks.

#include <cstdint>
#include <string>

// Appends where (x2, y2, z2) lies as seen from (x1, y1, z1): "NW", "SW",
// "West", "NE", "SE", "East", "North" or "South", followed by "/Below" or
// "/Above" when the level differs; straight down, up or in place "Below",
// "Above" or "Here". Nothing is removed from `out`.
std::string &append_direction_word(int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2,
                                   std::string &out);

// The heading of goods category 0 to 63; any other number leaves `out` as it
// was.
std::string &get_goods_category_name(std::string &out, int16_t category);
// The name of a station kind (-1 "None"); "Nonsense" for a kind without one.
std::string &get_station_name(int32_t station, std::string &out);
// The name of a path goal (-1 "None"); "Nonsense" for a goal without one.
std::string &get_path_goal_name(int32_t goal, std::string &out);

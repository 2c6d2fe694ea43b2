#pragma once
// Where something lies from a speaker, in words: a distance word from the
// world data's latest region information spread, " to the " and a compass
// direction, or a phrase for a target no spread reached.

#include <cstdint>
#include <string>

struct world_datast;

// Positions are in travel units (48 to a world square) and levels (0 at the
// surface, deeper below). Appends the phrase to `out`; `data` may be null.
void describe_travel_direction(const world_datast *data, std::string &out, int32_t from_x, int32_t from_y,
                               int32_t from_level, int32_t to_x, int32_t to_y, int32_t to_level);

#pragma once
// The dates of life of a new creature of the world's creature list: when it
// was born and when it will die of old age. The caste-dependent rolls behind
// them (caste, orientation, age, personality, habits, attributes) are the
// creature handler's (defs/creature_raw.h).

#include <cstdint>

// The year and tick (0 to 403199) of death by old age of a creature born at
// birth_year and birth_tick (-1: no tick), or -1 and -1 for a caste that does
// not die of age. Draws the maximum age first, even when it is not used.
void roll_death_time(int32_t &out_year, int32_t &out_tick, int32_t birth_year, int32_t birth_tick, int32_t race,
                     int32_t caste);

// Rolls an age by mode ('h' a baby, 'g' a child, anything else an adult), then
// the birth date in the current year and season, then the date of death; the
// death outputs are -1 for a caste that does not die of age. The birth tick is
// -1 outside keepstead and adventure play.
void roll_age_birth_and_death(int32_t &out_death_year, int32_t &out_death_tick, int32_t &out_birth_year,
                              int32_t &out_birth_tick, int32_t race, int32_t caste, int32_t mode);

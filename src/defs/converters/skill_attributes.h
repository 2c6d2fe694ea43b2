#pragma once
// Which attributes each skill draws on (one main and up to two minor physical
// and mental attributes), and the skill a combat demonstration exercises.

#include <cstdint>

// Writes the six attributes of the skill, -1 where there is none; every skill
// outside 0 to 136 gets -1 in all six.
void get_skill_attributes(int32_t skill, int32_t &physical_main, int32_t &physical_minor_1,
                          int32_t &physical_minor_2, int32_t &mental_main, int32_t &mental_minor_1,
                          int32_t &mental_minor_2);
// The skill a demonstration of kind 0 to 46 exercises, -1 for any other kind.
int32_t get_demonstration_skill(int32_t kind);

#pragma once
// The labor under which a unit practises a skill: the fixed table the job
// assignment, the embark screen and the weapon code share.

#include <cstdint>

// The labor of the skill; -1 for skills without one (combat, social and
// knowledge skills) and for values outside the skill enumeration.
int32_t get_skill_labor(int16_t skill);

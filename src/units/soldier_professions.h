#pragma once
// The soldier profession a weapon skill trains: one per weapon skill and
// wrestling, the same rows a soldier's own profession is chosen from.

#include <cstdint>

// The basic soldier profession of the skill, -1 when it has none (the
// dagger, the unarmed strikes other than wrestling).
int16_t soldier_profession_of_weapon_skill(int16_t skill);

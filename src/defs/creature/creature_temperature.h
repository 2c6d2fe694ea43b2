#pragma once
// Whether a creature stands a temperature: within the safe bounds of its
// definition (60001, no bound, on either side); a temperature of 60001 asks
// nothing.

#include <cstdint>

struct creature_rawst;

bool creature_stands_temperature(const creature_rawst &creature, uint16_t t);

#pragma once
// The appearance ranges a new creature of a race is drawn within, from the
// world's creature definitions and the random generator stack.

#include <cstdint>

struct forced_appearancest;

// Appends to the appearance ranges a random byte range for each body and part appearance
// gene of the creature (race index) and an open pick for each colour gene, in
// gene order. An index that names no creature leaves them unchanged.
void fill_modifier_ranges(forced_appearancest& appearance, int16_t creature_id);

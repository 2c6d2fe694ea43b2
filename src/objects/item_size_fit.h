#pragma once
// Whether a piece of gear suits a creature's size: a weapon too heavy for a
// small race, armour made for a bigger or smaller people.

#include <cstdint>

// The adult body size of a race, its castes averaged; 7000 for a race that
// is no creature.
int32_t average_adult_size(int32_t race);

// 0 when it fits, 1 when too small for the wearer, 2 when too large (or, for
// a weapon, beyond the wearer's strength of build). Races that are -1 or not
// defined count as 7000 in size.
int32_t get_size_fit_by_kind(int16_t type, int16_t subtype, int32_t maker_race, int32_t wearer_race);

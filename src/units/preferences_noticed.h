#pragma once
// A unit's likes become known only once play has met the thing liked: the
// first time a creature race is met, every unit in play notices its likes of
// that creature and of the materials made from it.

#include <cstdint>

// Nothing for a negative race, one beyond the keepstead's seen list, or one
// already met; otherwise marks the likes and records the race as met.
void note_creature_seen(int32_t race);
// Marks every unit's likes of the material (-1 on either side matches
// anything) as met.
void mark_material_liked_met(int16_t mat_type, int32_t mat_index);
// Marks every unit's likes of a material of the race (any race for -1) that
// carries the material flag.
void mark_material_preferences_seen(int32_t race, int32_t material_flag);

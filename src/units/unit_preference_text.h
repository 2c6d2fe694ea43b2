#pragma once
// A unit's likes in words: the reason a creature or plant is liked (one of
// the phrases its definition lists, picked by the like's own seed so that a
// like always gives the same reason), and the Preferences paragraph of the
// unit's sheet: what it likes, prefers to eat and detests.

#include <cstdint>
#include <string>

struct unitst;

// The phrase of the creature (or plant) definition that the seed picks, by
// one step of the shared SplitMix64 state seeded with it (the state is left
// at the seed plus the SplitMix64 increment). An index outside the list or a
// definition without phrases leaves `out` unchanged.
void creature_preference_string(std::string &out, int32_t creature, uint32_t seed);
void plant_preference_string(std::string &out, int32_t plant, uint32_t seed);

// The one Preferences paragraph ("[C:7:0:1]" and the likes, foods and
// hatreds of the soul's active likes, each list joined with ", ", " and " and
// ".  "); empty for a unit without a soul or with no likes at all.
std::string unit_preferences_text(const unitst &unit);

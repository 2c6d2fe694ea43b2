#pragma once
// The small vocabularies of interaction definitions and of the usable
// interactions (CDI tags) of castes, syndromes and item powers: where an
// effect may happen, what a creature uses it for, the kind of material
// emission, and the life goals a secret names. Each returns the value, or -1
// after "Unrecognized <kind> Token: " + token.

#include <cstdint>
#include <string_view>

// IN_WATER 0 ... OUTSIDE 5.
int32_t location_hint_from_token(std::string_view token);
// MAJOR_CURSE 0 ... MINOR_BLESSING 12.
int32_t usage_hint_from_token(std::string_view token);
// TRAILING_DUST_FLOW 0 ... SHARP_ROCK 20.
int16_t breath_attack_from_token(std::string_view token);
// STAY_ALIVE 0 ... BATHE_WORLD_IN_CHAOS 14.
int32_t goal_from_token(std::string_view token);

#pragma once
// The words of a caste's SOUND tag: what kind of sound the creature makes and
// how it makes it. Both always report a word they do not know ("Unrecognized
// Creature Sound Token: " / "Unrecognized Creature Sound Method Token: ") and
// give -1; NONE gives -1 without a line.

#include <cstdint>
#include <string_view>

// ALERT 0, PEACEFUL_INTERMITTENT 1.
int32_t creature_sound_from_token(std::string_view token);
// VOCALIZATION 0.
int32_t creature_sound_method_from_token(std::string_view token);

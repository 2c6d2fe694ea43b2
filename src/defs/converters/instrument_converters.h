#pragma once
// The tokens of instrument definitions: how an instrument makes its sound,
// how its pitch is chosen, how it is tuned and its timbres; and the timbre
// tokens and words written back out.

#include <cstdint>
#include <string>
#include <string_view>

// The value of the token, or -1 with an "Unrecognized ... Token: " line; none
// of them knows NONE.
int32_t sound_production_from_token(std::string_view token);
int32_t pitch_choice_from_token(std::string_view token);
int32_t tuning_from_token(std::string_view token);
int32_t timbre_from_token(std::string_view token);

// Append the timbre's token ("ROUGH") or its word ("rough"); nothing for a
// value outside 0 to 62.
void get_timbre_token(int32_t timbre, std::string &out);
void get_timbre_word(int32_t timbre, std::string &out);

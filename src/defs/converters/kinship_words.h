#pragma once
// The words for how two figures are related ("eldest son", "older
// half-sister") and for the reputation one figure holds with another
// ("hero", "trade partner").

#include <cstdint>
#include <string>

// Replaces `out` with the kinship word (0 mother ... 71 half-sibling, any other
// kind "no relationship"), after "a " or "an " with `article` and with the
// plural ending with `plural` ("wives", "children").
void get_kinship_word(int16_t kinship, std::string &out, bool article, bool plural);
// Replaces `out` with the reputation word (0 hero ... 30 preacher), or "NONE".
void get_reputation_word(int32_t reputation, std::string &out);

#pragma once
// Professions (unit types) read from creature, entity and graphics definitions
// and embark profiles, written back as tokens, and grouped under their general
// professions.

#include <cstdint>
#include <string>
#include <string_view>

// The profession of a token, or -1. NONE gives -1 silently; any other token
// writes "Unrecognized Unit Type Token: " + token when `report` is set.
int32_t profession_from_token(std::string_view token, bool report);

// Replaces `out` with the profession's token, "NONE" outside 0 to 134.
std::string &get_profession_token(int16_t profession, std::string &out);

// The general profession a specialised one belongs to (CARPENTER -> WOODWORKER);
// any other value, -1 and out-of-range values included, is returned as it is.
int16_t get_parent_profession(int16_t profession);

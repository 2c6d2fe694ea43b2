#pragma once
// Job skills and labors read from definitions and embark profiles by token,
// and skills written back as tokens.

#include <cstdint>
#include <string>
#include <string_view>

// The skill of a token, or -1 and, when `report` is set,
// "Unrecognized Skill Token: " + token (NONE included).
int32_t skill_from_token(std::string_view token, bool report);

// Replaces `out` with the skill's token, "NONE" outside 0 to 146.
std::string &get_skill_token(int16_t skill, std::string &out);

// The labor of a token, or -1 and "Unrecognized Labor Token: " + token (NONE
// included).
int32_t labor_from_token(std::string_view token);

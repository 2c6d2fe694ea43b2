#pragma once
// The display words of skills: a skill's name ("Mining"), the caption of the
// one who practises it ("Miner") and the rating name of a skill level
// ("Dabbling" ... "Legendary").
#include <cstdint>
#include <string>

// Empties `out`, then appends the rating name; levels outside 0 to 14 are
// "Legendary".
void get_skill_rating_name(std::string &out, int32_t level);
// Empties `out`, then appends the skill's name; skills outside 0 to 136 leave
// it empty.
void get_skill_name(std::string &out, int32_t skill);
// The caption of the skill's practitioner; skills outside 0 to 146 leave `out`
// empty. The caste's or else the creature's own singular name for the skill's
// unit type, first letter raised, comes before the fixed caption.
void get_profession_caption(std::string &out, int32_t skill, int32_t race, int32_t caste);

#pragma once
// The word services every text about creatures shares: a creature kind's name
// and adjective (the caste's own word first, where it has one) and the English
// pronouns by sex (1 male, 0 female, anything else neither). Each replaces
// the output's content.

#include <cstdint>
#include <string>

void get_creature_name(int32_t race, std::string &out, bool plural, int32_t caste);
void get_creature_adjective(int32_t race, std::string &out, int32_t caste);
void get_subject_pronoun(int32_t sex, std::string &out, bool capitalize);
void get_object_pronoun(int32_t sex, std::string &out);
void get_reflexive_pronoun(int32_t sex, std::string &out);
void get_possessive_pronoun(int32_t sex, std::string &out, bool capitalize);

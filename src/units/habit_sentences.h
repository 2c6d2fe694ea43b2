#pragma once
// The sentences that describe a soul's habits (its mannerisms and when they
// show), with the pronouns of its sex and the body-part words of its caste.
#include <cstdint>
#include <string>

struct unit_soulst;

// Appends one sentence per habit, in list order, each followed by ".  ";
// nothing when the soul's race and caste name no caste.
void append_habit_text(const unit_soulst &soul, std::string &text);

// The sentence (without its full stop) for one habit in one situation, with
// the pronoun forms and the caste's 17 body-part words; empty for an unknown
// habit.
std::string habit_sentence(int16_t habit, int16_t situation, int8_t sex, const std::string *const words[17]);

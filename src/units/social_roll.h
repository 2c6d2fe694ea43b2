#pragma once
// Contests of a unit's social skills: which skills a kind of contest calls on
// and with what weight (the unitst members choose_social_skills,
// roll_social_skill and practise_social_skills), and the names the trade
// screens use for the two trading kinds.

#include <cstdint>

struct unitst;

// The contest kinds: 0 and 5 answering in conversation (5 consoling), 1 the
// speaker's practice, 2 meeting-script contests, 3 haggling, 4 how far a
// trading party's willingness drops, 6 chatting.
enum social_situation : int32_t {
  SOCIAL_SITUATION_BARGAINING = 3,
  SOCIAL_SITUATION_PLACATING = 4,
};

// The most skills one kind calls on.
inline constexpr int32_t SOCIAL_SKILL_CHOICE_MAX = 10;

// unit.roll_social_skill(situation).
int32_t social_roll(const unitst &unit, int32_t situation);

// unit.practise_social_skills(situation, amount).
void add_social_experience(unitst &unit, int32_t amount, int32_t situation);

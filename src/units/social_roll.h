#pragma once
// Rolls of a unit's social skills for one kind of encounter: a base draw,
// raised by the unit's skill in the skills the situation calls on, and the
// experience those skills gain from the encounter.

#include <cstdint>

struct unitst;

// The situations with their own skill weights.
enum social_situation : int32_t {
  SOCIAL_SITUATION_BARGAINING = 3,
  SOCIAL_SITUATION_PLACATING = 4,
};

// A uniform draw in -100..100, plus three uniform draws in 0..A where A is
// the weighted skill level over the situation's skills divided by ten times
// their number; only the base when A is 0 or less.
int32_t social_roll(const unitst &unit, int32_t situation);

// Shares `amount` among the situation's skills by their weights, at least 1
// each.
void add_social_experience(unitst &unit, int32_t amount, int32_t situation);

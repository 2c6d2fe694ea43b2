#pragma once
// Groups of skills a unit is judged and trained by as a whole: a random
// score from the skills of a group, and experience spread over them.

#include <cstdint>

struct unitst;

// Group 2, the social skills of talks: JUDGING_INTENT 200, INTIMIDATION 50,
// PERSUASION 100, NEGOTIATION 300, LYING 100 and FLATTERY 50. Other groups
// hold no skills here, so their rolls are the flat part alone and their
// training gives nothing.
inline constexpr int32_t SKILL_GROUP_SOCIAL = 2;

// A draw below 201 less 100, plus, when b is neither 0 nor -1, three draws
// below b + 1, b being the weighted sum of the unit's effective skills over
// the skills it counts divided by ten times their number. A skill counts
// when the unit's character allows its use.
int32_t roll_skill_group(const unitst &unit, int32_t group);

// Spreads the points over the counted skills of the group, each a share of
// points x weight / total weight (at least 1), as skill experience and the
// experience of the skill's attributes.
void train_skill_group(unitst &unit, int32_t points, int32_t group);

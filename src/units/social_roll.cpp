#include "units/social_roll.h"

#include <algorithm>
#include <utility>

#include "core/random.h"
#include "defs/skills.h"
#include "units/unit.h"

namespace {

struct skill_weightst {
  int16_t skill;
  int32_t weight;
};

constexpr skill_weightst BARGAINING[] = {{SKILL_JUDGING_INTENT, 300}, {SKILL_PERSUASION, 300},
                                         {SKILL_NEGOTIATION, 200},    {SKILL_INTIMIDATION, 100},
                                         {SKILL_LYING, 100},          {SKILL_COMEDY, 100}};
constexpr skill_weightst PLACATING[] = {{SKILL_PACIFY, 200}, {SKILL_COMEDY, 200},   {SKILL_INTIMIDATION, 100},
                                        {SKILL_LYING, 100},  {SKILL_FLATTERY, 100}, {SKILL_PERSUASION, 50}};

std::pair<const skill_weightst *, size_t> skills_of(int32_t situation)
{
  switch (situation) {
    case SOCIAL_SITUATION_BARGAINING: return {BARGAINING, std::size(BARGAINING)};
    case SOCIAL_SITUATION_PLACATING: return {PLACATING, std::size(PLACATING)};
    default: return {nullptr, 0};
  }
}

}  // namespace

int32_t social_roll(const unitst &unit, int32_t situation)
{
  int32_t roll = int32_t(random_below(201)) - 100;
  const auto [skills, count] = skills_of(situation);
  if (count == 0) return roll;
  int64_t sum = 0;
  for (size_t i = 0; i < count; ++i) sum += int64_t(unit.get_effective_skill(skills[i].skill)) * skills[i].weight;
  const int64_t a = sum / (10 * int64_t(count));
  if (a <= 0) return roll;
  for (int k = 0; k < 3; ++k) roll += int32_t(random_below(uint32_t(std::min<int64_t>(a, 1000000) + 1)));
  return roll;
}

void add_social_experience(unitst &unit, int32_t amount, int32_t situation)
{
  const auto [skills, count] = skills_of(situation);
  int32_t total = 0;
  for (size_t i = 0; i < count; ++i) total += skills[i].weight;
  for (size_t i = 0; i < count; ++i)
    unit.add_skill_experience(skills[i].skill, std::max(1, int32_t(int64_t(amount) * skills[i].weight / total)));
}

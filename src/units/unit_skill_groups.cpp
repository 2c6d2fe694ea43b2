// Skill groups: rolls and training over several weighted skills.
#include "units/unit_skill_groups.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/random.h"
#include "defs/skills.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"

namespace {

using weighted_skills = std::vector<std::pair<int16_t, int32_t>>;

// A unit without a soul has no personality to ask, so all six social skills count for it. The
// result is empty for any other group, or when the personality allows none of them.
weighted_skills counted_skills(const unitst &unit, int32_t group)
{
  weighted_skills out;
  if (group != SKILL_GROUP_SOCIAL) return out;
  static constexpr std::pair<int16_t, int32_t> SOCIAL[] = {{SKILL_JUDGING_INTENT, 200}, {SKILL_INTIMIDATION, 50},
                                                           {SKILL_PERSUASION, 100},     {SKILL_NEGOTIATION, 300},
                                                           {SKILL_LYING, 100},          {SKILL_FLATTERY, 50}};
  for (const auto &entry : SOCIAL)
    if (!unit.current_soul || unit.current_soul->personality.passes_action_gate(entry.first)) out.push_back(entry);
  return out;
}

}  // namespace

int32_t roll_skill_group(const unitst &unit, int32_t group)
{
  int32_t score = int32_t(random_below(201)) - 100;
  const weighted_skills skills = counted_skills(unit, group);
  if (skills.empty()) return score;
  int64_t sum = 0;
  for (const auto &[skill, weight] : skills) sum += int64_t(unit.get_effective_skill(skill)) * weight;
  // Divides by the number of skills, not their total weight: six skills at 5 give 4000 / 60 = 66,
  // but without NEGOTIATION 2500 / 50 = 50.
  const int64_t b = sum / (int64_t(skills.size()) * 10);
  // With b at -1 the bound b + 1 would be 0, and with b at 0 the draws could add nothing.
  if (b != 0 && b != -1)
    for (int32_t i = 0; i < 3; ++i) score += int32_t(random_below(uint32_t(b + 1)));
  return score;
}

void train_skill_group(unitst &unit, int32_t points, int32_t group)
{
  const weighted_skills skills = counted_skills(unit, group);
  int32_t total = 0;
  for (const auto &entry : skills) total += entry.second;
  // Also keeps the division by total below from dividing by zero.
  if (total <= 0) return;
  for (const auto &[skill, weight] : skills) {
    // Rounding down and the floor of 1 keep the shares from adding up exactly: over all six skills
    // 40 points hand out 39, and 5 points hand out 6.
    const int32_t share = std::max<int32_t>(1, int32_t(int64_t(points) * weight / total));
    unit.add_skill_experience(skill, share);
    unit.exercise_skill_attributes(skill, share);
  }
}

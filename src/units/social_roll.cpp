/*
 * Turns a kind of social contest into a list of weighted skills and uses that list in two ways: to
 * roll a unit's result and to share out practice. Both paths go through choose_social_skills, so
 * the skills that count in a contest are the ones it trains. The personality of the unit's soul
 * can strike skills from the list, and negotiation stands in when nothing is left. The free
 * functions at the end forward to the members.
 */
#include "units/social_roll.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

#include "core/random.h"
#include "defs/skills.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"

namespace {

struct skill_weightst {
  int16_t skill;
  int32_t weight;
};

constexpr skill_weightst ANSWERING[] = {
    {SKILL_PERSUASION, 100}, {SKILL_NEGOTIATION, 100},   {SKILL_LYING, 100},
    {SKILL_CONVERSATION, 100}, {SKILL_COMEDY, 100},      {SKILL_FLATTERY, 100},
    {SKILL_INTIMIDATION, 100}, {SKILL_JUDGING_INTENT, 100}, {SKILL_PACIFY, 300}};
constexpr skill_weightst SPEAKING[] = {{SKILL_PERSUASION, 100}, {SKILL_INTIMIDATION, 200}};
constexpr skill_weightst MEETING[] = {{SKILL_JUDGING_INTENT, 200}, {SKILL_INTIMIDATION, 50},
                                      {SKILL_PERSUASION, 100},     {SKILL_NEGOTIATION, 300},
                                      {SKILL_LYING, 100},          {SKILL_FLATTERY, 50}};
constexpr skill_weightst BARGAINING[] = {{SKILL_JUDGING_INTENT, 300}, {SKILL_INTIMIDATION, 100},
                                         {SKILL_PERSUASION, 300},     {SKILL_NEGOTIATION, 200},
                                         {SKILL_LYING, 100},          {SKILL_COMEDY, 100},
                                         {SKILL_FLATTERY, 100}};
constexpr skill_weightst PLACATING[] = {{SKILL_PERSUASION, 50}, {SKILL_INTIMIDATION, 100}, {SKILL_PACIFY, 200},
                                        {SKILL_COMEDY, 200},    {SKILL_LYING, 100},        {SKILL_FLATTERY, 100}};
constexpr skill_weightst CONSOLING[] = {{SKILL_CONSOLE, 300}, {SKILL_PERSUASION, 100}, {SKILL_NEGOTIATION, 100},
                                        {SKILL_LYING, 100},   {SKILL_CONVERSATION, 50}, {SKILL_COMEDY, 100},
                                        {SKILL_FLATTERY, 50}};
// This row fills all ten places of SOCIAL_SKILL_CHOICE_MAX. A longer row needs a larger maximum,
// since the choosing loop drops whatever lies past it.
constexpr skill_weightst CHATTING[] = {
    {SKILL_PERSUASION, 100}, {SKILL_NEGOTIATION, 100}, {SKILL_LYING, 100},         {SKILL_CONVERSATION, 100},
    {SKILL_COMEDY, 100},     {SKILL_FLATTERY, 100},    {SKILL_CONSOLE, 100},       {SKILL_INTIMIDATION, 100},
    {SKILL_JUDGING_INTENT, 100}, {SKILL_PACIFY, 100}};

std::pair<const skill_weightst *, size_t> row_of(int32_t kind)
{
  switch (kind) {
    case 0: return {ANSWERING, std::size(ANSWERING)};
    case 1: return {SPEAKING, std::size(SPEAKING)};
    case 2: return {MEETING, std::size(MEETING)};
    case 3: return {BARGAINING, std::size(BARGAINING)};
    case 4: return {PLACATING, std::size(PLACATING)};
    case 5: return {CONSOLING, std::size(CONSOLING)};
    case 6: return {CHATTING, std::size(CHATTING)};
    default: return {nullptr, 0};
  }
}

// Keeps the three draws and their sum within 32 bits whatever the skills.
constexpr int64_t SOCIAL_DRAW_SPAN_MAX = 1000000;

}  // namespace

// The caller's arrays must hold SOCIAL_SKILL_CHOICE_MAX entries. The count comes back as at least
// 1, and both callers divide by a value that depends on it.
void unitst::choose_social_skills(int32_t kind, int16_t *skills, int32_t *weights, int32_t &count) const
{
  count = 0;
  const auto [row, size] = row_of(kind);
  if (current_soul)
    for (size_t i = 0; i < size && count < SOCIAL_SKILL_CHOICE_MAX; ++i) {
      if (!current_soul->personality.passes_action_gate(row[i].skill)) continue;
      skills[count] = row[i].skill;
      weights[count] = row[i].weight;
      ++count;
    }
  // Reached for a unit without a soul, a kind without a row, or a personality that refuses the
  // whole row.
  if (count == 0) {
    skills[0] = SKILL_NEGOTIATION;
    weights[0] = 100;
    count = 1;
  }
}

int32_t unitst::roll_social_skill(int32_t kind) const
{
  // The flat part of the roll, from -100 to 100, is all that is left when the skills add nothing.
  int32_t roll = int32_t(random_below(201)) - 100;
  int16_t skills[SOCIAL_SKILL_CHOICE_MAX];
  int32_t weights[SOCIAL_SKILL_CHOICE_MAX];
  int32_t count = 0;
  choose_social_skills(kind, skills, weights, count);
  int64_t sum = 0;
  for (int32_t i = 0; i < count; ++i) sum += int64_t(get_effective_skill(skills[i])) * weights[i];
  // The weighted mean of the skills, scaled so that one level at weight 100 is worth 10. A single
  // skill of 5 at weight 100 gives 500 / 10 = 50, so the three draws of 0 to 50 put the roll
  // between -100 and 250.
  const int64_t span = sum / (10 * int64_t(count));
  if (span <= 0) return roll;
  const uint32_t bound = uint32_t(std::min(span, SOCIAL_DRAW_SPAN_MAX) + 1);
  for (int k = 0; k < 3; ++k) roll += int32_t(random_below(bound));
  return roll;
}

void unitst::practise_social_skills(int32_t kind, int32_t amount)
{
  int16_t skills[SOCIAL_SKILL_CHOICE_MAX];
  int32_t weights[SOCIAL_SKILL_CHOICE_MAX];
  int32_t count = 0;
  choose_social_skills(kind, skills, weights, count);
  int64_t total = 0;
  for (int32_t i = 0; i < count; ++i) total += weights[i];
  // The division truncates and the floor of 1 lifts small shares, so the shares can add up to more
  // than the amount. With both skills of kind 1, an amount of 30 gives 10 and 20, while an amount
  // of 1 gives 1 to both.
  for (int32_t i = 0; i < count; ++i)
    add_skill_experience(skills[i], std::max(1, int32_t(int64_t(amount) * weights[i] / total)));
}

int32_t social_roll(const unitst &unit, int32_t situation) { return unit.roll_social_skill(situation); }

void add_social_experience(unitst &unit, int32_t amount, int32_t situation)
{
  unit.practise_social_skills(situation, amount);
}

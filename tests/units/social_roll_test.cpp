// Social skill contests: the skills a kind of contest calls on as the
// character allows them, and the roll made from their weighted skill.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "core/random.h"
#include "defs/personality_vocab.h"
#include "defs/skills.h"
#include "units/personality.h"
#include "units/social_roll.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"

namespace {

// Sets up a unit whose soul has middling facets and a fixed random seed, then checks which skills
// a kind of contest yields and how far the resulting roll can range. The roll rests on the choice:
// chosen skills and weights, combined with the unit's ratings, set how much is added to the base
// draw. The soul is a member of the fixture, so the unit lets go of it before both are destroyed.
struct SocialContest : testing::Test {
  unitst unit;
  unit_soulst soul{true};
  SocialContest()
  {
    unit.current_soul = &soul;
    for (int16_t &f : soul.personality.facets) f = 50;
    push_random_seed(23);
  }
  ~SocialContest() override
  {
    pop_random_generator();
    unit.current_soul = nullptr;
  }
  std::vector<std::pair<int16_t, int32_t>> chosen(int32_t kind) const
  {
    int16_t skills[SOCIAL_SKILL_CHOICE_MAX];
    int32_t weights[SOCIAL_SKILL_CHOICE_MAX];
    // A count no choice can give, so that the call has to set it. Slots from count on are not
    // filled in and must not be read.
    int32_t count = -5;
    unit.choose_social_skills(kind, skills, weights, count);
    std::vector<std::pair<int16_t, int32_t>> out;
    for (int32_t i = 0; i < count; ++i) out.emplace_back(skills[i], weights[i]);
    return out;
  }
  // A strongly negative value for eloquence is enough to drop persuasion, and conversation as
  // well, from the choice.
  void refuse_persuasion()
  {
    soul.personality.value.push_back(new value_entryst{*value_type_table.get_value("ELOQUENCE"), -30});
  }
};

using choice = std::vector<std::pair<int16_t, int32_t>>;

}  // namespace

TEST_F(SocialContest, TheCharacterFiltersTheRowAndNegotiationIsTheFallback)
{
  EXPECT_EQ(chosen(1), (choice{{SKILL_PERSUASION, 100}, {SKILL_INTIMIDATION, 200}}));
  refuse_persuasion();
  // The skills that remain move up, so the arrays have no gap where persuasion stood.
  EXPECT_EQ(chosen(1), (choice{{SKILL_INTIMIDATION, 200}})) << "intimidation alone, at index 0";
  EXPECT_EQ(chosen(0).back(), (std::pair<int16_t, int32_t>{SKILL_PACIFY, 300}));
  EXPECT_EQ(chosen(6).size(), 8u) << "poor eloquence also keeps it from conversation";
  EXPECT_EQ(chosen(3).front(), (std::pair<int16_t, int32_t>{SKILL_JUDGING_INTENT, 300}));
  EXPECT_EQ(chosen(5).front(), (std::pair<int16_t, int32_t>{SKILL_CONSOLE, 300}));

  const choice fallback{{SKILL_NEGOTIATION, 100}};
  EXPECT_EQ(chosen(7), fallback) << "a kind outside the table";
  EXPECT_EQ(chosen(-1), fallback);
  unit.current_soul = nullptr;
  // Kind 3 is in the table, as shown above, so only the missing soul can lead to the fallback
  // here.
  EXPECT_EQ(chosen(3), fallback) << "no soul, no skill from the row";
}

TEST_F(SocialContest, TheRollSpansThreeDrawsOfTenTimesTheWeightedMeanSkill)
{
  struct caset {
    int32_t kind, rating, low, high;
  };
  // Kind 1 without persuasion: intimidation alone at weight 200; at rating 4,
  // M = 4 * 200 / 10 = 80 and the value lies in -100..340. Unskilled: the base
  // draw alone.
  refuse_persuasion();
  // The upper end is 100 from the base draw plus three draws of at most 80, which makes 340. The
  // lower end stays at -100 because the skill draws can add nothing.
  for (const caset &c : {caset{1, 0, -100, 100}, caset{1, 4, -100, 340}}) {
    if (c.rating > 0) {
      auto *record = new unit_skill();
      record->skill = SKILL_INTIMIDATION;
      record->rating = c.rating;
      unit_soulst::add_skill_record(record, soul.skills);
    }
    ASSERT_EQ(unit.get_effective_skill(SKILL_INTIMIDATION), c.rating);
    int32_t low = INT32_MAX, high = INT32_MIN;
    // Enough rolls to come close to both ends: at rating 4 the lowest must fall below -40 and the
    // highest rise above 280.
    for (int i = 0; i < 3000; ++i) {
      const int32_t v = unit.roll_social_skill(c.kind);
      low = std::min(low, v);
      high = std::max(high, v);
    }
    EXPECT_GE(low, c.low);
    EXPECT_LE(high, c.high);
    EXPECT_LT(low, c.low + 60) << "rating " << c.rating;
    EXPECT_GT(high, c.high - 60) << "rating " << c.rating;
    // Frees the records before the next case, so that its rating is not added to this one.
    for (unit_skill *s : soul.skills) delete s;
    soul.skills.clear();
  }
}

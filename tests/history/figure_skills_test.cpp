// A figure's skill experience: the cap a gain may not pass, the bounds a
// stored value keeps, and who can learn at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "defs/creature_flags.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "units/support/one_caste_creature.h"

TEST(FigureSkills, AGainStopsAtTheCapButNeverLowersWhatIsAlreadyPast)
{
  struct casest {
    const char *what;
    int32_t had;  // -1: the skill is new
    int32_t amount, cap;
    // The place is the skill's position in the profile as returned by the call, or -1 when nothing
    // was stored.
    int32_t place, after;  // after: -1 not listed
  } cases[] = {
      {"a new skill gets the amount", -1, 300, 18000, 0, 300},
      {"a new skill is held at the cap", -1, 30000, 18000, 0, 18000},
      {"a new skill gets nothing for nothing", -1, 0, 18000, -1, -1},
      {"a gain within the cap", 1000, 500, 18000, 0, 1500},
      {"a gain past the cap stops at it", 17800, 500, 18000, 0, 18000},
      {"a skill past the cap keeps its value", 20000, 500, 18000, 0, 20000},
      {"a loss may go past the cap", 20000, -500, 18000, 0, 19500},
      {"a loss stops at 0", 100, -500, 18000, 0, 0},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.what);
    history_figure_skill_profilest profile;
    if (c.had != -1) {
      // Skills and experience are parallel lists, so both get an entry at the same position. With
      // -1 both stay empty.
      profile.skills = {7};
      profile.experience = {c.had};
    }
    // 17800 + 500 would be 18300 and stops at 18000, while 20000 is already past the cap and does
    // not move. The cap does not pull a loss down either: 20000 - 500 gives 19500. 100 - 500 ends
    // at 0.
    EXPECT_EQ(skill_profile_add_experience(profile, 7, c.amount, c.cap), c.place);
    if (c.after == -1) {
      EXPECT_TRUE(profile.skills.empty());
    } else {
      ASSERT_EQ(profile.experience.size(), 1u);
      EXPECT_EQ(profile.experience[0], c.after);
    }
  }
}

TEST(FigureSkills, OnlyAThinkingFigureLearnsStartingFromItsCastesNaturalSkills)
{
  one_caste_creature creature;
  creature.caste().natural_skill_id = {3};
  creature.caste().natural_skill_exp = {700};
  history_figurest figure;
  figure.race = int16_t(creature.race);
  figure.caste = 0;
  EXPECT_EQ(figure.add_skill_experience(5, 400, 18000), -1) << "the caste cannot learn";

  creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  // The caste improves this skill at 50 percent, so a gain of 400 counts as 400 * 50 / 100 = 200.
  creature.caste().skill_rate_improve[5] = 50;
  // The natural skill 3 is listed first with its 700 points, so the new skill 5 lands at place 1.
  EXPECT_EQ(figure.add_skill_experience(5, 400, 18000), 1);
  ASSERT_NE(figure.info->skills, nullptr);
  EXPECT_EQ(figure.info->skills->skills, (std::vector<int16_t>{3, 5}));
  EXPECT_EQ(figure.info->skills->experience, (std::vector<int32_t>{700, 200})) << "half the rate, half the gain";

  figure.ensure_curse_info().name = "zombie dwarf";
  // The caste can still learn, so the refusal comes from the curse entry alone.
  EXPECT_EQ(figure.add_skill_experience(5, 400, 18000), -1) << "an animated corpse learns nothing";
}

// A new entity's culture from its definition: values within the ranges, the
// scholars, and the skills its members practise.
#include <gtest/gtest.h>

#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/labors.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "history/entity.h"
#include "history/entity_culture.h"
#include "history/skill_labor.h"

namespace {

// A definition whose values all stand fixed at 0 unless a test opens a range.
struct plain_definition : entity_rawst {
  plain_definition()
  {
    flags.resize(ENTITY_RAW_FLAG_COUNT);
    for (int32_t v = 0; v < ENTITY_VALUE_SLOTS; ++v) base_value_min[v] = base_value_max[v] = ENTITY_VALUE_NONE;
  }
};

}  // namespace

TEST(EntityCulture, ValuesEthicsAndScholarsComeFromTheDefinition)
{
  plain_definition d;
  d.base_ethic[3] = 7;
  d.base_value[1] = 25;
  d.base_value_min[2] = d.base_value_max[2] = 12;  // a range of one
  d.base_value_min[5] = -10;
  d.base_value_max[5] = 10;
  d.base_scholar_flag = 0x3;
  historical_entityst e;
  set_culture_from_raw(e, d, 4);
  EXPECT_EQ(e.entity_raw, &d);
  EXPECT_EQ(e.race, 4);
  EXPECT_EQ(e.ethics[3], 7);
  EXPECT_EQ(e.values[1], 25) << "a fixed value";
  EXPECT_EQ(e.values[2], 12);
  EXPECT_GE(e.values[5], -10);
  EXPECT_LE(e.values[5], 10);
  EXPECT_EQ(e.scholar_flags, 0x3u) << "the definition's own scholars";

  // Scholars drawn from the values: none while knowledge is 10 or less.
  d.flags.set_flag(ENTITY_RAW_FLAG_SET_SCHOLARS_ON_VALUES_AND_JOBS);
  d.base_value[32] = 10;
  d.base_value[15] = 20;
  historical_entityst unlearned;
  set_culture_from_raw(unlearned, d, 4);
  EXPECT_EQ(unlearned.scholar_flags, 0u);
  d.base_value[32] = 20;  // knowledge, not yet above 25
  d.permitted_job[PROFESSION_DYER] = 1;
  historical_entityst learned;
  set_culture_from_raw(learned, d, 4);
  EXPECT_EQ(learned.scholar_flags, (1u << 0) | (1u << 5)) << "philosophers by introspection, chemists by dyeing";
  EXPECT_TRUE(learned.skill_permitted[SKILL_CRITICAL_THINKING]);
  EXPECT_TRUE(learned.skill_permitted[SKILL_LOGIC]);
  EXPECT_TRUE(learned.skill_permitted[SKILL_CHEMISTRY]);
  EXPECT_FALSE(learned.skill_permitted[SKILL_MATHEMATICS]);
}

TEST(EntityCulture, ThePractisedSkillsFollowThePermittedLaborsAndArts)
{
  plain_definition d;
  const int32_t mining = get_skill_labor(SKILL_MINING);
  ASSERT_GE(mining, 0);
  d.permitted_profession[mining] = 1;
  d.flags.set_flag(ENTITY_RAW_FLAG_GENERATE_MUSICAL_FORMS);
  historical_entityst e;
  e.skill_permitted[SKILL_CARPENTRY] = true;  // what it practised before goes
  set_culture_from_raw(e, d, 0);
  struct casest {
    int16_t skill;
    bool practised;
  };
  for (const casest &c : {casest{SKILL_MINING, true}, casest{SKILL_CARPENTRY, false}, casest{SKILL_AXE, true},
                          casest{SKILL_RIDING, true}, casest{SKILL_SWIMMING, true}, casest{SKILL_PROSE, true},
                          casest{SKILL_POETRY, false}, casest{SKILL_READING, true},
                          casest{SKILL_MILITARY_TACTICS, true}, casest{SKILL_MAKE_MUSIC, true},
                          casest{SKILL_SING, true}, casest{SKILL_DANCE, false},
                          casest{SKILL_PLAY_WIND_INSTRUMENT, false}, casest{SKILL_GEOGRAPHY, false}})
    EXPECT_EQ(entity_practises_skill(e, c.skill), c.practised) << c.skill;
  EXPECT_FALSE(entity_practises_skill(e, -1));
  EXPECT_FALSE(entity_practises_skill(e, ENTITY_SKILL_FLAG_COUNT));
}

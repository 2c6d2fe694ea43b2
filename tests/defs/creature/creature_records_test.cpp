// The creature and caste definition records: their defaults and the caste
// reset.

#include <gtest/gtest.h>

#include "defs/creature_raw.h"

namespace {

TEST(CreatureRecords, NewCreatureAndCasteDefaults)
{
  creature_rawst creature;
  for (const std::string &name : creature.name) EXPECT_EQ(name, "nothing");
  EXPECT_EQ(creature.tile, 1);
  EXPECT_EQ(creature.frequency, 50);
  EXPECT_EQ(creature.population_min, 1);
  EXPECT_EQ(creature.cluster_max, 1);
  EXPECT_EQ(creature.source_hfid, -1);
  EXPECT_EQ(creature.flags.byte_count, 17);

  caste_rawst caste;
  EXPECT_EQ(caste.caste_name, "nothing");
  EXPECT_EQ(caste.caste_name_adj, "nothing");
  EXPECT_EQ(caste.remains, "chunk");
  EXPECT_EQ(caste.remains_plural, "chunks");
  EXPECT_EQ(caste.tile, 1);
  EXPECT_EQ(caste.litter_min, 1);
  EXPECT_EQ(caste.litter_max, 3);
  EXPECT_EQ(caste.clutch_size_min, 1);
  EXPECT_EQ(caste.clutch_size_max, 3);
  EXPECT_EQ(caste.pop_ratio, 50);
  EXPECT_EQ(caste.maxage_min, -1);
  EXPECT_EQ(caste.homeotherm, 60001);
  EXPECT_EQ(caste.fixed_temp, 60001);
  EXPECT_EQ(caste.sex, -1);
  EXPECT_EQ(caste.personality_min[49], 0);
  EXPECT_EQ(caste.personality_med[0], 50);
  EXPECT_EQ(caste.personality_max[10], 100);
  EXPECT_EQ(caste.skill_rate_improve[148], 100);
  EXPECT_EQ(caste.skill_rate_demotion[0], 16);
  EXPECT_EQ(caste.phys_att_range[0][1], 700);
  EXPECT_EQ(caste.ment_att_range[12][1], 800);
  EXPECT_EQ(caste.phys_att_rates[3][1], 3);
  EXPECT_EQ(caste.phys_att_rates[4][1], -1);
  EXPECT_EQ(caste.ment_att_rates[0][2], 5);
  EXPECT_EQ(caste.orientation_female[2], -1);
  EXPECT_EQ(caste.caste_flags.byte_count, 23);
  EXPECT_EQ(caste.habit_num_max, 10000);
  EXPECT_EQ(caste.odor_level, 50);
}

TEST(CreatureRecords, ResetGivesBackTheStartValues)
{
  caste_rawst caste;
  caste.token = "MALE";
  caste.remains = "bone";
  caste.maxage_min = 40;
  caste.petvalue = 300;
  caste.caste_flags.set_flag(100);
  caste.creature_class.push_back("GENERAL_POISON");
  caste.body_info.tissue_mat_type.push_back(19);
  caste.caste_profession_name_plural[3] = "masons";
  caste.reset();
  EXPECT_EQ(caste.token, "");
  EXPECT_EQ(caste.remains, "chunk");
  EXPECT_EQ(caste.maxage_min, -1);
  EXPECT_EQ(caste.petvalue, 1);
  EXPECT_EQ(caste.caste_flags.byte_count, 23);
  EXPECT_FALSE(caste.caste_flags.is_set(100));
  EXPECT_TRUE(caste.creature_class.empty());
  EXPECT_TRUE(caste.body_info.tissue_mat_type.empty());
  EXPECT_EQ(caste.caste_profession_name_plural[3], "");
}

}  // namespace

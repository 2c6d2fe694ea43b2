// The creature and caste definition records: their defaults, the caste reset
// and copy, and the searches of definition lists by token.

#include <gtest/gtest.h>

#include "defs/creature_raw.h"
#include "defs/loading/definition_lookups.h"

namespace {

// Loading fills in only what a file mentions, so these start values show through wherever a tag is
// absent. Arrays are sampled at single positions, not checked from end to end.
TEST(CreatureRecords, NewCreatureAndCasteDefaults)
{
  creature_rawst creature;
  for (const std::string &name : creature.name) EXPECT_EQ(name, "nothing");
  EXPECT_EQ(creature.tile, 1);
  EXPECT_EQ(creature.frequency, 50);
  EXPECT_EQ(creature.population_min, 1);
  EXPECT_EQ(creature.cluster_max, 1);
  EXPECT_EQ(creature.source_hfid, -1);
  // Seventeen bytes give room for 136 flags, numbers 0 to 135.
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
  // The rates do not start alike for every attribute: row 3 has 3 in this column, row 4 has -1.
  EXPECT_EQ(caste.phys_att_rates[4][1], -1);
  EXPECT_EQ(caste.ment_att_rates[0][2], 5);
  EXPECT_EQ(caste.orientation_female[2], -1);
  // Twenty-three bytes give room for 184 flags, numbers 0 to 183.
  EXPECT_EQ(caste.caste_flags.byte_count, 23);
  EXPECT_EQ(caste.habit_num_max, 10000);
  EXPECT_EQ(caste.odor_level, 50);
}

TEST(CreatureRecords, ResetGivesBackTheStartValues)
{
  // One member of each sort is changed first: text, number, flag, list, body data and an array
  // entry. A reset that forgets one sort then fails below.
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
  // The flags are cleared without giving up their storage, so a flag can be set again straight
  // after a reset.
  EXPECT_EQ(caste.caste_flags.byte_count, 23);
  EXPECT_FALSE(caste.caste_flags.is_set(100));
  EXPECT_TRUE(caste.creature_class.empty());
  EXPECT_TRUE(caste.body_info.tissue_mat_type.empty());
  EXPECT_EQ(caste.caste_profession_name_plural[3], "");
}

TEST(CreatureRecords, CopyTakesEverythingButTheGraphicsAndTheCountersOfItsOwn)
{
  caste_rawst source;
  source.token = "FEMALE";
  source.pop_ratio = 7;
  // Flag 178 lies in byte 22 (178 / 8), the last of the 23, so a copy that stops short of the end
  // would lose it.
  source.caste_flags.set_flag(178);
  source.natural_skill_id.push_back(3);
  source.slain_speech.push_back("slain");
  source.tendons_mat_1 = "LOCAL_CREATURE_MAT";
  source.combined_id = 12;
  source.appearance_slot_count = 4;
  source.graphics = new creature_graphicsst();
  source.graphics->layer_sets.push_back(new layer_setst());
  source.body_info.body_parts.push_back(new caste_body_partst());
  source.body_info.body_parts[0]->token = "HEAD";
  source.body_info.total_relsize = 90;

  caste_rawst copy;
  copy.combined_id = 30;
  // The target gets graphics of its own beforehand, so the check below shows that copying removes
  // them and does not merely skip the source's.
  copy.graphics = new creature_graphicsst();
  copy.copy_from(source);
  EXPECT_EQ(copy.token, "FEMALE");
  EXPECT_EQ(copy.pop_ratio, 7);
  EXPECT_TRUE(copy.caste_flags.is_set(178));
  // The flag bytes lie behind a pointer. Sharing it would let a change in one caste show in the
  // other.
  EXPECT_NE(copy.caste_flags.bytes, source.caste_flags.bytes);
  EXPECT_EQ(copy.natural_skill_id, std::vector<int16_t>{3});
  EXPECT_EQ(copy.slain_speech, std::vector<std::string>{"slain"});
  EXPECT_EQ(copy.tendons_mat_1, "LOCAL_CREATURE_MAT");
  EXPECT_FALSE(copy.graphics);
  // The body is copied part by part.
  ASSERT_EQ(copy.body_info.body_parts.size(), 1u);
  // Each caste frees its own body parts, so a shared pointer would leave the source with a
  // dangling part once the copy is cleared.
  EXPECT_NE(copy.body_info.body_parts[0], source.body_info.body_parts[0]);
  EXPECT_EQ(copy.body_info.body_parts[0]->token, "HEAD");
  EXPECT_EQ(copy.body_info.total_relsize, 90);
  // The combined id marks the caste's own place among all castes, so the copy keeps its 30 and
  // does not take the source's 12.
  EXPECT_EQ(copy.combined_id, 30);
  // The source's count of 4 is not taken over; the copy stays at its start value.
  EXPECT_EQ(copy.appearance_slot_count, 0);
  // The source keeps what it had; the copy shares nothing with it.
  copy.caste_flags.set_flag(0);
  EXPECT_FALSE(source.caste_flags.is_set(0));
  ASSERT_TRUE(source.graphics);
  EXPECT_EQ(source.graphics->layer_sets.size(), 1u);

  // A clear frees what the caste owns and keeps its plain values.
  copy.graphics = new creature_graphicsst();
  copy.creature_class.push_back("X");
  copy.clear();
  EXPECT_FALSE(copy.graphics);
  EXPECT_TRUE(copy.creature_class.empty());
  // This is where clear and reset part ways: clear leaves the 7 alone, while a reset would bring
  // back the default of 50.
  EXPECT_EQ(copy.pop_ratio, 7);

  // A reset frees the graphics and keeps the flag arrays' lengths.
  source.reset();
  EXPECT_FALSE(source.graphics);
  EXPECT_EQ(source.mannerism_flags.byte_count, 9);
  EXPECT_EQ(source.speech_flags.byte_count, 2);
  EXPECT_TRUE(source.slain_speech.empty());
}

// The lookups search lists of pointers to different record types, so a small struct with a token
// is enough to test them.
struct named_thingst {
  std::string token;
  int32_t n;
};

TEST(DefinitionLookups, FirstAndLastByTokenAndStringLists)
{
  // The blank after B is deliberate: tokens are compared exactly, so a search for "B" must not
  // find it.
  named_thingst a{"A", 1}, a2{"A", 2}, b{"B ", 3};
  // The null entry between the two records named A has to be stepped over from both ends, by the
  // first and by the last search.
  std::vector<named_thingst *> list = {&a, nullptr, &a2, &b};
  EXPECT_EQ(find_definition_by_token(list, "A"), &a);
  EXPECT_EQ(find_last_definition_by_token(list, "A"), &a2);
  EXPECT_EQ(find_definition_by_token(list, "B"), nullptr);
  EXPECT_EQ(find_last_definition_by_token(list, "a"), nullptr);
  // A typed empty vector is passed because a bare {} would not tell the lookup which record type
  // it searches.
  std::vector<named_thingst *> empty;
  EXPECT_EQ(find_definition_by_token(empty, "A"), nullptr);
  EXPECT_EQ(find_last_definition_by_token(empty, "A"), nullptr);

  EXPECT_TRUE(string_list_contains({"X", "Y"}, "Y"));
  EXPECT_FALSE(string_list_contains({"X", "Y"}, "y"));
  EXPECT_FALSE(string_list_contains({}, "X"));
}

}  // namespace

// The creature handler's lookups on finished creatures (fixture set
// "finishing"): records, flags, values and names by index with their neutral
// answers for invalid indices, biomes, limb segments, ways to die, the attack
// choices and layer thickness.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/caste_body.h"
#include "defs/creature_flags.h"
#include "defs/support/creature_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// Loads the set for each test and remembers the index of PAIRED. Some tests set flags on the
// loaded records, so no test may count on what another one left behind.
class CreatureQueries : public creature_definitions_test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(load_world_definitions({creature_set("finishing")}));
    paired = find_definition_index(world.raws.creatures.creatures, "PAIRED");
  }
  // The reference is bound before SetUp runs, yet sees the creatures loaded later. Being const it
  // does not protect the records, which the list holds by pointer and two tests below change.
  const creature_handlerst &handler = world.raws.creatures;
  int32_t paired = -1;
};

TEST_F(CreatureQueries, InvalidIndicesGiveNeutralAnswers)
{
  // One index below zero, one that would turn negative if cut to 16 bits (0x8000 becomes -32768),
  // and one just past the last creature.
  for (int32_t race : {-1, 0x8000, int32_t(handler.creatures.size())}) {
    EXPECT_EQ(handler.get_creature(race), nullptr);
    EXPECT_EQ(handler.get_caste(race, 0), nullptr);
    EXPECT_FALSE(handler.creature_has_flag(race, CREATURE_RAW_FLAG_HAS_MALE));
    // The neutral answer cannot be 0, because 0 and 1 are the sexes of the two castes of PAIRED.
    EXPECT_EQ(handler.get_caste_sex(race, 0), 255);
    EXPECT_EQ(handler.get_caste_misc_value(race, 0, 12), 0);
    // The string starts with a text so that the check below can tell an untouched output from an
    // emptied one.
    std::string name = "kept";
    EXPECT_FALSE(handler.get_creature_name(name, race, 1, true));
    EXPECT_EQ(name, "kept");
  }
  EXPECT_EQ(handler.get_caste(paired, 2), nullptr);
  EXPECT_EQ(handler.get_caste_body_info(paired, 2), nullptr);
  EXPECT_EQ(handler.get_caste_body_info(-1, 0), nullptr);
  ASSERT_NE(handler.get_caste(paired, 0), nullptr);
  EXPECT_EQ(handler.get_caste_body_info(paired, 0), &handler.get_caste(paired, 0)->body_info);
  // Flag numbers past the queried ranges read as clear.
  EXPECT_FALSE(handler.caste_has_flag(paired, 0, 183));
  // A creature's 17 flag bytes hold the numbers 0 to 135 (17 * 8 = 136), so 136 is the first one
  // beyond them.
  EXPECT_FALSE(handler.creature_has_flag(paired, 136));
  EXPECT_EQ(handler.get_caste_param(paired, 0, 26), 0);
}

TEST_F(CreatureQueries, ValuesAndNamesOfACaste)
{
  EXPECT_EQ(handler.get_caste_sex(paired, 0), 0);
  EXPECT_EQ(handler.get_caste_sex(paired, 1), 1);
  EXPECT_EQ(handler.get_caste_param(paired, 0, 3), 3);   // litter_max
  EXPECT_EQ(handler.get_caste_param(paired, 0, 25), 120);  // vision_arc_peripheral
  EXPECT_EQ(handler.get_caste_misc_value(paired, 0, 12), 50);    // pop_ratio
  EXPECT_EQ(handler.get_caste_misc_value(paired, 0, 13), 10000);  // general_size
  EXPECT_TRUE(handler.caste_has_flag(paired, 1, CASTE_RAW_FLAG_HAS_GRASP));
  std::string name;
  EXPECT_TRUE(handler.get_creature_name(name, paired, 1, true));
  EXPECT_EQ(name, "Paired");
  EXPECT_FALSE(handler.has_creature_name(paired, 4));  // no baby name
  EXPECT_FALSE(handler.has_creature_name(paired, 9));
}

TEST_F(CreatureQueries, BiomesAndMaterials)
{
  // The two samples show that no fixed offset links the numbers: 30 goes up to 45, while 48 goes
  // down to 42.
  EXPECT_EQ(biome_to_creature_flag(30), 45);
  EXPECT_EQ(biome_to_creature_flag(48), 42);
  creature_rawst &paired_raw = *handler.creatures[size_t(paired)];
  paired_raw.flags.set_flag(CREATURE_RAW_FLAG_BIOME_SUBTERRANEAN_LAVA);
  // This must come before the mountain flag is set. The lava flag stays set afterwards, and a
  // single biome above ground is enough to turn the answer to false.
  EXPECT_TRUE(handler.is_subterranean_only(paired));
  EXPECT_TRUE(handler.creature_lives_in_biome(paired, 50));
  paired_raw.flags.set_flag(CREATURE_RAW_FLAG_BIOME_MOUNTAIN);
  EXPECT_FALSE(handler.is_subterranean_only(paired));
  EXPECT_EQ(handler.get_creature_material(19, paired), paired_raw.material.at(0));
  // Type 19 stands for the creature's first material, so 18 lies just below its own range and
  // gives null.
  EXPECT_EQ(handler.get_creature_material(18, paired), nullptr);
}

TEST_F(CreatureQueries, BodyQuestions)
{
  caste_rawst &male = *handler.creatures[size_t(paired)]->caste[1];
  // Upper body, then the two hands on it.
  bool direct = false;
  // Both start at a value other than the expected one, so 2 and -1 can only come from the call.
  int32_t other = 0, stance = 0;
  male.body_info.count_limb_segments(0, 1, direct, other, stance);
  EXPECT_FALSE(direct);
  EXPECT_EQ(other, 2);
  EXPECT_EQ(stance, -1);
  male.body_info.count_limb_segments(0, 0, direct, other, stance);
  EXPECT_TRUE(direct);

  // Without a head below the root there is nothing to behead.
  EXPECT_FALSE(male.can_die_by(31));
  EXPECT_TRUE(male.can_die_by(1));
  // A number without a rule of its own counts as a possible death; the method only rules out
  // particular causes.
  EXPECT_TRUE(male.can_die_by(999));
  male.caste_flags.set_flag(CASTE_RAW_FLAG_NOBREATHE);
  EXPECT_FALSE(male.can_die_by(53));

  std::vector<int16_t> choices;
  handler.add_attack_choice(paired, 1, choices, -1, -1, 0);
  EXPECT_TRUE(choices.empty());  // no attacks
  EXPECT_EQ(handler.get_layer_thickness(paired, 1, 7, 1000, 250000, true, true), 7);
  EXPECT_EQ(handler.get_layer_thickness(paired, 1, 10, 9000, 0, true, false), 50);
  // An invalid race hands back the thickness passed in, 10, where the same arguments for PAIRED
  // give 50.
  EXPECT_EQ(handler.get_layer_thickness(-1, 1, 10, 9000, 0, true, false), 10);
}

}  // namespace

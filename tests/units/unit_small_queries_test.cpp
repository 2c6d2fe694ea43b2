// The caste-flag questions with the special states, the temperature step,
// the base-and-spread roll and the litter size.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/world_raws.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_small_queries.h"

TEST(unit_small_queries, SpecialStatesOverrideTheCasteFlags)
{
  // plain never sizes its caste_flags, so the queries must read an empty flag array as no flag
  // set.
  unitst plain, equipment, pained;
  equipment.flags3 |= UNIT_FLAGS3_EQUIPMENT;
  pained.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
  pained.caste_flags.set_flag(CASTE_RAW_FLAG_NOPAIN);
  pained.caste_flags.set_flag(CASTE_RAW_FLAG_PARALYZEIMMUNE);
  EXPECT_TRUE(plain.feels_pain());
  EXPECT_TRUE(plain.needs_eyes());
  EXPECT_FALSE(plain.is_paralyze_immune());
  EXPECT_TRUE(plain.needs_drink());
  EXPECT_FALSE(equipment.feels_pain());
  EXPECT_FALSE(equipment.needs_eyes());
  EXPECT_FALSE(equipment.can_get_fevers());
  EXPECT_TRUE(equipment.is_paralyze_immune());
  EXPECT_TRUE(equipment.can_think()) << "only the reanimated stop thinking";
  EXPECT_FALSE(pained.feels_pain());
  EXPECT_TRUE(pained.is_paralyze_immune());

  unitst ghost;
  ghost.flags3 |= UNIT_FLAGS3_GHOST;
  EXPECT_FALSE(ghost.needs_drink());
  EXPECT_FALSE(ghost.needs_connections_for_movement());

  unitst bound;
  bound.mood = 8;
  bound.flags1 |= UNIT_FLAGS1_RIDING;
  // Mood and riding flag stay fixed from here on; only the match between the two ids changes. With
  // 12 and 12 the unit needs no drink, with 12 and 13 it does.
  bound.mount_link_id = bound.relationship_ids[2] = 12;
  EXPECT_FALSE(bound.needs_drink());
  bound.relationship_ids[2] = 13;
  EXPECT_TRUE(bound.needs_drink());
}

TEST(unit_small_queries, TemperatureStepsTowardTheTarget)
{
  // The insulation case draws random numbers, so the test runs on its own seed and pops it at the
  // end to restore the earlier generator.
  push_random_seed(5);
  temperature_pairst pair{10000, 0};
  EXPECT_FALSE(step_temperature_toward(pair, 10001, 0, 0, 1)) << "within one of the target";
  EXPECT_FALSE(step_temperature_toward(pair, 9999, 0, 0, 1));

  // Insulation 9 takes 2 off a step of 2 (and 1 more one time in four): 1.
  for (int32_t i = 0; i < 8; ++i) {
    // The pair is reset each round so that every roll starts from 10000; the move must be 1
    // whether or not the extra 1 comes off.
    pair = {10000, 0};
    EXPECT_TRUE(step_temperature_toward(pair, 10002, 0, 9, 1));
    EXPECT_EQ(pair.temperature, 10001);
  }
  pair = {10000, 0};
  // The result is true though the temperature stays put: it tells that the target is more than one
  // away, not that something moved.
  EXPECT_TRUE(step_temperature_toward(pair, 10100, 60001, 0, 1));
  EXPECT_EQ(pair.temperature, 10000) << "a step that changes nothing";
  // The carried remainder matters: without the 3, 40010 / 4 would give only 10002.
  pair = {10000, 3};
  EXPECT_TRUE(step_temperature_toward(pair, 10010, 4, 0, 1));
  // 3 + 10 + 4 x 10000 = 40013: 10003, remainder 1.
  EXPECT_EQ(pair.temperature, 10003);
  EXPECT_EQ(pair.remainder, 1);
  pair = {5, 0};
  EXPECT_TRUE(step_temperature_toward(pair, 0, 1, 0, 100));
  EXPECT_EQ(pair.temperature, 0) << "never below 0";
  pop_random_generator();
}

TEST(unit_small_queries, BasePlusSpreadAndLitters)
{
  push_random_seed(9);
  for (int32_t i = 0; i < 200; ++i) {
    // A first argument of 11 gives 0 to 10, so a first argument of 1 adds nothing and the bound of
    // 16 below is 4 x 4.
    const int32_t plain = roll_base_plus_spread(11, 0, 5);
    EXPECT_GE(plain, 0);
    EXPECT_LE(plain, 10);
    const int32_t spread = roll_base_plus_spread(1, 4, 4);
    EXPECT_GE(spread, 0);
    EXPECT_LE(spread, 16);
  }
  one_caste_creature kind;
  kind.caste().litter_min = kind.caste().litter_max = 4;
  EXPECT_EQ(world.raws.creatures.roll_litter_size(kind.race, 0), 4);
  // With 3 as the second argument the litter is 0, despite the minimum of 4.
  EXPECT_EQ(world.raws.creatures.roll_litter_size(kind.race, 3), 0);
  kind.caste().litter_max = 9;
  kind.caste().caste_flags.set_flag(CASTE_RAW_FLAG_MULTIPLE_LITTER_RARE);
  int32_t large = 0;
  for (int32_t i = 0; i < 200; ++i) large += world.raws.creatures.roll_litter_size(kind.race, 0) > 4;
  // At 1 in 500, 200 births give 0.4 larger litters on average, so 5 leaves ample room; an even
  // roll from 4 to 9 would give about 167.
  EXPECT_LT(large, 5) << "a larger litter about once in 500 births";
  pop_random_generator();
}

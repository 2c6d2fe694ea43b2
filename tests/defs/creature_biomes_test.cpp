// Which creature flag says that a creature lives in a biome, and the flag
// query of the creature handler.

#include <gtest/gtest.h>

#include <string>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/geology_vocab.h"

namespace {

TEST(CreatureBiomes, EachBiomeHasTheFlagOfItsName)
{
  for (int32_t biome = 0; biome < BIOME_TYPE_COUNT; ++biome) {
    int32_t flag = biome_to_creature_flag(biome);
    // Stops before the token lookup below, which would otherwise be asked for flag -1.
    ASSERT_GE(flag, 0) << biome;
    EXPECT_EQ(*creature_flag_table.get_token(int16_t(flag)), "BIOME_" + *biome_type_tokens.get_token(biome));
  }
  // Fixed numbers beside the comparison by name: biomes and flags are numbered in different
  // orders. Biome numbers outside the table give -1.
  EXPECT_EQ(biome_to_creature_flag(30), 45);
  EXPECT_EQ(biome_to_creature_flag(48), 42);
  EXPECT_EQ(biome_to_creature_flag(-1), -1);
  EXPECT_EQ(biome_to_creature_flag(51), -1);
}

TEST(CreatureBiomes, FlagQueryChecksRaceAndFlag)
{
  creature_handlerst handler;
  handler.creatures.push_back(new creature_rawst());
  handler.creatures[0]->flags.set_flag(biome_to_creature_flag(BIOME_TYPE_SUBTERRANEAN_LAVA));
  EXPECT_TRUE(handler.creature_has_flag(0, CREATURE_RAW_FLAG_BIOME_SUBTERRANEAN_LAVA));
  EXPECT_FALSE(handler.creature_has_flag(0, CREATURE_RAW_FLAG_BIOME_MOUNTAIN));
  EXPECT_FALSE(handler.creature_has_flag(1, CREATURE_RAW_FLAG_BIOME_SUBTERRANEAN_LAVA));
  EXPECT_FALSE(handler.creature_has_flag(-1, 0));
  handler.creatures[0]->flags.resize(160);
  handler.creatures[0]->flags.set_flag(136);
  // The flag array was enlarged and bit 136 is set, so the refusal comes from the query's own
  // limit on flag numbers and not from the size of the array.
  EXPECT_FALSE(handler.creature_has_flag(0, 136));
}

}  // namespace

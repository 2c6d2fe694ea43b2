/*
 * Checks the pools that options, attacks and parts are drawn from: entries come out with starting
 * values, a reset sets the counts back while the storage stays, and destroy gives the storage up.
 */
#include <gtest/gtest.h>

#include "units/combat/attack_options.h"

TEST(AttackOptions, PoolsGrowOnceAndHandOutFreshEntries)
{
  attack_option_listst list;
  attack_optionst *first = list.next_option();
  EXPECT_EQ(first->attack_index, -1);
  EXPECT_EQ(first->target_part, -1);
  first->attack_index = 3;
  first->flags = 0x8;
  list.next_attack()->flags = 0x10000;
  list.next_part()->body_part = 5;
  EXPECT_EQ(list.option_count, 1);
  EXPECT_EQ(list.attack_count, 1);
  EXPECT_EQ(list.part_count, 1);

  // A new filling reuses the same entries, back at their starting values.
  list.reset_counts();
  attack_optionst *again = list.next_option();
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->attack_index, -1);
  EXPECT_EQ(again->flags, 0);
  EXPECT_EQ(list.next_part()->body_part, 0);
  EXPECT_EQ(list.options.size(), 1u);
  list.next_option();
  EXPECT_EQ(list.options.size(), 2u);

  list.destroy();
  EXPECT_EQ(list.option_count + list.attack_count + list.part_count, 0);
  // Capacity is compared rather than size, since clearing a vector alone may leave its memory
  // allocated.
  EXPECT_EQ(list.options.capacity() + list.attacks.capacity() + list.parts.capacity(), 0u);
}

/*
 * Checks an array of flags packed eight to a byte, the lowest bit first. The plain setter ignores
 * a bit outside the stored bytes, while the growing setter extends the array to reach it. Resizing
 * and assigning replace the contents, and copies own their bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "core/flagarray.h"

TEST(FlagArray, BitsBeyondTheStoredBytesReadClearAndCannotBeSet) {
  flagarrayst flags;
  flags.resize(16);
  ASSERT_EQ(flags.byte_count, 2);
  flags.set_flag(15);
  flags.set_flag(16);
  flags.set_flag(-1);
  flags.set_flag(std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(flags.is_set(15));
  EXPECT_FALSE(flags.is_set(16));
  EXPECT_FALSE(flags.is_set(-1));
  EXPECT_FALSE(flags.is_set(std::numeric_limits<int32_t>::min()));
  EXPECT_EQ(flags.bytes[0], 0);
  // Bit 15 is bit 7 of byte 1, hence 0x80.
  EXPECT_EQ(flags.bytes[1], 0x80);
  flags.clear_flag(15);
  flags.clear_flag(-8);
  EXPECT_EQ(flags.bytes[1], 0);
}

TEST(FlagArray, ARecordMadeInPlayGrowsToHoldTheBitItSets) {
  flagarrayst flags;
  flags.set_flag_growing(15);
  ASSERT_EQ(flags.byte_count, 2);
  EXPECT_TRUE(flags.is_set(15));
  flags.set_flag_growing(3);  // within the bytes: nothing grows
  flags.set_flag_growing(17);
  ASSERT_EQ(flags.byte_count, 3);
  EXPECT_EQ(flags.bytes[0], 0x08);
  EXPECT_EQ(flags.bytes[1], 0x80);
  // Bit 17 is bit 1 of byte 2, so the array grew to three bytes and kept the first two.
  EXPECT_EQ(flags.bytes[2], 0x02);
  flags.set_flag_growing(-1);
  flags.set_flag_growing(std::numeric_limits<int32_t>::max());
  // Negative and extreme bit numbers are refused even here.
  EXPECT_EQ(flags.byte_count, 3);
}

TEST(FlagArray, ResizeGivesZeroedBytesForTheBitCount) {
  struct casest {
    int32_t bits;
    int32_t bytes;
  };
  // Bits are rounded up to whole bytes with a minimum of one, so 9 gives 2 and -5 gives 1.
  for (casest c : {casest{-5, 1}, {0, 1}, {1, 1}, {8, 1}, {9, 2}, {64, 8}, {65, 9}}) {
    flagarrayst flags;
    flags.resize(200);
    flags.set_flag(3);
    flags.resize(c.bits);
    EXPECT_EQ(flags.byte_count, c.bytes) << c.bits;
    for (int32_t b = 0; b < c.bytes * 8; ++b) EXPECT_FALSE(flags.is_set(b)) << c.bits;
  }
}

TEST(FlagArray, EmptyArrayReadsClearAndCopiesAreIndependent) {
  flagarrayst empty;
  EXPECT_FALSE(empty.is_set(0));
  empty.set_flag(0);
  EXPECT_EQ(empty.bytes, nullptr);

  flagarrayst a;
  a.resize(8);
  a.set_flag(2);
  flagarrayst b = a;
  b.set_flag(5);
  a.clear_flag(2);
  EXPECT_TRUE(b.is_set(2));
  EXPECT_FALSE(a.is_set(5));

  const uint8_t saved[3] = {0x01, 0x00, 0x10};
  a.assign_bytes(saved, 3);
  EXPECT_EQ(a.byte_count, 3);
  EXPECT_TRUE(a.is_set(0));
  // 0x10 is bit 4 of byte 2, that is 2 * 8 + 4.
  EXPECT_TRUE(a.is_set(20));
  a.assign_bytes(nullptr, 0);
  EXPECT_EQ(a.byte_count, 0);
  EXPECT_FALSE(a.is_set(0));
}

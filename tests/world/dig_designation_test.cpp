// Re-checking dig designations: what each kind needs, the trees that keep a
// plain dig, and the warm and damp stone warnings when a tile is revealed.

#include <gtest/gtest.h>

#include "keepstead/report.h"
#include "support/local_map.h"
#include "world/environment.h"
#include "world/standing_orders.h"

namespace {

struct dig_designation_test : local_map_test {
  dig_designation_test() { make_map(2, 2, 4, 303); }
  static void designate(int16_t x, int16_t y, int16_t z, uint32_t kind)
  {
    designation(x, y, z) = (designation(x, y, z) & ~DESIG_DIG) | (kind << DESIG_DIG_SHIFT);
  }
  static uint32_t kind_at(int16_t x, int16_t y, int16_t z)
  {
    return (designation(x, y, z) & DESIG_DIG) >> DESIG_DIG_SHIFT;
  }
  static void check(int16_t x, int16_t y, int16_t z, bool warm_damp)
  {
    block_at(x, y, z)->check_dig_designation(x & 15, y & 15, warm_damp);
  }
};

}  // namespace

TEST_F(dig_designation_test, EachKindKeepsOnlyWhatCanBeDug)
{
  struct row {
    uint16_t tile;
    int16_t z;
    uint32_t kind;
    bool kept;
    const char *why;
  } rows[] = {
      {303, 1, 1, true, "dig out a wall"},
      {TILETYPE_LAYER_FLOOR_1, 1, 1, false, "dig out a floor"},
      {100, 1, 1, true, "a tree tile keeps a plain dig"},
      {34, 1, 1, true, "a shrub keeps a plain dig"},
      {303, 1, 2, true, "up/down stairs into a wall"},
      {303, 0, 2, false, "up/down stairs on the bottom level"},
      {303, 3, 2, false, "up/down stairs on the top level"},
      {57, 1, 2, true, "up/down stairs over an up stair"},
      {303, 1, 3, true, "a channel"},
      {303, 0, 3, false, "a channel on the bottom level"},
      {303, 3, 4, false, "a ramp on the top level"},
      {303, 2, 6, true, "an up stair"},
      {TILETYPE_LAYER_FLOOR_1, 1, 5, true, "a down stair"},
      {56, 1, 5, false, "a down stair where one is"},
      {55, 1, 5, false, "a down stair on up/down stairs"},
      {303, 1, 7, false, "kind 7 is never valid"},
  };
  for (const row &r : rows) {
    set_tile(5, 5, r.z, r.tile);
    designate(5, 5, r.z, r.kind);
    check(5, 5, r.z, false);
    EXPECT_EQ(kind_at(5, 5, r.z), r.kept ? r.kind : 0u) << r.why;
  }
  // The map's outer ring is never wall-like.
  designate(0, 5, 1, 1);
  check(0, 5, 1, false);
  EXPECT_EQ(kind_at(0, 5, 1), 0u);
  // Outside keepstead mode nothing changes.
  gamemode = GAMEMODE_ADVENTURE;
  set_tile(6, 6, 1, TILETYPE_LAYER_FLOOR_1);
  designate(6, 6, 1, 1);
  check(6, 6, 1, false);
  EXPECT_EQ(kind_at(6, 6, 1), 1u);
}

TEST_F(dig_designation_test, WarmAndDampStoneCancelWithAWarning)
{
  map_blockst *b = block_at(8, 8, 1);
  designate(8, 8, 1, 3);
  b->temperature[8][8] = 10075;
  check(8, 8, 1, true);
  EXPECT_EQ(kind_at(8, 8, 1), 0u);
  EXPECT_EQ(last_report_text(), "Digging designation cancelled: warm stone located.");
  EXPECT_EQ(last_report_type(), 51);

  // Ignored warm stone, or 10074, leaves it to the damp test.
  standingorder_ignore_warm_stone = 1;
  designate(8, 8, 1, 3);
  check(8, 8, 1, true);
  EXPECT_EQ(kind_at(8, 8, 1), 3u);
  standingorder_ignore_warm_stone = 0;
  b->temperature[8][8] = 10074;
  designation(9, 9, 1) |= 3;  // water beside it
  check(8, 8, 1, true);
  EXPECT_EQ(kind_at(8, 8, 1), 0u);
  EXPECT_EQ(last_report_text(), "Digging designation cancelled: damp stone located.");
  EXPECT_EQ(last_report_type(), 52);
  size_t reports = world.reports.reports.size();

  // A warm tile without a designation gets no message.
  b->temperature[8][8] = 11000;
  check(8, 8, 1, true);
  EXPECT_EQ(world.reports.reports.size(), reports);

  // An aquifer wall above makes a tile damp too.
  designation(9, 9, 1) &= ~DESIG_LIQUID_DEPTH;
  designation(10, 10, 2) |= DESIG_AQUIFER;
  set_tile(10, 10, 2, 215);
  EXPECT_TRUE(tile_is_damp(world, 10, 10, 1));
  set_tile(10, 10, 2, 303);
  EXPECT_FALSE(tile_is_damp(world, 10, 10, 1));
}

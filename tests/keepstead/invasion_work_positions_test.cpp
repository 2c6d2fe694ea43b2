// The ring of places where a travelling group last worked.
#include <gtest/gtest.h>

#include "keepstead/invasion_work_positions.h"
#include "keepstead/plotinfo_records.h"
#include "world/calendar.h"

namespace {

TEST(InvasionWorkPositions, APlaceHeldIsStampedAgainAndTheFiftyFirstTakesTheOldestEntry)
{
  const int32_t saved_year = year, saved_tick = season_count;
  invasionst group;
  year = 10, season_count = 5;
  record_group_work_position(group, 1, 2, 3);
  season_count = 9;
  record_group_work_position(group, 1, 2, 3);
  EXPECT_EQ(group.values27[1], 1) << "the same place is held once";
  EXPECT_EQ(group.values27[0], 1);
  EXPECT_EQ(group.t26_second[0], 9);

  for (int16_t i = 1; i < 50; ++i) record_group_work_position(group, i, 0, 0);
  EXPECT_EQ(group.values27[1], 50);
  EXPECT_EQ(group.values27[0], 0);
  record_group_work_position(group, 99, 0, 0);
  EXPECT_EQ(group.values27[1], 50);
  EXPECT_EQ(group.values27[0], 1);
  EXPECT_EQ(group.t26_x[0], 99) << "the oldest place gave way";
  // A count a damaged save left out of range is brought back into the ring.
  group.values27[1] = 500, group.values27[0] = -3;
  record_group_work_position(group, 98, 0, 0);
  EXPECT_EQ(group.values27[1], 50);
  EXPECT_EQ(group.t26_x[0], 98);
  year = saved_year, season_count = saved_tick;
}

}  // namespace

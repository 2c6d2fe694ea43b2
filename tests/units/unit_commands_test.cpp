// The orders given to a unit: reuse of the finished entries that end the
// list, and a finished go-to order setting the unit's path goal.
#include <gtest/gtest.h>

#include "units/unit.h"
#include "units/unit_store.h"
#include "world/calendar.h"

namespace {

class UnitCommands : public ::testing::Test {
 protected:
  void SetUp() override { unit = unitst::create(); }
  void TearDown() override
  {
    unit_pool_release_unit(unit);
    year = saved_year;
    season_count = saved_tick;
  }
  unitst *unit = nullptr;
  int32_t saved_year = year, saved_tick = season_count;
};

TEST_F(UnitCommands, TrailingFinishedEntriesAreReusedFromTheLowest)
{
  year = 130;
  season_count = 4800;
  unit->add_command(7, 1);
  EXPECT_EQ(unit->commands.size(), 1u);
  EXPECT_EQ(unit->last_command_year, 130);
  EXPECT_EQ(unit->last_command_season_count, 4800);
  unit->add_command(7, 2);  // the last entry is active: a new one
  EXPECT_EQ(unit->commands.size(), 2u);
  for (int i = 0; i < 3; ++i) unit->add_command(8, i);
  ASSERT_EQ(unit->commands.size(), 5u);
  for (size_t i = 2; i < 5; ++i) unit->commands[i].flags |= UNIT_COMMAND_FINISHED;
  unit_commandst &reused = unit->add_command(9, 4);
  EXPECT_EQ(&reused, &unit->commands[2]);
  EXPECT_EQ(reused.flags & UNIT_COMMAND_FINISHED, 0);
  EXPECT_EQ(reused.giver, 9);
  EXPECT_EQ(reused.giver_detail, 4);
  EXPECT_EQ(unit->commands.size(), 5u);
}

TEST_F(UnitCommands, AFinishedGoToOrderSendsTheUnitThere)
{
  unit_commandst &order = unit->add_command(3, 0);
  order.x = 10, order.y = 11, order.z = 2;
  unit->finish_command(unit->commands[0]);
  EXPECT_TRUE(unit->commands[0].flags & UNIT_COMMAND_FINISHED);
  EXPECT_EQ(unit->path_goal.x, 10);
  EXPECT_EQ(unit->path_goal.z, 2);
  EXPECT_EQ(unit->path_goal_kind, 208);
  // Another kind only finishes.
  unit_commandst &other = unit->add_command(3, 1);
  EXPECT_EQ(&other, &unit->commands[0]);
  other.kind = 4;
  other.x = 40;
  unit->finish_command(other);
  EXPECT_EQ(unit->path_goal.x, 10);
}

}  // namespace

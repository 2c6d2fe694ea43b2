// Clear operations of the keepstead state's sub-records: owned records go,
// scalars return to their starting values whatever they were.

#include <gtest/gtest.h>

#include "keepstead/plotinfo_records.h"

namespace {

TEST(PlotinfoRecords, ClearsRestoreStartingValues)
{
  // The record is dirtied with values other than the starting ones, so a field the clear skipped
  // would show up as a leftover 1, 6 or 7.
  plotinfo_waypointsst w;
  w.symbol_tile = 1;
  w.symbol_attributes[0] = w.symbol_attributes[2] = 7;
  w.points.push_back(new patrol_pointst());
  w.routes.push_back(new patrol_routest());
  w.records.push_back(new plotinfo_plain_recordst());
  w.next_point_id = w.next_route_id = 6;
  plotinfo_clear_waypoints(w);
  EXPECT_EQ(w.next_point_id, 0);
  EXPECT_EQ(w.next_route_id, 0);
  EXPECT_EQ(w.symbol_tile, 33);
  EXPECT_EQ(w.symbol_attributes[0], 11);
  EXPECT_EQ(w.symbol_attributes[1], 0);
  EXPECT_EQ(w.symbol_attributes[2], 1);
  EXPECT_EQ(w.symbol_attributes[3], 0);
  EXPECT_TRUE(w.points.empty() && w.routes.empty() && w.records.empty());

  plotinfo_labor_settingsst l;
  l.mode = 0;
  // The options are disturbed in both directions: 0 and 50 start off and are turned on, 23 starts
  // on and is turned off. The clear therefore has to write zeros as well as ones.
  l.options[0] = l.options[50] = 1;
  l.options[23] = 0;
  plotinfo_clear_labor_settings(l);
  EXPECT_EQ(l.mode, 1);
  for (int i = 0; i < LABOR_OPTION_COUNT; ++i) {
    // Fourteen options start on: the run from 1 to 9 plus five single ones. The loop compares the
    // whole table, and the streamed index names the entry that differs.
    const bool on = (i >= 1 && i <= 9) || i == 23 || i == 37 || i == 74 || i == 75 || i == 77;
    EXPECT_EQ(l.options[i], on ? 1 : 0) << i;
  }

  plotinfo_owned_recordsst o;
  o.next_id = 0;
  o.list.push_back(new plotinfo_owned_recordst());
  plotinfo_clear_owned_records(o);
  EXPECT_EQ(o.next_id, 1);  // hauling route ids start at 1, not 0
  EXPECT_TRUE(o.list.empty());

  plotinfo_invasionsst inv;
  inv.next_id = 6;
  inv.list.push_back(new invasionst());
  plotinfo_clear_invasions(inv);
  EXPECT_EQ(inv.next_id, 0);
}

}  // namespace

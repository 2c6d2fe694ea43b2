// A unit's stored places follow the local map when it moves; unset places
// stay unset.

#include <gtest/gtest.h>

#include "units/syndromes/ghost_record.h"
#include "units/unit.h"

TEST(unit_map_shift, EveryKeptPlaceMovesAndUnsetOnesStay)
{
  unitst u;
  u.pos = {10, 20, 5};
  u.path_goal = {12, 22, 5};
  u.climb_hold.pos = {11, 21, 6};
  u.path_x = {11, 12};
  u.path_y = {21, 22};
  u.path_z = {5, 5};
  // The second place is unset, and -30000 is tested entry by entry: 3 becomes 51, while its
  // neighbour stays. Shifted, the mark would turn into -29952 and pass for a real place.
  u.known_places.x = {3, -30000};
  u.known_places.y = {4, -30000};
  u.known_places.z = {1, -30000};
  u.item_route_x = {7};
  u.item_route_y = {8};
  u.item_route_z = {2};
  u.ghost_info = new unit_ghost_infost();
  u.ghost_info->item_origin[0] = 30;
  u.ghost_info->item_origin[1] = 31;
  u.ghost_info->item_origin[2] = 4;

  // Results may fall below zero and are not clamped: y goes from 20 to -28.
  u.shift_coordinates(48, -48, 1);

  EXPECT_EQ(u.pos.x, 58);
  EXPECT_EQ(u.pos.y, -28);
  EXPECT_EQ(u.pos.z, 6);
  EXPECT_EQ(u.path_goal.x, 60);
  EXPECT_EQ(u.climb_hold.pos.z, 7);
  EXPECT_EQ(u.path_x, (std::vector<int16_t>{59, 60}));
  EXPECT_EQ(u.path_y, (std::vector<int16_t>{-27, -26}));
  EXPECT_EQ(u.path_z, (std::vector<int16_t>{6, 6}));
  EXPECT_EQ(u.known_places.x, (std::vector<int16_t>{51, -30000}));
  EXPECT_EQ(u.known_places.z, (std::vector<int16_t>{2, -30000}));
  EXPECT_EQ(u.item_route_y, (std::vector<int16_t>{-40}));
  EXPECT_EQ(u.ghost_info->item_origin[0], 78);
  EXPECT_EQ(u.target_pos.x, -30000) << "an unset target stays unset";
  EXPECT_EQ(u.target_pos.y, -30000);
  EXPECT_EQ(u.stored_pos.z, -30000);

  // After the first shift the origin's y is 31 - 48 = -17. Unsetting x alone is enough to hold the
  // whole origin still, or y would become -16.
  u.ghost_info->item_origin[0] = -30000;
  u.shift_coordinates(1, 1, 1);
  EXPECT_EQ(u.ghost_info->item_origin[1], -17) << "no origin: nothing moves";
}

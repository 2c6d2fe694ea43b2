// The wagon arrival location: the open tile nearest the middle that the
// map's edge reaches, the earlier column on a tie.
#include <gtest/gtest.h>

#include "keepstead/arrival_places.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "world/support/local_map.h"

namespace {

class WagonArrival : public local_map_test {
 protected:
  WagonArrival()
  {
    // 32 x 32 tiles of floor open to the sky.
    make_map(2, 2, 1, TILETYPE_LAYER_FLOOR_1);
    for (map_blockst *b : world.map_blocks)
      for (auto &column : b->designation)
        for (uint32_t &d : column) d |= (1u << 14) | DESIG_OUTSIDE;
  }
  ~WagonArrival() override { plotinfo_new_game_reset(plotinfo); }
};

}  // namespace

TEST_F(WagonArrival, TheMiddleOfAnOpenMap)
{
  choose_wagon_arrival_location();
  const recenter_slotst &slot = plotinfo.recenter[0];
  EXPECT_EQ(slot.name, "Wagon arrival location");
  EXPECT_EQ(slot.x, 16);
  EXPECT_EQ(slot.y, 16);
  EXPECT_EQ(slot.z, 0);
  EXPECT_EQ(cursor.x, -30000);
  EXPECT_EQ(scrollz, 0);
}

TEST_F(WagonArrival, ACutOffMiddlePassesToTheFirstNearestColumn)
{
  // A wall ring around the middle tile cuts it off from the edge.
  for (int16_t x = 15; x <= 17; ++x)
    for (int16_t y = 15; y <= 17; ++y)
      if (x != 16 || y != 16) set_tile(x, y, 0, TILETYPE_LAYER_ROUGH_WALL);
  world.walk_groups_dirty = true;
  choose_wagon_arrival_location();
  const recenter_slotst &slot = plotinfo.recenter[0];
  // Distance 2 (truncated) first met at x 14, y 14.
  EXPECT_EQ(slot.x, 14);
  EXPECT_EQ(slot.y, 14);
}

TEST_F(WagonArrival, NoOpenTileKeepsTheSlot)
{
  for (map_blockst *b : world.map_blocks)
    for (auto &column : b->designation)
      for (uint32_t &d : column) d &= ~DESIG_OUTSIDE;
  plotinfo.recenter[0].x = 3;
  choose_wagon_arrival_location();
  EXPECT_EQ(plotinfo.recenter[0].x, 3);
  EXPECT_TRUE(plotinfo.recenter[0].name.empty());
}

// The building blocks of putting units on a newly built embark tile.
#include <gtest/gtest.h>

#include "core/random.h"
#include "objects/building.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/support_columns.h"
#include "worldgen/local_map/embark_units.h"
#include "worldgen/support/stone_tile_map.h"

namespace {

TEST(EmbarkUnits, ZonePointsAndTheLeastUsedZone)
{
  buildingst zone(true);
  zone.y1 = 10, zone.y2 = 20, zone.z = 4;
  push_random_seed(3);
  for (int32_t width : {2, 3}) {
    zone.x1 = 5, zone.x2 = 5 + width - 1;
    for (int32_t i = 0; i < 20; ++i) {
      const map_posst p = zone_interior_point(zone);
      EXPECT_EQ(p.x, 6);
      EXPECT_TRUE(p.y >= 11 && p.y <= 19);
      EXPECT_EQ(p.z, 4);
    }
  }
  pop_random_generator();
  EXPECT_EQ(least_used_zone({3, 1, 1, 2}), 1);
  EXPECT_EQ(least_used_zone({}), -1);
}

class embark_units_test : public ::testing::Test {
protected:
  int32_t saved_z = 0;
  void SetUp() override
  {
    saved_z = world.region_z;
    world.region_z = 100;
    make_stone_tile_map(4, 215, 101);
  }
  void TearDown() override
  {
    free_stone_tile_map();
    world.region_z = saved_z;
  }
};

TEST_F(embark_units_test, TheOpenSearchEndsOnATileWithoutStandingRoom)
{
  map_posst found;
  push_random_seed(8);
  EXPECT_FALSE(find_open_tile_in_embark_tile(world, 0, 0, true, found));
  // One floor tile on the ground level: the search finds it.
  map_set_tiletype(world, 30, 40, 1, 332);
  EXPECT_TRUE(find_open_tile_in_embark_tile(world, 0, 0, true, found));
  pop_random_generator();
  EXPECT_EQ(found, (map_posst{30, 40, 1}));
}

TEST_F(embark_units_test, AUnitArrivingWhereAnotherStandsLiesDown)
{
  unitst first, second;
  settle_unit(world, first, {7, 8, 2});
  EXPECT_EQ(world.get_occupancy(7, 8, 2) & (OCC_UNIT | OCC_UNIT_PRONE), OCC_UNIT);
  EXPECT_EQ(first.flags1 & 0x8000, 0u);
  settle_unit(world, second, {7, 8, 2});
  EXPECT_EQ(world.get_occupancy(7, 8, 2) & (OCC_UNIT | OCC_UNIT_PRONE), OCC_UNIT | OCC_UNIT_PRONE);
  EXPECT_NE(second.flags1 & 0x8000, 0u);
  EXPECT_EQ(second.pos.x, 7);
  EXPECT_EQ(second.target_pos.z, 2);
}

}  // namespace

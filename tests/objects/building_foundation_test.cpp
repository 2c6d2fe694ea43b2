// A building's footing: every footprint tile must be of a floor-like type.
#include <gtest/gtest.h>

#include "objects/building_foundation.h"
#include "objects/building_kinds.h"
#include "world/support/local_map.h"

namespace {

struct BuildingFoundationTest : local_map_test {};

TEST_F(BuildingFoundationTest, EveryFootprintTileMustBeFloor) {
  make_map(1, 1, 1, 2);  // a founded type everywhere
  building_screw_pumpst pump;
  pump.x1 = 3;
  pump.x2 = 4;
  pump.y1 = pump.y2 = 5;
  pump.z = 0;
  EXPECT_TRUE(footprint_all_floor_types(pump));
  const struct {
    uint16_t type;
    bool founded;
  } cases[] = {{1, false}, {19, true}, {20, false}, {511, true}, {694, true}, {695, false}, {0, false}};
  for (const auto &c : cases) {
    set_tile(4, 5, 0, c.type);
    EXPECT_EQ(footprint_all_floor_types(pump), c.founded) << c.type;
  }
  set_tile(4, 5, 0, 2);
  pump.x2 = 16;  // off the map
  EXPECT_FALSE(footprint_all_floor_types(pump));
}

}  // namespace

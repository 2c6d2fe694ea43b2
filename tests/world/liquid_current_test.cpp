// Moving water: the countdown of a tile's current, and the light items and
// small creatures it carries a tile along.

#include <gtest/gtest.h>

#include "units/unit.h"
#include "units/unit_action.h"
#include "world/environment.h"
#include "world/support/actual_item.h"
#include "world/support/local_map.h"

namespace {

class LiquidCurrent : public local_map_test {
protected:
  map_blockst *b = nullptr;
  LiquidCurrent()
  {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    b = block_at(0, 0, 0);
  }
  ~LiquidCurrent() override { world.units_active.clear(); }

  // An eastward current of the countdown over water of the depth at (5, 5).
  void flow_east(uint16_t countdown, int32_t depth)
  {
    b->designation[5][5] = (b->designation[5][5] & ~DESIG_LIQUID_DEPTH) | (uint32_t)depth;
    b->liquid_current[5][5] = (uint16_t)((2 << 3) | countdown);
  }
  static actual_item_for_test *item_weighing(int32_t weight)
  {
    auto *item = new actual_item_for_test();
    item->fixed_weight = weight;
    item->move_to_ground(5, 5, 0);
    return item;
  }
  void stand(unitst &unit, int32_t size)
  {
    unit.size = size;
    unit.pos.x = unit.pos.y = 5;
    unit.pos.z = 0;
    world.units_active.push_back(&unit);
    b->occupancy[5][5] |= OCC_UNIT;
  }
};

TEST_F(LiquidCurrent, ItCarriesItemsNoHeavierThanFiftyPerLevelOfDepth)
{
  flow_east(3, 1);
  actual_item_for_test *light = item_weighing(50);
  actual_item_for_test *heavy = item_weighing(51);
  b->apply_current(5, 5);
  EXPECT_EQ(b->liquid_current[5][5] & 7, 2);
  EXPECT_EQ(light->pos.x, 6);  // straight on or a step to the side, always east
  EXPECT_LE(std::abs(light->pos.y - 5), 1);
  EXPECT_TRUE(b->occupancy[light->pos.x][light->pos.y] & OCC_ITEMS);
  EXPECT_EQ(heavy->pos.x, 5);
  EXPECT_TRUE(b->occupancy[5][5] & OCC_ITEMS) << "the heavy item still lies there";

  // The last tick of a current moves nothing.
  flow_east(1, 7);
  b->apply_current(5, 5);
  EXPECT_EQ(b->liquid_current[5][5] & 7, 0);
  EXPECT_EQ(heavy->pos.x, 5);
}

TEST_F(LiquidCurrent, AWallAheadStopsEverything)
{
  set_tile(6, 5, 0, TILETYPE_SOIL_WALL);
  flow_east(3, 7);
  actual_item_for_test *light = item_weighing(1);
  unitst fish;
  stand(fish, 100);
  b->apply_current(5, 5);
  EXPECT_EQ(light->pos.x, 5);
  EXPECT_EQ(fish.pos.x, 5);
}

TEST_F(LiquidCurrent, ItSweepsCreaturesUpToItsForce)
{
  unitst swimmer;
  stand(swimmer, 75000);
  swimmer.path_x.push_back(9);
  swimmer.path_y.push_back(9);
  swimmer.path_z.push_back(0);
  swimmer.new_action()->kind = UNIT_ACTION_MOVE;

  flow_east(3, 3);
  b->apply_current(5, 5);
  EXPECT_EQ(swimmer.pos.x, 5) << "depth 3 carries 55000 at most";

  flow_east(3, 4);
  b->apply_current(5, 5);
  EXPECT_EQ(swimmer.pos.x, 6);
  EXPECT_LE(std::abs(swimmer.pos.y - 5), 1);
  EXPECT_TRUE(b->occupancy[6][swimmer.pos.y] & OCC_UNIT);
  EXPECT_FALSE(b->occupancy[5][5] & OCC_UNIT);
  EXPECT_TRUE(swimmer.path_x.empty());
  // The old action is dropped and the unit regains its footing.
  int live = 0;
  for (unit_actionst *a : swimmer.actions) {
    if (a->kind == UNIT_ACTION_NONE) continue;
    ++live;
    EXPECT_EQ(a->kind, UNIT_ACTION_REGAIN_FOOTING);
    EXPECT_EQ(a->data.regain_footing.timer, 3);
  }
  EXPECT_EQ(live, 1);
}

}  // namespace

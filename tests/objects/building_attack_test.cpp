// A blow a creature deals a building.
#include <gtest/gtest.h>

#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"

namespace {

// Lets units strike a door and checks what becomes of the door and of the invasion group the
// striker belongs to. Each test places a door on tile 10, 10, finished or not, and calls
// take_attack on it directly. A felled door is deleted, so tests keep its id and look that up
// instead of using the pointer. The fixture deletes the groups and restores the building id
// counter, as both are global.
struct building_attack : local_map_test {
  int32_t saved_next_id = next_building_global_id;
  building_attack() { make_map(2, 2, 1, TILETYPE_LAYER_FLOOR_1); }
  ~building_attack() override
  {
    for (invasionst *g : plotinfo.invasions.list) delete g;
    plotinfo.invasions.list.clear();
    next_building_global_id = saved_next_id;
  }
  static building_actualst *place_door(bool built)
  {
    auto *b = static_cast<building_actualst *>(building_handlerst_create_building(BUILDING_TYPE_DOOR));
    b->x1 = b->x2 = b->centerx = 10;
    b->y1 = b->y2 = b->centery = 10;
    b->z = 0;
    b->add_to_kind_lists(true);
    // Marks the tile as occupied, so that a test can see the mark vanish with the door.
    b->set_tile_occupancy(10, 10);
    if (built) b->construction_stage = b->get_stage_count();
    return b;
  }
};

TEST_F(building_attack, NoAttackerChangesNothingAndAnUnfinishedBuildingGivesWayAtOnce)
{
  building_actualst *door = place_door(false);
  const int32_t id = door->id;
  // With no attacker the call returns false and the door remains.
  EXPECT_FALSE(door->take_attack(nullptr));
  EXPECT_EQ(find_building(id), door);

  unitst attacker;
  attacker.pos = {11, 10, 0};
  EXPECT_TRUE(door->take_attack(&attacker));
  EXPECT_EQ(find_building(id), nullptr);
  EXPECT_EQ(world.get_building_occupancy(10, 10, 0), 0);
}

TEST_F(building_attack, AnInvadersBlowMarksWhereItsGroupWorks)
{
  auto *group = new invasionst();
  // The invader carries the same number in invasion_id, which is how the blow finds its group.
  group->id = 7;
  plotinfo.invasions.list.push_back(group);
  building_actualst *door = place_door(true);
  const int32_t id = door->id;
  unitst invader;
  invader.invasion_id = 7;
  invader.pos = {11, 10, 0};
  EXPECT_TRUE(door->take_attack(&invader));
  EXPECT_EQ(find_building(id), nullptr);
  ASSERT_EQ(group->values27[1], 1) << "one position held";
  // The place kept is where the invader stands, 11, 10, and not the door's tile at 10, 10.
  EXPECT_EQ(group->t26_x[0], 11);
  EXPECT_EQ(group->t26_y[0], 10);
  EXPECT_EQ(group->t26_z[0], 0);
  EXPECT_EQ(group->t26_first[0], year);

  // Nobody's group: nothing is marked.
  building_actualst *other = place_door(true);
  unitst stray;
  // No group has the number 8. The door still falls, but the group's count stays at 1.
  stray.invasion_id = 8;
  EXPECT_TRUE(other->take_attack(&stray));
  EXPECT_EQ(group->values27[1], 1);
}

}  // namespace

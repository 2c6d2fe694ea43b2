// Linking a lever to a door on a small map whose walk groups the tests set:
// two mechanisms the lever can walk to start the link, one is not enough,
// and the click on a built door queues the linking job, never on a
// forbidden one.
#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "keepstead/building_sheet.h"
#include "keepstead/view_sheet.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "world/support/local_map.h"
#include "world/walk_groups.h"

namespace {

// Paints all 256 tiles with walk group 5, so the lever at (8, 8) can walk to the door at (3, 3)
// and to the row of mechanisms until a test repaints a tile. The two buildings are plain members
// that the world lists know by address.
struct LeverLinks : local_map_test {
  building_trapst lever;
  building_doorst door;
  view_sheetst sheet;

  LeverLinks() {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    world.walk_groups_dirty = false;
    for (int16_t x = 0; x < 16; ++x)
      for (int16_t y = 0; y < 16; ++y) set_walk_group(world, x, y, 0, 5);
    lever.id = 40;
    lever.set_subtype(TRAP_LEVER);
    lever.centerx = lever.x1 = lever.x2 = 8;
    lever.centery = lever.y1 = lever.y2 = 8;
    lever.z = 0;
    door.id = 41;
    door.set_stage(door.get_stage_count());
    door.centerx = door.x1 = door.x2 = 3;
    door.centery = door.y1 = door.y2 = 3;
    door.z = 0;
    auto &lists = world.building_handler.lists;
    lists[BUILDING_LIST_IN_PLAY] = {&lever, &door};
    world.building_handler.all = {&lever, &door};
  }
  ~LeverLinks() override {
    // Counting down keeps the remaining indices valid even if delete_job takes the job out of this
    // list.
    for (size_t i = lever.jobs.size(); i-- > 0;) delete_job(lever.jobs[i]);
    lever.jobs.clear();
    world.job_handler.clear();
    world.building_handler.lists[BUILDING_LIST_IN_PLAY].clear();
    world.building_handler.all.clear();
  }
  itemst &mechanism(int16_t x) {
    itemst *item = item_handlerst_create_item(ITEM_TYPE_TRAPPARTS, -1, 0, 0, -1, false);
    item->add_to_world_lists(true);
    item->move_to_ground(x, 2, 0);
    return *item;
  }
};

TEST_F(LeverLinks, TwoMechanismsStartTheLinkAndTheDoorGetsTheJob) {
  itemst &first = mechanism(1);
  // The third argument is true here, and the failure raises the warning; the other test passes
  // false and expects none.
  EXPECT_FALSE(start_building_link(sheet, lever, true)) << "one mechanism";
  EXPECT_TRUE(sheet.mechanism_warning);
  itemst &second = mechanism(2);
  ASSERT_TRUE(start_building_link(sheet, lever, true));
  EXPECT_FALSE(sheet.mechanism_warning);
  EXPECT_TRUE(sheet.link_mode);
  EXPECT_EQ(sheet.link_item_ids[0], first.id);
  EXPECT_EQ(sheet.link_item_ids[1], second.id);

  // Tile (5, 5) holds no building, as the door covers just (3, 3). The click ends link mode, so
  // the link has to be started again below.
  finish_building_link(sheet, 5, 5, 0);
  EXPECT_FALSE(sheet.link_mode) << "a click on nothing ends the waiting";
  EXPECT_TRUE(lever.jobs.empty());

  start_building_link(sheet, lever, true);
  finish_building_link(sheet, 3, 3, 0);
  ASSERT_EQ(lever.jobs.size(), 1u);
  const jobst &job = *lever.jobs[0];
  EXPECT_EQ(job.job_type, 146);
  ASSERT_EQ(job.items.size(), 2u);
  EXPECT_EQ(job.items[0]->item, &first);
  EXPECT_EQ(job.items[1]->item, &second);
}

TEST_F(LeverLinks, AMechanismTheLeverCannotWalkToIsNotTakenAndAForbiddenDoorIsNoTarget) {
  mechanism(1);
  itemst &far = mechanism(2);
  // Repaints the tile under the second mechanism alone: the lever stays in group 5, the item now
  // lies in group 9, and one reachable mechanism is too few.
  set_walk_group(world, 2, 2, 0, 9);
  EXPECT_FALSE(start_building_link(sheet, lever, false)) << "the second lies apart";
  EXPECT_FALSE(sheet.mechanism_warning) << "a plate shows no warning";
  set_walk_group(world, 2, 2, 0, 5);
  ASSERT_TRUE(start_building_link(sheet, lever, false));
  EXPECT_EQ(sheet.link_item_ids[1], far.id);
  itemst &door_item = mechanism(3);
  // The forbid flag sits on an item the door holds, not on the door itself.
  door_item.flags |= ITEM_FLAG_FORBID;
  building_itemst held;
  held.item = &door_item;
  door.contained_items.push_back(&held);
  finish_building_link(sheet, 3, 3, 0);
  EXPECT_TRUE(lever.jobs.empty());
  // The held record lives on this test's stack, so the door, which outlives it, must let go of it
  // here.
  door.contained_items.clear();
}

}  // namespace

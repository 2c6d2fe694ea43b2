// Where a unit goes to work at a building, whether a building keeps a unit's
// owned item, and a shop's owner letting it go.
#include <gtest/gtest.h>

#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/support/area_buildings.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Tests a unit being sent to a building, a building keeping a unit's item, and a shop losing its
// owner. The fixture writes one walk group over the whole map, so reachability is decided by the
// group numbers a test changes by hand. Buildings come finished from the helper, without being
// entered in the world's lists; a test does that itself where it wants it.
struct WorkSpotTest : local_map_test {
  WorkSpotTest()
  {
    make_map(1, 1, 1, 43);
    for (map_blockst *b : world.map_blocks)
      for (auto &column : b->walk_group)
        for (uint32_t &g : column) g = 1;
    // Marks the groups as up to date, so the numbers written by hand are not rebuilt from the
    // tiles.
    world.walk_groups_dirty = false;
  }
  ~WorkSpotTest() override { world.job_handler.clear(); }
  template <class T>
  static T *building(int16_t type, int32_t x, int32_t y)
  {
    auto *b = static_cast<T *>(building_handlerst_create_building(type));
    b->x1 = b->x2 = b->centerx = x;
    b->y1 = b->y2 = b->centery = y;
    b->z = 0;
    // Going to the last stage makes the building count as finished.
    b->set_stage(b->get_stage_count());
    return b;
  }
};

TEST_F(WorkSpotTest, AUnitGoesToTheCentreItReachesOrItsJobIsCancelled)
{
  auto *table = building<building_tablest>(BUILDING_TYPE_TABLE, 6, 6);
  unitst worker;
  worker.id = 3;
  worker.pos = {2, 2, 0};
  // False means that the unit was sent on its way; true means that the job was given up.
  EXPECT_FALSE(table->send_unit_to_work_spot(worker));
  EXPECT_EQ(worker.path_goal.x, 6);
  EXPECT_EQ(worker.path_goal.y, 6);
  EXPECT_EQ(worker.path_goal_kind, 0);
  // The worker at (2, 2) stays in group 1, so the centre can no longer be reached.
  block_at(6, 6, 0)->walk_group[6][6] = 2;
  // Clears the goal of the first call, to show that a refused call sets none.
  worker.path_goal = {-30000, -30000, -30000};
  EXPECT_TRUE(table->send_unit_to_work_spot(worker)) << "the centre lies in another walk group";
  EXPECT_EQ(worker.path_goal.x, -30000);
  delete table;
}

TEST_F(WorkSpotTest, ABuildingKeepsTheItemsItHoldsAndAnOwnedRoomThoseOnItsFloor)
{
  auto *bed = building<building_bedst>(BUILDING_TYPE_BED, 6, 6);
  bed->id = 40;
  world.building_handler.all.push_back(bed);
  unitst owner;
  owner.id = 3;
  auto *blanket = new item_clothst(false);
  blanket->add_to_world_lists(true);
  // The reference carries the bed's id, which is why the bed got a fixed one and was entered in
  // the handler.
  blanket->add_general_ref(GENERAL_REF_BUILDING_HOLDER, bed->id);
  // The answer is graded: 2 for an item the building holds, 1 for one lying in the unit's own
  // room, 0 for one it does not keep.
  EXPECT_EQ(bed->holds_item_for_unit(*blanket, owner), 2) << "held by a bed anyone may use";
  blanket->flags |= ITEM_FLAG_FORBID;
  EXPECT_EQ(bed->holds_item_for_unit(*blanket, owner), 0) << "forbidden";

  auto *room = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, 8, 8, 10, 10);
  room->set_zone_type(CIVZONE_TYPE_BEDROOM);
  room->owner_id = owner.id;
  auto *mug = new item_gobletst(false);
  mug->add_to_world_lists(true);
  // The tile lies inside the room, which spans 8 to 10 both ways; the mug has no reference to the
  // room, so its position alone counts.
  mug->move_to_ground(9, 9, 0);
  EXPECT_EQ(room->holds_item_for_unit(*mug, owner), 1) << "on the floor of the owner's room";
  unitst guest;
  guest.id = 4;
  EXPECT_EQ(room->holds_item_for_unit(*mug, guest), 0) << "not the guest's room";
}

TEST_F(WorkSpotTest, AReleasedShopLetsItsStockGoAndDropsItsHaulingJobs)
{
  auto *shop = building<building_shopst>(BUILDING_TYPE_SHOP, 6, 6);
  unitst keeper;
  shop->owner = &keeper;
  shop->shop_flags = 0;
  auto *wall = new item_blocksst(false);
  auto *stock = new item_gobletst(false);
  for (itemst *item : {static_cast<itemst *>(wall), static_cast<itemst *>(stock)}) {
    item->add_to_world_lists(true);
    shop->add_contained_item(item);
    item->flags |= ITEM_FLAG_IN_BUILDING;
  }
  // Entries stand in the order of adding: the blocks come first as part of the building, the
  // goblet second as stock. Only this mode tells the two apart when the shop is released.
  shop->contained_items[0]->use_mode = 2;
  shop->contained_items[1]->use_mode = 0;
  jobst *haul = new_job();
  haul->job_type = 16;
  shop->add_job(haul, false);
  shop->release_owner();
  EXPECT_EQ(shop->owner, nullptr);
  // Releasing sets bit 0 of the flags, which the test cleared beforehand.
  EXPECT_EQ(shop->shop_flags & 1, 1);
  EXPECT_FALSE(stock->flags & ITEM_FLAG_IN_BUILDING);
  EXPECT_TRUE(wall->flags & ITEM_FLAG_IN_BUILDING) << "built into the shop";
  EXPECT_TRUE(shop->jobs.empty());
  delete shop;
}

}  // namespace

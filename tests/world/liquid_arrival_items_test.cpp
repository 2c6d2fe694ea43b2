// What arriving water and magma do to the items, buildings and jobs of a
// tile, and the item step of the block temperature pass.

#include <gtest/gtest.h>

#include "defs/d_init.h"
#include "defs/item_types.h"
#include "objects/building.h"
#include "objects/job.h"
#include "world/environment.h"
#include "world/support/actual_item.h"
#include "world/support/buildings.h"
#include "world/support/local_map.h"

namespace {

// Puts items, buildings and jobs on a tile, lets water or magma arrive, and checks what is swept
// away, wetted, heated or cancelled. The block's methods do the work: the arrival calls act at
// once on one tile, while update_temperatures moves each item towards the heat of its tile, once
// per tick stamp. The fixture switches the temperature setting on and gives helpers to lay items
// and post jobs. Block, job list and settings are global state that the tests share.
class ItemsUnderLiquid : public local_map_test {
protected:
  map_blockst *b = nullptr;
  flagarrayst saved_play_flags_;
  // The settings are copied in the initialiser, before the body changes them, so that the
  // destructor can put them back. The array is resized before the flag is set so that there is
  // room for it.
  ItemsUnderLiquid() : saved_play_flags_(d_init.play_flags)
  {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    b = block_at(0, 0, 0);
    d_init.play_flags.resize(24);
    d_init.play_flags.set_flag(D_INIT_PLAY_TEMPERATURE);
  }
  ~ItemsUnderLiquid() override
  {
    d_init.play_flags = saved_play_flags_;
    world.job_handler.clear();
  }
  // Moving the item to the ground also enters it in the block's item list and marks the tile's
  // occupancy.
  static actual_item_for_test *lay(int16_t type, int16_t x, int16_t y)
  {
    auto *item = new actual_item_for_test(type);
    item->move_to_ground(x, y, 0);
    return item;
  }
  // The job must be linked into the handler, because the block looks there for jobs to cancel on a
  // tile.
  static jobst *post_job(int16_t type, int16_t x, int16_t y)
  {
    auto *job = new jobst();
    job->job_type = type;
    job->pos.x = x;
    job->pos.y = y;
    job->pos.z = 0;
    world.job_handler.link_job(job);
    return job;
  }
  // Every tile of the block at t, current and ambient.
  void settle_at(uint16_t t)
  {
    // Current and ambient heat are set alike so that the tiles don't drift, and the item's own
    // change can be worked out exactly.
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y) b->temperature[x][y] = b->ambient_temperature[x][y] = t;
  }
  static int32_t jobs_listed()
  {
    int32_t n = 0;
    for (job_list_linkst *node = world.job_handler.list.next; node; node = node->next) ++n;
    return n;
  }
};

TEST_F(ItemsUnderLiquid, WaterSweepsAwayWhatFloatsAndWetsTheRest)
{
  // This value differs from the item's own, so the water left on the sword can be seen to take its
  // heat from the tile.
  b->temperature[3][3] = 10040;
  actual_item_for_test *drink = lay(ITEM_TYPE_DRINK, 3, 3);
  // Two items of the same type, one flagged as a web: the flag, not the type, decides that thread
  // is swept away.
  actual_item_for_test *web = lay(ITEM_TYPE_THREAD, 3, 3);
  web->flags |= ITEM_FLAG_WEB;
  actual_item_for_test *thread = lay(ITEM_TYPE_THREAD, 3, 3);
  actual_item_for_test *sword = lay(ITEM_TYPE_WEAPON, 3, 3);
  sword->flags |= ITEM_FLAG_BURNING;
  actual_item_for_test *elsewhere = lay(ITEM_TYPE_DRINK, 4, 3);

  b->on_water_arrival(3, 3);
  EXPECT_TRUE(drink->flags & ITEM_FLAG_REMOVED);
  EXPECT_TRUE(web->flags & ITEM_FLAG_REMOVED);
  EXPECT_FALSE(thread->flags & ITEM_FLAG_REMOVED) << "a plain thread only gets wet";
  EXPECT_FALSE(sword->flags & ITEM_FLAG_REMOVED);
  EXPECT_FALSE(sword->flags & ITEM_FLAG_BURNING);
  // The water puts out the fire and leaves one coat of 1000 units at the tile's 10040.
  ASSERT_EQ(sword->contaminants.size(), 1u);
  EXPECT_EQ(sword->contaminants[0]->mat_type, MATERIAL_TYPE_WATER);
  EXPECT_EQ(sword->contaminants[0]->mat_state, 1);
  EXPECT_EQ(sword->contaminants[0]->amount, 1000);
  EXPECT_EQ(sword->contaminants[0]->temperature, 10040);
  EXPECT_FALSE(elsewhere->flags & ITEM_FLAG_REMOVED);
  EXPECT_TRUE(b->occupancy[3][3] & OCC_ITEMS) << "the wet items still lie there";
}

TEST_F(ItemsUnderLiquid, MagmaHeatsWhatLiesThereAndWhatBuildingsHold)
{
  add_builtin(3, TEMPERATURE_NONE, TEMPERATURE_NONE);  // a glass that heat reaches
  actual_item_for_test *glass = lay(-1, 5, 5);
  glass->mat_type = 3;
  actual_item_for_test *stone = lay(-1, 5, 5);  // no material: nothing reaches it
  auto *door = place_building<building_doorst>(BUILDING_LIST_DOOR, 5, 5, 0);
  b->occupancy[5][5] |= 1;
  // The hinge isn't lying on the tile; it is reached through the door's contained items and must
  // be heated as well.
  auto *hinge = new actual_item_for_test();
  hinge->mat_type = 3;
  auto *part = new building_itemst();
  part->item = hinge;
  door->contained_items.push_back(part);

  b->on_magma_arrival(5, 5);
  EXPECT_EQ(glass->temperature, 12000);
  // Without a material the stone keeps its starting temperature, though it lies on the same tile
  // as the glass.
  EXPECT_EQ(stone->temperature, ITEM_START_TEMPERATURE);
  EXPECT_EQ(hinge->temperature, 12000);
}

TEST_F(ItemsUnderLiquid, MagmaAndQuenchingDeleteTheJobsTheyEnd)
{
  set_tile(2, 2, 0, TILETYPE_SHRUB);
  // Three jobs: gathering and sleeping at (2,2), gathering at (3,2). Magma at (2,2) removes the
  // first alone, so neither the tile nor the job type is enough by itself.
  post_job(JOB_GATHER_PLANTS, 2, 2);
  post_job(JOB_SLEEP, 2, 2);
  post_job(JOB_GATHER_PLANTS, 3, 2);
  b->on_magma_arrival(2, 2);
  EXPECT_EQ(jobs_listed(), 2) << "only the gathering on the burnt shrub goes";

  // Two jobs remain and three are added. Quenching ends the four at (3,2), gathering included, and
  // leaves the sleeper on the other tile.
  post_job(JOB_SMOOTH_FLOOR, 3, 2);
  post_job(JOB_DETAIL_FLOOR, 3, 2);
  post_job(JOB_CARVE_TRACK, 3, 2);
  b->quench_magma(3, 2);
  ASSERT_EQ(jobs_listed(), 1);
  EXPECT_EQ(world.job_handler.list.next->item->job_type, JOB_SLEEP);
}

TEST_F(ItemsUnderLiquid, TheTemperatureStepWarmsItemsOncePerStamp)
{
  materialst *glass = add_builtin(3, TEMPERATURE_NONE, TEMPERATURE_NONE);
  // The specific heat divides the gap between item and tile: (12000 - 10000) / 2 = 1000, giving
  // 11000, and then (11000 - 10000) / 2 = 500, giving 10500.
  glass->temp_spec_heat = 2;
  settle_at(10000);
  actual_item_for_test *cup = lay(-1, 6, 6);
  cup->mat_type = 3;
  cup->temperature = 12000;

  b->update_temperatures();
  EXPECT_EQ(cup->temperature, 11000);
  // The cup hasn't reached 10000 yet, so the block has to stay marked for another pass.
  EXPECT_TRUE(b->flags & BLOCK_TEMPERATURES_PENDING);
  b->update_temperatures();
  EXPECT_EQ(cup->temperature, 11000) << "one update per stamp";
  // The cup remembers the stamp of its last update, so it can't change again until the stamp moves
  // on.
  advance_tick_stamp(world);
  b->update_temperatures();
  EXPECT_EQ(cup->temperature, 10500);

  // The stamp wraps to 0 and every item in play may update again.
  world.items.play_items.push_back(cup);
  // One step below the wrap. On wrapping, the items in play get stamp -1, which matches no running
  // counter; an old stamp could equal a reused value and hold back an update.
  world.tick_stamp_counter = 1999999999;
  advance_tick_stamp(world);
  EXPECT_EQ(world.tick_stamp_counter, 0);
  EXPECT_EQ(cup->temperature_stamp, -1);
  world.items.play_items.clear();
}

TEST_F(ItemsUnderLiquid, AnItemHotterThanItsBoilingPointLeavesTheMap)
{
  add_builtin(3, TEMPERATURE_NONE, 10500);
  settle_at(11000);
  actual_item_for_test *wax = lay(-1, 7, 7);
  wax->mat_type = 3;
  // Tile and item are both at 11000, so no heat needs to flow: being above the boiling point of
  // 10500 is enough.
  wax->temperature = 11000;
  b->update_temperatures();
  EXPECT_TRUE(wax->flags & ITEM_FLAG_REMOVED);
  // Leaving the map takes the item off the block's list and, as it was the last one there, clears
  // the tile's item bit.
  EXPECT_TRUE(b->items.empty());
  EXPECT_FALSE(b->occupancy[7][7] & OCC_ITEMS);
  EXPECT_TRUE(b->flags & BLOCK_TEMPERATURES_PENDING);
}

}  // namespace

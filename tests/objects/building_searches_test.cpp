// Stockpile tile searches, the building level map and the comparison of item
// search criteria.

#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "objects/item_kinds.h"
#include "objects/job_item.h"
#include "objects/job.h"
#include "objects/support/area_buildings.h"
#include "world/support/actual_item.h"
#include "world/support/local_map.h"

namespace {

struct SearchTest : local_map_test {
  SearchTest() { make_map(2, 2, 1, TILETYPE_LAYER_FLOOR_1); }
  ~SearchTest() override { world.building_handler.clear(); }

  static building_stockpilest *pile(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
  {
    return make_area_building<building_stockpilest>(BUILDING_TYPE_STOCKPILE, x1, y1, x2, y2);
  }
};

TEST_F(SearchTest, TheNearestFreeTileOrNone)
{
  building_stockpilest *p = pile(10, 10, 12, 10);
  auto *bar = new item_barst(false);
  bar->move_to_ground(20, 10, 0);
  int32_t x = 0, y = 0, z = 0, distance = 0, blocked = 0;
  p->find_store_tile(*bar, x, y, z, distance, blocked);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(distance, 8);
  EXPECT_EQ(blocked, 0);

  // Items on every tile: nothing, every tile counted.
  for (int16_t tx = 10; tx <= 12; ++tx) (new item_barst(false))->move_to_ground(tx, 10, 0);
  p->find_store_tile(*bar, x, y, z, distance, blocked);
  EXPECT_EQ(x, -30000);
  EXPECT_EQ(distance, -1);
  EXPECT_EQ(blocked, 3);

  // An item out of play has nowhere to start from.
  bar->flags |= ITEM_FLAG_REMOVED;
  distance = 5;
  p->find_store_tile(*bar, x, y, z, distance, blocked);
  EXPECT_EQ(distance, 5);
}

TEST_F(SearchTest, AnItemInABinStartsFromTheBinAndATargetedTileIsBlocked)
{
  building_stockpilest *p = pile(10, 10, 12, 10);
  auto *bin = new actual_item_for_test(ITEM_TYPE_BIN);
  bin->move_to_ground(20, 10, 0);
  auto *bar = new actual_item_for_test(ITEM_TYPE_BAR);
  bar->pos.x = 0, bar->pos.y = 0, bar->pos.z = 0;  // where it was, not where it is
  bin->put_in(*bar);
  int32_t x = 0, y = 0, z = 0, distance = 0, blocked = 0;
  p->find_store_tile(*bar, x, y, z, distance, blocked);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(distance, 8);

  // A store job on the nearest tile keeps it for its own item.
  jobst store;
  store.job_type = 38;
  store.pos = {12, 10, 0};
  p->jobs.push_back(&store);
  p->find_store_tile(*bar, x, y, z, distance, blocked);
  EXPECT_EQ(x, 11);
  EXPECT_EQ(distance, 9);
  EXPECT_EQ(blocked, 1);
  p->jobs.clear();
}

TEST_F(SearchTest, ContainersTakeTheNextFreeTile)
{
  building_stockpilest *p = pile(3, 3, 4, 3);
  int16_t x = -30000, y = 0;
  p->next_container_tile(x, y);
  EXPECT_EQ(x, 3);
  p->container_x = {3, 4};
  p->container_y = {3, 3};
  p->container_type = {0, 0};
  p->container_item_id = {1, 2};
  x = -30000;
  p->next_container_tile(x, y);
  EXPECT_EQ(x, -30000);
}

TEST_F(SearchTest, TheLevelMapCountsStepsFromTheFootprint)
{
  buildingst *b = building_handlerst_create_building(BUILDING_TYPE_CHAIR);
  b->x1 = b->x2 = 5;
  b->y1 = b->y2 = 5;
  b->z = 0;
  world.tile_stamp_reset_pending = false;
  world.tile_stamp_generation = 10;
  b->build_level_map();
  EXPECT_EQ(world.tile_stamp_generation, 10 + 1250000);
  const uint32_t base = (uint32_t)world.tile_stamp_generation;
  EXPECT_EQ(map_get_tile_stamp(world, 5, 5, 0) - base, 0u);
  EXPECT_EQ(map_get_tile_stamp(world, 6, 6, 0) - base, 1u);
  EXPECT_EQ(map_get_tile_stamp(world, 9, 5, 0) - base, 4u);
  // A second run reaches every tile again.
  b->build_level_map();
  const uint32_t second = (uint32_t)world.tile_stamp_generation;
  EXPECT_EQ(map_get_tile_stamp(world, 9, 5, 0) - second, 4u);

  // Off the map nothing is stamped, but the counter moves on; past the limit
  // it starts over at 1.
  b->x1 = b->x2 = 100;
  world.tile_stamp_generation = 2000000000;
  b->build_level_map();
  EXPECT_EQ(world.tile_stamp_generation, 1);
  EXPECT_EQ(map_get_tile_stamp(world, 5, 5, 0), 0u);
}

TEST(ItemCriteria, EqualOnlyWhenEveryFieldIs)
{
  item_match_criteriast a, b;
  a.reaction_class = b.reaction_class = "CLASS";
  a.contains = b.contains = {1, 2};
  EXPECT_TRUE(a.equals(b));
  b.reaction_class = "CLASZ";
  EXPECT_FALSE(a.equals(b));
  b.reaction_class = "CLASS";
  b.contains = {1, 3};
  EXPECT_FALSE(a.equals(b));
}

}  // namespace

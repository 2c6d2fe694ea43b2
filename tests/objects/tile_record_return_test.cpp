// Buildings and items going back to the embark-tile records they came from.

#include <gtest/gtest.h>

#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "world/midmap_tile_record.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"
#include "worldgen/world_data.h"

namespace {

// Checks that buildings and items which carry the key of an embark-tile record are entered in that
// record when they go back or leave play, and lose the key afterwards. The fixture sets up a
// one-block map and fresh world data, where the records are kept. A furnishing only claims a key
// and a number; its record need not exist yet and is made when first needed. Return works outwards
// and inwards: a building takes its contained items along, and an item its container, the contents
// and the building around them.
struct TileRecordReturn : local_map_test {
  int32_t saved_next_id = next_building_global_id;
  TileRecordReturn()
  {
    make_map(1, 1, 1);
    world.world_data = new world_datast();
  }
  ~TileRecordReturn() override
  {
    world.building_handler.clear();
    next_building_global_id = saved_next_id;
  }
  static midmap_tile_recordst *record(int32_t key) { return find_midmap_tile_record(*world.world_data, key); }
  static item_barst *furnishing(int32_t key, int32_t number)
  {
    auto *item = new item_barst(false);
    item->tile_record_id = key;
    item->tile_record_number = number;
    item->flags |= ITEM_FLAG_IN_TILE_RECORD;
    return item;
  }
};

TEST_F(TileRecordReturn, ABuildingIsListedOnceAndItsItemsLeaveTheirRecords)
{
  auto *table = static_cast<building_tablest *>(building_handlerst_create_building(BUILDING_TYPE_TABLE));
  table->tile_record_key = 40;
  table->site_building_id = 7;
  item_barst *top = furnishing(41, 3);
  item_barst *plain = new item_barst(false);
  table->add_contained_item(top)->use_mode = 2;
  table->add_contained_item(plain);
  // The ids 2 and 9 stand on either side of the building's 7, so the result {2, 7, 9} shows that
  // it is inserted in sorted order, not appended.
  add_midmap_tile_record(*world.world_data, 40)->building_ids = {2, 9};

  table->return_to_tile_record();
  EXPECT_EQ(record(40)->building_ids, (std::vector<int32_t>{2, 7, 9}));
  EXPECT_EQ(table->tile_record_key, -1);
  ASSERT_NE(record(41), nullptr);  // made for the item
  EXPECT_EQ(record(41)->gone_item_numbers, std::vector<int32_t>{3});
  EXPECT_EQ(top->tile_record_id, -1);
  EXPECT_FALSE(top->flags & ITEM_FLAG_IN_TILE_RECORD);

  // Listed again after another visit, it is not listed twice.
  table->tile_record_key = 40;
  table->return_to_tile_record();
  EXPECT_EQ(record(40)->building_ids, (std::vector<int32_t>{2, 7, 9}));
}

TEST_F(TileRecordReturn, AnItemTakesItsContainerContentsAndBuildingAlong)
{
  item_barst *box = furnishing(50, 1);
  item_barst *inside = furnishing(50, 2);
  box->add_general_ref(GENERAL_REF_CONTAINS_ITEM, inside->id);
  inside->add_general_ref(GENERAL_REF_CONTAINED_IN_ITEM, box->id);
  auto *chest = static_cast<building_boxst *>(building_handlerst_create_building(BUILDING_TYPE_BOX));
  chest->tile_record_key = 60;
  chest->site_building_id = 4;
  chest->add_contained_item(box)->use_mode = 2;

  remove_item_from_tile_record(inside);  // through its container to the box building
  // Only item 2 was passed in, yet its box, number 1, is entered as well, and the numbers end up
  // in ascending order.
  EXPECT_EQ(record(50)->gone_item_numbers, (std::vector<int32_t>{1, 2}));
  EXPECT_FALSE(box->flags & ITEM_FLAG_IN_TILE_RECORD);
  EXPECT_EQ(record(60)->building_ids, std::vector<int32_t>{4});
  EXPECT_EQ(chest->tile_record_key, -1);

  // Without a record there is nothing to leave.
  item_barst *stray = new item_barst(false);
  remove_item_from_tile_record(stray);
  // The two records are 50, for the items, and 60, for the chest; the stray item made none.
  EXPECT_EQ(world.world_data->midmap_tile_records.size(), 2u);
}

TEST_F(TileRecordReturn, AnItemLeavingPlayLeavesItsRecord)
{
  item_barst *bar = furnishing(70, 5);
  // Record 70 does not exist before this call, so leaving play has to create it.
  bar->remove_from_play(false, -30000, -30000, -30000, false);
  ASSERT_NE(record(70), nullptr);
  EXPECT_EQ(record(70)->gone_item_numbers, std::vector<int32_t>{5});
}

}  // namespace

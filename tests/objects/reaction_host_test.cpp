// Reactions performed on real items: what is made enters the world and the
// workshop, what is used up leaves the world, and containers give the room
// their type holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "defs/item_types.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/support/reaction_parts.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/reaction_host.h"
#include "units/unit.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

class ReactionHost : public local_map_test {
protected:
  int32_t saved_next_building = next_building_global_id;
  reactionst reaction;
  unitst worker;
  buildingst *workshop = nullptr;

  ReactionHost()
  {
    make_map(1, 1, 1);
    workshop = building_handlerst_create_building(BUILDING_TYPE_BOX);
    workshop->x1 = workshop->x2 = workshop->centerx = 4;
    workshop->y1 = workshop->y2 = workshop->centery = 5;
    workshop->z = 0;
    workshop->add_to_kind_lists(true);
  }
  ~ReactionHost() override
  {
    // Every item made or used here leaves the world and is freed.
    for (itemst *item : std::vector<itemst *>(world.items.all_items)) item_list_remove_and_destroy(item, false);
    for (itemst *item : world.items.pending_deletion) delete item;
    world.items.pending_deletion.clear();
    world.building_handler.clear();
    next_building_global_id = saved_next_building;
  }
  reaction_reagent_itemst &reagent(const std::string &code, int32_t quantity)
  {
    return add_item_reagent(reaction, code, quantity);
  }
  reaction_product_itemst &product(int16_t type, int16_t count) { return add_item_product(reaction, type, count); }
  static itemst *made(int16_t type, int32_t stack)
  {
    itemst *item = item_handlerst_create_item(type, -1, 0, 0, -1, false);
    item->set_stack_size(stack);
    item->add_to_world_lists(true);
    return item;
  }
};

TEST_F(ReactionHost, AJobMakesRealItemsInTheWorkshopAndUsesUpItsReagent)
{
  reagent("stone", 1);
  product(ITEM_TYPE_BLOCKS, 2);
  itemst *stone = made(ITEM_TYPE_BOULDER, 3);
  const int32_t stone_id = stone->id;
  const reaction_resultst result = perform_reaction_job(reaction, workshop, &worker, -1, {stone}, {0});
  EXPECT_EQ(result.multiplier, 3);
  ASSERT_EQ(result.made_items.size(), 6u);
  for (itemst *item : result.made_items) {
    EXPECT_EQ(item->get_type(), ITEM_TYPE_BLOCKS);
    EXPECT_EQ(find_item_by_id(world.items.all_items, item->id), item);
    EXPECT_TRUE(item->has_general_ref(GENERAL_REF_BUILDING_HOLDER, workshop->id));
  }
  EXPECT_EQ(workshop->contained_items.size(), 6u);
  // The boulder stack went to nothing and left the world.
  EXPECT_EQ(find_item_by_id(world.items.all_items, stone_id), nullptr);
}

TEST_F(ReactionHost, NoWorkerOrWorkshopPerformsNothing)
{
  reagent("stone", 1);
  product(ITEM_TYPE_BLOCKS, 1);
  itemst *stone = made(ITEM_TYPE_BOULDER, 1);
  const size_t before = world.items.all_items.size();
  EXPECT_TRUE(perform_reaction_job(reaction, nullptr, &worker, -1, {stone}, {0}).made_items.empty());
  EXPECT_TRUE(perform_reaction_job(reaction, workshop, nullptr, -1, {stone}, {0}).made_items.empty());
  EXPECT_EQ(world.items.all_items.size(), before);
  EXPECT_EQ(stone->get_stack_size(), 1);
}

TEST_F(ReactionHost, ContainerRoomComesFromTheTypeLessWhatItHolds)
{
  itemst *bucket = made(ITEM_TYPE_BUCKET, 1);
  itemst *barrel = made(ITEM_TYPE_BARREL, 1);
  itemst *bar = made(ITEM_TYPE_BAR, 1);
  EXPECT_EQ(bucket->get_capacity(), 600);
  EXPECT_EQ(barrel->get_capacity(), 6000);
  EXPECT_EQ(bar->get_capacity(), 0);
  item_reaction_hostst host(&worker, workshop);
  host.move_into_container(*bar, *barrel);
  EXPECT_TRUE(barrel->has_general_ref(GENERAL_REF_CONTAINS_ITEM, bar->id));
  EXPECT_EQ(barrel->get_free_room(), 6000 - get_item_stack_volume(*bar));
  EXPECT_EQ(host.contained_items(*barrel), std::vector<itemst *>{bar});
  EXPECT_EQ(host.free_room(*bucket), 600);
}

}  // namespace

// Trade depots drop their hauling jobs once no caravan trades; shops count
// their owned time.
#include <gtest/gtest.h>

#include "keepstead/plotinfo.h"
#include "keepstead/visit_records.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/support/ground_item.h"
#include "units/unit.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Calls update_tick directly on a trade depot, a shop and a piece of display furniture, and checks
// the jobs, flags and counters each one leaves. The depot judges by the caravans in the global
// plotinfo, so the fixture deletes those records and clears the jobs after each test.
struct TradeUpdateTest : local_map_test {
  TradeUpdateTest() { make_map(1, 1, 1, 43); }
  ~TradeUpdateTest() override
  {
    for (caravan_recordst *c : plotinfo.caravans) delete c;
    plotinfo.caravans.clear();
    world.job_handler.clear();
  }
};

TEST_F(TradeUpdateTest, DepotHaulingJobsGoOnceTheLastCaravanStopsTrading)
{
  auto &depot = *static_cast<building_tradedepotst *>(building_handlerst_create_building(BUILDING_TYPE_TRADEDEPOT));
  jobst *haul = new_job();
  // Type 15 is the hauling job that must go when trading ends; type 66 below is a bystander that
  // must stay.
  haul->job_type = 15;
  haul->add_general_ref(GENERAL_REF_BUILDING_HOLDER, depot.id);
  depot.add_job(haul, false);
  jobst *other = new_job();
  other->job_type = 66;
  other->add_general_ref(GENERAL_REF_BUILDING_HOLDER, depot.id);
  depot.add_job(other, false);
  auto *caravan = new caravan_recordst();
  // The state stays 2 for the whole test, so the changes come from the flags alone.
  caravan->state = 2;
  plotinfo.caravans.push_back(caravan);
  depot.update_tick();
  EXPECT_EQ(depot.jobs.size(), 2u) << "a caravan still trades";
  // A tribute caravan and a robbed one still trade: only the done flag ends it.
  caravan->flags |= CARAVAN_FLAG_TRIBUTE | CARAVAN_FLAG_ROBBED;
  depot.update_tick();
  EXPECT_EQ(depot.jobs.size(), 2u) << "tribute is not the end of trading";
  caravan->flags |= CARAVAN_FLAG_DONE_TRADING;
  depot.update_tick();
  ASSERT_EQ(depot.jobs.size(), 1u) << "done trading, finished or not";
  EXPECT_EQ(depot.jobs[0], other);
}

TEST_F(TradeUpdateTest, AShopCountsOnlyOwnedTime)
{
  auto &shop = *static_cast<building_shopst *>(building_handlerst_create_building(BUILDING_TYPE_SHOP));
  shop.update_tick();
  EXPECT_EQ(shop.shop_count, 0);
  unitst owner;
  shop.owner = &owner;
  shop.update_tick();
  EXPECT_EQ(shop.shop_count, 1);
  // Set to the cap, where one more owned tick must not raise it.
  shop.shop_count = 200000000;
  shop.update_tick();
  EXPECT_EQ(shop.shop_count, 200000000);
  // The owner is a local object and the shop outlives it, so the pointer has to be dropped here.
  shop.owner = nullptr;
}

}  // namespace

namespace {

TEST_F(TradeUpdateTest, DisplayFurnitureMarksWhatItHoldsAndFetchesTheRest)
{
  world.walk_groups_dirty = true;
  auto &pedestal =
      *static_cast<building_display_furniturest *>(building_handlerst_create_building(BUILDING_TYPE_DISPLAY_FURNITURE));
  pedestal.x1 = pedestal.x2 = pedestal.centerx = 3;
  pedestal.y1 = pedestal.y2 = pedestal.centery = 3;
  pedestal.z = 0;
  pedestal.set_stage(pedestal.get_stage_count());
  auto *shown = new itemst_for_test();
  shown->id = 1000000;
  world.items.all_items.push_back(shown);
  // The shown item is both held and named in displayed_items, so it is flagged and needs no job.
  // The wanted item is only named, which makes the pedestal ask for job 238.
  pedestal.contained_items.push_back(new building_itemst{shown, 0});
  pedestal.displayed_items = {shown->id};
  pedestal.update_tick();
  EXPECT_TRUE(shown->flags & ITEM_FLAG_IN_BUILDING);
  EXPECT_TRUE(pedestal.jobs.empty()) << "an item already held makes no job";

  itemst *wanted = ground_item(1000001, 8, 8, 0);
  pedestal.displayed_items.push_back(wanted->id);
  pedestal.update_tick();
  ASSERT_EQ(pedestal.jobs.size(), 1u);
  EXPECT_EQ(pedestal.jobs[0]->job_type, 238);
  // Frees the entries, not the items: the shown item is still in the world's item list.
  for (building_itemst *entry : pedestal.contained_items) delete entry;
  pedestal.contained_items.clear();
}

}  // namespace

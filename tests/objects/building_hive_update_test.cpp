// Hives age their colony, make its products while lit (fewer where many hives
// keep the species) and ask for a colony when empty.
#include <gtest/gtest.h>

#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "world/map_block.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Runs one finished hive through update_tick and checks its counters, its contents and the jobs it
// queues. The fixture adds a species whose only product is two bars, and install_colony puts
// vermin of that species in the hive. The tests steer the hive through the light beside it, the
// items in it and hive_values: slot 0 holds what is wanted, slots 1 and 2 count ticks for the
// colony and its production, and slots 3 and 4 hold the waits before the next request.
struct HiveUpdateTest : local_map_test {
  creature_rawst *bee = new creature_rawst();
  int16_t race = 0;
  building_hivest *hive = nullptr;
  HiveUpdateTest()
  {
    make_map(1, 1, 1, 43);
    // The product lists run in parallel: entry 0 of each describes the same product, so a product
    // added to one list needs an entry in all of them.
    bee->hive_products.number = {2};
    bee->hive_products.time = {1};
    bee->hive_product_item_type = {ITEM_TYPE_BAR};
    bee->hive_product_item_subtype = {-1};
    bee->hive_product_mat_type = {-1};
    bee->hive_product_mat_index = {-1};
    world.raws.creatures.creatures.push_back(bee);
    race = int16_t(world.raws.creatures.creatures.size() - 1);
    hive = static_cast<building_hivest *>(building_handlerst_create_building(BUILDING_TYPE_HIVE));
    hive->x1 = hive->x2 = hive->centerx = 5;
    hive->y1 = hive->y2 = hive->centery = 5;
    hive->z = 0;
    hive->set_stage(hive->get_stage_count());
  }
  ~HiveUpdateTest() override
  {
    // This removes the last creature, so the species must still be at the end of the list here. It
    // leaves the list before it is deleted, so that no dead pointer stays behind.
    world.raws.creatures.creatures.pop_back();
    delete bee;
    world.job_handler.clear();
  }
  void install_colony()
  {
    auto *colony = new item_verminst(false);
    colony->race = race;
    hive->add_contained_item(colony);
    colony->flags |= ITEM_FLAG_IN_BUILDING;
  }
  int32_t products() const
  {
    int32_t n = 0;
    for (const building_itemst *entry : hive->contained_items)
      if (entry->item->get_type() == ITEM_TYPE_BAR) ++n;
    return n;
  }
};

TEST(HiveSpecies, ProductionFallsAboveFortyHivesAndStopsAtSixty)
{
  for (int32_t roll : {0, 50, 99}) EXPECT_TRUE(hive_species_allows(40, roll));
  // Each hive above 40 takes away 5 more rolls of 100: 41 hives refuse rolls 0 to 4, 59 refuse 0
  // to 94 (19 times 5), and 60 refuse them all.
  EXPECT_FALSE(hive_species_allows(41, 4));
  EXPECT_TRUE(hive_species_allows(41, 5)) << "95 of 100 rolls";
  EXPECT_TRUE(hive_species_allows(59, 95));
  for (int32_t roll : {0, 99}) EXPECT_FALSE(hive_species_allows(60, roll));
}

TEST_F(HiveUpdateTest, AnUnlitHiveAgesButMakesNothing)
{
  install_colony();
  hive->update_tick();
  hive->update_tick();
  EXPECT_EQ(hive->hive_values[1], 2);
  EXPECT_EQ(hive->hive_values[2], 0);
  EXPECT_EQ(products(), 0);
  EXPECT_TRUE(hive->jobs.empty()) << "a colony is present: no install job";
}

TEST_F(HiveUpdateTest, ALitHiveMakesItsProductsUpToTheirNumber)
{
  install_colony();
  designation(5, 6, 0) |= 0x4000;  // light beside the hive
  for (int i = 0; i < 5; ++i) hive->update_tick();
  // Five ticks at a time of 1 would be enough for more than two bars, so the number 2 acts as a
  // cap, while the production counter runs on to 5.
  EXPECT_EQ(products(), 2);
  EXPECT_EQ(hive->hive_values[2], 5);
}

TEST_F(HiveUpdateTest, AnEmptyHiveAsksForAColonyEvery1200Ticks)
{
  hive->update_tick();
  ASSERT_EQ(hive->jobs.size(), 1u);
  EXPECT_EQ(hive->jobs[0]->job_type, 218);
  EXPECT_EQ(hive->hive_values[3], 1200);
  // The job goes on the next tick, although the wait of 1200 has only just begun.
  hive->hive_values[0] = 0;  // no longer wanted
  hive->update_tick();
  EXPECT_TRUE(hive->jobs.empty());
}

TEST_F(HiveUpdateTest, AFullHiveAsksForItsProductsToBeCollectedWithABagForEachPowder)
{
  bee->hive_products.number = {1, 1};
  bee->hive_products.time = {1, 1};
  bee->hive_product_item_type = {ITEM_TYPE_BAR, ITEM_TYPE_POWDER_MISC};
  bee->hive_product_item_subtype = {-1, -1};
  bee->hive_product_mat_type = {-1, -1};
  bee->hive_product_mat_index = {-1, -1};
  hive->hive_values[0] = 0x2;  // gather products
  // Putting every tile in one walk group makes the bag, laid at 8, 8 later, count as reachable
  // from the hive. The dirty flag is cleared so that the groups set by hand stand.
  for (map_blockst *b : world.map_blocks)
    for (auto &column : b->walk_group)
      for (uint32_t &g : column) g = 1;
  world.walk_groups_dirty = false;
  install_colony();
  const auto put_in = [&](int16_t type) {
    itemst *product = item_handlerst_create_item(type, -1, -1, -1, -1, true);
    // A failed ASSERT returns only from this lambda, which must therefore return nothing; the test
    // itself would go on.
    ASSERT_NE(product, nullptr);
    product->add_to_world_lists(true);
    hive->add_contained_item(product);
    product->flags |= ITEM_FLAG_IN_BUILDING;
  };
  put_in(ITEM_TYPE_BAR);
  hive->update_tick();
  EXPECT_TRUE(hive->jobs.empty()) << "the powder is not made yet";
  EXPECT_EQ(hive->hive_values[4], 1200);
  put_in(ITEM_TYPE_POWDER_MISC);
  // The failed try has started a wait of 1200 ticks; setting it to 0 lets the next tick try again
  // at once.
  hive->hive_values[4] = 0;
  hive->update_tick();
  EXPECT_TRUE(hive->jobs.empty()) << "no bag to carry the powder";
  auto *bag = new item_bagst(false);
  bag->add_to_world_lists(true);
  bag->move_to_ground(8, 8, 0);
  // The try without a bag started the wait again. These 1200 ticks only count it down, and the one
  // after them finds the bag and queues the job.
  for (int i = 0; i < 1200; ++i) hive->update_tick();
  EXPECT_TRUE(hive->jobs.empty()) << "the delay runs first";
  hive->update_tick();
  ASSERT_EQ(hive->jobs.size(), 1u);
  EXPECT_EQ(hive->jobs[0]->job_type, 219);
  ASSERT_EQ(hive->jobs[0]->items.size(), 1u);
  EXPECT_EQ(hive->jobs[0]->items[0]->item, bag);
  hive->hive_values[0] = 0;
  hive->update_tick();
  EXPECT_TRUE(hive->jobs.empty()) << "gathering turned off drops the job";
}

}  // namespace

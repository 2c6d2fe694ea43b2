// A site's building plans carried out by the labour of the groups that
// stayed there: removals first and for one job, then the plans by order, each
// from an item lying at the site; the plans saved with the site.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/compressed_file.h"
#include "core/version.h"
#include "defs/item_types.h"
#include "history/site_block_plan.h"
#include "history/site_plans.h"
#include "history/site_refresh.h"
#include "history/world_site.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "world/constructions.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"
#include "worldgen/world_data.h"

namespace {

constexpr uint16_t FLOOR = TILETYPE_LAYER_FLOOR_1;

// A 48 x 48 floor on level 1 over a floor on level 0, the site covering it.
struct site_plans_test : local_map_test {
  world_sitest *site = new world_sitest();
  // The counter is global and buildings made from plans may advance it, so it is put back for the
  // tests that follow.
  int32_t saved_next_building = next_building_global_id;

  site_plans_test()
  {
    // Blocks are 16 tiles wide, so three by three of them make the 48 x 48 area. Level 2 is then
    // opened up to leave nothing above the site's floor.
    make_map(3, 3, 3, FLOOR);
    for (int16_t x = 0; x < 48; ++x)
      for (int16_t y = 0; y < 48; ++y) set_tile(x, y, 2, TILETYPE_OPEN_SPACE);
    world.world_data = new world_datast();
    site->id = 7;
    world.world_data->sites.push_back(site);
  }
  ~site_plans_test() override
  {
    // This runs before the base fixture's destructor, while the map the constructions stand on is
    // still there. Taking them from the back works because each removal shortens the list.
    while (!world.constructions.empty())
      remove_construction(world, world.constructions.back()->x, world.constructions.back()->y,
                          world.constructions.back()->z);
    next_building_global_id = saved_next_building;
  }

  // Makes the record on first use, for block (0, 0) on level 1, so tests must keep their planned
  // tiles within that block. The work drops a record once its plans are done, after which this
  // would make a new, empty one; don't hold the reference across a call that may finish them.
  site_block_planst &plan()
  {
    if (site->block_plans.empty()) {
      auto *record = new site_block_planst();
      record->block_x = record->block_y = 0;
      record->block_z = 1;
      site->block_plans.push_back(record);
    }
    return *site->block_plans.front();
  }
  void plan_wall(int16_t x, int16_t y, int32_t order)
  {
    const size_t t = size_t(site_block_planst::tile_index(x, y));
    plan().construction[t] = BUILDING_TYPE_CONSTRUCTION;
    plan().construction_kind[t] = 1;
    plan().construction_order[t] = order;
  }
  void plan_building(int16_t x, int16_t y, int32_t type, int32_t order)
  {
    const size_t t = size_t(site_block_planst::tile_index(x, y));
    plan().building_type[t] = type;
    plan().building_order[t] = order;
  }
  static itemst *lay(int16_t type, int16_t x, int16_t y)
  {
    // Items go on level 1 like the plans, since a plan is carried out only with an item lying at
    // the site.
    itemst *item = item_handlerst_create_item(type, -1, 0, -1, -1, false);
    item->add_to_world_lists(true);
    item->move_to_ground(x, y, 1);
    return item;
  }
  static buildingst *building_at(int16_t x, int16_t y, int16_t type)
  {
    for (buildingst *b : world.building_handler.all)
      if (b->get_type() == type && b->z == 1 && b->covers_tile(x, y)) return b;
    return nullptr;
  }
};

TEST_F(site_plans_test, ARemovalTakesOneJobBeforeAnythingIsBuilt)
{
  lay(ITEM_TYPE_WOOD, 20, 20);
  plan_wall(5, 5, 0);
  plan().pending_removals[size_t(site_block_planst::tile_index(9, 9))] = 1;
  set_tile(9, 9, 1, TILETYPE_CONSTRUCTED_PILLAR);
  // The third argument is the number of jobs the labour allows, and the fourth is the race given
  // to finished buildings. The wall has its wood and the smallest order, yet the removal takes the
  // only job.
  carry_out_site_plans(world, site, 1, 3);
  EXPECT_FALSE(tiletype_is_construction(world.get_tiletype(9, 9, 1))) << "the construction was taken away";
  EXPECT_EQ(world.get_tiletype(5, 5, 1), FLOOR) << "the one job went to the removal";
  carry_out_site_plans(world, site, 1, 3);
  EXPECT_TRUE(tiletype_is_construction(world.get_tiletype(5, 5, 1)));
  EXPECT_TRUE(site->block_plans.empty()) << "a record without plans goes";
  EXPECT_TRUE(world.walk_groups_dirty);
}

TEST_F(site_plans_test, AConstructionOfTheSameOrderComesBeforeABuilding)
{
  lay(ITEM_TYPE_WOOD, 20, 20);
  lay(ITEM_TYPE_CHAIR, 21, 20);
  // The chair is planned before the wall and both have order 2, so the wall cannot win merely by
  // having been entered first.
  plan_building(8, 8, BUILDING_TYPE_CHAIR, 2);
  plan_wall(5, 5, 2);
  carry_out_site_plans(world, site, 1, 3);
  EXPECT_TRUE(tiletype_is_construction(world.get_tiletype(5, 5, 1)));
  EXPECT_EQ(building_at(8, 8, BUILDING_TYPE_CHAIR), nullptr);
  carry_out_site_plans(world, site, 1, 3);
  buildingst *chair = building_at(8, 8, BUILDING_TYPE_CHAIR);
  ASSERT_NE(chair, nullptr);
  EXPECT_EQ(chair->race, 3);
  // A building from a plan stands finished at once, with no building stage left for anyone to work
  // through.
  EXPECT_TRUE(chair->is_complete());
}

TEST_F(site_plans_test, AnUnsupportedPlanOfTheSmallestOrderStopsTheWork)
{
  lay(ITEM_TYPE_WOOD, 20, 20);
  // Open on both x sides and nothing holding it up from below.
  for (int16_t y = 4; y <= 6; ++y) {
    set_tile(4, y, 1, TILETYPE_OPEN_SPACE);
    set_tile(6, y, 1, TILETYPE_OPEN_SPACE);
  }
  plan_wall(5, 5, 0);
  plan_wall(12, 12, 1);
  // Five jobs and a log are at hand, so neither labour nor material explains why the second wall
  // is not built.
  carry_out_site_plans(world, site, 5, 3);
  EXPECT_EQ(world.get_tiletype(5, 5, 1), FLOOR);
  EXPECT_EQ(world.get_tiletype(12, 12, 1), FLOOR) << "the later plan waits behind the unsupported one";
  // The mark is for plans that lack an item. An unsupported plan gets none, so it goes on holding
  // back the later orders.
  EXPECT_EQ(plan().tried[size_t(site_block_planst::tile_index(5, 5))], 0) << "neither built nor marked";
}

TEST_F(site_plans_test, APlanWithoutAnItemIsMarkedAndTheNextOrderIsBuilt)
{
  lay(ITEM_TYPE_WOOD, 20, 20);
  plan_building(8, 8, BUILDING_TYPE_BED, 0);  // no bed lies at the site
  plan_wall(5, 5, 1);
  // The bed has the smaller order and there is only one job, so the wall can be built only if a
  // plan without an item costs no labour.
  carry_out_site_plans(world, site, 1, 3);
  EXPECT_TRUE(tiletype_is_construction(world.get_tiletype(5, 5, 1)));
  EXPECT_EQ(plan().building_type[size_t(site_block_planst::tile_index(8, 8))], BUILDING_TYPE_BED)
      << "the bed waits for the next load";
}

TEST_F(site_plans_test, AConstructionMovesTheLooseItemsOnItsTileAside)
{
  itemst *log = lay(ITEM_TYPE_WOOD, 20, 20);
  itemst *stone = lay(ITEM_TYPE_ROCK, 5, 5);
  plan_wall(5, 5, 0);
  carry_out_site_plans(world, site, 1, 3);
  EXPECT_TRUE(tiletype_is_construction(world.get_tiletype(5, 5, 1)));
  EXPECT_FALSE(log->flags & ITEM_FLAG_ON_GROUND) << "the log went into the wall";
  EXPECT_TRUE(stone->flags & ITEM_FLAG_ON_GROUND);
  // The stone must leave the tile the wall now fills and still lie on the ground; a change in
  // either coordinate is enough.
  EXPECT_FALSE(stone->pos.x == 5 && stone->pos.y == 5);
}

TEST_F(site_plans_test, TheRefreshSpendsWholeFiftiesOfLabourAndKeepsTheRest)
{
  lay(ITEM_TYPE_WOOD, 20, 20);
  lay(ITEM_TYPE_WOOD, 21, 20);
  plan_wall(5, 5, 0);
  plan_wall(6, 5, 0);
  // Puts the site on the loaded area's own region tile, because the refresh works from the site's
  // world position, unlike the direct calls above.
  site->global_x1 = site->global_x2 = world.region_x;
  site->global_y1 = site->global_y2 = world.region_y;
  site_visit_clocks(*site).labour_points = 149;
  refresh_site_on_load(world, *site, true);
  EXPECT_TRUE(tiletype_is_construction(world.get_tiletype(5, 5, 1)));
  EXPECT_TRUE(tiletype_is_construction(world.get_tiletype(6, 5, 1)));
  // Each job costs 50 points: 149 pays for two, one for each wall, and the remaining 49 carry over
  // to a later visit.
  EXPECT_EQ(site_visit_clocks(*site).labour_points, 49);
}

}  // namespace

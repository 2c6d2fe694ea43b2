// Collecting sand: the nearest empty bag, fetched; the zone tile beside sand
// chosen and the neighbour's sand put into the bag; no bag or no active zone
// ends the job for good.

#include <gtest/gtest.h>

#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "objects/job_kind_steps.h"
#include "objects/support/area_buildings.h"
#include "support/job_worker.h"
#include "units/unit_records.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_geography.h"

namespace {

// Runs the sand job through its stages, one call of the step at a time, with the worker moved by
// hand between calls. The step first claims and fetches an empty bag, then picks a site in an
// active zone, works there and puts the powder into the bag. The fixture sets the repeat flag on
// the job, so that a test can see it cleared when the job cannot go on.
class sand_collecting : public job_worker_test {
protected:
  sand_collecting()
  {
    // Stone floor, every tile in one walk group.
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    for (map_blockst *b : world.map_blocks)
      for (auto &row : b->walk_group)
        for (uint32_t &g : row) g = 1;
    set_up_worker(3, 3, 0, 24);
    job->flags |= JOB_FLAG_REPEAT;
    set_grasps(1);
  }
  itemst *bag_at(int16_t x, int16_t y)
  {
    itemst *bag = new item_bagst(false);
    bag->move_to_ground(x, y, 0);
    bag->add_to_world_lists(true);
    return bag;
  }
  // Sand soil under (8, 5), the rest of the map stone.
  static void lay_sand_at_8_5()
  {
    // The layer's material 0 is an index into the inorganics, so the sand must be the first one
    // pushed. The filled bag is later checked for material index 0 for the same reason.
    auto *sand = new inorganic_rawst();
    sand->flags.set_flag(INORGANIC_SOIL);
    sand->flags.set_flag(INORGANIC_SOIL_SAND);
    world.raws.inorganics.inorganics.push_back(sand);
    world.world_data = new world_datast();
    world.world_data->allocate(1, 1);
    auto *geo = new world_geo_biomest();
    geo->layers.push_back(new world_geo_layerst());
    geo->layers.back()->material = 0;
    world.world_data->geo_biomes.push_back(geo);
    auto *details = new region_detailsst();
    details->pos_x = details->pos_y = 0;
    world.world_data->region_details.push_back(details);
    set_tile(8, 5, 0, 257);
  }
  static building_civzonest *sand_zone(bool active)
  {
    // The zone covers (5, 5) to (7, 5), so only its last tile touches the sand at (8, 5). Whether
    // it is active is the one difference between the two uses.
    auto *zone = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, 5, 5, 7, 5);
    zone->set_zone_type(84);
    if (active) zone->zone_flags |= CIVZONE_FLAG_ACTIVE;
    zone->add_to_kind_lists(true);
    return zone;
  }
};

TEST_F(sand_collecting, TheNearestEmptyBagIsFetchedThenTheSandBesideTheZoneFillsIt)
{
  // From the worker at (3, 3) the bags are 1, 6 and 2 tiles away. The nearest one is filled first,
  // so the right answer is the second nearest, and it is listed last.
  itemst *full = bag_at(3, 4);
  move_item_into_container(*new item_barst(false), *full);
  bag_at(9, 3);
  itemst *near = bag_at(5, 3);
  job_collect_sand(worker, nullptr);
  ASSERT_EQ(job->items.size(), 1u);
  EXPECT_EQ(job->items[0]->item, near) << "a bag holding something is never taken";

  job_collect_sand(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 5);
  worker.pos.x = 5;
  job_collect_sand(worker, nullptr);
  ASSERT_EQ(worker.get_hauled_item(), near);
  EXPECT_EQ(job->pos.x, -30000) << "no site yet";

  lay_sand_at_8_5();
  sand_zone(true);
  job_collect_sand(worker, nullptr);
  EXPECT_EQ(job->pos.x, 7) << "the zone tile beside the sand";
  worker.pos.x = 7, worker.pos.y = 5;
  job_collect_sand(worker, nullptr);
  EXPECT_GE(job->completion_timer, 0) << "the work begins";
  // Setting the timer to 0 skips the wait, so the next call finishes the work.
  job->completion_timer = 0;
  job_collect_sand(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  itemst *powder = near->get_ref_item(GENERAL_REF_CONTAINS_ITEM);
  ASSERT_NE(powder, nullptr);
  EXPECT_EQ(powder->get_type(), ITEM_TYPE_POWDER_MISC);
  EXPECT_EQ(powder->get_mat_type(), 0);
  EXPECT_EQ(powder->get_mat_index(), 0);
}

// Two ways to fail, tried in turn. The first call finds no bag and ends the job, so the second
// half needs a new job made by hand. Its bag lies under the worker: one call claims it, the next
// picks it up without a walk, and the third finds no active zone.
TEST_F(sand_collecting, WithoutABagOrAnActiveZoneTheJobEndsAndStopsRepeating)
{
  job_collect_sand(worker, nullptr);
  EXPECT_EQ(job->flags & JOB_FLAG_REPEAT, 0u);
  EXPECT_EQ(worker.current_job, nullptr) << "Need empty bag";

  job = new_job();
  job->job_type = 24;
  job->flags |= JOB_FLAG_REPEAT;
  worker.current_job = job;
  itemst *bag = bag_at(3, 3);
  lay_sand_at_8_5();
  sand_zone(false);
  job_collect_sand(worker, nullptr);
  job_collect_sand(worker, nullptr);
  ASSERT_EQ(worker.get_hauled_item(), bag);
  job_collect_sand(worker, nullptr);
  EXPECT_EQ(job->flags & JOB_FLAG_REPEAT, 0u);
  EXPECT_EQ(worker.current_job, nullptr) << "a suspended zone is not searched";
}

}  // namespace

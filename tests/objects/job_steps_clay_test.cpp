// Collecting clay from an active clay collection zone, and putting an item on
// display: where the worker must stand to set it in.

#include <gtest/gtest.h>

#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/job_kind_steps.h"
#include "objects/job_steps_clay.h"
#include "objects/support/area_buildings.h"
#include "support/job_worker.h"
#include "units/unit_records.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_geography.h"

namespace {

// Steps through two jobs, collecting clay and putting an item on display, by calling their step
// functions and moving the worker by hand between calls. The clay tests build the ground first:
// one block of floor, one tile of clay and a zone next to it. The collecting job then picks a zone
// tile, sends the worker there, works and leaves a boulder in its hands. The display test uses a
// one-tile table as the building and follows an item from the ground to the worker's hands and
// into the table.
class clay_collecting : public job_worker_test {
protected:
  clay_collecting()
  {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    // With every tile in walk group 1 the whole floor is connected, so the worker can reach
    // whichever zone tile is chosen.
    for (map_blockst *b : world.map_blocks)
      for (auto &row : b->walk_group)
        for (uint32_t &g : row) g = 1;
    set_up_worker(3, 3, 0, JOB_COLLECT_CLAY);
    job->flags |= JOB_FLAG_REPEAT;
  }
  // Clay soil (a material that fires) under (8, 5), the rest stone.
  static void lay_clay_at_8_5()
  {
    auto *clay = new inorganic_rawst();
    clay->flags.set_flag(INORGANIC_SOIL);
    clay->material.reaction_class.push_back("FIRED_MAT");
    world.raws.inorganics.inorganics.push_back(clay);
    world.world_data = new world_datast();
    world.world_data->allocate(1, 1);
    auto *geo = new world_geo_biomest();
    geo->layers.push_back(new world_geo_layerst());
    // Material 0 is the first inorganic, the clay pushed above; the same 0 comes back as the
    // boulder's material index.
    geo->layers.back()->material = 0;
    world.world_data->geo_biomes.push_back(geo);
    auto *details = new region_detailsst();
    details->pos_x = details->pos_y = 0;
    world.world_data->region_details.push_back(details);
    set_tile(8, 5, 0, 257);
  }
  static void clay_zone(bool active)
  {
    auto *zone = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, 5, 5, 7, 5);
    // The zone is one row, x 5 to 7 at y 5, and leaves out the clay at (8, 5); only (7, 5) touches
    // it.
    zone->set_zone_type(89);
    if (active) zone->zone_flags |= CIVZONE_FLAG_ACTIVE;
    zone->add_to_kind_lists(true);
  }
};

TEST_F(clay_collecting, TheZoneTileBesideClayIsWorkedAndABoulderCarriedOff)
{
  lay_clay_at_8_5();
  clay_zone(true);
  job_collect_clay(worker, nullptr);
  ASSERT_EQ(job->pos.x, 7) << "the zone tile beside the clay";
  job_collect_clay(worker, nullptr);
  EXPECT_EQ(worker.path_goal_kind, 165);
  worker.pos.x = 7, worker.pos.y = 5;
  job_collect_clay(worker, nullptr);
  EXPECT_GE(job->completion_timer, 0) << "the work begins";
  job->completion_timer = 0;
  job_collect_clay(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  itemst *boulder = worker.get_hauled_item();
  ASSERT_NE(boulder, nullptr);
  EXPECT_EQ(boulder->get_type(), ITEM_TYPE_BOULDER);
  EXPECT_EQ(boulder->get_mat_type(), 0);
  EXPECT_EQ(boulder->get_mat_index(), 0);
}

TEST_F(clay_collecting, ASuspendedZoneIsNotSearchedAndTheJobStopsRepeating)
{
  // The clay is there, so only the zone not being active can make the search fail.
  lay_clay_at_8_5();
  clay_zone(false);
  job_collect_clay(worker, nullptr);
  EXPECT_EQ(job->flags & JOB_FLAG_REPEAT, 0u);
  EXPECT_EQ(worker.current_job, nullptr);
}

class display : public job_worker_test {
protected:
  buildingst *shelf = nullptr;
  itemst *item = nullptr;

  display()
  {
    make_walkable_floor();
    set_up_worker(3, 3, 0, 238);
    shelf = building_handlerst_create_building(BUILDING_TYPE_TABLE);
    shelf->x1 = shelf->x2 = shelf->centerx = 6;
    shelf->y1 = shelf->y2 = shelf->centery = 6;
    shelf->z = 0;
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, shelf->id);
    item = item_handlerst_create_item(ITEM_TYPE_FIGURINE, -1, 0, 0, -1, false);
    item->move_to_ground(3, 4, 0);
    item->add_to_world_lists(true);
    job->add_item(item, 2, -1, 0);
  }
};

TEST_F(display, TheItemIsSetInFromASideNeighbourButNotFromADiagonal)
{
  job_put_item_on_display(worker, nullptr);
  ASSERT_EQ(worker.get_hauled_item(), item) << "beside it: taken up";
  worker.pos.x = 7, worker.pos.y = 7;  // diagonal to the shelf
  // The goal is the tile the worker already stands on, as after a finished walk. (7, 7) touches
  // the table at (6, 6) only by its corner, so the step must set a new goal rather than place the
  // item.
  worker.path_goal.x = 7, worker.path_goal.y = 7, worker.path_goal.z = 0;
  job_put_item_on_display(worker, nullptr);
  EXPECT_EQ(worker.current_job, job);
  EXPECT_EQ(worker.path_goal.x, 6) << "sent into the building";
  worker.pos.x = 7, worker.pos.y = 6;  // east of it
  job_put_item_on_display(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_TRUE(item->flags & ITEM_FLAG_IN_BUILDING);
  ASSERT_FALSE(shelf->contained_items.empty());
  EXPECT_EQ(shelf->contained_items.back()->item, item);
}

}  // namespace

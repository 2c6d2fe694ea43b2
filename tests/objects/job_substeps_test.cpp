// The shared job sub-steps: claims, fetching, walking to buildings and
// units, and filling a bucket with water.

#include <gtest/gtest.h>

#include "support/job_worker.h"
#include "defs/item_types.h"
#include "objects/building.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/job_substeps.h"
#include "objects/job_water.h"
#include "support/item_links.h"
#include "units/unit.h"

namespace {

struct plain_building : buildingst {};

// The sub-steps share one convention: true means the call has used up the worker's turn, by
// walking, acting or cancelling the job, and false means this part is done and the caller may go
// on. After true the job may be gone.
class job_substeps : public job_worker_test {
protected:
  job_substeps()
  {
    make_map(1, 1, 2, TILETYPE_OPEN_SPACE);
    set_up_worker(4, 4, 1, 174);  // Fill aquarium: a container job
  }
  itemst *on_ground(itemst *item, int16_t x, int16_t y, int16_t z)
  {
    item->move_to_ground(x, y, z);
    return item;
  }
};

TEST_F(job_substeps, AClaimDoesNotSearchWhenItsSlotIsTaken)
{
  itemst *stone = on_ground(new item_boulderst(false), 4, 4, 1);
  // Only the presence of an item in the slot counts, not its kind. Callers therefore have to claim
  // their items in slot order.
  job->add_item(stone, 1, -1, 0);
  EXPECT_FALSE(job_get_empty_bucket(worker));
  ASSERT_EQ(job->items.size(), 1u);
  EXPECT_EQ(job->items[0]->item, stone) << "not a bucket, and yet kept";
}

TEST_F(job_substeps, AClaimThatFindsNothingCancelsForGood)
{
  job->flags |= JOB_FLAG_REPEAT;
  // The id is saved first because the cancelled job may no longer exist; it is looked up by id,
  // never through the old pointer.
  const int32_t id = job->id;
  EXPECT_TRUE(job_get_empty_bucket(worker));
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(world.job_handler.find_job(id), nullptr) << "a repeating job is not requeued";
}

TEST_F(job_substeps, FetchWalksToTheItemThenPicksItUp)
{
  itemst *bucket = on_ground(new item_bucketst(false), 7, 4, 1);
  job->add_item(bucket, 1, -1, 0);
  // The bucket is three tiles away, so the first call only sets the path goal. Once the worker
  // stands on its tile, the same call picks it up and answers false.
  EXPECT_TRUE(job_fetch_item(worker, 0));
  EXPECT_EQ(worker.path_goal.x, 7);
  worker.pos.x = 7;
  EXPECT_FALSE(job_fetch_item(worker, 0));
  EXPECT_EQ(worker.get_hauled_item(), bucket);
  EXPECT_FALSE(job_fetch_item(worker, 0)) << "already hauled";

  EXPECT_TRUE(job_fetch_item(worker, 1)) << "no item at that slot";
  EXPECT_EQ(worker.current_job, nullptr);
}

TEST_F(job_substeps, ArrivalAtABuildingIsItsCentreAndBesideAUnitItsNeighbours)
{
  plain_building well;
  // The worker at (4, 4) is one tile from the centre. For a building that is not close enough,
  // whereas a unit only has to be on a neighbouring tile.
  well.centerx = 5, well.centery = 4, well.z = 1;
  EXPECT_TRUE(job_go_to_building(worker, &well)) << "next to the centre is not there";
  worker.pos.x = 5;
  EXPECT_FALSE(job_go_to_building(worker, &well));

  unitst other;
  // From (5, 4) this is a diagonal neighbour, so no walking is needed. On level 0 the same x and y
  // no longer count as beside the worker, and the path goal takes the unit's level.
  other.pos.x = 6, other.pos.y = 5, other.pos.z = 1;
  EXPECT_FALSE(job_go_next_to_unit(worker, &other)) << "diagonal";
  other.pos.z = 0;
  EXPECT_TRUE(job_go_next_to_unit(worker, &other)) << "another level";
  EXPECT_EQ(worker.path_goal.z, 0);
  EXPECT_TRUE(job_go_next_to_unit(worker, nullptr));
  EXPECT_EQ(worker.current_job, nullptr) << "no unit cancels the job";
}

TEST_F(job_substeps, ABucketWithWaterAndAStoneIsEmptiedFirst)
{
  itemst *bucket = new item_bucketst(false), *water = new item_liquid_miscst(false);
  itemst *stone = new item_boulderst(false);
  // The worker stands on a floor, where what it empties comes to rest.
  set_tile(4, 4, 1, TILETYPE_LAYER_FLOOR_1);
  water->set_mat_type(6);
  put_item_in(*bucket, *water);
  put_item_in(*bucket, *stone);
  job->add_item(bucket, 1, -1, 0);
  // The bucket has to be in the worker's hands as well as in the job's slot 0, otherwise the step
  // would have to fetch it first.
  worker.add_inventory_item(bucket, 0, -1, -1, true);
  ASSERT_EQ(worker.get_hauled_item(), bucket);
  // Emptying takes the whole call: the contents come out, nothing is filled yet, and true asks for
  // another turn.
  EXPECT_TRUE(job_fill_bucket_with_water(worker, 0));
  EXPECT_FALSE(bucket->has_general_ref_kind(GENERAL_REF_CONTAINS_ITEM));
  EXPECT_TRUE(stone->flags & ITEM_FLAG_ON_GROUND);
  EXPECT_EQ(stone->pos.x, 4);
}

TEST_F(job_substeps, AnEmptyBucketIsFilledFromTheWaterBelowAndThenDone)
{
  itemst *bucket = new item_bucketst(false);
  job->add_item(bucket, 1, -1, 0);
  worker.add_inventory_item(bucket, 0, -1, -1, true);
  EXPECT_TRUE(job_fill_bucket_with_water(worker, 0));
  EXPECT_EQ(worker.current_job, nullptr) << "no well and no water finder: no water source";

  // The failed search cancelled the first job, so a new one is needed; the worker still holds the
  // bucket.
  job = new_job();
  job->job_type = 174;
  worker.current_job = job;
  job->add_item(bucket, 1, -1, 0);
  set_liquid_at(5, 4, 0, 3, 0);
  // Setting the goal by hand takes the place of a search for water. The worker is already on the
  // goal tile, so the call draws at once from the neighbouring tile one level down: ten units for
  // one level, 3 to 2. The next call finds the bucket filled and answers false.
  worker.set_path_goal(4, 4, 1, PATH_GOAL_WATER_TILE);
  EXPECT_TRUE(job_fill_bucket_with_water(worker, 0));
  EXPECT_EQ(count_water_units(*bucket), 10) << "as much as the bucket holds";
  EXPECT_EQ(world.get_water_level(5, 4, 0), 2) << "the source loses a level";
  EXPECT_FALSE(job_fill_bucket_with_water(worker, 0));
}

}  // namespace

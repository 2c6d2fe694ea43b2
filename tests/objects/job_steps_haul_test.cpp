// Hauling to storage: where a carry job ends at the pick-up, the drop-off
// checks, and the order in which a container job gathers its contents.

#include <gtest/gtest.h>

#include "support/job_worker.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "units/unit.h"
#include "world/standing_orders.h"
#include "units/unit_action.h"
#include "units/unit_records.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Steps the carrying jobs call by call and reads the worker's load, its goal and the job after
// each. A haul picks up its item, then either ends there or walks on to the drop-off at (9, 9),
// depending on job type and flags. A container job instead collects its contents one after
// another, and a wheelbarrow haul moves the worker and the barrow together. The fixture's first
// job is only a filler; give replaces it with the type under test and must come before items are
// added.
class hauling : public job_worker_test {
protected:
  hauling()
  {
    make_walkable_floor();
    set_up_worker(2, 2, 0, -1);
    set_grasps(2);
  }
  itemst *item_at(int16_t x, int16_t y)
  {
    itemst *item = new item_boulderst(false);
    item->move_to_ground(x, y, 0);
    return item;
  }
  void give(int16_t type, uint32_t flags = 0)
  {
    job = new_job();
    job->job_type = type;
    job->flags |= flags;
    job->pos.x = 9, job->pos.y = 9, job->pos.z = 0;
    worker.current_job = job;
  }
};

TEST_F(hauling, SomeCarryJobsEndAtThePickUpUnlessTheyMustBeDelivered)
{
  // Type 41 appears twice: plain, it ends at the pick-up, but with bit 14 set it must go on to the
  // drop-off.
  struct { int16_t type; uint32_t flags; bool ends; } cases[] = {
      {41, 0, true}, {42, 0, true}, {52, 0, true}, {38, 0, true},
      {41, 1u << 14, false}, {36, 0, false}, {37, 0, false}, {40, 0, false}, {242, 0, false},
  };
  for (const auto &c : cases) {
    give(c.type, c.flags);
    // On the worker's own tile, so the first call is already the pick-up.
    itemst *item = item_at(2, 2);
    job->add_item(item, JOB_ROLE_HAULED, -1, -1);
    if (c.type == 38) job_store_in_stockpile(worker, nullptr);
    else job_carry_item(worker, nullptr);
    EXPECT_EQ(worker.get_hauled_item(), item) << c.type;
    EXPECT_EQ(worker.current_job == nullptr, c.ends) << c.type;
    if (!c.ends) {
      // The second call, now with the item in hand, gives the walk to the drop-off.
      job_carry_item(worker, nullptr);
      EXPECT_EQ(worker.path_goal.x, 9) << "on to the drop-off";
    }
    while (!worker.inventory.empty()) worker.remove_inventory_item(0);
    worker.current_job = nullptr;
    // The worker is shared by the cases, so load, job and goal are all cleared. A goal of 9 left
    // over would make the next check pass without an order.
    worker.clear_path();
  }
}

TEST_F(hauling, AForeignLoadIsDroppedAndABadDropOffEndsTheJob)
{
  give(36);
  itemst *other = item_at(2, 2);
  // Carried in the hauling mode but not part of the job, which is what makes it a foreign load to
  // be put down.
  worker.add_inventory_item(other, 0, -1, -1, true);
  itemst *item = item_at(5, 2);
  job->add_item(item, JOB_ROLE_HAULED, -1, -1);
  job_carry_item(worker, nullptr);
  EXPECT_EQ(worker.get_hauled_item(), nullptr);
  EXPECT_TRUE(other->flags & ITEM_FLAG_ON_GROUND);
  EXPECT_EQ(worker.path_goal.x, 5);

  job->pos.x = -30000;
  // The id is read beforehand because the job is removed from the handler by the call, and its
  // pointer must not be used after that.
  const int32_t id = job->id;
  job_carry_item(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(world.job_handler.find_job(id), nullptr);
}

TEST_F(hauling, AContainerJobFetchesTheNamedItemFirstThenTheEarlier)
{
  give(39);
  itemst *bag = new item_bagst(false);
  bag->move_to_ground(9, 9, 0);
  job->add_item(bag, JOB_ROLE_HAULED, -1, -1);
  // From (2, 2) the distances are 3, 3 and 4. The tie between the first two goes to the one added
  // earlier.
  itemst *a = item_at(5, 2), *b = item_at(2, 5), *c = item_at(6, 6);
  for (itemst *i : {a, b, c}) job->add_item(i, JOB_ROLE_CONTENT, -1, -1);
  job_store_in_container(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 5) << "equal distance: the earlier one";
  // The choice is written to spec_id, which later calls read back, so the worker keeps to one
  // target.
  EXPECT_EQ(job->spec_id, a->id);
  // Names the farthest of the three; it still wins, since the named item is treated as if it were
  // at no distance.
  job->spec_id = c->id;
  job_store_in_container(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 6) << "the named item counts as nearest";
}

TEST_F(hauling, AWheelbarrowIsPushedToTheItemAndOnToTheDropOff)
{
  give(38);
  job->pos.y = 2;  // the drop-off at (9, 2)
  itemst *barrow = item_at(3, 2), *item = item_at(6, 2);
  job->add_item(item, JOB_ROLE_HAULED, -1, -1);
  job->add_item(barrow, JOB_ROLE_PUSH_VEHICLE, -1, -1);
  // The limit of 40 rounds lets a stuck haul fail at the checks below and not run forever.
  for (int i = 0; i < 40 && worker.current_job; ++i) {
    // Clears the actions left from the last call, so the worker is free to act again at once.
    for (unit_actionst *a : worker.actions) a->kind = UNIT_ACTION_NONE;
    job_store_in_stockpile(worker, nullptr);
    if (!worker.current_job) break;
    // No goal is set during the whole haul: the step itself moves worker and barrow, and the path
    // code takes no part.
    ASSERT_EQ(worker.path_goal.x, -30000) << "the worker stays with its wheelbarrow";
    const int dx = std::abs(barrow->pos.x - worker.pos.x), dy = std::abs(barrow->pos.y - worker.pos.y);
    EXPECT_LE(std::max(dx, dy), 1) << "the wheelbarrow rolls one tile ahead";
  }
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(barrow->pos.x, 9);
  EXPECT_TRUE(item->flags & ITEM_FLAG_ON_GROUND) << "set down at the drop-off";
  EXPECT_EQ(item->pos.x, 9);
  EXPECT_EQ(item->pos.y, 2);
}

TEST_F(hauling, AWheelbarrowOutOfReachEndsTheHaul)
{
  give(38);
  itemst *barrow = item_at(3, 2), *item = item_at(6, 2);
  job->add_item(item, JOB_ROLE_HAULED, -1, -1);
  job->add_item(barrow, JOB_ROLE_PUSH_VEHICLE, -1, -1);
  // Gives the barrow no place on the map, neither a position nor the ground flag, so the worker
  // has nothing to walk to.
  barrow->pos.x = -30000;
  barrow->flags &= ~ITEM_FLAG_ON_GROUND;
  job_store_in_stockpile(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
}


TEST_F(hauling, ABucketPutsInWhatItHoldsWhenThatIsStorableElseGoesInWhole)
{
  // An empty animal trap belongs with the animals while they are gathered.
  const uint8_t saved_order = standingorder_gatheranimals;
  // This order makes the trap storable in the test; it is global, so the earlier value is put back
  // at the end.
  standingorder_gatheranimals = 1;
  for (bool storable : {true, false}) {
    SCOPED_TRACE(storable);
    give(39);
    // Stands the worker at the bag with the bucket in hand, so that a single call does the
    // storing.
    worker.pos.x = 9, worker.pos.y = 9;
    itemst *bag = new item_bagst(false);
    bag->move_to_ground(9, 9, 0);
    job->add_item(bag, JOB_ROLE_HAULED, -1, -1);
    itemst *bucket = new item_bucketst(false);
    itemst *inside = storable ? static_cast<itemst *>(new item_animaltrapst(false)) : new itemst_for_test();
    move_item_into_container(*inside, *bucket);
    worker.add_inventory_item(bucket, 0, -1, -1, true);
    job->add_item(bucket, JOB_ROLE_CONTENT, -1, -1);
    job_store_in_container(worker, nullptr);
    EXPECT_EQ(worker.current_job, nullptr);
    // One of the two moves and the other stays: a storable content leaves the bucket for the bag,
    // while with any other content the bucket goes in with it still inside.
    EXPECT_EQ(inside->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM), storable ? bag : bucket);
    EXPECT_EQ(bucket->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM), storable ? nullptr : bag);
    while (!worker.inventory.empty()) worker.remove_inventory_item(0);
  }
  standingorder_gatheranimals = saved_order;
}

}  // namespace

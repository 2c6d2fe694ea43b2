// Installing a colony in a hive: the choice of colony, never one another
// installation already goes for, and the colony carried into the hive.

#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job_kind_steps.h"
#include "support/job_worker.h"
#include "world/map_event_lists.h"

namespace {

// These tests call the install and collect steps directly on a worker, with a hive at (12,12) and
// colonies placed as each test needs. An installation moves through its stages by state kept
// between calls: the chosen tile in the job's position, then the colony as a hauled item, then an
// entry in the hive. Collecting goes by the job's timer and resets values kept in hive_values. The
// creature raws, vermin and building lists are global, so the fixture fills and empties them.
class hive_install : public job_worker_test {
protected:
  building_hivest *hive = nullptr;

  hive_install()
  {
    make_walkable_floor();
    world.walk_groups_dirty = false;
    auto *creature = new creature_rawst();
    creature->flags.resize(17 * 8);
    creature->flags.set_flag(CREATURE_RAW_FLAG_ARTIFICIAL_HIVEABLE);
    creature->caste.push_back(new caste_rawst());
    // colony() names this creature as race 0, so it has to be the first entry in the raws.
    world.raws.creatures.creatures.push_back(creature);
    hive = static_cast<building_hivest *>(building_handlerst_create_building(BUILDING_TYPE_HIVE));
    hive->x1 = hive->x2 = hive->centerx = 12;
    hive->y1 = hive->y2 = hive->centery = 12;
    hive->z = 0;
    world.building_handler.lists[BUILDING_LIST_HIVE].push_back(hive);
  }
  // Deletes the hive's entries but not the items they point to; in one test that item is a local
  // of the test.
  ~hive_install() override
  {
    for (building_itemst *entry : hive->contained_items) delete entry;
    hive->contained_items.clear();
    world.building_handler.lists[BUILDING_LIST_HIVE].clear();
    while (!worker.inventory.empty()) worker.remove_inventory_item(0);
    worker.current_job = nullptr;
    world.job_handler.clear();
    world.raws.creatures.clear_creatures();
  }
  // A colony is entered in both vermin lists. Its count of 30 becomes the stack size of the item
  // once it is taken up.
  verminst &colony(int16_t x, int16_t y)
  {
    auto *v = new verminst();
    v->race = 0, v->caste = 0, v->x = x, v->y = y, v->z = 0, v->count = 30;
    v->flags |= VERMIN_FLAG_COLONY;
    world.vermin.push_back(v);
    world.vermin_colonies.push_back(v);
    return *v;
  }
  // Kept out of the constructor so that a test can place colonies and rival jobs before the worker
  // gets its own job at (2,2).
  void take()
  {
    set_up_worker(2, 2, 0, 218);
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, hive->id);
  }
};

// The colony at (4,2) is two tiles from the worker and the one at (9,2) seven. The nearer is
// claimed by a job of the same type with that position, so the farther one wins.
TEST_F(hive_install, AColonyTileAnotherInstallationGoesForIsNeverChosen)
{
  colony(4, 2);
  colony(9, 2);
  jobst *other = new_job();
  other->job_type = 218;
  other->pos.x = 4, other->pos.y = 2, other->pos.z = 0;
  take();
  job_install_colony_in_hive(worker, nullptr);
  EXPECT_EQ(job->pos.x, 9);
  EXPECT_EQ(worker.path_goal_kind, 166);
}

TEST_F(hive_install, TheColonyIsTakenUpAndCarriedIntoTheHive)
{
  colony(2, 2);
  take();
  job_install_colony_in_hive(worker, nullptr);  // chooses the colony underfoot
  job_install_colony_in_hive(worker, nullptr);  // takes it up
  itemst *bees = worker.get_hauled_item();
  ASSERT_NE(bees, nullptr);
  EXPECT_EQ(bees->get_stack_size(), 30);
  EXPECT_TRUE(world.vermin_colonies.empty());
  // With the colony in hand, the third call only sets the goal to the hive; the fourth, made on
  // its tile, puts the colony in.
  job_install_colony_in_hive(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 12);
  worker.pos.x = 12, worker.pos.y = 12;
  // Two bits are set so that the check after installing shows that 0x4 is cleared and 0x1 left
  // alone.
  hive->hive_values[0] = 0x4 | 0x1;
  job_install_colony_in_hive(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  ASSERT_EQ(hive->contained_items.size(), 1u);
  EXPECT_EQ(hive->contained_items[0]->item, bees);
  EXPECT_EQ(hive->hive_values[0], 0x1) << "no longer ready to split";
}

TEST_F(hive_install, WithoutAnyColonyTheJobEnds)
{
  take();
  job_install_colony_in_hive(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
}

}  // namespace

namespace {

// The worker already stands at the hive with its timer at 0, so a single call finishes the job.
// The hive's own item must stay inside while both values are reset.
TEST_F(hive_install, CollectingFromAHiveHoldingOnlyItselfStillFinishes)
{
  itemst_for_test own;
  hive->contained_items.push_back(new building_itemst{&own, 0});
  hive->hive_values[0] = 0x4;
  hive->hive_values[2] = 70;
  set_up_worker(12, 12, 0, 219);
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, hive->id);
  job->completion_timer = 0;
  job_collect_hive_products(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(hive->hive_values[0], 0);
  EXPECT_EQ(hive->hive_values[2], 0);
  ASSERT_EQ(hive->contained_items.size(), 1u);
}

// The first call sets only the goal; the timer starts once the worker is on the hive's tile, and
// the job goes on.
TEST_F(hive_install, ACollectorWalksToTheHiveThenWorks)
{
  set_up_worker(2, 2, 0, 219);
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, hive->id);
  job_collect_hive_products(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 12);
  worker.pos.x = 12, worker.pos.y = 12;
  job_collect_hive_products(worker, nullptr);
  EXPECT_GE(job->completion_timer, 0) << "the work time is set";
  EXPECT_EQ(worker.current_job, job);
}

}  // namespace

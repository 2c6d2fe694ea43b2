// Chaining and unchaining: the justice check, leading the creature to its
// chain, and unchaining a citizen's pet without a cage; releasing from a
// cage, and taking creatures into cages, pits and pens.

#include <gtest/gtest.h>

#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/job_kind_steps.h"
#include "objects/job_steps_restraint.h"
#include "objects/support/area_buildings.h"
#include "support/job_worker.h"

namespace {

// Runs the steps of the chaining, unchaining, confining and releasing jobs one call at a time. Two
// fixtures share a pattern: the constructor lays a floor and sets plotinfo.civ_id to 4, take()
// gives a worker at (2, 2) a job, and the test calls the step repeatedly, moving the worker by
// hand to where the step sent it. World and plotinfo are global, so the destructors restore the
// civ id and empty the job list. The creature is a fixture member, so links to it must be cut
// before it is destroyed.
class chaining : public job_worker_test {
protected:
  int32_t saved_civ = plotinfo.civ_id;
  building_chainst *chain = nullptr;
  unitst dog;

  chaining()
  {
    make_walkable_floor();
    world.walk_groups_dirty = false;
    plotinfo.civ_id = 4;
    chain = static_cast<building_chainst *>(building_handlerst_create_building(BUILDING_TYPE_CHAIN));
    chain->x1 = chain->x2 = chain->centerx = 8;
    chain->y1 = chain->y2 = chain->centery = 8;
    chain->z = 0;
    // Sharing civ 4 with plotinfo and being tame makes the dog a citizen's pet; the stranger test
    // changes both.
    dog.id = 7, dog.civ_id = 4;
    dog.pos.x = 3, dog.pos.y = 2, dog.pos.z = 0;
    dog.flags1 |= UNIT_FLAGS1_TAME;
  }
  ~chaining() override
  {
    // The dog is destroyed with this fixture's members, before the base class destructor runs, so
    // the chain must not still point at it.
    chain->chained_unit = chain->assigned_unit = nullptr;
    worker.current_job = nullptr;
    world.job_handler.clear();
    for (general_refst *ref : dog.general_refs) delete ref;
    dog.general_refs.clear();
    plotinfo.civ_id = saved_civ;
  }
  // Bit 4 of the job flags is the justice mark that chaining checks against the chain's
  // surroundings. A second call gives the worker a new job, so one test can try both settings.
  void take(int16_t type, bool justice)
  {
    set_up_worker(2, 2, 0, type);
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, chain->id);
    if (justice) job->flags |= 1u << 4;
  }
};

// No dungeon is built here, so the marked job is dropped at once, while the unmarked one passes
// the check and stays with the worker.
TEST_F(chaining, AChainOutsideADungeonRefusesAJusticeJob)
{
  chain->assigned_unit = &dog;
  take(154, true);
  job_chain_creature(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "Wrong justice state";
  take(154, false);
  job_chain_creature(worker, nullptr);
  EXPECT_EQ(worker.current_job, job);
}

// Three calls, three stages. The dog at (3, 2) is next to the worker at (2, 2), so the first call
// takes the lead without a walk; the second sets the goal at the chain, (8, 8); the third, with
// the worker one tile short at (7, 8), fastens the dog and ends the job.
TEST_F(chaining, TheCreatureIsLedToItsChainAndChainedThere)
{
  chain->assigned_unit = &dog;
  take(154, false);
  job_chain_creature(worker, nullptr);
  EXPECT_EQ(worker.leading_unit_id, dog.id) << "the dog is beside the worker";
  EXPECT_EQ(dog.led_by_unit_id, worker.id);
  job_chain_creature(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 8);
  EXPECT_EQ(worker.path_goal_kind, 51);
  worker.pos.x = 7, worker.pos.y = 8;
  job_chain_creature(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(chain->chained_unit, &dog);
  EXPECT_TRUE(dog.flags1 & UNIT_FLAGS1_CHAINED);
  EXPECT_EQ(dog.pos.x, 7);
}

TEST_F(chaining, AWorkerLeadingAnotherCreatureCannotChain)
{
  chain->assigned_unit = &dog;
  take(154, false);
  worker.leading_unit_id = 99;
  job_chain_creature(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  worker.leading_unit_id = -1;
}

TEST_F(chaining, ACitizensPetIsUnchainedWithoutACage)
{
  chain->chained_unit = &dog;
  dog.flags1 |= UNIT_FLAGS1_CHAINED;
  // Being chained is recorded in three places: the chain's pointer, the unit's flag and this
  // reference. Unchaining has to clear all three, so the test sets all three.
  add_new_general_ref(dog, GENERAL_REF_BUILDING_CHAIN, chain->id);
  take(156, true);  // a pet's unchaining never asks about justice
  job_unchain_creature(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_FALSE(dog.flags1 & UNIT_FLAGS1_CHAINED);
  EXPECT_EQ(chain->chained_unit, nullptr);
  for (const general_refst *ref : dog.general_refs) EXPECT_NE(ref->get_type(), GENERAL_REF_BUILDING_CHAIN);
}

TEST_F(chaining, AStrangerNeedsAnEmptyCageFirst)
{
  // Another civilisation and no tame flag take the dog out of the pet case. The test makes no
  // cage, so the job ends on its first call.
  dog.civ_id = 9;
  dog.flags1 &= ~UNIT_FLAGS1_TAME;
  chain->chained_unit = &dog;
  take(155, false);
  job_unchain_creature(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "Need empty cage";
}

// Compares addresses and never reads through the argument, so it can be asked about a job that has
// already ended.
bool job_listed(const jobst *job)
{
  for (job_list_linkst *l = world.job_handler.list.next; l; l = l->next)
    if (l->item == job) return true;
  return false;
}

class confining : public job_worker_test {
protected:
  int32_t saved_civ = plotinfo.civ_id;
  unitst cow;
  std::vector<itemst *> items;

  confining()
  {
    make_walkable_floor();
    world.walk_groups_dirty = false;
    plotinfo.civ_id = 4;
    cow.id = 7, cow.civ_id = 4;
    cow.pos.x = 3, cow.pos.y = 2, cow.pos.z = 0;
    cow.flags1 |= UNIT_FLAGS1_TAME;
  }
  ~confining() override
  {
    worker.current_job = nullptr;
    worker.leading_unit_id = cow.led_by_unit_id = -1;
    world.job_handler.clear();
    for (general_refst *ref : cow.general_refs) delete ref;
    cow.general_refs.clear();
    world.items.play_items.clear();
    world.building_handler.clear();
    plotinfo.civ_id = saved_civ;
  }
  // A null holder leaves the job without a building reference. The worker's id must be below the
  // cow's 7, or the push would break the order of the list.
  void take(int16_t type, buildingst *holder)
  {
    set_up_worker(2, 2, 0, type);
    world.units_all.push_back(&cow);  // after the worker: the list is sorted by id
    if (holder) job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, holder->id);
  }
  itemst *cage_at(int16_t x, int16_t y)
  {
    auto *cage = new item_cagest(false);
    cage->move_to_ground(x, y, 0);
    world.items.play_items.push_back(cage);
    return cage;
  }
  building_civzonest *zone(int32_t kind)
  {
    auto *z = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, 10, 10, 12, 12, 0);
    z->set_zone_type(kind);
    z->add_to_kind_lists(true);
    return z;
  }
};

// The calls take the lead, choose a tile in the pen, change nothing while the worker is on the
// way, then leave the cow there and end the job. The cow is assigned beforehand, so the last check
// shows that arrival neither removes nor repeats the entry.
TEST_F(confining, ACreatureIsLedIntoAPenAndStaysAssignedToIt)
{
  building_civzonest *pen = zone(CIVZONE_TYPE_PEN);
  pen->assign_unit(&cow);
  take(JOB_PASTURE_LARGE_ANIMAL, pen);
  job->add_general_ref(GENERAL_REF_UNIT_CAGEE, cow.id);
  job_confine_creature(worker, nullptr);
  EXPECT_EQ(worker.leading_unit_id, cow.id) << "the cow is beside the worker";
  job_confine_creature(worker, nullptr);
  ASSERT_NE(worker.path_goal.x, -30000) << "sent into the pen";
  EXPECT_EQ(worker.path_goal_kind, 1);
  EXPECT_TRUE(pen->is_standable_inside(worker.path_goal.x, worker.path_goal.y, worker.path_goal.z));
  job_confine_creature(worker, nullptr);
  EXPECT_EQ(worker.current_job, job) << "still walking there";
  worker.pos.x = worker.path_goal.x, worker.pos.y = worker.path_goal.y;
  job_confine_creature(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_FALSE(job_listed(job));
  EXPECT_TRUE(pen->is_standable_inside(cow.pos.x, cow.pos.y, cow.pos.z));
  EXPECT_EQ(pen->assigned_units, std::vector<int32_t>{cow.id});
}

TEST_F(confining, TheZoneMustBeOfTheJobsKind)
{
  building_civzonest *pen = zone(CIVZONE_TYPE_PEN);
  take(JOB_PIT_LARGE_ANIMAL, pen);
  job->add_general_ref(GENERAL_REF_UNIT_CAGEE, cow.id);
  job_confine_creature(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "Inappropriate building";
  EXPECT_FALSE(job_listed(job));
}

// The obstacle lies with this worker and not with the job, so only the worker lets go, unlike the
// wrong zone above, which takes the job off the list too.
TEST_F(confining, LeadingAnotherCreatureLeavesTheCagingJobOpen)
{
  auto *cage = make_area_building<building_cagest>(BUILDING_TYPE_CAGE, 8, 8, 8, 8, 0);
  take(JOB_CAGE_LARGE_ANIMAL, cage);
  job->add_general_ref(GENERAL_REF_UNIT_CAGEE, cow.id);
  worker.leading_unit_id = 99;
  job_confine_creature(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_TRUE(job_listed(job)) << "end switch off: another worker may take it";
}

TEST_F(confining, AStrangerReleasedFromACageGoesIntoTheNearestEmptyCage)
{
  cow.civ_id = 9;
  cow.flags1 &= ~UNIT_FLAGS1_TAME;
  // From the worker at (2, 2) the cages are 10, 4 and 4 tiles away. The far one is listed first,
  // so simply taking the head of the list would fail the test.
  itemst *far = cage_at(12, 2), *first = cage_at(6, 2), *second = cage_at(2, 6);
  take(JOB_HANDLE_LARGE_ANIMAL, nullptr);  // handling names no building
  job->add_general_ref(GENERAL_REF_UNIT_CAGEE, cow.id);
  job_release_caged_creature(worker, nullptr);
  ASSERT_EQ(job->items.size(), 1u);
  EXPECT_EQ(job->items[0]->item, first) << "of two cages four away the first listed";
  (void)far, (void)second;
  job_release_caged_creature(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 6);
  EXPECT_EQ(worker.path_goal_kind, 21);
  worker.pos.x = 6;
  job_release_caged_creature(worker, nullptr);
  EXPECT_EQ(worker.get_hauled_item(), first);
  job_release_caged_creature(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 3) << "to the creature";
  EXPECT_EQ(worker.path_goal_kind, 22);
  worker.pos.x = 4;
  job_release_caged_creature(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_TRUE(first->has_general_ref(GENERAL_REF_CONTAINS_UNIT, cow.id));
  EXPECT_TRUE(cow.flags1 & UNIT_FLAGS1_CAGED);
}

TEST_F(confining, AReleaseWithALostItemIsGivenUp)
{
  auto *cage = make_area_building<building_cagest>(BUILDING_TYPE_CAGE, 8, 8, 8, 8, 0);
  take(JOB_RELEASE_LARGE_ANIMAL, cage);
  job->add_general_ref(GENERAL_REF_UNIT_CAGEE, cow.id);
  job->flags |= JOB_FLAG_ITEM_LOST;
  job_release_caged_creature(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_TRUE(job_listed(job)) << "end switch off";
}

// The rat is an item, so it is fetched and carried instead of led. Its assignment to the pen ends
// when it is set down, whereas the cow above keeps hers.
TEST_F(confining, ASmallCreatureIsCarriedIntoAPen)
{
  building_civzonest *pen = zone(CIVZONE_TYPE_PEN);
  auto *rat = new item_verminst(false);
  rat->move_to_ground(4, 4, 0);
  world.items.play_items.push_back(rat);
  pen->assign_item(rat, false);
  take(JOB_PASTURE_SMALL_ANIMAL, pen);
  job->add_item(rat, 2, -1, -1);
  job_confine_small_creature(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 4);
  EXPECT_EQ(worker.path_goal_kind, 27);
  worker.pos.x = worker.pos.y = 3;
  job_confine_small_creature(worker, nullptr);
  EXPECT_EQ(worker.get_hauled_item(), rat) << "diagonal is within reach";
  job_confine_small_creature(worker, nullptr);
  ASSERT_NE(worker.path_goal.x, -30000);
  worker.pos.x = worker.path_goal.x, worker.pos.y = worker.path_goal.y;
  job_confine_small_creature(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_TRUE(rat->flags & ITEM_FLAG_ON_GROUND);
  EXPECT_TRUE(pen->assigned_items.empty()) << "let loose, it belongs to no zone";
}

}  // namespace

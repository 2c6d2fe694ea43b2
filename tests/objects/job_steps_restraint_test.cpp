// Chaining and unchaining: the justice check, leading the creature to its
// chain, and unchaining a citizen's pet without a cage.

#include <gtest/gtest.h>

#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job_kind_steps.h"
#include "support/job_worker.h"

namespace {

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
    dog.id = 7, dog.civ_id = 4;
    dog.pos.x = 3, dog.pos.y = 2, dog.pos.z = 0;
    dog.flags1 |= UNIT_FLAGS1_TAME;
  }
  ~chaining() override
  {
    chain->chained_unit = chain->assigned_unit = nullptr;
    worker.current_job = nullptr;
    world.job_handler.clear();
    for (general_refst *ref : dog.general_refs) delete ref;
    dog.general_refs.clear();
    plotinfo.civ_id = saved_civ;
  }
  void take(int16_t type, bool justice)
  {
    set_up_worker(2, 2, 0, type);
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, chain->id);
    if (justice) job->flags |= 1u << 4;
  }
};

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
  dog.civ_id = 9;
  dog.flags1 &= ~UNIT_FLAGS1_TAME;
  chain->chained_unit = &dog;
  take(155, false);
  job_unchain_creature(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "Need empty cage";
}

}  // namespace

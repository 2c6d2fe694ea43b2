// Taming: the trainee must be restrained and asked for, by anyone or by this
// trainer; fed after the work, it becomes a tame creature of the keepstead.

#include <gtest/gtest.h>

#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/job_steps_tame.h"
#include "support/job_worker.h"

namespace {

class taming : public job_worker_test {
protected:
  int32_t saved_civ = plotinfo.civ_id;
  unitst animal;

  taming()
  {
    make_walkable_floor();
    plotinfo.civ_id = 4;
    animal.id = 20, animal.civ_id = -1;
    animal.pos.x = 3, animal.pos.y = 2, animal.pos.z = 0;
    animal.flags1 |= 1u << 27;  // chained
    set_up_worker(2, 2, 0, JOB_TAME_ANIMAL);
    world.units_all.push_back(&animal);
    job->add_general_ref(GENERAL_REF_UNIT_TRAINEE, animal.id);
  }
  ~taming() override
  {
    plotinfo.section_values.training_assignments.clear();
    plotinfo.civ_id = saved_civ;
  }
  void assign(int32_t trainer) { plotinfo.section_values.training_assignments = {{animal.id, trainer, 0}}; }
};

TEST_F(taming, ACreatureNeitherCagedNorChainedIsRefusedFirst)
{
  animal.flags1 &= ~(1u << 27);
  job_tame_animal(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "Animal not restrained, though no one asked for it either";
}

TEST_F(taming, AnAssignmentForAnotherTrainerEndsTheJob)
{
  assign(99);
  job_tame_animal(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "No longer requested";
}

TEST_F(taming, AnyTrainerTamesAndTheFedCreatureJoinsTheKeepstead)
{
  assign(-1);
  auto *food = new item_meatst(false);
  food->move_to_ground(2, 2, 0);
  world.items.play_items.push_back(food);
  job->add_item(food, 0, -1, -1);
  worker.add_inventory_item(food, 0, -1, -1, true);
  job_tame_animal(worker, nullptr);
  ASSERT_EQ(worker.current_job, job);
  EXPECT_GE(job->completion_timer, 0) << "the work starts beside the creature";
  job->completion_timer = 0;
  job_tame_animal(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_TRUE(animal.flags1 & UNIT_FLAGS1_TAME);
  EXPECT_EQ(animal.civ_id, 4);
  EXPECT_GE(animal.training_level, 0);
  EXPECT_LE(animal.training_level, 7);
  ASSERT_NE(animal.get_status_counter(50), nullptr);
  EXPECT_GE(*animal.get_status_counter(50), 8400);
  world.items.play_items.clear();
}

}  // namespace

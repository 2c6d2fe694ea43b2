// Drinking blood: the drinker walks beside an unconscious victim, drinks a
// little each tick with its counters kept in range, and lets a victim go
// that wakes.

#include <gtest/gtest.h>

#include "objects/general_ref.h"
#include "objects/job_steps_blood.h"
#include "support/job_worker.h"

namespace {

class drinking_blood : public job_worker_test {
protected:
  unitst victim;

  drinking_blood()
  {
    make_walkable_floor();
    victim.id = 9;
    victim.pos.x = 6, victim.pos.y = 2, victim.pos.z = 0;
    victim.unconscious = 100;
    victim.blood = 1000;
    set_up_worker(2, 2, 0, JOB_DRINK_BLOOD);
    world.units_all.push_back(&victim);  // after the worker: the list is sorted by id
    job->add_general_ref(GENERAL_REF_UNIT_SUCKEE, victim.id);
  }
};

TEST_F(drinking_blood, TheDrinkerWalksBesideTheVictimAndDrinks)
{
  job_step_drink_blood(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 6);
  EXPECT_EQ(worker.path_goal_kind, 169);
  EXPECT_EQ(victim.blood, 1000);
  worker.pos.x = 5, worker.pos.y = 3;  // diagonal is beside
  worker.set_status_counter(46, 500);
  job_step_drink_blood(worker, nullptr);
  EXPECT_EQ(victim.blood, 950);
  EXPECT_EQ(victim.sleepiness_timer, 6000);
  ASSERT_NE(worker.get_status_counter(46), nullptr);
  EXPECT_EQ(*worker.get_status_counter(46), 0) << "kept at 0, not -700";
  ASSERT_NE(worker.get_status_counter(47), nullptr);
  EXPECT_EQ(*worker.get_status_counter(47), 20);
}

TEST_F(drinking_blood, TheLastDropsLeaveTheBloodAtNothing)
{
  worker.pos.x = 5;
  victim.blood = 30;
  job_step_drink_blood(worker, nullptr);
  EXPECT_EQ(victim.blood, 0) << "not -20";
}

TEST_F(drinking_blood, AVictimThatWakesIsLetGo)
{
  worker.pos.x = 5;
  victim.unconscious = 0;
  job_step_drink_blood(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(victim.blood, 1000);
}

}  // namespace

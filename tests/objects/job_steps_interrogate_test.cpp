// Interrogation: the interrogator walks to its subject, questions it for the
// job's work time and ends the job; without a subject the job goes at once.

#include <gtest/gtest.h>

#include "objects/general_ref.h"
#include "objects/job_kind_steps.h"
#include "objects/job_step.h"
#include "support/job_worker.h"

namespace {

class interrogation : public job_worker_test {
protected:
  unitst subject;

  interrogation()
  {
    make_walkable_floor();
    register_job_kind_steps();
    subject.id = 2;
    subject.pos.x = 4, subject.pos.y = 4, subject.pos.z = 0;
  }
  ~interrogation() override { subject.current_job = nullptr; }
  void start(int16_t x, int16_t y, bool name_subject = true)
  {
    set_up_worker(x, y, 0, 240);
    world.units_all.push_back(&subject);
    if (name_subject) job->add_general_ref(GENERAL_REF_UNIT_INTERROGATEE, subject.id);
  }
  void step() { do_job_step(worker, nullptr); }
};

TEST_F(interrogation, TheInterrogatorWalksToAFarSubjectAndWaitsForNoneBeside)
{
  start(1, 1);
  worker.path_goal.x = -30000;
  step();
  EXPECT_EQ(worker.path_goal.x, 4);
  EXPECT_EQ(worker.path_goal.y, 4);
  EXPECT_EQ(worker.current_job, job);
  EXPECT_EQ(job->completion_timer, -1) << "no questioning before it is beside";
}

TEST_F(interrogation, QuestioningTakesTheWorkTimeThenEndsTheJob)
{
  start(5, 5);  // diagonal: beside
  step();
  ASSERT_EQ(worker.current_job, job);
  const int32_t work_time = job->completion_timer;
  ASSERT_GE(work_time, 0) << "the first call at the subject starts the timer";
  for (int32_t i = 0; i < work_time; ++i) step();
  ASSERT_EQ(worker.current_job, job) << "still questioning at timer 0";
  EXPECT_EQ(job->completion_timer, 0);
  step();
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(world.job_handler.list.next, nullptr) << "the finished job is deleted";
}

TEST_F(interrogation, AJobWithoutItsSubjectIsGivenUp)
{
  start(5, 5, false);
  step();
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(world.job_handler.list.next, nullptr) << "nobody else could question a missing subject";
}

}  // namespace

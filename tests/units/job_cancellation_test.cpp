// A unit stopping work on its job: kept in a strange mood, suspended for a
// reason outside the worker, deleted or kept for the next worker.
#include <gtest/gtest.h>

#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

struct job_cancellation_test : testing::Test {
  unitst unit;
  jobst *job = nullptr;

  job_cancellation_test() { give_job(66); }
  ~job_cancellation_test() override
  {
    unit.current_job = nullptr;
    if (job) delete_job(job);
  }
  void give_job(int16_t type)
  {
    job = new jobst();
    job->id = 7;
    job->job_type = type;
    world.job_handler.link_job(job);
    unit.current_job = job;
    unit.set_path_goal(4, 5, 1, 2);
    unit.path_x = {4};
  }
  // The job, unless cancelling deleted it.
  bool job_alive() const
  {
    return world.job_handler.find_job(job->id) == job;
  }
};

unit_job_cancel_reasonst reason_of(int32_t kind)
{
  unit_job_cancel_reasonst reason;
  reason.kind = kind;
  return reason;
}

}  // namespace

TEST_F(job_cancellation_test, AStrangeMoodKeepsTheJobUnlessForced)
{
  unit.flags1 |= UNIT_FLAGS1_IN_STRANGE_MOOD;
  job->flags |= JOB_FLAG_FETCHING | JOB_FLAG_ITEM_IN_HAND;
  unit.cancel_job(false, 0, false, nullptr);
  EXPECT_EQ(unit.current_job, job);
  EXPECT_EQ(job->flags & (JOB_FLAG_FETCHING | JOB_FLAG_ITEM_IN_HAND), 0u);
  EXPECT_EQ(unit.path_goal.x, 4) << "still on its way";

  unit.cancel_job(false, 0, true, nullptr);
  EXPECT_EQ(unit.current_job, nullptr);
  EXPECT_EQ(unit.path_goal.x, -30000);
  EXPECT_TRUE(unit.path_x.empty());
}

TEST_F(job_cancellation_test, OnlyReasonsOutsideTheWorkerSuspendBuildingWork)
{
  struct casest {
    int16_t job_type;
    int32_t kind;
    bool remove, suspended;
  };
  for (const casest &c : {casest{66, 45, false, true},    // could not find path
                          casest{146, 45, false, true},   // a linkage too
                          casest{66, 69, false, false},   // unconscious: the worker's own state
                          casest{66, 49, false, false},   // going to bed
                          casest{66, 45, true, false},    // dropped for good
                          casest{12, 45, false, false}}) {  // not building work
    SCOPED_TRACE(testing::Message() << c.job_type << " " << c.kind);
    job->job_type = c.job_type;
    job->flags = JOB_FLAG_REPEAT;  // kept even when removed, to look at
    unit.current_job = job;
    const unit_job_cancel_reasonst reason = reason_of(c.kind);
    unit.cancel_job(c.remove, 0, false, &reason);
    EXPECT_EQ((job->flags & JOB_FLAG_SUSPENDED) != 0, c.suspended);
    EXPECT_EQ(unit.current_job, nullptr);
  }
}

TEST_F(job_cancellation_test, AJobOverIsDeletedUnlessItRepeats)
{
  job->general_refs.push_back(new general_ref_mapsquarest());
  unit.cancel_job(false, 0, false, nullptr);
  EXPECT_TRUE(job_alive()) << "an interrupted job waits for another attempt";
  EXPECT_EQ(job->general_refs.size(), 1u);

  job->flags |= JOB_FLAG_REPEAT | JOB_FLAG_WORKER_LINKED;
  unit.current_job = job;
  unit.cancel_job(true, 0, false, nullptr);
  EXPECT_TRUE(job_alive()) << "a repeat job is never deleted by cancelling";
  EXPECT_EQ(job->flags & JOB_FLAG_WORKER_LINKED, 0u);

  job->flags &= ~JOB_FLAG_REPEAT;
  unit.current_job = job;
  unit.cancel_job(true, 0, false, nullptr);
  EXPECT_EQ(world.job_handler.list.next, nullptr) << "deleted";
  job = nullptr;
  EXPECT_EQ(unit.current_job, nullptr);
}

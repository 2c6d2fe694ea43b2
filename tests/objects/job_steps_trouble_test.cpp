// Causing trouble: a meddler in target mode walks to its next point, and
// drops out of target mode when it may not keep it or has nothing to go to.

#include <gtest/gtest.h>

#include "objects/job_steps_trouble.h"
#include "support/job_worker.h"

namespace {

class causing_trouble : public job_worker_test {
protected:
  static constexpr uint32_t TARGET_MODE = 1u << 21, MAY_TARGET = 1u << 18;
  causing_trouble()
  {
    make_walkable_floor();
    set_up_worker(2, 2, 0, JOB_CAUSE_TROUBLE);
  }
};

TEST_F(causing_trouble, AMeddlerInTargetModeWalksToItsNextPoint)
{
  worker.flags1 |= TARGET_MODE | MAY_TARGET;
  worker.item_route_x = {7, 9}, worker.item_route_y = {3, 9}, worker.item_route_z = {0, 0};
  job_step_cause_trouble(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 7);
  EXPECT_EQ(worker.path_goal.y, 3);
  EXPECT_EQ(worker.path_goal_kind, 8);
  EXPECT_TRUE(worker.flags1 & TARGET_MODE);
}

TEST_F(causing_trouble, TargetModeEndsWithoutLeaveOrWithoutATarget)
{
  worker.flags1 |= TARGET_MODE;
  worker.item_route_x = {7}, worker.item_route_y = {3}, worker.item_route_z = {0};
  job_step_cause_trouble(worker, nullptr);
  EXPECT_FALSE(worker.flags1 & TARGET_MODE) << "bit 18 clear";
  EXPECT_EQ(worker.path_goal.x, -30000);

  worker.flags1 |= TARGET_MODE | MAY_TARGET;
  worker.item_route_x.clear(), worker.item_route_y.clear(), worker.item_route_z.clear();
  job_step_cause_trouble(worker, nullptr);
  EXPECT_FALSE(worker.flags1 & TARGET_MODE) << "no corpse to go to";
}

}  // namespace

// The Gather plants job step: the walk to the tile, the work time, and the
// end of the job with or without a harvest.
#include <gtest/gtest.h>

#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "units/actions/action_fixture.h"

namespace {

// Drives job_gather_plants by hand on a unit holding one gathering job, calling it again for every
// stage the job should go through. The bits put in item_category choose the parts of the job: the
// rows here use 0x2 for the ladder part and 0x4 for the ground work, and the step sets 0x20 once
// the ladder part is over. Between calls the tests read the path goal, the timer and those bits,
// and an empty current_job means the job has ended.
class gather_plants_step : public unit_action_map {
protected:
    ~gather_plants_step() override
    {
        // Units drop their job pointers before the handler is cleared, so none is left pointing at
        // a job that is gone.
        for (auto &u : units) u->current_job = nullptr;
        world.job_handler.clear();
        world.job_handler.postings.clear();
    }
    jobst &gathering_job(unitst &u, int16_t x, int16_t y, uint32_t bits)
    {
        jobst *job = new_job();
        job->job_type = JOB_GATHER_PLANTS;
        job->pos.x = x, job->pos.y = y, job->pos.z = 0;
        job->item_category = bits;
        u.assign_job(job);
        return *job;
    }
};

}  // namespace

TEST_F(gather_plants_step, TheGathererWalksToTheTileWorksItsTimeAndEndsTheJob)
{
    unitst &u = make_unit(1, 1, 1, 0, "Urist");
    jobst &job = gathering_job(u, 3, 3, 0x1 | 0x4);
    job_gather_plants(u, nullptr);
    EXPECT_EQ(u.path_goal.x, 3);
    EXPECT_EQ(u.path_goal_kind, 147);
    ASSERT_EQ(u.current_job, &job);

    u.pos = {3, 3, 0};
    // A timer of -1 means no work time has been set yet; the call on the tile must replace it with
    // zero or more.
    job.completion_timer = -1;
    job_gather_plants(u, nullptr);
    ASSERT_EQ(u.current_job, &job);
    EXPECT_GE(job.completion_timer, 0);
    // Shortens the work to one tick: the next call counts 1 down to 0 and keeps the job, and only
    // the call after that ends it.
    job.completion_timer = 1;
    job_gather_plants(u, nullptr);
    ASSERT_EQ(u.current_job, &job);
    EXPECT_EQ(job.completion_timer, 0);
    job_gather_plants(u, nullptr);  // nothing grows here: the job still ends
    EXPECT_EQ(u.current_job, nullptr);
}

TEST_F(gather_plants_step, AJobNeedingOnlyALadderGivesItUpAndEnds)
{
    unitst &u = make_unit(1, 1, 1);
    jobst &job = gathering_job(u, 3, 3, 0x1 | 0x2);  // growths above the zone, no ground work
    job_gather_plants(u, nullptr);
    ASSERT_EQ(u.current_job, &job) << "no stepladder: the ladder part is over";
    EXPECT_TRUE(job.item_category & 0x20);
    job_gather_plants(u, nullptr);
    EXPECT_EQ(u.current_job, nullptr);
}

TEST_F(gather_plants_step, AClaimedStepladderThatIsGoneIsGivenUp)
{
    unitst &u = make_unit(1, 1, 1);
    // Bit 0x10 says a ladder was claimed, yet the job is given no such item. The first call
    // therefore only closes the ladder part, leaving the goal unset at -30000, and the second
    // starts the 0x4 ground work.
    jobst &job = gathering_job(u, 3, 3, 0x1 | 0x2 | 0x10 | 0x4);
    job_gather_plants(u, nullptr);
    EXPECT_TRUE(job.item_category & 0x20);
    EXPECT_EQ(u.path_goal.x, -30000) << "the step ends with the ladder part";
    job_gather_plants(u, nullptr);
    EXPECT_EQ(u.path_goal_kind, 147) << "then the ground work";
}

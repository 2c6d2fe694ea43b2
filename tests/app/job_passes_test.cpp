// The job passes registered at start-up: the keepstead tick's assignment
// pass hands out jobs, and its unit pass updates every unit, whose decision
// works the job of a unit holding one.
#include <gtest/gtest.h>

#include <vector>

#include "app/area_callbacks.h"
#include "keepstead/callbacks.h"
#include "objects/job.h"
#include "objects/job_step.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

std::vector<int32_t> stepped;  // unit ids whose job step ran

void record_step(unitst &unit, unit_situationst *) { stepped.push_back(unit.id); }

struct job_passes : ::testing::Test {
    unitst worker, idle;
    job_passes()
    {
        stepped.clear();
        worker.id = 1;
        idle.id = 2;
        worker.create_soul();
        // Hands to work with: a unit with none lets go of its job.
        worker.usable_grasp_count = 2;
        worker.flags2 |= UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
        register_job_step(29, record_step);
        world.units_active = {&worker, &idle};
    }
    ~job_passes() override
    {
        register_job_step(29, nullptr);
        worker.current_job = nullptr;
        world.units_active.clear();
        world.job_handler.clear();
    }
};

TEST_F(job_passes, TheUnitPassStepsHoldersAfterTheEarlierUnitPass)
{
    keepstead_hooksst hooks;
    bool earlier_ran = false;
    hooks.passes[PASS_UPDATE_UNITS] = [&](worldst &) {
        earlier_ran = true;
        EXPECT_TRUE(stepped.empty()) << "the unit pass's own work comes first";
    };
    register_job_passes(hooks);
    jobst *job = new_job();
    job->job_type = 29;
    worker.current_job = job;
    worker.path_goal.x = -30000;
    hooks.run(PASS_UPDATE_UNITS, world);
    EXPECT_TRUE(earlier_ran);
    EXPECT_EQ(stepped, (std::vector<int32_t>{1})) << "a unit without a job is not stepped";
    ASSERT_TRUE(hooks.passes[PASS_ASSIGN_IDLE_JOBS]);
}

TEST_F(job_passes, TheBuildingIdPassDropsClaimsOnBuildingsThatAreGone)
{
    keepstead_hooksst hooks;
    register_job_passes(hooks);
    world.buildings_in_use = {999};
    hooks.run(PASS_REFRESH_BUILDING_IDS, world);
    EXPECT_TRUE(world.buildings_in_use.empty());
}

TEST_F(job_passes, StartUpPutsThemInTheHooksInForce)
{
    const keepstead_hooksst saved = keepstead_hooks;
    keepstead_hooks = default_keepstead_hooks();
    register_area_callbacks();
    // Start-up gives type 29 its own step; the recorder stands in for it.
    register_job_step(29, record_step);
    EXPECT_TRUE(keepstead_hooks.passes[PASS_ASSIGN_IDLE_JOBS]);
    jobst *job = new_job();
    job->job_type = 29;
    worker.current_job = job;
    worker.path_goal.x = -30000;
    keepstead_hooks.run(PASS_UPDATE_UNITS, world);
    EXPECT_EQ(stepped, (std::vector<int32_t>{1}));
    keepstead_hooks = saved;
}

}  // namespace

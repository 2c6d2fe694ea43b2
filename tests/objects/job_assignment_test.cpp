// The job assignment pass over a small floor: who is gathered, what a pass
// without workers leaves alone, the 500-worker limit, and where a designation
// worker is sent.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "defs/creature_flags.h"
#include "objects/job.h"
#include "objects/job_assignment.h"
#include "units/unit.h"
#include "world/support/local_map.h"
#include "world/standing.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr uint16_t FLOOR = 43;

struct job_assignment : local_map_test {
  std::vector<std::unique_ptr<unitst>> units;

  job_assignment()
  {
    make_map(1, 1, 1, FLOOR);
    world.walk_groups_dirty = true;
  }
  ~job_assignment() override
  {
    world.units_active.clear();
    for (auto &u : units) u->current_job = nullptr;
    world.job_handler.clear();
    world.job_handler.postings.clear();
  }
  unitst &add_worker(int16_t x, int16_t y)
  {
    units.push_back(std::make_unique<unitst>());
    unitst &u = *units.back();
    u.id = (int32_t)units.size();
    u.pos.x = x, u.pos.y = y, u.pos.z = 0;
    u.flags1 |= UNIT_FLAGS1_TAME;  // counted with the player's civilisation
    u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    world.units_active.push_back(&u);
    return u;
  }
  jobst *post_gathering(int16_t x, int16_t y)
  {
    jobst *job = new_job();
    job->job_type = 12;  // Gather plants: worked from its own tile
    job->pos.x = x, job->pos.y = y, job->pos.z = 0;
    assign_job_slot(world.job_handler, job);
    return job;
  }
};

TEST_F(job_assignment, APassWithoutWorkersChangesNothing)
{
  unitst &dead = add_worker(2, 2);
  dead.flags1 |= UNIT_FLAGS1_INACTIVE;
  unitst &moody = add_worker(3, 2);
  moody.mood = 2;
  unitst &unable = add_worker(4, 2);
  unable.caste_flags.clear_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  EXPECT_FALSE(unit_is_job_candidate(dead));
  EXPECT_FALSE(unit_is_job_candidate(moody));
  EXPECT_FALSE(unit_is_job_candidate(unable));
  jobst *job = post_gathering(5, 5);
  world.job_handler.postings[0].applicant_count = 7;
  handle_job_applications(world);
  EXPECT_EQ(world.job_handler.postings[0].applicant_count, 7);
  EXPECT_EQ(job->posting_index, 0);
  for (auto &u : units) EXPECT_EQ(u->current_job, nullptr);
}

TEST_F(job_assignment, OnlyTheFirstFiveHundredWorkersGetWork)
{
  for (int i = 0; i < 600; ++i) add_worker((int16_t)(i % 16), (int16_t)((i / 16) % 16));
  for (int i = 0; i < 600; ++i) post_gathering((int16_t)(i % 16), (int16_t)((i / 16) % 16));
  handle_job_applications(world);
  int working = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    if (!units[i]->current_job) continue;
    ++working;
    EXPECT_LT(i, 500u) << "worker " << i << " was not gathered";
  }
  EXPECT_GT(working, 0);
  EXPECT_LE(working, 500);
}

TEST_F(job_assignment, ADesignationWorkerIsSentToTheAccessTileAndTheJobLeavesThePostings)
{
  unitst &worker = add_worker(1, 1);
  ASSERT_TRUE(unit_is_job_candidate(worker));
  ASSERT_TRUE(can_stand_at(world, 9, 4, 0, false, 0));
  ASSERT_EQ(get_walk_group(world, 9, 4, 0), get_walk_group(world, 1, 1, 0));
  jobst *job = post_gathering(9, 4);
  handle_job_applications(world);
  ASSERT_EQ(worker.current_job, job);
  EXPECT_EQ(job->posting_index, -1);
  EXPECT_TRUE(world.job_handler.postings[0].flags & JOB_POSTING_FREE);
  EXPECT_EQ(worker.path_goal.x, 9);
  EXPECT_EQ(worker.path_goal.y, 4);
  EXPECT_EQ(worker.path_goal_kind, PATH_GOAL_GATHER_PLANT);
  // A worker already holding work is passed by for a job without top priority.
  jobst *second = post_gathering(3, 3);
  handle_job_applications(world);
  EXPECT_EQ(worker.current_job, job);
  EXPECT_EQ(second->posting_index, 0);
}

}  // namespace

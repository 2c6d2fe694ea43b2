// The job assignment pass over a small floor: who is gathered, what a pass
// without workers leaves alone, the 500-worker limit, where a designation
// worker is sent, and that passing over workers by place hands out what
// scoring every worker does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "defs/creature_flags.h"
#include "defs/labors.h"
#include "objects/general_ref.h"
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
    u.labors[LABOR_HERBALIST] = 1;  // the gathering jobs' labor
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
  // Without the labor of digging, a dig gets no application.
  jobst *dig = post_gathering(5, 5);
  dig->job_type = 5;
  handle_job_applications(world);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(dig->posting_index, 0);
  world.job_handler.remove_job(dig);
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

// Care goes to a worker with the care's labor, and an animal's care to an
// animal caretaker.
TEST_F(job_assignment, CareGoesToWorkersWithItsLabor)
{
  unitst &plain = add_worker(2, 2);
  unitst &healer = add_worker(9, 9);
  healer.labors[LABOR_DRESSING_WOUNDS] = 1;
  unitst &patient = add_worker(3, 3);
  patient.mood = 1;  // not a worker itself
  world.units_all = {&plain, &healer, &patient};
  jobst *care = new_job();
  care->job_type = 167;  // Dress wound
  care->add_general_ref(GENERAL_REF_UNIT_PATIENT, patient.id);
  assign_job_slot(world.job_handler, care);
  handle_job_applications(world);
  EXPECT_EQ(plain.current_job, nullptr);
  EXPECT_EQ(healer.current_job, care);
  healer.current_job = nullptr;
  // A patient that cannot learn is an animal: dressers do not tend it.
  patient.caste_flags.clear_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  jobst *animal = new_job();
  animal->job_type = 167;
  animal->add_general_ref(GENERAL_REF_UNIT_PATIENT, patient.id);
  assign_job_slot(world.job_handler, animal);
  handle_job_applications(world);
  EXPECT_EQ(healer.current_job, nullptr);
  plain.labors[LABOR_ANIMALCARE] = 1;
  handle_job_applications(world);
  EXPECT_EQ(plain.current_job, animal);
  world.units_all.clear();
}

// Many workers and jobs on a wide floor (children, busy workers, jobs of top
// priority, a wall that keeps some workers from some jobs): the pass that
// skips workers by place gives every worker the job and goal the pass over
// every worker gives, over several passes in a row.
TEST_F(job_assignment, PassingOverWorkersByPlaceHandsOutTheSameJobs)
{
  free_local_map(world);
  make_map(6, 6, 1, FLOOR);
  for (int16_t y = 0; y < 96; ++y) set_tile(40, y, 0, 265);
  using outcome = std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>>;
  auto run = [&](job_scan scan, uint64_t seed) {
    world.units_active.clear();
    units.clear();
    world.job_handler.clear();
    world.job_handler.postings.clear();
    world.walk_groups_dirty = true;
    auto next = [&seed]() {
      seed ^= seed << 13;
      seed ^= seed >> 7;
      seed ^= seed << 17;
      return seed;
    };
    auto tile = [&](int16_t &x, int16_t &y) {
      do {
        x = (int16_t)(next() % 96);
        y = (int16_t)(next() % 96);
      } while (x == 40);
    };
    for (int i = 0; i < 300; ++i) {
      int16_t x, y;
      tile(x, y);
      unitst &u = add_worker(x, y);
      if (next() % 7 == 0) u.profession = 103;
    }
    std::vector<jobst *> jobs;
    for (int pass = 0; pass < 3; ++pass) {
      for (int j = 0; j < 400; ++j) {
        int16_t x, y;
        tile(x, y);
        jobst *job = post_gathering(x, y);
        if (next() % 25 == 0) job->flags |= JOB_FLAG_TOP_PRIORITY;
        jobs.push_back(job);
      }
      handle_job_applications(world, scan);
    }
    outcome out;
    for (auto &u : units) {
      const auto held = std::find(jobs.begin(), jobs.end(), u->current_job);
      out.push_back({u->current_job ? (int32_t)(held - jobs.begin()) : -1, u->path_goal.x, u->path_goal.y,
                     u->path_goal.z, u->path_goal_kind});
      u->current_job = nullptr;
    }
    for (size_t i = 0; i < world.job_handler.postings.size(); ++i)
      out.push_back({(int32_t)i, world.job_handler.postings[i].applicant_count, 0, 0, 0});
    return out;
  };
  for (uint64_t seed : {3u, 41u}) {
    const outcome plain = run(job_scan::every_worker, seed);
    const outcome indexed = run(job_scan::indexed, seed);
    ASSERT_EQ(plain.size(), indexed.size());
    int working = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
      EXPECT_EQ(plain[i], indexed[i]) << "entry " << i << " seed " << seed;
      working += i < 300 && std::get<0>(plain[i]) != -1;
    }
    EXPECT_GT(working, 30);
  }
}

}  // namespace

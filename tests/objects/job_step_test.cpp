// The job step driver: waiting while the worker walks, the miners' lost
// destination, and the dispatch by type to a step or the general road.

#include <gtest/gtest.h>

#include <vector>

#include "objects/job.h"
#include "objects/job_step.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

std::vector<int16_t> ran;  // the types whose step or road ran, in order

void own_step(unitst &unit, unit_situationst *) { ran.push_back(unit.current_job->job_type); }
void road(unitst &unit, unit_situationst *) { ran.push_back((int16_t)(1000 + unit.current_job->job_type)); }

struct job_step : ::testing::Test {
  unitst unit;
  jobst *job = nullptr;

  job_step()
  {
    ran.clear();
    register_general_job_step(road);
  }
  ~job_step() override
  {
    register_general_job_step(nullptr);
    unit.current_job = nullptr;
    world.job_handler.clear();
  }
  void give(int16_t type, bool with_goal)
  {
    job = new_job();
    job->job_type = type;
    unit.current_job = job;
    if (with_goal) unit.set_path_goal(4, 5, 0, 2);
    else unit.path_goal.x = -30000;
  }
};

TEST_F(job_step, AWalkingWorkerWaitsUntilItsGoalIsGone)
{
  ASSERT_TRUE(register_job_step(29, own_step));
  give(29, true);
  job->flags |= JOB_FLAG_WALKING_TO_SITE;
  do_job_step(unit, nullptr);
  EXPECT_TRUE(ran.empty());
  unit.path_goal.x = -30000;
  job->flags |= JOB_FLAG_FETCHING_ITEM | JOB_FLAG_WALKING_MOOD | JOB_FLAG_REPEAT;
  do_job_step(unit, nullptr);
  EXPECT_EQ(ran, (std::vector<int16_t>{29}));
  EXPECT_EQ(job->flags, JOB_FLAG_REPEAT);
  register_job_step(29, nullptr);
}

TEST_F(job_step, ALinkJobWalksOnItsOwnWithBitFive)
{
  ASSERT_TRUE(register_job_step(146, own_step));
  give(146, false);
  job->flags |= JOB_FLAG_WALKING_MOOD;
  do_job_step(unit, nullptr);
  EXPECT_EQ(ran, (std::vector<int16_t>{146}));
  EXPECT_TRUE(job->flags & JOB_FLAG_WALKING_MOOD);
  register_job_step(146, nullptr);
}

TEST_F(job_step, AMinerWithoutDestinationLeavesTheJobOpen)
{
  give(5, false);
  const int32_t id = job->id;
  do_job_step(unit, nullptr);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(unit.current_job, nullptr);
  EXPECT_EQ(world.job_handler.find_job(id), job);
  // Fell tree in the same state takes the general road.
  give(11, false);
  do_job_step(unit, nullptr);
  EXPECT_EQ(ran, (std::vector<int16_t>{1011}));
}

TEST_F(job_step, TypesWithoutAStepTakeTheGeneralRoad)
{
  EXPECT_FALSE(register_job_step(135, own_step));  // Load catapult has none
  EXPECT_FALSE(register_job_step(248, own_step));
  for (int16_t type : {0, 4, 11, 135, 248, -1}) {
    give(type, true);
    do_job_step(unit, nullptr);
  }
  EXPECT_EQ(ran, (std::vector<int16_t>{1000, 1004, 1011, 1135, 1248, 999}));
  EXPECT_TRUE(job_type_has_own_step(247));
  EXPECT_FALSE(job_type_has_own_step(225));
}

}  // namespace

#include "world/map_block.h"
#include "world/support/local_map.h"

namespace {

struct dig_checks : local_map_test {
  unitst unit;

  dig_checks()
  {
    make_map(1, 1, 3, 265);  // rock on every level
    ran.clear();
    register_general_job_step(road);
  }
  ~dig_checks() override
  {
    register_general_job_step(nullptr);
    unit.current_job = nullptr;
    world.job_handler.clear();
  }
  // Gives the unit a digging job at the tile and runs one step; true when
  // the job survived and the general road ran.
  bool proceeds(int16_t type, int16_t x, int16_t y, int16_t z)
  {
    jobst *job = new_job();
    job->job_type = type;
    job->pos = {x, y, z};
    unit.current_job = job;
    unit.set_path_goal(x, y, z, 148);
    ran.clear();
    do_job_step(unit, nullptr);
    const bool went_on = unit.current_job == job && !ran.empty();
    unit.current_job = nullptr;
    world.job_handler.clear();
    return went_on;
  }
};

TEST_F(dig_checks, TheSiteMustStillSuitTheDesignation)
{
  EXPECT_TRUE(proceeds(5, 4, 4, 1));  // rock
  set_tile(5, 4, 1, 43);               // dug out already: a floor
  EXPECT_FALSE(proceeds(5, 5, 4, 1));
  designation(5, 4, 1) |= DESIG_HIDDEN;  // not yet seen: may be rock
  EXPECT_TRUE(proceeds(5, 5, 4, 1));
  EXPECT_FALSE(proceeds(6, 4, 4, 2));  // upward stair on the top level
  EXPECT_TRUE(proceeds(6, 4, 4, 1));
  EXPECT_FALSE(proceeds(10, 4, 4, 0));  // channel on the bottom level
}

}  // namespace

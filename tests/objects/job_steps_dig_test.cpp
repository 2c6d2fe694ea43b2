// The dig-site checks (the tile must still suit its designation, the top and
// bottom levels) and removing stairs and ramps: the site must still hold a
// natural stair or ramp, and the work itself goes on along the general road.

#include <gtest/gtest.h>

#include "objects/job_kind_steps.h"
#include "objects/job_step.h"
#include "support/job_worker.h"

namespace {

// Runs the dig-site check and the stair removal step with a counting function in place of the
// general road, then reads two results: whether the worker still holds its job and how often the
// road ran. A kept job must show exactly one run and an ended job none. The road is a global
// registration, so each fixture installs it in its constructor and takes it out in its destructor.
// The counter is global too, and a test that compares it has to start from zero.
int road_runs = 0;
void road(unitst &, unit_situationst *) { ++road_runs; }

class remove_stairs : public job_worker_test {
protected:
  remove_stairs()
  {
    make_walkable_floor();
    set_up_worker(3, 3, 0, JOB_REMOVE_STAIRS);
    job->pos.x = 5, job->pos.y = 5, job->pos.z = 0;
    road_runs = 0;
    register_general_job_step(road);
  }
  ~remove_stairs() override { register_general_job_step(nullptr); }
};

TEST_F(remove_stairs, AStairOrRampGoesOnTheRoadAnythingElseEndsTheJob)
{
  struct {
    uint16_t tile;
    // True when the step must leave the job in place and pass it on; the expected count of road
    // runs follows from it, 1 or 0.
    bool kept;
  } cases[] = {{36, true}, {TILETYPE_MURKY_POOL_SLOPE, true}, {TILETYPE_SOIL_FLOOR_1, false},
               {TILETYPE_SOIL_WALL, false}};
  for (const auto &c : cases) {
    set_tile(5, 5, 0, c.tile);
    // A refusal takes the job from the worker, so the case after one needs a new job. The first
    // three cases share the fixture's job; the soil floor ends it, and the soil wall starts with a
    // fresh one.
    if (!worker.current_job) {
      job = new_job();
      job->job_type = JOB_REMOVE_STAIRS;
      job->pos.x = 5, job->pos.y = 5, job->pos.z = 0;
      worker.current_job = job;
    }
    road_runs = 0;
    job_step_remove_stairs(worker, nullptr);
    EXPECT_EQ(worker.current_job != nullptr, c.kept) << c.tile;
    EXPECT_EQ(road_runs, c.kept ? 1 : 0) << c.tile;
  }
}

TEST_F(remove_stairs, AHiddenSiteIsJudgedByWhatItHolds)
{
  set_tile(5, 5, 0, TILETYPE_SOIL_FLOOR_1);
  // Here the hidden flag does not help: a floor ends the removal even when unseen, unlike plain
  // digging below, where a hidden floor counts as rock.
  world.get_map_block(5, 5, 0)->designation[5][5] |= DESIG_HIDDEN;
  job_step_remove_stairs(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(road_runs, 0);
}

TEST_F(remove_stairs, TheDriverHandsTheTypeToThisStep)
{
  register_job_kind_steps();
  set_tile(5, 5, 0, TILETYPE_SOIL_FLOOR_1);
  // Goes through do_job_step, which picks the step by job_type. The floor is a site the removal
  // step refuses, so the lost job is the sign that the step was reached.
  do_job_step(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
}

class dig_sites : public job_worker_test {
protected:
  dig_sites()
  {
    // Three levels give z 0 as the bottom, z 2 as the top and z 1 as the one level with a
    // neighbour both above and below.
    make_map(1, 1, 3, TILETYPE_SOIL_FLOOR_1);
    set_up_worker(3, 3, 1, -1);
    register_general_job_step(road);
  }
  ~dig_sites() override { register_general_job_step(nullptr); }
};

TEST_F(dig_sites, EachDigTypeGoesOnOnlyWhileItsTileSuitsIt)
{
  constexpr int16_t DIG = 5, UP_STAIR = 6, DOWN_STAIR = 7, UP_DOWN_STAIR = 8, RAMP = 9, CHANNEL = 10;
  // The level decides as much as the tile: a soil wall suits UP_STAIR at z 1 but not at z 2, and a
  // soil floor suits DOWN_STAIR at z 1 but not at z 0.
  struct {
    int16_t type;
    int16_t z;
    uint16_t tile;
    bool hidden;
    bool kept;
  } cases[] = {
      {DIG, 1, TILETYPE_SOIL_WALL, false, true},
      {DIG, 1, TILETYPE_SOIL_FLOOR_1, false, false},  // became open floor
      {DIG, 1, TILETYPE_SOIL_FLOOR_1, true, true},    // a hidden tile counts as rock
      {UP_STAIR, 1, TILETYPE_SOIL_WALL, false, true},
      {UP_STAIR, 2, TILETYPE_SOIL_WALL, false, false},  // the top level
      {RAMP, 2, TILETYPE_SOIL_WALL, false, false},
      {DOWN_STAIR, 1, TILETYPE_SOIL_FLOOR_1, false, true},
      {DOWN_STAIR, 0, TILETYPE_SOIL_FLOOR_1, false, false},
      {DOWN_STAIR, 1, 37, false, false},  // already a downward staircase
      {UP_DOWN_STAIR, 1, 38, false, true},  // an upward staircase at a middle level
      {UP_DOWN_STAIR, 0, TILETYPE_SOIL_WALL, false, false},
      {CHANNEL, 1, TILETYPE_SOIL_FLOOR_1, false, true},
      {CHANNEL, 0, TILETYPE_SOIL_FLOOR_1, false, false},
  };
  for (const auto &c : cases) {
    set_tile(5, 5, c.z, c.tile);
    uint32_t &designation = world.get_map_block(5, 5, c.z)->designation[5][5];
    // The cases reuse tile (5, 5), so the flag is written both ways. Without the clearing branch,
    // the hidden DIG case would leave its flag on for the later cases at z 1.
    if (c.hidden) designation |= DESIG_HIDDEN;
    else designation &= ~DESIG_HIDDEN;
    job = new_job();
    job->job_type = c.type;
    job->pos.x = 5, job->pos.y = 5, job->pos.z = c.z;
    worker.current_job = job;
    road_runs = 0;
    dig_site_check_step(worker, nullptr);
    EXPECT_EQ(worker.current_job != nullptr, c.kept) << c.type << " at z " << c.z << " on " << c.tile;
    EXPECT_EQ(road_runs, c.kept ? 1 : 0) << c.type;
    // Detaches a kept job, so that the next case begins with its own job whatever the result of
    // this one.
    worker.current_job = nullptr;
  }
}

}  // namespace

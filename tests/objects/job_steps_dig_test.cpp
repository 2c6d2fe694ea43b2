// Removing stairs and ramps: the site must still hold a natural stair or
// ramp, and the work itself goes on along the general road.

#include <gtest/gtest.h>

#include "objects/job_kind_steps.h"
#include "objects/job_step.h"
#include "support/job_worker.h"

namespace {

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
    bool kept;
  } cases[] = {{36, true}, {TILETYPE_MURKY_POOL_SLOPE, true}, {TILETYPE_SOIL_FLOOR_1, false},
               {TILETYPE_SOIL_WALL, false}};
  for (const auto &c : cases) {
    set_tile(5, 5, 0, c.tile);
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
  world.get_map_block(5, 5, 0)->designation[5][5] |= DESIG_HIDDEN;
  job_step_remove_stairs(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(road_runs, 0);
}

TEST_F(remove_stairs, TheDriverHandsTheTypeToThisStep)
{
  register_job_kind_steps();
  set_tile(5, 5, 0, TILETYPE_SOIL_FLOOR_1);
  do_job_step(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
}

}  // namespace

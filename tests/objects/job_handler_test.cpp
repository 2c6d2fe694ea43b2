// Clearing the world's job list: every job goes through the ordinary
// deletion, so a worker does not keep a freed job.

#include <gtest/gtest.h>

#include "objects/job.h"
#include "units/unit.h"
#include "world/world.h"

// Builds short job lists in the world and checks two ways of deleting from them: clearing the
// whole list, which must also detach the worker, and deleting by tile, which must match both
// position and type. The jobs are made with new and handed to the list, so clearing it is also
// what frees them.
TEST(JobHandler, ClearDeletesEveryJobAndFreesItsWorkers)
{
  unitst worker;
  world.units_all.push_back(&worker);
  for (int16_t type : {JOB_SLEEP, JOB_REST, JOB_GATHER_PLANTS}) {
    auto *job = new jobst();
    job->job_type = type;
    world.job_handler.link_job(job);
  }
  // The second of three links, so the worker's job sits at neither end.
  worker.current_job = world.job_handler.list.next->next->item;

  world.job_handler.clear();
  EXPECT_EQ(world.job_handler.list.next, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  world.job_handler.clear();  // an empty list: nothing happens
  EXPECT_EQ(world.job_handler.list.next, nullptr);
  world.units_all.clear();
}

TEST(JobHandler, DeletingJobsAtATileKeepsOtherTilesAndTypes)
{
  auto post = [](int16_t type, int16_t x) {
    auto *job = new jobst();
    job->job_type = type;
    job->pos.x = x;
    job->pos.y = 1;
    job->pos.z = 0;
    world.job_handler.link_job(job);
  };
  post(JOB_SMOOTH_FLOOR, 4);
  post(JOB_SLEEP, 4);
  post(JOB_DETAIL_FLOOR, 5);
  post(JOB_DETAIL_FLOOR, 4);
  // The first and last jobs posted fit; the second has another type and the third lies at x 5.
  delete_jobs_at(4, 1, 0, {JOB_SMOOTH_FLOOR, JOB_DETAIL_FLOOR});
  std::vector<int16_t> left;
  for (job_list_linkst *node = world.job_handler.list.next; node; node = node->next)
    left.push_back(node->item->job_type);
  EXPECT_EQ(left, (std::vector<int16_t>{JOB_SLEEP, JOB_DETAIL_FLOOR}));
  world.job_handler.clear();
}

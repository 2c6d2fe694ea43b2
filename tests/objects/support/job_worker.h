#pragma once
// A small local map with one worker for the job step tests: the worker is
// listed among the world's units at (x, y, z) and holds a fresh job of the
// type given; its inventory, job and the job list are emptied afterwards.

#include "../../world/support/local_map.h"
#include "objects/job.h"
#include "units/unit.h"

class job_worker_test : public local_map_test {
protected:
  unitst worker;
  jobst *job = nullptr;

  void set_up_worker(int16_t x, int16_t y, int16_t z, int16_t job_type)
  {
    worker.id = 1;
    worker.pos.x = x, worker.pos.y = y, worker.pos.z = z;
    world.units_all.push_back(&worker);
    if (job_type < 0) return;
    job = new_job();
    job->job_type = job_type;
    worker.current_job = job;
  }
  // One level of floor, every tile in one walk group.
  static void make_walkable_floor()
  {
    make_map(1, 1, 1, TILETYPE_SOIL_FLOOR_1);
    for (map_blockst *b : world.map_blocks)
      for (auto &row : b->walk_group)
        for (uint32_t &g : row) g = 1;
  }
  // The worker's usable grasping parts, held as current.
  void set_grasps(int16_t count)
  {
    worker.flags2 |= UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
    worker.usable_grasp_count = count;
  }
  ~job_worker_test() override
  {
    while (!worker.inventory.empty()) worker.remove_inventory_item(0);
    worker.current_job = nullptr;
    world.job_handler.clear();
    world.units_all.clear();
  }
};

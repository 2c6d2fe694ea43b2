// The dig-site checks of the digging jobs: the tile must still suit what the
// designation asks (a natural wall to dig into, room above or below for a
// stair or a channel, a natural stair or ramp to remove); otherwise the job
// ends with "Inappropriate dig square". The digging itself is the general
// road's.

#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "objects/job_step.h"
#include "units/job_cancel.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/tiletype.h"
#include "world/world.h"

void dig_site_check_step(unitst &unit, unit_situationst *situation)
{
  jobst *job = unit.current_job;
  if (!job) return;
  const int16_t x = job->pos.x, y = job->pos.y, z = job->pos.z;
  const int16_t type = job->job_type;
  const int32_t top = world.map_size_z - 1;
  const bool wall = tile_is_wall_like(world, x, y, z, true, false);
  const uint16_t tile = world.get_tiletype(x, y, z);
  const bool can_dig_down = get_tile_work_block_reason(world, x, y, z, 1) == 0;
  bool fits = false;
  switch (type) {
    case 5: fits = wall; break;
    case 6:
    case 9: fits = wall && z < top; break;
    case 7: fits = can_dig_down && z > 0 && !tiletype_is_up_down_stair(tile) && !tiletype_is_down_stair(tile); break;
    case 8: fits = (wall || tiletype_is_up_stair(tile)) && z > 0 && z < top; break;
    case 10: fits = can_dig_down && z > 0; break;
    default: fits = true; break;
  }
  if (!fits) {
    cancel_job_with_reason(unit, JOB_CANCEL_INAPPROPRIATE_DIG_SQUARE);
    if (type == 5) return;
  }
  run_general_job_step(unit, situation);
}

void job_step_remove_stairs(unitst &unit, unit_situationst *situation)
{
  jobst *job = unit.current_job;
  if (!job) return;
  // Only a natural stair or ramp can be taken away; a hidden tile counts
  // for what it holds, not as a wall to dig.
  if (!tile_is_wall_like(world, job->pos.x, job->pos.y, job->pos.z, false, true)) {
    cancel_job_with_reason(unit, JOB_CANCEL_INAPPROPRIATE_DIG_SQUARE);
    return;
  }
  run_general_job_step(unit, situation);
}

#include "objects/building_update_jobs.h"

#include "objects/building.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_requirements.h"

jobst *make_building_job(buildingst &building, int16_t job_type, int32_t x, int32_t y, int32_t z, bool at_front)
{
  jobst *job = new_job();
  job->job_type = job_type;
  job->pos.x = int16_t(x);
  job->pos.y = int16_t(y);
  job->pos.z = int16_t(z);
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, building.id);
  building.add_job(job, at_front);
  make_item_requirements(*job);
  return job;
}

bool building_has_job_of_type(const buildingst &building, int16_t job_type)
{
  for (const jobst *job : building.jobs)
    if (job != nullptr && job->job_type == job_type) return true;
  return false;
}

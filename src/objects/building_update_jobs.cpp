/*
 * Helpers shared by the per-tick updates of buildings: they make a job held by a building, answer
 * questions about jobs, and report events at a tile. They keep no state of their own and work on
 * the building's job list, the world's job list and its reports.
 */
#include "objects/building_update_jobs.h"

#include <algorithm>

#include "keepstead/announcement.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_requirements.h"
#include "world/world.h"

jobst *make_building_job(buildingst &building, int16_t job_type, int32_t x, int32_t y, int32_t z, bool at_front)
{
  jobst *job = new_job();
  job->job_type = job_type;
  job->pos.x = int16_t(x);
  job->pos.y = int16_t(y);
  job->pos.z = int16_t(z);
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, building.id);
  building.add_job(job, at_front);
  // Comes last, when the job has its type, place and holder and stands in the building's list.
  make_item_requirements(*job);
  return job;
}

bool building_has_job_of_type(const buildingst &building, int16_t job_type)
{
  for (const jobst *job : building.jobs)
    if (job != nullptr && job->job_type == job_type) return true;
  return false;
}

bool workshop_at_work(const building_actualst &building)
{
  constexpr int16_t DESTROY_BUILDING = 88, FIRST_MOOD_JOB = 53, LAST_MOOD_JOB = 65;
  if (!building.is_built() || building.is_forbidden() || building_has_job_of_type(building, DESTROY_BUILDING))
    return false;
  // A mood shows in the first job alone; an empty list or a null first entry counts as free to
  // work.
  return building.jobs.empty() || building.jobs[0] == nullptr || building.jobs[0]->job_type < FIRST_MOOD_JOB ||
         building.jobs[0]->job_type > LAST_MOOD_JOB;
}

bool unit_is_job_target(const unitst &unit)
{
  // Starts at list.next because the head link carries no job. This walks the jobs of the whole
  // world, so callers should try cheaper tests first.
  for (job_list_linkst *link = world.job_handler.list.next; link != nullptr; link = link->next) {
    if (link->item == nullptr) continue;
    for (general_refst *ref : link->item->general_refs)
      if (ref != nullptr && ref->get_type() == GENERAL_REF_UNIT_CAGEE && ref->get_unit() == &unit) return true;
  }
  return false;
}

bool id_listed(const std::vector<int32_t> &ids, int32_t id)
{
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void announce_building_event(int16_t type, const std::string &text, int16_t color, int32_t x, int32_t y, int32_t z,
                             int16_t display_time)
{
  announcement_requestst request;
  // The request is filled in full before it is passed on, with coordinates narrowed to the 16 bits
  // that map positions use.
  request.type = type;
  request.color = color;
  request.bright = 1;
  request.display_time = display_time;
  request.pos.x = int16_t(x);
  request.pos.y = int16_t(y);
  request.pos.z = int16_t(z);
  add_announcement(world.reports, text, request);
}

// How a unit stops working on its job: a job in a strange mood is kept, work
// given up for a reason outside the worker waits suspended, and the job is
// freed for the next worker or deleted when it is over.

#include <algorithm>

#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_records.h"

namespace {

constexpr int16_t JOB_CONSTRUCT_BUILDING = 66;
constexpr int16_t JOB_MILK = 108;
constexpr int16_t JOB_LINK_BUILDING_TO_TRIGGER = 146;
constexpr int16_t JOB_SHEAR = 212;
constexpr int16_t JOB_PUT_ITEM_ON_DISPLAY = 238;

constexpr int32_t GENERAL_REF_UNIT_MILKEE = 14;
constexpr int32_t GENERAL_REF_UNIT_WORKER = 19;
constexpr int32_t GENERAL_REF_UNIT_SHEAREE = 27;

void remove_refs_of_kind(jobst &job, int32_t kind)
{
  for (size_t i = job.general_refs.size(); i-- > 0;) {
    if (job.general_refs[i]->get_type() != kind) continue;
    delete job.general_refs[i];
    job.general_refs.erase(job.general_refs.begin() + std::ptrdiff_t(i));
  }
}

}  // namespace

bool job_cancel_reason_is_personal(int32_t kind)
{
  if (kind == 8 || kind == 9 || (kind >= 41 && kind <= 44) || (kind >= 46 && kind <= 50)) return true;
  if ((kind >= 53 && kind <= 55) || kind == 66 || (kind >= 69 && kind <= 74) || kind == 76) return true;
  return kind == 97 || kind == 111 || (kind >= 115 && kind <= 134);
}

void unitst::cancel_job(bool remove, int32_t experience, bool force, const unit_job_cancel_reasonst *reason)
{
  (void)experience;
  jobst *job = current_job;
  if (!job) return;

  // A unit in a strange mood keeps its work; it only stops fetching.
  if ((flags1 & UNIT_FLAGS1_IN_STRANGE_MOOD) && !force) {
    job->flags &= ~(JOB_FLAG_FETCHING | JOB_FLAG_ITEM_IN_HAND);
    return;
  }

  // Building work given up for a reason outside the worker waits until the
  // player lifts the suspension, so that the next worker does not run into
  // the same obstacle.
  if (reason && !remove && !job_cancel_reason_is_personal(reason->kind) &&
      (job->job_type == JOB_CONSTRUCT_BUILDING || job->job_type == JOB_LINK_BUILDING_TO_TRIGGER))
    job->flags |= JOB_FLAG_SUSPENDED;

  // A display job holds no items of its own yet, so it always goes whole.
  const bool released = remove || (job->flags & (JOB_FLAG_REMOVE_ON_END | JOB_FLAG_REMOVE_ON_END_2)) ||
                        job->job_type == JOB_PUT_ITEM_ON_DISPLAY;
  if (job->job_type == JOB_MILK) remove_refs_of_kind(*job, GENERAL_REF_UNIT_MILKEE);
  if (job->job_type == JOB_SHEAR) remove_refs_of_kind(*job, GENERAL_REF_UNIT_SHEAREE);
  remove_refs_of_kind(*job, GENERAL_REF_UNIT_WORKER);
  current_job = nullptr;
  if (released) {
    job->flags &= ~JOB_FLAG_WORKER_LINKED;
    if (!(job->flags & JOB_FLAG_REPEAT)) delete_job(job);
  } else {
    // A partly released job stays where it is for the next worker.
    job->flags &= ~(JOB_FLAG_ITEMS_CLAIMED | JOB_FLAG_FETCHING | JOB_FLAG_ITEM_IN_HAND);
  }
  clear_path();
}

// The interrogation job's walk and questioning.

#include "objects/job_steps_interrogate.h"

#include "keepstead/justice_interviews.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_skill.h"
#include "objects/job_steps_care.h"
#include "units/job_cancel.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "units/unit_records.h"

namespace {

constexpr int32_t CANCEL_SUBJECT_INACCESSIBLE = 56, CANCEL_NO_SUBJECT = 57;
constexpr int16_t PATH_GOAL_SUBJECT = 105;

}  // namespace

void do_interrogation_step(unitst &interrogator)
{
  jobst *job = interrogator.current_job;
  if (!job) return;
  unitst *subject = job->get_ref_unit(GENERAL_REF_UNIT_INTERROGATEE);
  // A subject that is gone or out of reach will not be questioned by the
  // next interrogator either, so the job goes with the one who gives it up.
  if (!subject) {
    cancel_job_with_reason(interrogator, CANCEL_NO_SUBJECT);
    return;
  }
  // A caged or chained subject is questioned where it is held.
  int16_t x, y, z;
  get_unit_position(*subject, x, y, z);
  if (x == -30000 || !interrogator.can_reach_tile(x, y, z, true)) {
    cancel_job_with_reason(interrogator, CANCEL_SUBJECT_INACCESSIBLE);
    return;
  }
  if (!unit_within_reach(interrogator, x, y, z)) {
    interrogator.set_path_goal(x, y, z, PATH_GOAL_SUBJECT);
    return;
  }
  if (job->completion_timer < 0) {
    job->completion_timer = get_job_work_time(*job, interrogator, true, 0);
    return;
  }
  if (job->completion_timer > 0) {
    --job->completion_timer;
    return;
  }
  // What the subject reveals is the intrigue code's; the keepstead at least
  // knows it was questioned, so no officer is sent for it again.
  note_subject_questioned(*subject);
  interrogator.receive_job_pay();
  thought_circumstancest thought;
  thought.kind = CIRCUMSTANCE_FINISHED_WORK;
  thought.subject = job->job_type;
  thought.strength = 50;
  interrogator.add_emotion(thought);
  interrogator.cancel_job(true, 30, false, nullptr);
}

// The interrogation job's walk and questioning.

#include "objects/job_steps_interrogate.h"

#include "defs/entity_vocab.h"
#include "history/entity.h"
#include "keepstead/interrogation.h"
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

constexpr int32_t CANCEL_SUBJECT_INACCESSIBLE = 56, CANCEL_NO_SUBJECT = 57, CANCEL_NOT_APPOINTED = 113;
constexpr int16_t PATH_GOAL_SUBJECT = 105;

// Only a holder of a law-enforcement seat of the keepstead's government may
// question anyone; a keepstead without a government asks for no seat.
bool appointed_to_question(const unitst &interrogator)
{
  const historical_entityst *government = keepstead_government();
  if (!government) return true;
  if (interrogator.hist_figure_id == -1) return false;
  for (const entity_position_assignmentst *seat :
       government->assignments_by_responsibility[POSITION_RESPONSIBILITY_LAW_ENFORCEMENT])
    if (seat && seat->histfig == interrogator.hist_figure_id) return true;
  return false;
}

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
  if (!appointed_to_question(interrogator)) {
    cancel_job_with_reason(interrogator, CANCEL_NOT_APPOINTED);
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
  // The report moves the subject to the questioned lists of its cases, so
  // that no officer is sent for it again; without a government to learn
  // from it, the move is all that happens.
  if (!make_keepstead_interrogation_report(interrogator, *subject)) note_subject_questioned(*subject);
  interrogator.receive_job_pay();
  thought_circumstancest thought;
  thought.kind = CIRCUMSTANCE_FINISHED_WORK;
  thought.subject = job->job_type;
  thought.strength = 50;
  interrogator.add_emotion(thought);
  interrogator.cancel_job(true, 30, false, nullptr);
}

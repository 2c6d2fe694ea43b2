// The shared rules of the patient-care steps, and diagnosing a patient. A failed check ends the job
// for good (the end switch on, no experience) with its reason, so that the
// keepstead's care upkeep makes a fresh job once the patient's state allows.

#include "objects/job_steps_care.h"

#include "core/shared_helpers.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_skill.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "units/unit_records.h"

namespace {

constexpr int16_t PATH_GOAL_TO_PATIENT_FOR_DIAGNOSIS = 31;

void end_for(unitst &worker, int32_t kind)
{
  job_cancel_reasonst reason;
  reason.kind = kind;
  worker.cancel_job(true, 0, false, &reason);
}

}  // namespace

bool unit_within_reach(const unitst &worker, int16_t x, int16_t y, int16_t z)
{
  return z == worker.pos.z && distance_2d(int16_t(x - worker.pos.x), int16_t(y - worker.pos.y)) <= 1;
}

unitst *job_care_patient(unitst &worker, bool must_rest, bool must_reach, int16_t &x, int16_t &y, int16_t &z)
{
  x = y = z = -30000;
  jobst *job = worker.current_job;
  if (!job) return nullptr;
  unitst *patient = job->get_ref_unit(GENERAL_REF_UNIT_PATIENT);
  if (!patient) {
    end_for(worker, JOB_CANCEL_NO_PATIENT);
    return nullptr;
  }
  if (must_rest) {
    const jobst *own = patient->current_job;
    if (!own || (own->job_type != JOB_REST && own->job_type != JOB_SLEEP)) {
      end_for(worker, JOB_CANCEL_PATIENT_NOT_RESTING);
      return nullptr;
    }
  }
  get_unit_position(*patient, x, y, z);
  if (must_reach && (x == -30000 || !worker.can_reach_tile(x, y, z, true))) {
    end_for(worker, JOB_CANCEL_PATIENT_INACCESSIBLE);
    return nullptr;
  }
  return patient;
}

bool job_care_work_tick(unitst &worker, jobst &job, int32_t skill)
{
  if (job.completion_timer < 0) {
    job.completion_timer = get_job_work_time(job, worker, true, 0);
    return false;
  }
  if (job.completion_timer > 0) {
    --job.completion_timer;
    worker.exercise_skill_attributes(skill, 1);
    return false;
  }
  return true;
}

void job_care_finish(unitst &worker)
{
  worker.receive_job_pay();
  thought_circumstancest thought;
  thought.kind = CIRCUMSTANCE_FINISHED_WORK;
  thought.subject = worker.current_job ? worker.current_job->job_type : -1;
  thought.strength = 50;
  worker.add_emotion(thought);
  worker.cancel_job(true, 30, false, nullptr);
}

void job_diagnose_patient(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  int16_t x, y, z;
  unitst *patient = job_care_patient(worker, true, true, x, y, z);
  if (!patient) return;
  if (!unit_within_reach(worker, x, y, z)) {
    worker.set_path_goal(x, y, z, PATH_GOAL_TO_PATIENT_FOR_DIAGNOSIS);
    return;
  }
  if (!job_care_work_tick(worker, *job, SKILL_DIAGNOSE)) return;
  patient->diagnose(&worker);
  const int32_t values[5] = {-1, -1, -1, -1, -1};
  patient->record_treatment(worker.id, job->job_type, values);
  job_care_finish(worker);
}

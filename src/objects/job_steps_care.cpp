// The shared rules of the patient-care steps, and diagnosing a patient. A failed check ends the job
// for good (the end switch on, no experience) with its reason, so that the
// keepstead's care upkeep makes a fresh job once the patient's state allows.

#include "objects/job_steps_care.h"

#include <algorithm>

#include "core/shared_helpers.h"
#include "objects/building.h"
#include "objects/building_users.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_skill.h"
#include "units/personality.h"
#include "objects/job_requirements.h"
#include "units/actions/situation_scan.h"
#include "units/combat/health_care.h"
#include "units/job_cancel.h"
#include "units/unit.h"
#include "units/unit_job_carrying.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr int16_t PATH_GOAL_TO_PATIENT_FOR_DIAGNOSIS = 31;

}  // namespace

// Both conditions must hold: with the worker at (10, 10, 5), tile (11, 11, 5) is in reach, while
// (12, 10, 5) and (10, 10, 6) are not. The level is compared first, so an unset position of -30000
// already fails there.
bool unit_within_reach(const unitst &worker, int16_t x, int16_t y, int16_t z)
{
  return z == worker.pos.z && distance_2d(int16_t(x - worker.pos.x), int16_t(y - worker.pos.y)) <= 1;
}

// Null has two meanings: the worker had no job, or a check failed and the job has already been
// cancelled here. In both cases the caller must return at once and leave the job alone. The checks
// run again on every call, so a condition that held while the worker was walking can still end the
// job later.
unitst *job_care_patient(unitst &worker, bool must_rest, bool must_reach, int16_t &x, int16_t &y, int16_t &z)
{
  // The outputs are set before the first return, so that a caller never reads uninitialised
  // coordinates; -30000 stands for "no position".
  x = y = z = -30000;
  jobst *job = worker.current_job;
  if (!job) return nullptr;
  unitst *patient = job->get_ref_unit(GENERAL_REF_UNIT_PATIENT);
  if (!patient) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_PATIENT);
    return nullptr;
  }
  if (must_rest) {
    const jobst *own = patient->current_job;
    // Resting is judged by the patient's own current job, so a patient lying idle without a job
    // fails the check too.
    if (!own || (own->job_type != JOB_REST && own->job_type != JOB_SLEEP)) {
      cancel_job_with_reason(worker, JOB_CANCEL_PATIENT_NOT_RESTING);
      return nullptr;
    }
  }
  get_unit_position(*patient, x, y, z);
  // The unset position is tested first, so -30000 is never handed to the reach test.
  if (must_reach && (x == -30000 || !worker.can_reach_tile(x, y, z, true))) {
    cancel_job_with_reason(worker, JOB_CANCEL_PATIENT_INACCESSIBLE);
    return nullptr;
  }
  return patient;
}

// The timer has three states: negative is not started, positive is running, zero is done. With a
// work time of 3, the first call stores 3, the next three count down to 0 and the fifth returns
// true. Zero is left in place, so further calls also return true until the caller ends the job.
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
  // The job type has to be read before cancel_job below ends the job.
  thought.subject = worker.current_job ? worker.current_job->job_type : -1;
  thought.strength = 50;
  worker.add_emotion(thought);
  worker.cancel_job(true, 30, false, nullptr);
}

// The patient is detached from its surroundings first, while its position is still the old tile,
// and only then tied to the worker and moved. It keeps its own job here, which
// job_place_in_traction relies on when it checks for rest during the carrying.
void job_pick_up_patient(unitst &worker, unitst &patient)
{
  patient.remove_occupancy();
  patient.release_from_container();
  patient.unchain();
  patient.release_all_links();
  patient.drop_hauled_items();
  // This id is what job_carries_patient tests, so it must be set before the call at the end, which
  // would otherwise return without moving the patient.
  patient.carried_by_id = worker.id;
  patient.flags1 &= ~UNIT_FLAGS1_PRONE;
  patient.flags1 |= UNIT_HELD_BY_CARRIER;
  // The search keeps the patient from being listed twice when it is already among the led units.
  if (std::find(world.units_led.begin(), world.units_led.end(), &patient) == world.units_led.end())
    world.units_led.push_back(&patient);
  worker.flags4 |= UNIT_CARRIES_HELD_UNIT;
  job_keep_patient_with_carrier(worker, patient);
}

bool job_carries_patient(const unitst &worker, const unitst &patient) { return patient.carried_by_id == worker.id; }

// Meant to be called on each step of a carry: it does nothing for a patient this worker does not
// hold, and skips the move notice when both already share a tile.
void job_keep_patient_with_carrier(unitst &worker, unitst &patient)
{
  if (!job_carries_patient(worker, patient)) return;
  if (patient.pos.x == worker.pos.x && patient.pos.y == worker.pos.y && patient.pos.z == worker.pos.z) return;
  patient.pos.x = worker.pos.x, patient.pos.y = worker.pos.y, patient.pos.z = worker.pos.z;
  note_unit_moved(patient);
}

// The hold is released before the patient is placed, so the site and not the carrier decides its
// position. The result is that of job_settle_patient.
bool job_put_patient_down(unitst &worker, unitst &patient, int16_t x, int16_t y, int16_t z, buildingst *building,
                          int32_t use_kind, bool end_own_job)
{
  patient.release_all_links();
  let_go_of_carried_unit(worker, patient);
  patient.pos.x = x, patient.pos.y = y, patient.pos.z = z;
  note_unit_moved(patient);
  patient.knock_down();
  return job_settle_patient(patient, x, y, z, building, use_kind, end_own_job);
}

bool job_settle_patient(unitst &patient, int16_t x, int16_t y, int16_t z, buildingst *building, int32_t use_kind,
                        bool end_own_job)
{
  patient.cancel_job(end_own_job, 0, false, nullptr);
  patient.drop_hauled_items();
  // A job can still be there after the cancel. A Rest or Sleep job is redirected to where the
  // patient now is; one of another type is left as it is. Both cases return false, and the
  // building is not used.
  if (jobst *own = patient.current_job) {
    if (own->job_type == JOB_REST || own->job_type == JOB_SLEEP) {
      own->pos.x = patient.pos.x, own->pos.y = patient.pos.y, own->pos.z = patient.pos.z;
      patient.set_path_goal(patient.pos.x, patient.pos.y, patient.pos.z, PATH_GOAL_REST_RECOVERED);
    }
    return false;
  }
  jobst *rest = new_job();
  rest->job_type = JOB_REST;
  rest->pos.x = x, rest->pos.y = y, rest->pos.z = z;
  rest->flags |= JOB_FLAG_REMOVE_ON_END;
  // The building is tied in from both sides: the rest job refers to it, and the patient is entered
  // among its users with the use kind.
  if (building) {
    rest->add_general_ref(GENERAL_REF_BUILDING_USE_TARGET_1, building->id);
    add_building_user(world.buildings_in_use, building, patient.id, int16_t(use_kind));
  }
  patient.assign_job(rest);
  make_item_requirements(*rest);
  patient.set_path_goal(x, y, z, PATH_GOAL_REST_RECOVERED);
  return true;
}

// Runs once per step and picks up from the stored state: walk until in reach, count the timer
// down, then record the result. A patient that gets up or becomes unreachable halfway ends the job
// through job_care_patient.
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
  // A diagnosis has no extra values to note, so all five slots stay at -1.
  const int32_t values[5] = {-1, -1, -1, -1, -1};
  patient->record_treatment(worker.id, job->job_type, values);
  job_care_finish(worker);
}

void job_recover_wounded(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  // The job's own position is the place of rest, so without one there is nowhere to carry the
  // patient.
  if (job->pos.x == -30000) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_FLOOR_SPACE);
    return;
  }
  int16_t x, y, z;
  // Neither rest nor reach is demanded here: the wounded may be lying anywhere, and reach is
  // tested further down, only while the patient is not yet carried.
  unitst *patient = job_care_patient(worker, false, false, x, y, z);
  if (!patient) return;
  if (job_carries_patient(worker, *patient)) {
    job_keep_patient_with_carrier(worker, *patient);
    const int16_t sx = job->pos.x, sy = job->pos.y, sz = job->pos.z;
    if (!unit_within_reach(worker, sx, sy, sz)) {
      worker.set_path_goal(sx, sy, sz, PATH_GOAL_CARRY_PATIENT_TO_BED);
      return;
    }
    buildingst *bed = job->get_ref_building(GENERAL_REF_BUILDING_USE_TARGET_1);
    // Laid down at the bed before the job ends, since the end of a job lays
    // a still-held patient down where the worker stands.
    if (job_put_patient_down(worker, *patient, sx, sy, sz, bed, BUILDING_USE_BED_OR_TABLE, false)) {
      // Without a bed the first value is -1, the same as an unused slot.
      const int32_t values[5] = {bed ? bed->id : -1, -1, -1, -1, -1};
      patient->record_treatment(worker.id, JOB_RECOVER_WOUNDED, values);
    }
    job_care_finish(worker);
    return;
  }
  if (x == -30000 || !worker.can_reach_tile(x, y, z, true)) {
    cancel_job_with_reason(worker, JOB_CANCEL_PATIENT_INACCESSIBLE);
    return;
  }
  if (!unit_within_reach(worker, x, y, z)) {
    worker.set_path_goal(x, y, z, PATH_GOAL_PATIENT_FOR_CARRY);
    return;
  }
  // Both thoughts come once per pick-up, since the next call finds the patient carried and takes
  // the branch above.
  job_pick_up_patient(worker, *patient);
  thought_circumstancest rescued;
  rescued.kind = CIRCUMSTANCE_RESCUED;
  rescued.strength = 100;
  patient->add_emotion(rescued);
  thought_circumstancest brought;
  brought.kind = CIRCUMSTANCE_BROUGHT_TO_REST;
  brought.strength = 100;
  worker.add_emotion(brought);
}

void job_place_in_traction(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  int16_t x, y, z;
  // Rest is also demanded while the patient is carried and worked on, so its Rest or Sleep job
  // must last until it is laid on the bench.
  unitst *patient = job_care_patient(worker, true, true, x, y, z);
  if (!patient) return;
  buildingst *bench = job->get_ref_building(GENERAL_REF_BUILDING_USE_TARGET_1);
  if (!bench) {
    // Naming the bench takes a call of its own; the next call finds it through the job's reference
    // and goes on to fetch the patient.
    if (buildingst *found = find_hospital_traction_bench(worker, *patient))
      job->add_general_ref(GENERAL_REF_BUILDING_USE_TARGET_1, found->id);
    else
      cancel_job_with_reason(worker, JOB_CANCEL_NO_TRACTION_BENCH);
    return;
  }
  if (!job_carries_patient(worker, *patient)) {
    if (!unit_within_reach(worker, x, y, z))
      worker.set_path_goal(x, y, z, PATH_GOAL_PATIENT_FOR_CARRY);
    else
      job_pick_up_patient(worker, *patient);
    return;
  }
  job_keep_patient_with_carrier(worker, *patient);
  const int16_t cx = int16_t(bench->centerx), cy = int16_t(bench->centery), cz = int16_t(bench->z);
  if (!unit_within_reach(worker, cx, cy, cz)) {
    worker.set_path_goal(int16_t(bench->x1), int16_t(bench->y1), cz, PATH_GOAL_CARRY_PATIENT_TO_BED);
    return;
  }
  // The work is done with the patient still held at the bench; it is laid down only once the timer
  // has run out.
  if (!job_care_work_tick(worker, *job, SKILL_SET_BONE)) return;
  // Passing true ends the patient's old rest job, so that a new one naming the bench can be made.
  if (job_put_patient_down(worker, *patient, cx, cy, cz, bench, BUILDING_USER_PATIENT, true)) {
    unit_health_recordst &health = ensure_health_record(*patient);
    // The need is cleared for the patient as a whole and in every body part's flags, and the
    // traction time then starts at 8400.
    health.flags &= ~HEALTH_NEEDS_TRACTION;
    for (uint32_t &word : health.body_part_flags) word &= ~HEALTH_PART_TRACTION;
    health.traction_review = TRACTION_TICKS;
    const int32_t values[5] = {bench->id, -1, -1, -1, -1};
    patient->record_treatment(worker.id, JOB_PLACE_IN_TRACTION, values);
  }
  job_care_finish(worker);
}

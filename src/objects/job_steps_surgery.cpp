// Surgery: the patient is brought to a hospital table (or operated on where
// it lies when none is free); then an assessment and one operation take
// turns, stopping the bleeding first, then taking out rotten tissue, then
// repairing compound fractures, until the assessment finds nothing left.

#include <algorithm>
#include <vector>

#include "core/shared_helpers.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "objects/building.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_skill.h"
#include "objects/job_steps_care.h"
#include "objects/job_steps_surgery.h"
#include "units/combat/health_care.h"
#include "units/combat/wound_record.h"
#include "units/job_cancel.h"
#include "units/status/unit_kill.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_severing.h"

namespace surgery_parts {

constexpr uint32_t NO_TABLE = JOB_FLAG_AT_PATIENT;  // operate where the patient lies
constexpr int16_t EFFECT_ROT = 8;
constexpr int16_t PATH_GOAL_SURGERY_SITE = 35;
constexpr int16_t SURGERY_ROLL = 21;

enum : int32_t { ASSESS = 0, STOP_BLEEDING = 1, REPAIR_FRACTURE = 2, REMOVE_ROT = 3 };

// Back to an assessment with no working time set; a negative timer makes job_perform_surgery work
// out a new one. Used after an operation and when the patient or the surgeon has to move, so a
// finding made before that is not acted on.
void reset(jobst &job)
{
  job.stage = ASSESS;
  job.completion_timer = -1;
}

bool part_has(const unitst &u, int32_t part, int32_t flag)
{
  if (!u.body || part < 0 || size_t(part) >= u.body->body_parts.size()) return false;
  return u.body->body_parts[size_t(part)]->flags.is_set(flag);
}

// Rot the knife can reach: the last rot entry of the part is positive and
// the part is not inside the body.
int32_t rot_strength(const unitst &u, const unit_wound_partst &p)
{
  if (part_has(u, p.body_part, BODY_PART_FLAG_INTERNAL)) return 0;
  // The last rot entry alone decides: with two entries of 40 and then 0 the result is 0. An entry
  // without a stored percentage also counts as 0.
  for (size_t i = p.effect_kinds.size(); i-- > 0;)
    if (p.effect_kinds[i] == EFFECT_ROT) return i < p.effect_percents.size() ? p.effect_percents[i] : 0;
  return 0;
}

bool excluded(const unitst &u, int32_t part)
{
  const unit_health_recordst *r = u.health_record;
  return r && part >= 0 && size_t(part) < r->body_part_flags.size() &&
         (r->body_part_flags[size_t(part)] & HEALTH_PART_EXCLUDED);
}

// Runs for each assessment as well as each operation, not once for the job. The thought takes its
// subject from the current job, so assess calls this before it ends the job; with no job left the
// subject is -1.
void finish_operation(unitst &surgeon)
{
  surgeon.receive_job_pay();
  thought_circumstancest thought;
  thought.kind = CIRCUMSTANCE_FINISHED_WORK;
  thought.subject = surgeon.current_job ? surgeon.current_job->job_type : -1;
  thought.strength = 50;
  surgeon.add_emotion(thought);
}

void record(unitst &patient, const unitst &surgeon, int32_t a, int32_t b, int32_t c)
{
  const int32_t values[5] = {a, b, c, -1, -1};
  patient.record_treatment(surgeon.id, JOB_SURGERY, values);
}

int32_t layer_bleeding(const unitst &u, const unit_wound_partst &p)
{
  if (!u.body || p.body_part < 0 || size_t(p.body_part) >= u.body->body_parts.size()) return 0;
  const caste_body_partst *part = u.body->body_parts[size_t(p.body_part)];
  if (p.layer < 0 || size_t(p.layer) >= part->layers.size()) return 0;
  return std::max(part->layers[size_t(p.layer)]->vascular, 0);
}

int32_t roll(unitst &surgeon, const buildingst *table)
{
  const int32_t r = surgeon.compute_skill_roll(SURGERY_ROLL, 11, 50, 5, 30, nullptr, nullptr, 2, SKILL_SURGERY, -1);
  // Without a table the roll is halved, so 31 becomes 15.
  return table ? r : r >> 1;
}

// The next stage after an assessment; the job ends when nothing is left.
void assess(unitst &surgeon, unitst &patient, jobst &job)
{
  bool rot = false, fracture = false, bleeding = false;
  for (const unit_woundst *w : patient.wounds) {
    if (!w) continue;
    for (const unit_wound_partst *p : w->parts) {
      // Leaving out excluded parts keeps rot on a part marked by remove_rot from calling for the
      // same operation again.
      if (!p || p->layer == -1 || excluded(patient, p->body_part)) continue;
      rot |= rot_strength(patient, *p) > 0;
      fracture |= p->penetration_percent > 0 &&
                  (p->fragment_layer_id != -1 || (p->flags1 & WOUND_PART_FRAGMENTS_DRIVEN_IN));
      bleeding |= !part_has(patient, p->body_part, BODY_PART_FLAG_INTERNAL) && p->bleeding >= 1;
    }
  }
  finish_operation(surgeon);
  surgeon.add_skill_experience(SKILL_SURGERY, 5);
  job.completion_timer = -1;
  // Only the first finding in this order sets the stage. The others are not stored: an operation
  // is followed by a new assessment, which finds them again.
  if (bleeding)
    job.stage = STOP_BLEEDING;
  else if (rot)
    job.stage = REMOVE_ROT;
  else if (fracture)
    job.stage = REPAIR_FRACTURE;
  else {
    if (patient.health_record) patient.health_record->flags |= HEALTH_NEEDS_DIAGNOSIS;
    surgeon.cancel_job(true, 0, false, nullptr);
  }
}

void stop_bleeding(unitst &surgeon, unitst &patient)
{
  // One operation deals with the qualifying parts of every wound, whereas the other two operations
  // end after the first wound they treat.
  for (unit_woundst *w : patient.wounds) {
    if (!w) continue;
    for (unit_wound_partst *p : w->parts) {
      if (!p || p->layer == -1 || part_has(patient, p->body_part, BODY_PART_FLAG_INTERNAL) || p->bleeding <= 0)
        continue;
      if ((p->flags1 & WOUND_PART_MAJOR_ARTERY) && p->bleeding > 5) continue;
      p->bleeding = 0;
    }
  }
  record(patient, surgeon, STOP_BLEEDING, -1, -1);
  finish_operation(surgeon);
}

// What follows an operation that may have cost the patient its life.
void aftermath(unitst &patient)
{
  // A destroyed body first marks the patient inactive, and the next test then sees that mark, so
  // the order of the two matters. The death is put down to bleeding in either case.
  if (patient.is_body_destroyed()) patient.flags1 |= UNIT_FLAGS1_INACTIVE;
  if (patient.flags1 & UNIT_FLAGS1_INACTIVE) patient.die(false, DEATH_CAUSE_BLEEDING, 0);
  if (patient.health_record) patient.health_record->flags |= HEALTH_NEEDS_DIAGNOSIS;
}

void repair_fracture(unitst &surgeon, unitst &patient, buildingst *table)
{
  const int32_t r = roll(surgeon, table);
  int32_t reported = -1;
  // Goes backwards through the wounds and stops after the first one with a fracture, but repairs
  // the other broken parts of that same wound too.
  for (size_t wi = patient.wounds.size(); wi-- > 0 && reported == -1;) {
    unit_woundst *w = patient.wounds[wi];
    if (!w) continue;
    bool repaired = false;
    for (size_t pi = w->parts.size(); pi-- > 0;) {
      unit_wound_partst *p = w->parts[pi];
      if (!p || p->layer == -1) continue;
      const bool compound = (p->flags1 & WOUND_PART_FRAGMENTS_DRIVEN_IN) != 0;
      if (p->fragment_layer_id == -1 && !compound) continue;
      // The part named in the record is the first one repaired, replaced by any later one with
      // driven-in fragments. Visiting a plain, a compound and a plain fracture in that order
      // reports the second.
      if (!repaired || compound) reported = p->body_part;
      repaired = true;
      // Both marks of a fracture are cleared, or the next assessment would choose this operation
      // again.
      p->fragment_layer_id = -1;
      p->flags1 &= ~WOUND_PART_FRAGMENTS_DRIVEN_IN;
      patient.bleed_under_surgery(&surgeon, table, *p, layer_bleeding(patient, *p), r);
    }
  }
  aftermath(patient);
  if (reported != -1) record(patient, surgeon, REPAIR_FRACTURE, reported, -1);
  finish_operation(surgeon);
}

void remove_rot(unitst &surgeon, unitst &patient, buildingst *table)
{
  const int32_t r = roll(surgeon, table);
  int32_t reported = -1;
  bool treated_wound = false;
  for (size_t wi = patient.wounds.size(); wi-- > 0 && !treated_wound;) {
    unit_woundst *w = patient.wounds[wi];
    if (!w) continue;
    for (size_t pi = w->parts.size(); pi-- > 0;) {
      unit_wound_partst *p = w->parts[pi];
      if (!p || p->layer == -1 || excluded(patient, p->body_part) || rot_strength(patient, *p) <= 0) continue;
      int32_t strongest = 0;
      // The effect lists are parallel, one index for one effect. Going from the back means an
      // erase shifts only entries already visited; the other lists have their own length tests
      // because they may be shorter than the list of kinds.
      for (size_t i = p->effect_kinds.size(); i-- > 0;) {
        if (p->effect_kinds[i] != EFFECT_ROT) continue;
        if (i < p->effect_percents.size()) {
          strongest = std::max<int32_t>(strongest, p->effect_percents[i]);
          p->effect_percents.erase(p->effect_percents.begin() + std::ptrdiff_t(i));
        }
        if (i < p->effect_max_percents.size())
          p->effect_max_percents.erase(p->effect_max_percents.begin() + std::ptrdiff_t(i));
        if (i < p->effect_levels.size()) p->effect_levels.erase(p->effect_levels.begin() + std::ptrdiff_t(i));
        p->effect_kinds.erase(p->effect_kinds.begin() + std::ptrdiff_t(i));
      }
      if (strongest < 1) continue;
      if (reported == -1) reported = p->body_part;
      // Contact of 40 with rot of 50 adds 20; contact of 1 would give 0 and is raised to 1, so a
      // cut still goes deeper. From 90 the added 20 stops at 100.
      const int32_t added = std::clamp(int32_t(p->contact_percent) * strongest / 100, 1, 100);
      p->penetration_percent = int16_t(std::min(p->penetration_percent + added, 100));
      if ((p->flags2 & WOUND_PART2_WHOLE_SURFACE) && p->penetration_percent == 100) {
        const int32_t part = p->body_part;
        // The part cannot be cut off if it is the head, an upper or lower body or a seat of
        // thought, if it has no parent to be severed from, or if it is not in the body's list at
        // all. The range test comes before the parent is read.
        const bool vital = part_has(patient, part, BODY_PART_FLAG_HEAD) ||
                           part_has(patient, part, BODY_PART_FLAG_UPPERBODY) ||
                           part_has(patient, part, BODY_PART_FLAG_LOWERBODY) ||
                           part_has(patient, part, BODY_PART_FLAG_THOUGHT) || !patient.body ||
                           size_t(part) >= patient.body->body_parts.size() ||
                           patient.body->body_parts[size_t(part)]->parent < 0;
        if (vital) {
          // Nothing more can be cut away there.
          unit_health_recordst &health = ensure_health_record(patient);
          if (health.body_part_flags.size() <= size_t(part)) health.body_part_flags.resize(size_t(part) + 1, 0);
          health.body_part_flags[size_t(part)] |= HEALTH_PART_EXCLUDED;
        } else {
          std::vector<itemst *> pieces;
          // The position is taken before the severing, so the pieces are laid where the patient
          // was when the cut began, whatever the severing does to it.
          int16_t x = patient.pos.x, y = patient.pos.y, z = patient.pos.z;
          sever_body_part(patient, part, false, &surgeon, pieces, r);
          record(patient, surgeon, REMOVE_ROT, -1, part);
          for (itemst *piece : pieces)
            if (piece) piece->place_on_ground(true, x, y, z, false);
        }
        // The wound list may have changed: the scan ends here.
        treated_wound = true;
        break;
      }
      p->flags1 |= WOUND_PART_CUT_THROUGH;
      patient.bleed_under_surgery(&surgeon, table, *p, layer_bleeding(patient, *p), r);
      treated_wound = true;
    }
  }
  aftermath(patient);
  if (reported != -1) record(patient, surgeon, REMOVE_ROT, reported, -1);
  finish_operation(surgeon);
}

// The patient lies down where it is and rests there.
void keep_patient_resting(unitst &patient, buildingst *table)
{
  if (!(patient.flags1 & UNIT_FLAGS1_PRONE)) {
    patient.remove_occupancy();
    patient.knock_down();
  }
  // This runs on each working step; a patient that already has a rest job is left alone, so its
  // rest is not set up afresh every time.
  if (patient.current_job && patient.current_job->job_type == JOB_REST) return;
  job_settle_patient(patient, patient.pos.x, patient.pos.y, patient.pos.z, table, BUILDING_USE_BED_OR_TABLE, true);
}

// Brings the patient onto the table; true while that is under way.
bool bring_to_table(unitst &surgeon, unitst &patient, jobst &job, buildingst &table, int16_t x, int16_t y, int16_t z)
{
  // False, which lets the surgery go on, only when the patient lies at the table's centre and is
  // not being carried. Otherwise one move is made, a walk, a lift or a laying down, and the caller
  // ends its step.
  if (x == table.centerx && y == table.centery && z == table.z && !job_carries_patient(surgeon, patient)) return false;
  if (job_carries_patient(surgeon, patient)) {
    job_keep_patient_with_carrier(surgeon, patient);
    if (!unit_within_reach(surgeon, int16_t(table.centerx), int16_t(table.centery), int16_t(table.z))) {
      surgeon.set_path_goal(int16_t(table.x1), int16_t(table.y1), int16_t(table.z), PATH_GOAL_CARRY_PATIENT_TO_BED);
      return true;
    }
    job_put_patient_down(surgeon, patient, int16_t(table.centerx), int16_t(table.centery), int16_t(table.z), &table,
                         BUILDING_USE_BED_OR_TABLE, true);
  } else if (!unit_within_reach(surgeon, x, y, z)) {
    surgeon.set_path_goal(x, y, z, PATH_GOAL_PATIENT_FOR_CARRY);
  } else {
    job_pick_up_patient(surgeon, patient);
  }
  reset(job);
  return true;
}

}  // namespace surgery_parts

void job_perform_surgery(unitst &surgeon, unit_situationst *)
{
  using namespace surgery_parts;
  jobst *job = surgeon.current_job;
  if (!job) return;
  int16_t x, y, z;
  unitst *patient = job_care_patient(surgeon, true, true, x, y, z);
  if (!patient) return;
  buildingst *table = job->get_ref_building(GENERAL_REF_BUILDING_USE_TARGET_1);
  if (table) {
    if (bring_to_table(surgeon, *patient, *job, *table, x, y, z)) return;
  } else if (!(job->flags & NO_TABLE)) {
    if (buildingst *found = find_hospital_table(surgeon, *patient))
      job->add_general_ref(GENERAL_REF_BUILDING_USE_TARGET_1, found->id);
    else
      job->flags |= NO_TABLE;
    reset(*job);
    return;
  }
  if (!unit_within_reach(surgeon, x, y, z)) {
    const auto &goal = surgeon.path_goal;
    if (goal.x != -30000 && goal.z == z && distance_2d(int16_t(goal.x - x), int16_t(goal.y - y)) <= 1) return;
    int16_t tx, ty, tz;
    surgeon.pick_tile_beside(x, y, z, tx, ty, tz);
    if (tx == -30000) {
      cancel_job_with_reason(surgeon, JOB_CANCEL_PATIENT_INACCESSIBLE);
      return;
    }
    surgeon.set_path_goal(tx, ty, tz, PATH_GOAL_SURGERY_SITE);
    reset(*job);
    return;
  }
  keep_patient_resting(*patient, table);
  // Below 0 no time is set yet, above 0 work is under way, and at 0 the stage is carried out. A
  // time of 3 takes five calls: one to set it, three to count down and one to act.
  if (job->completion_timer < 0) {
    const bool skilled = job->stage == ASSESS || job->stage == STOP_BLEEDING;
    job->completion_timer = get_job_work_time(*job, surgeon, skilled, 0);
    return;
  }
  if (job->completion_timer > 0) {
    surgeon.exercise_skill_attributes(SKILL_SURGERY, 1);
    --job->completion_timer;
    return;
  }
  switch (job->stage) {
    case STOP_BLEEDING: stop_bleeding(surgeon, *patient); break;
    case REPAIR_FRACTURE: repair_fracture(surgeon, *patient, table); break;
    case REMOVE_ROT: remove_rot(surgeon, *patient, table); break;
    // An assessment sets its own next stage, timer and smaller experience and may end the job, so
    // it must not reach the lines below, which would put the stage back.
    default: assess(surgeon, *patient, *job); return;
  }
  surgeon.add_skill_experience(SKILL_SURGERY, 30);
  // The operation may have left the surgeon without this job, so the pointer is compared before
  // the job is written to.
  if (surgeon.current_job == job) reset(*job);
}

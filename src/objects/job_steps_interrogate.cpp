// The interrogation job: the walk to the subject, taking it along to an
// office (or questioning it where it is held), the questioning and the
// report.

#include "objects/job_steps_interrogate.h"

#include "defs/entity_vocab.h"
#include "history/entity.h"
#include "keepstead/interrogation.h"
#include "keepstead/justice_interviews.h"
#include "objects/building_civzone.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_leading.h"
#include "objects/job_skill.h"
#include "objects/job_steps_care.h"
#include "units/job_cancel.h"
#include "units/personality.h"
#include "units/tile_chooser.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/path_moves.h"
#include "world/path_reach.h"
#include "world/standing.h"
#include "world/world.h"

namespace {

constexpr int32_t CANCEL_NO_SUBJECT = 57, CANCEL_NOT_APPOINTED = 113;
constexpr int16_t PATH_GOAL_INTERROGATION_TARGET = 211, PATH_GOAL_INTERROGATION_OFFICE = 212;
// The job's own state word is its item category, which an interrogation
// has no other use for; its first bit says the subject is where it will be
// questioned.
constexpr uint32_t SUBJECT_IN_PLACE = 1u << 0;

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

map_posst position_of(const unitst &u) { return {u.pos.x, u.pos.y, u.pos.z}; }

const building_civzonest *as_office(const buildingst *b)
{
  const auto *zone = dynamic_cast<const building_civzonest *>(b);
  return zone && zone->type == CIVZONE_TYPE_OFFICE ? zone : nullptr;
}

// A zone painted without a mask covers its whole rectangle, as the office
// search takes it; otherwise an office whose tiles were never marked could
// never be arrived at and the search would start over every step.
bool office_holds_tile(const building_civzonest &office, int16_t x, int16_t y, int16_t z)
{
  if (z != office.z || !can_stand_at(world, x, y, z, false, 0)) return false;
  if (office.room.extents) return get_map_tile_byte(office, x, y, z) != 0;
  return x >= office.x1 && x <= office.x2 && y >= office.y1 && y <= office.y2;
}

bool destination_in_own_office(const unitst &interrogator)
{
  const int16_t x = interrogator.path_goal.x, y = interrogator.path_goal.y, z = interrogator.path_goal.z;
  if (x == -30000) return false;
  for (const buildingst *b : interrogator.owned_buildings)
    if (const building_civzonest *office = as_office(b))
      if (office_holds_tile(*office, x, y, z)) return true;
  return false;
}

bool stands_on_destination(const unitst &u)
{
  return u.pos.x == u.path_goal.x && u.pos.y == u.path_goal.y && u.pos.z == u.path_goal.z;
}

// Taking the subject into custody: it is let out of its cage and off its
// chain and links, put down what it hauls and stands on the interrogator's
// tile, and it gives up its own job and activities.
void take_subject_along(unitst &interrogator, unitst &subject)
{
  subject.remove_occupancy();
  subject.release_from_container();
  subject.unchain();
  subject.release_all_links();
  subject.drop_hauled_items();
  subject.place_at(interrogator.pos.x, interrogator.pos.y, interrogator.pos.z);
  interrogator.clear_pair_links();
  subject.clear_pair_links();
  subject.escort_id = interrogator.id;
  interrogator.escorted_unit_id = subject.id;
  if (subject.current_job) cancel_job_with_reason(subject, JOB_CANCEL_IN_CUSTODY, false);
  subject.leave_all_activities();
}

// The subject in custody keeps up with its escort: once the interrogator has
// stepped away from it (more than a tile, or to another level) it is brought
// onto the interrogator's tile, and its own walk is forgotten.
void keep_subject_beside(const unitst &interrogator, unitst &subject)
{
  if (interrogator.pos.x == -30000 || (subject.flags1 & UNIT_FLAGS1_CAGED)) return;
  if (unit_within_reach(interrogator, subject.pos.x, subject.pos.y, subject.pos.z)) return;
  subject.move_to_tile(interrogator.pos.x, interrogator.pos.y, interrogator.pos.z, true);
  subject.clear_path();
}

// Questioning where the subject now is: the walk to it unless it is in
// custody, the work timer, and at its end the report and the job's end.
void question_subject(unitst &interrogator, jobst &job, unitst &subject, bool in_custody)
{
  int16_t x, y, z;
  get_unit_position(subject, x, y, z);
  if (!in_custody) {
    if (x == -30000 || !interrogator.can_reach_tile(x, y, z, true)) {
      cancel_job_with_reason(interrogator, JOB_CANCEL_ANIMAL_INACCESSIBLE);
      return;
    }
    if (!is_step_possible(world, position_of(interrogator), {x, y, z})) {
      interrogator.set_path_goal(x, y, z, PATH_GOAL_INTERROGATION_TARGET);
      return;
    }
  }
  if (job.completion_timer < 0) {
    job.completion_timer = get_job_work_time(job, interrogator, true, 0);
    return;
  }
  if (job.completion_timer > 0) {
    --job.completion_timer;
    return;
  }
  // The report moves the subject to the questioned lists of its cases, so
  // that no officer is sent for it again; without a government to learn
  // from it, the move is all that happens.
  if (!make_keepstead_interrogation_report(interrogator, subject)) note_subject_questioned(subject);
  if (in_custody) release_interrogation_custody(interrogator);
  interrogator.receive_job_pay();
  thought_circumstancest thought;
  thought.kind = CIRCUMSTANCE_FINISHED_WORK;
  thought.subject = job.job_type;
  thought.strength = 50;
  interrogator.add_emotion(thought);
  interrogator.cancel_job(true, 30, false, nullptr);
}

// Until the subject is in place: the walk to it, then custody and the walk
// to an office, or the decision to question it where it is held.
void bring_subject_into_place(unitst &interrogator, jobst &job, unitst &subject)
{
  if (interrogator.escorted_unit_id != -1) {
    // With someone else in custody this subject is questioned where it is;
    // without an office to go to, the subject in custody is questioned here.
    if (interrogator.escorted_unit_id != subject.id) {
      job.item_category |= SUBJECT_IN_PLACE;
    } else if (destination_in_own_office(interrogator)) {
      if (stands_on_destination(interrogator)) job.item_category |= SUBJECT_IN_PLACE;
    } else if (!seek_interrogation_office(interrogator)) {
      job.item_category |= SUBJECT_IN_PLACE;
    }
    return;
  }
  int16_t x, y, z;
  get_unit_position(subject, x, y, z);
  if (x == -30000 || !interrogator.can_reach_tile(x, y, z, true)) {
    cancel_job_with_reason(interrogator, JOB_CANCEL_ANIMAL_INACCESSIBLE);
    return;
  }
  if (!unit_within_reach(interrogator, x, y, z)) {
    interrogator.set_path_goal(x, y, z, PATH_GOAL_INTERROGATION_TARGET);
    return;
  }
  if (subject.flags1 & (UNIT_FLAGS1_CAGED | UNIT_FLAGS1_CHAINED)) {
    job.item_category |= SUBJECT_IN_PLACE;
    return;
  }
  take_subject_along(interrogator, subject);
}

}  // namespace

bool seek_interrogation_office(unitst &interrogator)
{
  if (interrogator.pos.x == -30000) return false;
  const map_posst from = position_of(interrogator);
  tile_chooserst chooser;
  chooser.unit = &interrogator;
  for (const buildingst *b : interrogator.owned_buildings) {
    const building_civzonest *office = as_office(b);
    if (!office || !area_has_reachable_tile(world, *office, from, false)) continue;
    const map_posst spot = pick_random_reachable_tile(world, *office, from, false);
    if (spot.x != -30000) chooser.offer(spot.x, spot.y, spot.z, 0);
  }
  if (chooser.x == -30000) return false;
  interrogator.set_path_goal(chooser.x, chooser.y, chooser.z, PATH_GOAL_INTERROGATION_OFFICE);
  return true;
}

void release_interrogation_custody(unitst &interrogator)
{
  if (interrogator.escorted_unit_id == -1) return;
  if (unitst *subject = find_unit_by_id(world.units_all, interrogator.escorted_unit_id))
    if (subject->escort_id == interrogator.id) subject->escort_id = -1;
  interrogator.escorted_unit_id = -1;
}

void do_interrogation_step(unitst &interrogator)
{
  jobst *job = interrogator.current_job;
  if (!job) return;
  // A subject that is gone or out of reach will not be questioned by the
  // next interrogator either, so the job goes with the one who gives it up;
  // a subject in custody is let go with it.
  unitst *subject = job->get_ref_unit(GENERAL_REF_UNIT_INTERROGATEE);
  if (!subject) {
    release_interrogation_custody(interrogator);
    cancel_job_with_reason(interrogator, CANCEL_NO_SUBJECT);
    return;
  }
  if (!appointed_to_question(interrogator)) {
    release_interrogation_custody(interrogator);
    cancel_job_with_reason(interrogator, CANCEL_NOT_APPOINTED);
    return;
  }
  // The hands are freed for the questioning: the hauled item is held.
  for (unit_inventory_itemst *entry : interrogator.inventory) {
    if (!entry || entry->mode != INVENTORY_HAULED) continue;
    entry->mode = INVENTORY_WEAPON;
    entry->body_part_id = interrogator.choose_body_part_for_item(true, entry->item, -1);
    break;
  }
  const bool in_custody = interrogator.escorted_unit_id == subject->id;
  if (in_custody) keep_subject_beside(interrogator, *subject);
  if (job->item_category & SUBJECT_IN_PLACE) question_subject(interrogator, *job, *subject, in_custody);
  else bring_subject_into_place(interrogator, *job, *subject);
}

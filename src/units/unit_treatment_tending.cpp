// A patient's own step: keeping its health record current, asking for its
// treatments, lying down where it must, and getting to a bed (or a free spot)
// in a hospital when it needs one.

#include <cmath>
#include <cstdlib>
#include <vector>

#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/job.h"
#include "objects/job_requirements.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/combat/health_care.h"
#include "units/nearest_spot.h"
#include "units/personality.h"
#include "units/treatment_requests.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_behaviour_flags.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Decides what a hurt unit does about its own care and writes the result into the shared behaviour
// choice. tend_as_patient files the treatment requests first, then branches on the care state: 0
// drops the unit where it is, 1 looks for a hospital bed or a free spot, and other values only ask
// for water or food. Proposals compete by priority, so a choice already at 85 or above is left as
// it was.
constexpr int32_t CARE_PRIORITY = 85;
constexpr int32_t CANCEL_RESTING_INJURY = 76;
constexpr int16_t GOAL_REST = 143;
constexpr int32_t CIRCUMSTANCE_RESTING = 55;
constexpr int32_t MOOD_WANTS_FED = 8;

bool has_rest_job(const unitst &u) { return u.current_job && u.current_job->job_type == JOB_REST; }

// False without a job or with another kind of job; a Rest job counts only once the unit is on its
// exact tile and level.
bool at_rest_job_place(const unitst &u)
{
  const jobst *job = u.current_job;
  return job && job->job_type == JOB_REST && u.pos.x == job->pos.x && u.pos.y == job->pos.y && u.pos.z == job->pos.z;
}

// Carried, or riding in or on an item: someone else brings the water.
bool moved_by_others(const unitst &u)
{
  return (u.flags1 & UNIT_FLAGS1_RIDING) || (u.flags3 & UNIT_FLAGS3_ITEM_LINKED);
}

bool cares_for_itself(const unitst &u)
{
  return u.is_player_civ_member() && !u.undead_info && u.can_learn();
}

// Gives the job up for the injury; false when it could not be given up.
bool leave_job_for_care(unitst &u)
{
  if (!u.current_job) return true;
  job_cancel_reasonst reason;
  reason.kind = CANCEL_RESTING_INJURY;
  u.cancel_job(false, 0, false, &reason);
  // The job pointer is read again because success is judged by the job being gone, not by the
  // cancel call having been made.
  return u.current_job == nullptr;
}

// Straight-line distance on the level, cut to a whole number, plus one per level: offsets 3, 4 and
// 2 give 5 + 2 = 7.
int32_t care_distance(const unitst &u, int32_t x, int32_t y, int32_t z)
{
  const double dx = x - u.pos.x, dy = y - u.pos.y;
  return (int32_t)std::sqrt(dx * dx + dy * dy) + std::abs(z - u.pos.z);
}

std::vector<building_civzonest *> hospital_zones()
{
  std::vector<building_civzonest *> zones;
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE])
    if (auto *zone = dynamic_cast<building_civzonest *>(b); zone && zone_is_hospital(*zone)) zones.push_back(zone);
  return zones;
}

// The unit cannot stand: it lies down, asks to be carried to care and for
// water or food, and rests under a Rest job where it is cared for.
void rest_where_fallen(unitst &u, unit_behaviour_choicest &choice)
{
  // Only a unit not yet prone is knocked down, so its occupancy is not added again on later
  // passes.
  if (!(u.flags1 & UNIT_FLAGS1_PRONE)) {
    u.knock_down();
    u.add_occupancy();
  }
  bool cared_for = false;
  u.request_wounded_recovery(cared_for);
  u.request_water_or_food();
  int16_t x, y, z;
  if (!u.current_job) {
    // Both are needed for a Rest job: the recovery request must have set cared_for, and a care
    // place must be found. Otherwise the path is cleared and the unit stays put.
    if (cared_for && get_care_place(u, x, y, z)) {
      jobst *job = new_job();
      job->job_type = JOB_REST;
      job->pos = {x, y, z};
      job->flags |= JOB_FLAG_REMOVE_ON_END;
      u.assign_job(job);
      make_item_requirements(*job);
      u.set_path_goal(x, y, z, GOAL_REST);
    } else {
      u.clear_path();
    }
  } else if (has_rest_job(u)) {
    // Raises the counter to at least 2 but never shortens a longer spell.
    if (u.unconscious < 2) u.unconscious = 2;
    // Stops at zero: 500 becomes 300, while 150 becomes 0.
    u.sleepiness_timer = u.sleepiness_timer > 200 ? u.sleepiness_timer - 200 : 0;
    thought_circumstancest resting;
    resting.kind = CIRCUMSTANCE_RESTING;
    resting.strength = 100;
    u.add_emotion(resting);
  }
  // A choice at 84 or lower is replaced by keeping busy at 85; one at 85 or more stands.
  if (choice.priority <= 84) {
    choice.kind = BEHAVIOUR_KEEP_BUSY;
    choice.priority = CARE_PRIORITY;
  }
}

}  // namespace

// Beds come first, and standable hospital tiles are searched only when no bed qualifies. The
// choice is written only after the current job has been given up, so a failed cancel leaves it
// untouched.
void choose_hospital_bed(unitst &u, unit_behaviour_choicest &choice, int32_t priority)
{
  // An equal priority also keeps the earlier choice.
  if (choice.priority >= priority || u.opponent) return;
  const std::vector<building_civzonest *> zones = hospital_zones();
  std::vector<bed_candidatest> candidates;
  std::vector<buildingst *> beds;
  for (building_civzonest *zone : zones)
    for (size_t i = zone->contained_buildings.size(); i-- > 0;) {
      buildingst *bed = zone->contained_buildings[i];
      // A bed still short of its last building stage is skipped.
      if (!bed || bed->get_type() != BUILDING_TYPE_BED || bed->get_stage() < bed->get_stage_count()) continue;
      if ((bed->flags & BUILDING_FLAG_REMOVED) || bed->has_destroy_job() || bed->is_in_use_by_other(u)) continue;
      if (!u.can_reach_tile((int16_t)bed->centerx, (int16_t)bed->centery, (int16_t)bed->z, true)) continue;
      const int32_t value = bed->get_use_score(&u, JOB_REST);
      if (value <= 0) continue;
      candidates.push_back({value, care_distance(u, bed->centerx, bed->centery, bed->z)});
      // Pushed in step with candidates, since the index returned by choose_best_bed is used to
      // look up the building here.
      beds.push_back(bed);
    }
  const int32_t best = choose_best_bed(candidates);
  if (best >= 0) {
    if (!leave_job_for_care(u)) return;
    choice.kind = BEHAVIOUR_REST_IN_BED_JOB;
    choice.priority = priority;
    choice.target_building = beds[(size_t)best];
    return;
  }
  nearest_spot_searchst search;
  search.unit = &u;
  for (building_civzonest *zone : zones) zone->offer_standable_tiles(search);
  // A distance of -1 means no zone offered a usable tile, so the unit keeps its job.
  if (search.best_distance == -1) return;
  if (!leave_job_for_care(u)) return;
  choice.kind = BEHAVIOUR_REST_JOB;
  choice.priority = priority;
  choice.x = search.best.x;
  choice.y = search.best.y;
  choice.z = search.best.z;
}

bool tend_as_patient(unitst &u, unit_behaviour_choicest &choice)
{
  // These units leave before any treatment is requested.
  if ((u.flags1 & UNIT_FLAGS1_CAGED) || u.webbed >= 10 || u.paralysis >= 100) return false;
  request_patient_treatments(u);
  const bool own_care = cares_for_itself(u);
  if (own_care && u.mood == -1) {
    const int32_t need = u.get_health_care_state();
    if (need == 0) {
      rest_where_fallen(u, choice);
      return true;
    }
    // Still valid after the bed search below: being at rest implies a Rest job, and with one that
    // search is skipped.
    const bool at_rest = at_rest_job_place(u);
    const bool may_ask = !moved_by_others(u);
    if (need == 1) {
      if (!has_rest_job(u)) {
        choose_hospital_bed(u, choice, CARE_PRIORITY);
        // Above 84 means a bed or spot was just chosen, or an earlier proposal already stood that
        // high.
        if (choice.priority > 84) return true;
      }
      if ((u.unconscious > 0 || at_rest) && may_ask) u.request_water_or_food();
      if (has_rest_job(u)) return true;
    } else if ((at_rest || u.unconscious > 0) && may_ask) {
      u.request_water_or_food();
    }
  }
  // Reached with this mood because the block above requires mood -1; here the request is made even
  // for a unit that others are moving.
  if (own_care && u.mood == MOOD_WANTS_FED) {
    u.request_water_or_food();
    return true;
  }
  return false;
}

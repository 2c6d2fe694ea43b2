// A blood drinker at an unconscious victim (221): it walks beside the victim
// and drinks a little every tick, until the victim wakes, is out of reach
// or dies of it. A death by drinking is now and then noticed by the keepstead's
// law enforcement, and the drinker comes to know of it.

#include "objects/job_steps_blood.h"

#include <algorithm>
#include <cmath>

#include "core/id_vector.h"
#include "core/random.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/syndromes/syndrome_renewal.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

constexpr int16_t GOAL_SEEK_BLOOD_VICTIM = 169;
constexpr int16_t STATUS_TIME_SINCE_SUCKED_BLOOD = 46, STATUS_DRINKING_BLOOD = 47;
constexpr int32_t BLOOD_DRINK_TIME_LIMIT = 403200;
constexpr int16_t DEATH_CAUSE_DRAINED_OF_BLOOD = 48;
constexpr int32_t RESPONSIBILITY_LAW_ENFORCEMENT = 1;

// The common way out when the drinking cannot or need not go on; no cancel reason is given.
void stop_silently(unitst &unit) { unit.cancel_job(false, 0, false, nullptr); }

bool next_to(const unitst &unit, int16_t x, int16_t y, int16_t z)
{
  const int32_t dx = x - unit.pos.x, dy = y - unit.pos.y;
  // Cutting off the fraction lets diagonals count: an offset of 1, 1 gives 1.41 and so 1, while 2,
  // 0 gives 2. Standing on the same tile counts as well.
  return unit.pos.z == z && (int32_t)std::sqrt(float(dx * dx + dy * dy)) <= 1;
}

// The first living citizen holding a law enforcement seat of the player's
// group; null when none.
unitst *law_enforcer()
{
  const historical_entityst *group = find_entity_by_id(world.entities, plotinfo.group_id);
  if (!group) return nullptr;
  for (const entity_position_assignmentst *seat : group->assignments_by_responsibility[RESPONSIBILITY_LAW_ENFORCEMENT]) {
    // A seat without a holder is passed over, as is a holder with no living unit, and the search
    // goes on to the next seat.
    if (!seat || seat->histfig == -1) continue;
    const history_figurest *figure = world.history.find_figure(seat->histfig);
    if (!figure || figure->unit_id == -1) continue;
    unitst *unit = find_unit_by_id(world.units_all, figure->unit_id);
    if (unit && !(unit->flags1 & UNIT_FLAGS1_INACTIVE) && unit->is_player_civ_member()) return unit;
  }
  return nullptr;
}

void victim_dies(unitst &drinker, unitst &victim)
{
  // A victim no longer among the active units is left untouched, so nothing below happens to it a
  // second time.
  if (std::find(world.units_active.begin(), world.units_active.end(), &victim) == world.units_active.end()) return;
  victim.relationship_ids[4] = drinker.id;
  victim.flags1 |= UNIT_FLAGS1_INACTIVE;
  // A victim in flight keeps the inactive flag and the drinker's id set above, but goes through
  // neither the death call nor the report.
  if (victim.flags1 & UNIT_FLAGS1_PROJECTILE) return;
  victim.die(false, DEATH_CAUSE_DRAINED_OF_BLOOD, 0);
  // 536870912 is a quarter of 2147483647, so about one death in four goes on to the report.
  if (mt_genrand() % 2147483647u >= 536870912u) return;
  unitst *enforcer = law_enforcer();
  // A drinker who holds the seat himself leaves no report.
  if (enforcer == &drinker) return;
  incidentst *incident = find_entity_by_id(world.incidents, victim.incident_id);
  if (!incident) return;
  auto *record = new incident_reportst();
  record->incident_id = incident->id;
  record->second_id = incident->crime_id;
  record->kind = 0;
  record->year = year;
  record->tick = season_count;
  record->flags = 1;
  // The incident and the report carry the same date.
  incident->discovered_year = year;
  incident->discovered_tick = season_count;
  drinker.add_event_to_knowledge(record);
}

}  // namespace

void job_step_drink_blood(unitst &drinker, unit_situationst *)
{
  jobst *job = drinker.current_job;
  if (!job) return;
  unitst *victim = job->get_ref_unit(GENERAL_REF_UNIT_SUCKEE);
  if (!victim) {
    stop_silently(drinker);
    return;
  }
  int16_t x, y, z;
  get_unit_position(*victim, x, y, z);
  // These are tested anew each tick, so a victim that wakes or is moved out of reach halfway ends
  // the job.
  if (x == -30000 || !drinker.can_reach_tile(x, y, z, true) || victim->unconscious <= 0 ||
      (victim->flags1 & UNIT_FLAGS1_INACTIVE)) {
    stop_silently(drinker);
    return;
  }
  if (!next_to(drinker, x, y, z)) {
    drinker.set_path_goal(x, y, z, GOAL_SEEK_BLOOD_VICTIM);
    return;
  }
  // Raises the timer to at least 6000 and never lowers it: 4000 becomes 6000, 7000 stays.
  victim->sleepiness_timer = std::max(victim->sleepiness_timer, 6000);
  // With no other change, a victim with 1000 blood lasts 20 ticks.
  victim->blood -= 50;
  const int32_t *since =
      drinker.adjust_status_counter(STATUS_TIME_SINCE_SUCKED_BLOOD, -1200, BLOOD_DRINK_TIME_LIMIT, false);
  drinker.set_status_counter(STATUS_DRINKING_BLOOD, 20);
  // A sated drinker may stop; this tick's drink still happens in full.
  if (since && *since <= 0 && mt_genrand() % 2147483647u < 21474837u) stop_silently(drinker);
  // The job may have been ended just above, so from here on only the drinker and the victim are
  // used. A type still at -1 after the lookup means there is no blood material to ingest.
  int16_t mat_type = -1, state = 0;
  int32_t mat_index = -1;
  victim->get_blood_material(mat_type, mat_index, state);
  if (mat_type != -1) drinker.ingest_material(mat_type, mat_index, 100);
  for (unit_syndromest *active : drinker.syndromes)
    if (active) renew_syndrome(drinker, *active);
  drinker.apply_wound_effects(true, true);
  if (victim->blood > 0) return;
  // The last drink can overshoot: 30 blood less 50 is -20, which is set back to 0.
  victim->blood = 0;
  // Empty veins alone do not kill here; unless this test holds, the victim stays alive and the
  // next tick may drink again.
  if (!victim->is_body_destroyed()) return;
  victim_dies(drinker, *victim);
}

// Milking (job type 108). The worker brings an empty bucket to the
// workshop, then either leads a milkable animal to the workshop's first
// corner and milks it there, or brings a milkable small creature (loose or
// in a cage or trap) and milks that. The nearer of the two is chosen; at
// equal distance the small creature.

#include <cstdlib>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/building_update_jobs.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_item_search.h"
#include "objects/job_kind_steps.h"
#include "objects/job_leading.h"
#include "objects/job_steps_care.h"
#include "objects/job_step.h"
#include "objects/job_substeps.h"
#include "objects/products/small_creatures.h"
#include "units/job_cancel.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr int16_t PATH_GOAL_TO_MILKEE = 158, PATH_GOAL_MILKEE_TO_WORKSHOP = 159;
// The resting counter is set by milk_animal and tested by milkable_animal, which keeps a freshly
// milked animal from being chosen again while it is not zero.
constexpr int16_t STATUS_MILKING_REST = 40, STATUS_COUNTER_55 = 55, STATUS_COUNTER_7 = 7;
constexpr int32_t CASTE_MISC_MILKING_REST = 3;
constexpr int16_t PROFESSION_CHILD = 103, PROFESSION_BABY = 104;
constexpr int32_t ROLE_MILKED_CREATURE = 1;
constexpr uint32_t UNIT_FLAGS1_EXCLUDED = 1u << 16;


// Refuses the worker itself, animals led by someone, creatures that learn, the young, those
// outside the player's civilization and those some job already targets. Any one of the three
// counters being nonzero is also enough to refuse.
bool milkable_animal(unitst &worker, unitst &u)
{
  if (&u == &worker || (u.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_EXCLUDED)) || u.led_by_unit_id != -1)
    return false;
  if (!u.has_caste_flag(CASTE_RAW_FLAG_MILKABLE) || u.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS)) return false;
  if (u.profession == PROFESSION_CHILD || u.profession == PROFESSION_BABY || !u.is_player_civ_member()) return false;
  for (int16_t kind : {STATUS_COUNTER_55, STATUS_MILKING_REST, STATUS_COUNTER_7})
    if (u.get_status_counter(kind)) return false;
  return !unit_is_job_target(u);
}

}  // namespace

// Leaves the job with either a second item or a milkee reference, or cancels it. job_milk_creature
// acts on the choice at its next step.
void choose_what_to_milk(unitst &worker, jobst &job)
{
  item_match_criteriast c;
  c.candidates = 1;
  c.flags1 = (1u << 4) | (1u << 26);
  c.searcher = &worker;
  c.origin_x = worker.pos.x, c.origin_y = worker.pos.y, c.origin_z = worker.pos.z;
  itemst *item = find_nearest_item(c);
  // Without an item this is the limit an animal's distance has to stay below.
  int32_t best = 30000;
  if (item) {
    int16_t x, y, z;
    item_search_position(*item, x, y, z);
    best = compute_distance_3d(int16_t(x - worker.pos.x), int16_t(y - worker.pos.y), int16_t(z - worker.pos.z));
  }
  unitst *animal = nullptr;
  for (size_t i = world.units_active.size(); i-- > 0;) {
    unitst *u = world.units_active[i];
    if (!u || !milkable_animal(worker, *u)) continue;
    const int32_t d = compute_distance_3d(int16_t(u->pos.x - worker.pos.x), int16_t(u->pos.y - worker.pos.y),
                                          int16_t(u->pos.z - worker.pos.z));
    // The comparison is strict. With an item at distance 6, an animal at 6 loses and one at 5 wins
    // and drops the item; a further animal at 5 then changes nothing.
    if (worker.can_reach_tile(u->pos.x, u->pos.y, u->pos.z, true) && d < best) {
      best = d;
      animal = u;
      item = nullptr;
    }
  }
  if (item) {
    job.add_item(item, ROLE_MILKED_CREATURE, -1, 1);
  } else if (animal) {
    animal->leave_all_activities();
    job.add_general_ref(GENERAL_REF_UNIT_MILKEE, animal->id);
  } else {
    // The repeat flag goes first, so that the cancelled job does not keep coming back while there
    // is nothing to milk.
    job.flags &= ~JOB_FLAG_REPEAT;
    cancel_job_with_reason(worker, JOB_CANCEL_NO_CREATURE, true);
  }
}

namespace {

// The rest counter is set before anything else, so the animal rests even when no milk is made. Its
// length comes from the animal's caste.
void milk_animal(unitst &worker, jobst &job, unitst &animal)
{
  animal.set_status_counter(
      STATUS_MILKING_REST,
      world.raws.creatures.get_caste_misc_value(animal.race, animal.caste, CASTE_MISC_MILKING_REST));
  const caste_rawst *caste = world.raws.creatures.get_caste(animal.race, animal.caste);
  itemst *bucket = job.items.empty() ? nullptr : job.items[0]->item;
  if (caste && caste->milk_mat_type != -1 && bucket) {
    // Anything still in the bucket is put out at the worker's position before the new milk goes
    // in.
    bucket->move_contents_to(worker.pos.x, worker.pos.y, worker.pos.z, false, nullptr);
    if (itemst *milk = make_liquid_item(caste->milk_mat_type, caste->milk_mat_index, 1))
      move_item_into_container(*milk, *bucket);
  }
  // The bucket and the animal are both released before the job is finished; a reference left
  // behind would make job_milk_creature take up the same animal again.
  if (!job.items.empty()) job.detach_item_at(0);
  job.remove_general_refs_of_type(GENERAL_REF_UNIT_MILKEE);
  job_care_finish(worker);
}

}  // namespace

// Each call carries the job one action further and returns. The creature is chosen only once the
// bucket needs no more work, so distances are measured from where the worker stands then.
void job_milk_creature(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  buildingst *shop = job->get_ref_building(GENERAL_REF_BUILDING_HOLDER);
  if (!shop) {
    job->flags &= ~JOB_FLAG_REPEAT;
    cancel_job_with_reason(worker, JOB_CANCEL_NO_BUILDING, true);
    return;
  }
  if (job_get_empty_bucket(worker) || job_bring_item_to_building(worker, 0, shop)) return;
  unitst *animal = job->get_ref_unit(GENERAL_REF_UNIT_MILKEE);
  // The bucket is the first item, so a small creature is the second.
  itemst *small = job->items.size() >= 2 ? job->items[1]->item : nullptr;
  if (animal) {
    // With nobody on the lead, the worker walks up and takes hold of the animal. The walk to the
    // workshop starts on a later step, when leading_unit_id matches the animal.
    if (worker.leading_unit_id == -1) {
      int16_t x, y, z;
      get_unit_position(*animal, x, y, z);
      if (x == -30000 || !worker.can_reach_tile(x, y, z, true)) {
        cancel_job_with_reason(worker, JOB_CANCEL_ANIMAL_INACCESSIBLE, true);
        return;
      }
      if (!unit_within_reach(worker, x, y, z)) {
        worker.set_path_goal(x, y, z, PATH_GOAL_TO_MILKEE);
        return;
      }
      take_hold_of_creature(worker, *animal);
      return;
    }
    if (worker.leading_unit_id != animal->id) {
      cancel_job_with_reason(worker, JOB_CANCEL_ALREADY_LEADING, false);
      return;
    }
    // The worker, not the animal, must stand exactly on the corner tile before the milking is
    // done.
    if (worker.pos.x != shop->x1 || worker.pos.y != shop->y1 || worker.pos.z != shop->z) {
      worker.set_path_goal(int16_t(shop->x1), int16_t(shop->y1), int16_t(shop->z), PATH_GOAL_MILKEE_TO_WORKSHOP);
      return;
    }
    milk_animal(worker, *job, *animal);
    return;
  }
  if (small) {
    // The worker goes to the workshop only when the creature needs no more bringing, since a true
    // result from the first call ends the step.
    if (job_bring_item_to_building(worker, 1, shop) || job_go_to_building(worker, shop)) return;
    // Milking is given the job with its items still attached, so they may be detached only
    // afterwards.
    milk_small_creatures(*job, worker);
    while (!job->items.empty()) job->detach_item_at(job->items.size() - 1);
    job_care_finish(worker);
    return;
  }
  choose_what_to_milk(worker, *job);
}

// Chaining and unchaining creatures (job types 154, 155, 156). A worker
// leads the creature assigned to a chain to it and chains it there; to
// unchain, it frees the creature, first fetching an empty cage for one that
// is not the keepstead's own and putting it in. A job for the justice
// system must stand with a chain in a dungeon, and the other way round.

#include <cstdlib>

#include "core/shared_helpers.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "objects/building_civzone.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "objects/job_leading.h"
#include "objects/job_steps_care.h"
#include "units/actions/situation_scan.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

constexpr int32_t CIVZONE_TYPE_DUNGEON_ZONE = 96;
constexpr uint32_t JOB_FLAG_JUSTICE = 1u << 4;
constexpr int16_t GOAL_CREATURE_TO_CHAIN = 50, GOAL_LEAD_TO_CHAIN = 51, GOAL_CAGE_FOR_UNCHAINING = 52,
                  GOAL_CHAINED_CREATURE = 53;
constexpr int16_t TARGET_KIND_CHAIN = 1, TARGET_PARAM_CHAIN = 17;
constexpr int32_t JOB_CANCEL_NEED_EMPTY_CAGE = 6, JOB_CANCEL_WRONG_JUSTICE_STATE = 37;
constexpr int16_t JOB_UNCHAIN_PET = 156;
constexpr int32_t ROLE_CONTAINER = 1;
constexpr uint32_t FREE_ITEM_BLOCKING = 0xE92CB2, FREE_ITEM_BLOCKING2 = 1u << 3;

void stop_restraint(unitst &worker, int32_t kind, bool end = true)
{
  job_cancel_reasonst reason;
  reason.kind = kind;
  worker.cancel_job(end, 0, false, &reason);
}

bool in_dungeon(const buildingst &b)
{
  for (const building_civzonest *zone : b.relations)
    if (zone && zone->type == CIVZONE_TYPE_DUNGEON_ZONE) return true;
  return false;
}

// The chain or the cage at the holder's place, when it is the justice's.
bool building_is_dungeon_restraint(const buildingst &b)
{
  if (b.get_type() == BUILDING_TYPE_CHAIN) return in_dungeon(b);
  if (b.get_type() == BUILDING_TYPE_CAGE) {
    const materialst *m = decode_material(world, b.mat_type, b.mat_index);
    return m && m->flags.is_set(MATERIAL_FLAG_IS_METAL) && in_dungeon(b);
  }
  return false;
}

building_chainst *job_chain(unitst &worker, jobst &job, bool check_justice)
{
  buildingst *holder = job.get_ref_building(GENERAL_REF_BUILDING_HOLDER);
  if (!holder) {
    stop_restraint(worker, JOB_CANCEL_NO_BUILDING);
    return nullptr;
  }
  if (holder->get_type() != BUILDING_TYPE_CHAIN) {
    stop_restraint(worker, JOB_CANCEL_INAPPROPRIATE_BUILDING);
    return nullptr;
  }
  if (check_justice && building_is_dungeon_restraint(*holder) != ((job.flags & JOB_FLAG_JUSTICE) != 0)) {
    stop_restraint(worker, JOB_CANCEL_WRONG_JUSTICE_STATE);
    return nullptr;
  }
  return static_cast<building_chainst *>(holder);
}

void finish_restraint(unitst &worker, bool paid)
{
  if (paid)
    job_care_finish(worker);
  else
    worker.cancel_job(true, 30, false, nullptr);
}

bool holds_nothing(const itemst &item)
{
  return !item.has_general_ref_kind(GENERAL_REF_CONTAINS_UNIT) && !item.has_general_ref_kind(GENERAL_REF_CONTAINS_ITEM);
}

// The nearest free, empty cage becomes the job's; false when there is none.
bool claim_empty_cage(unitst &worker, jobst &job)
{
  itemst *best = nullptr;
  int32_t best_distance = 3120;
  for (itemst *cage : world.items.play_items) {
    if (!cage || cage->get_type() != ITEM_TYPE_CAGE || !item_is_loose_or_in_bin(*cage)) continue;
    if ((cage->flags & FREE_ITEM_BLOCKING) || (cage->flags2 & FREE_ITEM_BLOCKING2) || !holds_nothing(*cage)) continue;
    int16_t x, y, z;
    cage->get_map_position(x, y, z);
    if (x == -30000 || !worker.can_reach_tile(x, y, z, true)) continue;
    const int32_t d = compute_distance_3d(int16_t(x - worker.pos.x), int16_t(y - worker.pos.y), int16_t(z - worker.pos.z));
    if (d < best_distance) best = cage, best_distance = d;
  }
  if (!best) return false;
  job.add_item(best, ROLE_CONTAINER, -1, -1);
  return true;
}

}  // namespace

void job_chain_creature(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  building_chainst *chain = job_chain(worker, *job, true);
  if (!chain) return;
  unitst *creature = chain->assigned_unit;
  if (!creature) {
    stop_restraint(worker, JOB_CANCEL_NO_CREATURE);
    return;
  }
  if (worker.leading_unit_id == -1) {
    int16_t x, y, z;
    get_unit_position(*creature, x, y, z);
    if (x == -30000 || !worker.can_reach_tile(x, y, z, true)) {
      stop_restraint(worker, JOB_CANCEL_ANIMAL_INACCESSIBLE);
      return;
    }
    if (unit_within_reach(worker, x, y, z))
      take_hold_of_creature(worker, *creature);
    else
      worker.set_path_goal(x, y, z, GOAL_CREATURE_TO_CHAIN);
    return;
  }
  if (worker.leading_unit_id != creature->id) {
    stop_restraint(worker, JOB_CANCEL_ALREADY_LEADING);
    return;
  }
  if (!unit_within_reach(worker, int16_t(chain->x1), int16_t(chain->y1), int16_t(chain->z))) {
    worker.set_path_goal(int16_t(chain->x1), int16_t(chain->y1), int16_t(chain->z), GOAL_LEAD_TO_CHAIN);
    return;
  }
  finish_restraint(worker, true);
  creature->remove_occupancy();
  creature->pos.x = worker.pos.x, creature->pos.y = worker.pos.y, creature->pos.z = worker.pos.z;
  note_unit_moved(*creature);
  creature->knock_down();
  creature->set_target_position(int16_t(chain->x1), int16_t(chain->y1), int16_t(chain->z), TARGET_KIND_CHAIN,
                                TARGET_PARAM_CHAIN);
  creature->clear_path();
  creature->release_all_links();
  chain->chained_unit = creature;
  add_new_general_ref(*creature, GENERAL_REF_BUILDING_CHAIN, chain->id);
  creature->flags1 |= UNIT_FLAGS1_CHAINED;
}

void job_unchain_creature(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  const bool pet = job->job_type == JOB_UNCHAIN_PET;
  building_chainst *chain = job_chain(worker, *job, !pet);
  if (!chain) return;
  if (job->flags & JOB_FLAG_ITEM_LOST) {
    stop_restraint(worker, JOB_CANCEL_JOB_ITEM_LOST);
    return;
  }
  unitst *creature = chain->chained_unit;
  if (!creature) {
    stop_restraint(worker, JOB_CANCEL_NO_CREATURE);
    return;
  }
  itemst *hauled = worker.get_hauled_item();
  itemst *first = job->items.empty() ? nullptr : job->items[0]->item;
  if (hauled && first && hauled != first) {
    worker.move_inventory_item(hauled);
    hauled = nullptr;
  }
  itemst *cage = nullptr;
  if (!creature->is_player_civ_member()) {
    if (!first) {
      if (!claim_empty_cage(worker, *job)) stop_restraint(worker, JOB_CANCEL_NEED_EMPTY_CAGE);
      return;
    }
    if (!hauled) {
      int16_t x, y, z;
      first->get_map_position(x, y, z);
      if (worker.pos.x == x && worker.pos.y == y && worker.pos.z == z) {
        job->detach_item(first);
        first->remove_all_refs(2);
        job->add_item(first, ROLE_CONTAINER, -1, -1);
        job->flags &= ~JOB_FLAG_ITEM_LOST;
        worker.add_inventory_item(first, 0, -1, -1, true);
        worker.clear_path();
      } else {
        worker.set_path_goal(x, y, z, GOAL_CAGE_FOR_UNCHAINING);
      }
      return;
    }
    cage = hauled;
  }
  int16_t x, y, z;
  get_unit_position(*creature, x, y, z);
  if (x == -30000 || !worker.can_reach_tile(x, y, z, true)) {
    stop_restraint(worker, JOB_CANCEL_ANIMAL_INACCESSIBLE);
    return;
  }
  if (!unit_within_reach(worker, x, y, z)) {
    worker.set_path_goal(x, y, z, GOAL_CHAINED_CREATURE);
    return;
  }
  finish_restraint(worker, !pet);
  creature->unchain();
  if (cage) creature->put_in_cage(*cage);
}

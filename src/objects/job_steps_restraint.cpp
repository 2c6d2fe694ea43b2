// Chaining and unchaining creatures (job types 154, 155, 156). A worker
// leads the creature assigned to a chain to it and chains it there; to
// unchain, it frees the creature, first fetching an empty cage for one that
// is not the keepstead's own and putting it in. A job for the justice
// system must stand with a chain in a dungeon, and the other way round.

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "core/shared_helpers.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "objects/job_leading.h"
#include "objects/job_steps_care.h"
#include "objects/job_steps_restraint.h"
#include "units/actions/situation_scan.h"
#include "units/job_cancel.h"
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
constexpr int16_t GOAL_CAGE_FOR_RELEASE = 21, GOAL_CAGED_CREATURE = 22, GOAL_CREATURE_TO_CONFINE = 24,
                  GOAL_LEAD_TO_CAGE = 25, GOAL_TRAP_FOR_RELEASE = 26, GOAL_SMALL_CREATURE_TO_CONFINE = 27;
constexpr int16_t TARGET_KIND_CHAIN = 1, TARGET_PARAM_CHAIN = 17;
constexpr int32_t JOB_CANCEL_NEED_EMPTY_TRAP = 4, JOB_CANCEL_NEED_EMPTY_CAGE = 6, JOB_CANCEL_NOTHING_IN_CAGE = 15,
                  JOB_CANCEL_NOTHING_TO_CAGE = 16, JOB_CANCEL_WRONG_JUSTICE_STATE = 37,
                  JOB_CANCEL_NOTHING_IN_BUILDING = 38, JOB_CANCEL_TARGET_TOO_INJURED = 96;
constexpr int16_t JOB_UNCHAIN_PET = 156;
constexpr int32_t ROLE_CONTAINER = 1, ROLE_SMALL_CREATURE = 2;
constexpr uint32_t FREE_ITEM_BLOCKING = 0xE92CB2, FREE_ITEM_BLOCKING2 = 1u << 3;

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
    cancel_job_with_reason(worker, JOB_CANCEL_NO_BUILDING);
    return nullptr;
  }
  if (holder->get_type() != BUILDING_TYPE_CHAIN) {
    cancel_job_with_reason(worker, JOB_CANCEL_INAPPROPRIATE_BUILDING);
    return nullptr;
  }
  if (check_justice && building_is_dungeon_restraint(*holder) != ((job.flags & JOB_FLAG_JUSTICE) != 0)) {
    cancel_job_with_reason(worker, JOB_CANCEL_WRONG_JUSTICE_STATE);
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

// The nearest free, empty container of the kind (a cage, an animal trap)
// becomes the job's; false when there is none.
bool claim_empty_container(unitst &worker, jobst &job, int16_t item_type)
{
  itemst *best = nullptr;
  int32_t best_distance = 3120;
  for (itemst *cage : world.items.play_items) {
    if (!cage || cage->get_type() != item_type || !item_is_loose_or_in_bin(*cage)) continue;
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

// The worker takes the container or the small creature up as the job's
// item of the role, hauled.
void pick_up_for_job(unitst &worker, jobst &job, itemst &item, int32_t role)
{
  job.detach_item(&item);
  item.remove_all_refs(2);
  job.add_item(&item, role, -1, -1);
  job.flags &= ~JOB_FLAG_ITEM_LOST;
  worker.add_inventory_item(&item, 0, -1, -1, true);
  worker.clear_path();
}

bool stands_on(const unitst &worker, int16_t x, int16_t y, int16_t z)
{
  return worker.pos.x == x && worker.pos.y == y && worker.pos.z == z;
}

bool stands_on_goal(const unitst &worker)
{
  return stands_on(worker, worker.path_goal.x, worker.path_goal.y, worker.path_goal.z);
}

// The cage a freed creature goes into, for one that is not the keepstead's
// own: claimed, fetched (walking with the goal kind), then in hand. True
// when the step may go on, with the cage in hand or none wanted.
bool cage_in_hand_if_wanted(unitst &worker, jobst &job, unitst &creature, int16_t goal_kind, itemst *&cage)
{
  cage = nullptr;
  itemst *hauled = worker.get_hauled_item();
  itemst *first = job.items.empty() ? nullptr : job.items[0]->item;
  if (hauled && first && hauled != first) {
    worker.move_inventory_item(hauled);
    hauled = nullptr;
  }
  if (creature.is_player_civ_member()) return true;
  if (!first) {
    if (!claim_empty_container(worker, job, ITEM_TYPE_CAGE)) cancel_job_with_reason(worker, JOB_CANCEL_NEED_EMPTY_CAGE);
    return false;
  }
  if (!hauled) {
    int16_t x, y, z;
    first->get_map_position(x, y, z);
    if (stands_on(worker, x, y, z))
      pick_up_for_job(worker, job, *first, ROLE_CONTAINER);
    else
      worker.set_path_goal(x, y, z, goal_kind);
    return false;
  }
  cage = hauled;
  return true;
}

bool dungeon_state_wrong(unitst &worker, const jobst &job, const buildingst &holder)
{
  if (building_is_dungeon_restraint(holder) == ((job.flags & JOB_FLAG_JUSTICE) != 0)) return false;
  cancel_job_with_reason(worker, JOB_CANCEL_WRONG_JUSTICE_STATE);
  return true;
}

// The holder as a zone of the kind; the job ends "Inappropriate building"
// for anything else.
building_civzonest *zone_of_kind(unitst &worker, buildingst &holder, int32_t zone_kind)
{
  if (holder.get_type() == BUILDING_TYPE_CIVZONE && static_cast<building_civzonest &>(holder).type == zone_kind)
    return &static_cast<building_civzonest &>(holder);
  cancel_job_with_reason(worker, JOB_CANCEL_INAPPROPRIATE_BUILDING);
  return nullptr;
}

// Where a confining job takes its creature: a pit (a pond zone) or a pasture
// (a pen zone) for the jobs of those kinds, else the holder itself, which
// must be a real building in the job's justice state. False when the job has
// ended; `zone` is set for a pit or pasture.
bool confinement_destination(unitst &worker, const jobst &job, buildingst &holder, int16_t pit_job,
                             int16_t pasture_job, building_civzonest *&zone)
{
  zone = nullptr;
  if (job.job_type == pit_job || job.job_type == pasture_job) {
    zone = zone_of_kind(worker, holder, job.job_type == pit_job ? CIVZONE_TYPE_POND : CIVZONE_TYPE_PEN);
    return zone != nullptr;
  }
  if (!holder.is_actual()) {
    cancel_job_with_reason(worker, JOB_CANCEL_INAPPROPRIATE_BUILDING);
    return false;
  }
  return !dungeon_state_wrong(worker, job, holder);
}

// A creature thrown into a pit or let into a pen, or caged, belongs to no
// zone any more.
void unit_leaves_zone_assignments(unitst &creature)
{
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
    if (!b || b->get_type() != BUILDING_TYPE_CIVZONE) continue;
    auto *zone = static_cast<building_civzonest *>(b);
    while (std::find(zone->assigned_units.begin(), zone->assigned_units.end(), creature.id) !=
           zone->assigned_units.end()) {
      const size_t before = zone->assigned_units.size();
      zone->unassign_unit(&creature);
      if (zone->assigned_units.size() == before) break;
    }
  }
}

// The walk to a pit edge or into a pen, shared by the large and the small
// creature: on the goal the creature goes in (`put` tells whether it did)
// and the job is finished; while walking nothing happens; without a fitting
// goal the worker is sent to the zone.
void deliver_into_zone(unitst &worker, building_civzonest &zone, bool pit, const std::function<bool()> &put,
                       const std::function<void()> &after_put)
{
  const int16_t gx = worker.path_goal.x, gy = worker.path_goal.y, gz = worker.path_goal.z;
  const bool goal_fits = gx != -30000 && (pit ? zone.is_pit_edge_tile(gx, gy, gz) : zone.is_standable_inside(gx, gy, gz));
  if (goal_fits) {
    if (!stands_on_goal(worker)) return;
    if (put()) after_put();
    job_care_finish(worker);
    return;
  }
  if (!(pit ? zone.go_to_pit_edge(worker) : zone.go_to_area_tile(worker)))
    cancel_job_with_reason(worker, JOB_CANCEL_INAPPROPRIATE_BUILDING);
}

// Whether the worker stands beside the creature; otherwise it walks there
// with the goal, or the job ends when the creature cannot be reached.
bool beside_creature(unitst &worker, const unitst &creature, int16_t goal)
{
  int16_t x, y, z;
  get_unit_position(creature, x, y, z);
  if (x == -30000 || !worker.can_reach_tile(x, y, z, true)) {
    cancel_job_with_reason(worker, JOB_CANCEL_ANIMAL_INACCESSIBLE);
    return false;
  }
  if (unit_within_reach(worker, x, y, z)) return true;
  worker.set_path_goal(x, y, z, goal);
  return false;
}

// Until the worker leads the creature it goes for it: it takes hold when
// beside it and walks towards it otherwise, giving up when the creature
// cannot be reached or another is led already (ending the job on that only
// when `end_if_leading_another`). True once the creature is led.
bool leads_creature(unitst &worker, unitst &creature, int16_t goal, bool end_if_leading_another)
{
  if (worker.leading_unit_id == -1) {
    if (beside_creature(worker, creature, goal)) take_hold_of_creature(worker, creature);
    return false;
  }
  if (worker.leading_unit_id != creature.id) {
    cancel_job_with_reason(worker, JOB_CANCEL_ALREADY_LEADING, end_if_leading_another);
    return false;
  }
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
    cancel_job_with_reason(worker, JOB_CANCEL_NO_CREATURE);
    return;
  }
  if (!leads_creature(worker, *creature, GOAL_CREATURE_TO_CHAIN, true)) return;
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
    cancel_job_with_reason(worker, JOB_CANCEL_JOB_ITEM_LOST);
    return;
  }
  unitst *creature = chain->chained_unit;
  if (!creature) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_CREATURE);
    return;
  }
  itemst *cage = nullptr;
  if (!cage_in_hand_if_wanted(worker, *job, *creature, GOAL_CAGE_FOR_UNCHAINING, cage)) return;
  if (!beside_creature(worker, *creature, GOAL_CHAINED_CREATURE)) return;
  finish_restraint(worker, !pet);
  creature->unchain();
  if (cage) creature->put_in_cage(*cage);
}

void job_release_caged_creature(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  const int16_t type = job->job_type;
  if (type == JOB_RELEASE_LARGE_ANIMAL) {
    buildingst *holder = job->get_ref_building(GENERAL_REF_BUILDING_HOLDER);
    if (!holder) {
      cancel_job_with_reason(worker, JOB_CANCEL_NO_BUILDING);
      return;
    }
    if (dungeon_state_wrong(worker, *job, *holder)) return;
  }
  if (job->flags & JOB_FLAG_ITEM_LOST) {
    cancel_job_with_reason(worker, JOB_CANCEL_JOB_ITEM_LOST, false);
    return;
  }
  unitst *creature = job->get_ref_unit(GENERAL_REF_UNIT_CAGEE);
  if (!creature) {
    cancel_job_with_reason(worker, JOB_CANCEL_NOTHING_IN_CAGE);
    return;
  }
  itemst *cage = nullptr;
  if (!cage_in_hand_if_wanted(worker, *job, *creature, GOAL_CAGE_FOR_RELEASE, cage)) return;
  if (!beside_creature(worker, *creature, GOAL_CAGED_CREATURE)) return;
  finish_restraint(worker, type != JOB_RELEASE_PET);
  creature->remove_occupancy();
  creature->release_from_container();
  creature->release_all_links();
  creature->place_at(worker.pos.x, worker.pos.y, worker.pos.z);
  if (cage) creature->put_in_cage(*cage);
}

void job_release_small_creature(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  const bool release = job->job_type == JOB_RELEASE_SMALL_CREATURE;
  buildingst *holder = job->get_ref_building(GENERAL_REF_BUILDING_HOLDER);
  if (release) {
    if (!holder) {
      cancel_job_with_reason(worker, JOB_CANCEL_NO_BUILDING);
      return;
    }
    if (dungeon_state_wrong(worker, *job, *holder)) return;
  }
  if (job->flags & JOB_FLAG_ITEM_LOST) {
    cancel_job_with_reason(worker, JOB_CANCEL_JOB_ITEM_LOST, false);
    return;
  }
  job_item_linkst *creature_link = job->find_item_link(ROLE_SMALL_CREATURE);
  itemst *creature = creature_link ? creature_link->item : nullptr;
  if (!creature) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_CREATURE);
    return;
  }
  if (!holder) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_BUILDING);
    return;
  }
  if (!holder->is_actual()) {
    cancel_job_with_reason(worker, JOB_CANCEL_INAPPROPRIATE_BUILDING);
    return;
  }
  bool held = false;
  if (release) {
    const itemst *first = holder->contained_items.empty() ? nullptr : holder->contained_items[0]->item;
    held = first && first->has_general_ref(GENERAL_REF_CONTAINS_ITEM, creature->id);
  } else {
    for (const building_itemst *entry : holder->contained_items)
      if (entry && entry->item == creature) held = true;
  }
  if (!held) {
    cancel_job_with_reason(worker, JOB_CANCEL_NOTHING_IN_BUILDING);
    return;
  }
  itemst *hauled = worker.get_hauled_item();
  job_item_linkst *trap_link = job->find_item_link(ROLE_CONTAINER);
  itemst *trap = trap_link ? trap_link->item : nullptr;
  if (!trap) {
    if (!claim_empty_container(worker, *job, ITEM_TYPE_ANIMALTRAP))
      cancel_job_with_reason(worker, JOB_CANCEL_NEED_EMPTY_TRAP);
    return;
  }
  if (hauled == trap) {
    if (holder->covers_tile_or_neighbour(worker.pos.x, worker.pos.y, worker.pos.z, true)) {
      job_care_finish(worker);
      move_item_into_container(*creature, *trap);
    } else if (!holder->covers_tile_or_neighbour(worker.path_goal.x, worker.path_goal.y, worker.path_goal.z, false)) {
      holder->send_unit_to_work_spot(worker);
    }
    return;
  }
  if (hauled) worker.move_inventory_item(hauled);
  int16_t x, y, z;
  trap->get_map_position(x, y, z);
  if (stands_on(worker, x, y, z))
    pick_up_for_job(worker, *job, *trap, ROLE_CONTAINER);
  else
    worker.set_path_goal(x, y, z, GOAL_TRAP_FOR_RELEASE);
}

void job_confine_creature(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  const int16_t type = job->job_type;
  buildingst *holder = job->get_ref_building(GENERAL_REF_BUILDING_HOLDER);
  if (!holder) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_BUILDING);
    return;
  }
  unitst *creature = job->get_ref_unit(GENERAL_REF_UNIT_CAGEE);
  if (!creature) {
    cancel_job_with_reason(worker, JOB_CANCEL_NOTHING_TO_CAGE);
    return;
  }
  building_civzonest *zone = nullptr;
  if (!confinement_destination(worker, *job, *holder, JOB_PIT_LARGE_ANIMAL, JOB_PASTURE_LARGE_ANIMAL, zone)) return;
  if (!zone && building_is_dungeon_restraint(*holder) && creature->get_health_care_state() == 0) {
    cancel_job_with_reason(worker, JOB_CANCEL_TARGET_TOO_INJURED);
    return;
  }
  if (!leads_creature(worker, *creature, GOAL_CREATURE_TO_CONFINE, false)) return;
  const int16_t wx = worker.pos.x, wy = worker.pos.y, wz = worker.pos.z;
  if (zone) {
    const bool pit = type == JOB_PIT_LARGE_ANIMAL;
    deliver_into_zone(
        worker, *zone, pit,
        [&] { return pit ? zone->drop_unit_into_pit(wx, wy, wz, *creature) : zone->release_unit_in_pen(wx, wy, wz, *creature); },
        [&] {
          if (pit) unit_leaves_zone_assignments(*creature);
        });
    return;
  }
  if (!unit_within_reach(worker, int16_t(holder->x1), int16_t(holder->y1), int16_t(holder->z))) {
    worker.set_path_goal(int16_t(holder->x1), int16_t(holder->y1), int16_t(holder->z), GOAL_LEAD_TO_CAGE);
    return;
  }
  job_care_finish(worker);
  if (!holder->contained_items.empty() && holder->contained_items[0]->item)
    creature->put_in_cage(*holder->contained_items[0]->item);
}

void job_confine_small_creature(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  const int16_t type = job->job_type;
  buildingst *holder = job->get_ref_building(GENERAL_REF_BUILDING_HOLDER);
  if (!holder) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_BUILDING);
    return;
  }
  building_civzonest *zone = nullptr;
  if (!confinement_destination(worker, *job, *holder, JOB_PIT_SMALL_ANIMAL, JOB_PASTURE_SMALL_ANIMAL, zone)) return;
  job_item_linkst *link = job->find_item_link(ROLE_SMALL_CREATURE);
  itemst *creature = link ? link->item : nullptr;
  if (!creature) {
    cancel_job_with_reason(worker, JOB_CANCEL_NOTHING_TO_CAGE);
    return;
  }
  itemst *hauled = worker.get_hauled_item();
  if (hauled == creature) {
    const int16_t wx = worker.pos.x, wy = worker.pos.y, wz = worker.pos.z;
    if (zone) {
      const bool pit = type == JOB_PIT_SMALL_ANIMAL;
      deliver_into_zone(
          worker, *zone, pit,
          [&] {
            return pit ? zone->drop_item_into_pit(wx, wy, wz, *creature)
                       : zone->release_item_in_pen(wx, wy, wz, *creature);
          },
          [&] { creature->unassign_from_zones(); });
      return;
    }
    if (holder->covers_tile_or_neighbour(wx, wy, wz, true)) {
      job_care_finish(worker);
      if (!holder->contained_items.empty() && holder->contained_items[0]->item)
        move_item_into_container(*creature, *holder->contained_items[0]->item);
    } else if (!holder->covers_tile_or_neighbour(worker.path_goal.x, worker.path_goal.y, worker.path_goal.z, false)) {
      holder->send_unit_to_work_spot(worker);
    }
    return;
  }
  if (hauled) worker.move_inventory_item(hauled);
  int16_t x, y, z;
  creature->get_map_position(x, y, z);
  if (x == -30000 || !worker.can_reach_tile(x, y, z, true)) {
    cancel_job_with_reason(worker, JOB_CANCEL_ANIMAL_INACCESSIBLE);
    return;
  }
  if (unit_within_reach(worker, x, y, z))
    pick_up_for_job(worker, *job, *creature, ROLE_SMALL_CREATURE);
  else
    worker.set_path_goal(x, y, z, GOAL_SMALL_CREATURE_TO_CONFINE);
}

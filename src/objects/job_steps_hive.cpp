// Installing a colony in a hive (job type 218): the worker fetches a wild
// colony that can live in a hive, or splits one from a full hive, and puts
// it into the hive of the job. Two workers never go for the same colony.

#include "core/shared_helpers.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "objects/job_steps_care.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_records.h"
#include "world/map_event_lists.h"
#include "world/world.h"

namespace {

constexpr int16_t JOB_INSTALL_COLONY = 218;
constexpr int16_t GOAL_COLONY_TO_INSTALL = 166, GOAL_RETURN_COLONY = 167;
constexpr int32_t HIVE_READY_TO_SPLIT = 0x4;
constexpr int32_t JOB_CANCEL_NO_AVAILABLE_COLONY = 110;

void stop_hive(unitst &worker, int32_t kind, bool end = true)
{
  job_cancel_reasonst reason;
  reason.kind = kind;
  worker.cancel_job(end, 0, false, &reason);
}

bool hiveable(int32_t race)
{
  const creature_rawst *creature = world.raws.creatures.get_creature(race);
  return creature && creature->flags.is_set(CREATURE_RAW_FLAG_ARTIFICIAL_HIVEABLE);
}

// Whether another installation already goes for the tile.
bool tile_taken(int16_t x, int16_t y, int16_t z)
{
  for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next) {
    const jobst *job = link->item;
    if (job && job->job_type == JOB_INSTALL_COLONY && job->pos.x == x && job->pos.y == y && job->pos.z == z)
      return true;
  }
  return false;
}

itemst *carry_new_colony(unitst &worker, int16_t race, int16_t caste, int32_t stack)
{
  auto *colony = new item_verminst(false);
  colony->race = race, colony->caste = caste;
  colony->stack_size = stack;
  colony->add_to_world_lists(true);
  worker.add_inventory_item(colony, 0, -1, -1, true);
  return colony;
}

void choose_colony(unitst &worker, jobst &job)
{
  bool found = false;
  int16_t bx = -30000, by = -30000, bz = -30000;
  int32_t best = 0;
  auto offer = [&](int16_t x, int16_t y, int16_t z) {
    const int32_t d = compute_distance_3d(int16_t(x - worker.pos.x), int16_t(y - worker.pos.y), int16_t(z - worker.pos.z));
    if ((found && d >= best) || tile_taken(x, y, z)) return;
    found = true, best = d, bx = x, by = y, bz = z;
  };
  for (const verminst *colony : world.vermin_colonies)
    if (colony && hiveable(colony->race) && worker.can_reach_tile(colony->x, colony->y, colony->z, true))
      offer(colony->x, colony->y, colony->z);
  for (const buildingst *b : world.building_handler.lists[BUILDING_LIST_HIVE]) {
    const auto *hive = dynamic_cast<const building_hivest *>(b);
    if (!hive || !(hive->hive_values[0] & HIVE_READY_TO_SPLIT)) continue;
    if (worker.can_reach_tile(int16_t(hive->centerx), int16_t(hive->centery), int16_t(hive->z), true))
      offer(int16_t(hive->centerx), int16_t(hive->centery), int16_t(hive->z));
  }
  if (!found) {
    stop_hive(worker, JOB_CANCEL_NO_AVAILABLE_COLONY);
    return;
  }
  job.pos.x = bx, job.pos.y = by, job.pos.z = bz;
  worker.set_path_goal(bx, by, bz, GOAL_COLONY_TO_INSTALL);
}

// On the chosen tile: a wild colony is taken up, or a full hive split.
void take_colony(unitst &worker, jobst &job)
{
  for (verminst *colony : world.vermin_colonies) {
    if (!colony || colony->x != worker.pos.x || colony->y != worker.pos.y || colony->z != worker.pos.z ||
        !hiveable(colony->race))
      continue;
    carry_new_colony(worker, colony->race, colony->caste, colony->count);
    colony->release_item();
    delete_map_object(world, colony);
    return;
  }
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_HIVE]) {
    auto *hive = dynamic_cast<building_hivest *>(b);
    if (!hive || hive->centerx != worker.pos.x || hive->centery != worker.pos.y || hive->z != worker.pos.z ||
        !(hive->hive_values[0] & HIVE_READY_TO_SPLIT))
      continue;
    for (const building_itemst *entry : hive->contained_items) {
      const auto *bees = entry ? dynamic_cast<const item_verminst *>(entry->item) : nullptr;
      if (!bees) continue;
      carry_new_colony(worker, bees->race, bees->caste, bees->stack_size);
      hive->hive_values[0] &= ~HIVE_READY_TO_SPLIT;
      hive->hive_values[1] = 0;
      return;
    }
  }
  job.pos.x = -30000;
}

}  // namespace

void job_install_colony_in_hive(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  if (job->flags & JOB_FLAG_ITEM_LOST) {
    stop_hive(worker, JOB_CANCEL_JOB_ITEM_LOST, false);
    return;
  }
  buildingst *holder = job->get_ref_building(GENERAL_REF_BUILDING_HOLDER);
  if (!holder) {
    stop_hive(worker, JOB_CANCEL_NO_BUILDING);
    return;
  }
  auto *hive = dynamic_cast<building_hivest *>(holder);
  if (!hive) {
    stop_hive(worker, JOB_CANCEL_INAPPROPRIATE_BUILDING);
    return;
  }
  itemst *colony = worker.get_hauled_item();
  if (!colony) {
    if (job->pos.x == -30000) {
      choose_colony(worker, *job);
    } else if (worker.pos.x != job->pos.x || worker.pos.y != job->pos.y || worker.pos.z != job->pos.z) {
      worker.set_path_goal(job->pos.x, job->pos.y, job->pos.z, GOAL_COLONY_TO_INSTALL);
    } else {
      take_colony(worker, *job);
    }
    return;
  }
  if (worker.pos.x != hive->centerx || worker.pos.y != hive->centery || worker.pos.z != hive->z) {
    worker.set_path_goal(int16_t(hive->centerx), int16_t(hive->centery), int16_t(hive->z), GOAL_RETURN_COLONY);
    return;
  }
  colony->remove_all_refs(2);
  hive->add_contained_item(colony);
  colony->flags |= ITEM_FLAG_IN_BUILDING;
  hive->hive_values[0] &= ~HIVE_READY_TO_SPLIT;
  for (int i = 1; i <= 4; ++i) hive->hive_values[i] = 0;
  job->pos.x = -30000;
  worker.clear_path();
  job_care_finish(worker);
}

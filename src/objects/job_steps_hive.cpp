// Beekeeping. Installing a colony in a hive (job type 218): the worker
// fetches a wild colony that can live in a hive, or splits one from a full
// hive, and puts it into the hive of the job; two workers never go for the
// same colony. Collecting hive products (219): jars and bags are brought to
// the hive and what it made goes into them, a product into a jar already
// holding the same before an empty one.

#include <vector>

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
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "objects/job_skill.h"
#include "objects/job_substeps.h"
#include "objects/job_steps_care.h"
#include "units/job_cancel.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_records.h"
#include "world/map_event_lists.h"
#include "world/world.h"

namespace {

// Moves bee colonies into hives and products out of them, a little on each call of the two job
// steps. Installing keeps its progress in job.pos, where x -30000 means no colony is chosen, and
// in what the worker hauls: choose_colony sets the tile, take_colony puts a colony in the worker's
// hands, and the last stage places it in the hive. Collecting is paced by the job's
// completion_timer once its containers are at the hive. Both share job_hive for their checks and
// finish by resetting the hive's values.
constexpr int16_t JOB_INSTALL_COLONY = 218;
constexpr int16_t GOAL_COLONY_TO_INSTALL = 166, GOAL_RETURN_COLONY = 167;
constexpr int32_t HIVE_READY_TO_SPLIT = 0x4;
constexpr int32_t JOB_CANCEL_NO_AVAILABLE_COLONY = 110;

bool hiveable(int32_t race)
{
  const creature_rawst *creature = world.raws.creatures.get_creature(race);
  return creature && creature->flags.is_set(CREATURE_RAW_FLAG_ARTIFICIAL_HIVEABLE);
}

// Whether another installation already goes for the tile.
bool tile_taken(int16_t x, int16_t y, int16_t z)
{
  // The asking worker's own job is in this list too, but choose_colony runs only while that job's
  // x is -30000, so it does not match a real tile.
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
  // With the colony in hand, get_hauled_item finds it on the next step, and the installation turns
  // from fetching to delivering.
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
    // The first offer needs found, as best starts at 0. Later ones must be strictly nearer: a wild
    // colony at 12 keeps its place against a hive at 12 and loses it to one at 9. The walk through
    // the job list comes last, for offers that would win.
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
    cancel_job_with_reason(worker, JOB_CANCEL_NO_AVAILABLE_COLONY);
    return;
  }
  // Writing the tile into the job is what reserves it, since tile_taken compares the job.pos of
  // installations.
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
    // The item is built from the colony's race, caste and count before the map object is deleted.
    // The return must follow, because the deletion changes the list being walked.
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
      // The old colony is not reduced: with a stack of 1 the worker gets a new stack of 1 and the
      // hive keeps its own. Clearing the flag stops a second split until it is set again.
      carry_new_colony(worker, bees->race, bees->caste, bees->stack_size);
      hive->hive_values[0] &= ~HIVE_READY_TO_SPLIT;
      hive->hive_values[1] = 0;
      return;
    }
  }
  // The colony is gone or no longer ready, so the job forgets the tile and the next step chooses
  // again.
  job.pos.x = -30000;
}

building_hivest *job_hive(unitst &worker, jobst &job)
{
  if (job.flags & JOB_FLAG_ITEM_LOST) {
    cancel_job_with_reason(worker, JOB_CANCEL_JOB_ITEM_LOST, false);
    return nullptr;
  }
  buildingst *holder = job.get_ref_building(GENERAL_REF_BUILDING_HOLDER);
  if (!holder) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_BUILDING);
    return nullptr;
  }
  auto *hive = dynamic_cast<building_hivest *>(holder);
  // As with the other null results, the job has been cancelled by now, so callers return without
  // touching it.
  if (!hive) cancel_job_with_reason(worker, JOB_CANCEL_INAPPROPRIATE_BUILDING);
  return hive;
}

std::vector<itemst *> contents_of(const itemst &container)
{
  std::vector<itemst *> out;
  for (general_refst *ref : container.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
      if (itemst *inside = ref->get_item()) out.push_back(inside);
  return out;
}

bool same_product(const itemst &a, const itemst &b)
{
  return a.get_type() == b.get_type() && a.get_subtype() == b.get_subtype() &&
         a.get_actual_mat_type() == b.get_actual_mat_type() && a.get_actual_mat_index() == b.get_actual_mat_index();
}

// The job's jars (or bags) for the product: those holding only the same,
// else the empty ones.
std::vector<itemst *> containers_for(const jobst &job, const itemst &product, int16_t container_type)
{
  std::vector<itemst *> same, empty;
  for (const job_item_linkst *link : job.items) {
    itemst *c = link ? link->item : nullptr;
    if (!c || c->get_type() != container_type) continue;
    const std::vector<itemst *> inside = contents_of(*c);
    if (inside.empty()) {
      empty.push_back(c);
      continue;
    }
    bool all_same = true;
    for (const itemst *i : inside) all_same = all_same && same_product(*i, product);
    if (all_same) same.push_back(c);
  }
  // A container with mixed contents is in neither list. When both are empty the product gets no
  // container and gather_products makes no move for it.
  return same.empty() ? empty : same;
}

void gather_products(jobst &job, building_hivest &hive)
{
  std::vector<itemst *> spent;
  std::vector<std::pair<itemst *, std::vector<itemst *>>> moves;
  // Entry 0 is passed over and keeps its flag. The loop only notes what to move or destroy; doing
  // it here could change contained_items while it is being walked.
  for (size_t i = 1; i < hive.contained_items.size(); ++i) {
    itemst *p = hive.contained_items[i] ? hive.contained_items[i]->item : nullptr;
    if (!p || !(p->flags & ITEM_FLAG_IN_BUILDING)) continue;
    p->flags &= ~ITEM_FLAG_IN_BUILDING;
    const int16_t type = p->get_type();
    if (type == ITEM_TYPE_VERMIN) {
      spent.push_back(p);
      continue;
    }
    if (job.has_item(p)) continue;
    if (type == ITEM_TYPE_LIQUID_MISC || type == ITEM_TYPE_DRINK)
      moves.emplace_back(p, containers_for(job, *p, ITEM_TYPE_TOOL));
    else if (type == ITEM_TYPE_POWDER_MISC)
      moves.emplace_back(p, containers_for(job, *p, ITEM_TYPE_BAG));
  }
  for (auto &[product, into] : moves)
    for (itemst *c : into) move_item_into_container(*product, *c);
  for (itemst *p : spent) item_list_remove_and_destroy(p, true);
}

void train_collector(unitst &worker)
{
  for (int32_t a : {1, 0, 3}) worker.gain_physical_attribute_exp(a, 1);
  for (int32_t a : {0, 8, 10}) worker.gain_mental_attribute_exp(a, 1);
}

}  // namespace

void job_collect_hive_products(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  building_hivest *hive = job_hive(worker, *job);
  if (!hive) return;
  for (size_t i = 0; i < job->items.size(); ++i)
    if (job_bring_item_to_building(worker, int16_t(i), hive)) return;
  if (worker.pos.x != hive->centerx || worker.pos.y != hive->centery || worker.pos.z != hive->z) {
    worker.set_path_goal(int16_t(hive->centerx), int16_t(hive->centery), int16_t(hive->z), GOAL_RETURN_COLONY);
    return;
  }
  if (job->completion_timer < 0) {
    job->completion_timer = get_job_work_time(*job, worker, true, 0);
    return;
  }
  // Below 0 means not started. With a work time of 3, one step sets 3, three steps lower it to 0
  // and train the worker, and the step after that gathers the products.
  if (job->completion_timer > 0) {
    --job->completion_timer;
    train_collector(worker);
    return;
  }
  if (!hive->contained_items.empty()) gather_products(*job, *hive);
  hive->hive_values[0] &= ~HIVE_READY_TO_SPLIT;
  for (int i = 1; i <= 4; ++i) hive->hive_values[i] = 0;
  worker.clear_path();
  job_care_finish(worker);
}

void job_install_colony_in_hive(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  building_hivest *hive = job_hive(worker, *job);
  if (!hive) return;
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
  // gather_products skips entries without this flag, so a colony placed without it would be
  // overlooked when the hive is emptied.
  colony->flags |= ITEM_FLAG_IN_BUILDING;
  hive->hive_values[0] &= ~HIVE_READY_TO_SPLIT;
  for (int i = 1; i <= 4; ++i) hive->hive_values[i] = 0;
  // Gives up the reserved tile, which tile_taken would otherwise still find on this job.
  job->pos.x = -30000;
  worker.clear_path();
  job_care_finish(worker);
}

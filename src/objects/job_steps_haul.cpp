// Hauling to storage: fetch the item, carry it to its drop-off, or gather
// content items and put them into their container. A pick-up ends a weapon,
// armour, dump, stockpile or container-item job unless the job must be
// carried all the way (flag bit 14): the worker's own put-away then decides.

#include <algorithm>
#include <cmath>
#include <vector>

#include "defs/item_types.h"
#include "objects/building_job_types.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "objects/job_item_search.h"
#include "objects/job_kind_steps.h"
#include "objects/job_step.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/standing.h"
#include "world/world.h"

namespace {

constexpr uint32_t JOB_FLAG_DELIVER = 1u << 14;
constexpr int32_t CONTAINER_GATHER_VOLUME = 1000;

void end_haul(unitst &worker, int32_t reason_kind)
{
  if (reason_kind < 0) {
    worker.cancel_job(true, 0, false, nullptr);
    return;
  }
  job_cancel_reasonst reason;
  reason.kind = reason_kind;
  worker.cancel_job(true, 0, false, &reason);
}

void give_up_haul(unitst &worker, int32_t reason_kind)
{
  job_cancel_reasonst reason;
  reason.kind = reason_kind;
  worker.cancel_job(false, 0, false, &reason);
}

bool haul_standable(int16_t x, int16_t y, int16_t z) { return can_stand_at(world, x, y, z, false, 0); }

bool reachable_standable(const unitst &worker, int16_t x, int16_t y, int16_t z)
{
  return x != -30000 && worker.can_reach_tile(x, y, z, true) && haul_standable(x, y, z);
}

bool haul_on_tile(const unitst &worker, int16_t x, int16_t y, int16_t z)
{
  return worker.pos.x == x && worker.pos.y == y && worker.pos.z == z;
}

bool ends_at_pick_up(int16_t type)
{
  switch (type) {
    case 38: case 39: case 41: case 42: case 43: case 44: case 52: case 228: return true;
    default: return false;
  }
}

// An item already in the worker's hand keeps its place there: it is only
// attached to the job again.
void haul_pick_up(unitst &worker, jobst &job, itemst *item, int32_t role)
{
  bool in_hand = false;
  for (const unit_inventory_itemst *entry : worker.inventory)
    if (entry->item == item && entry->mode == 0) in_hand = true;
  job.detach_item(item);
  if (!in_hand) item->remove_all_refs(2);
  job.add_item(item, role, -1, -1);
  job.flags &= ~JOB_FLAG_ITEM_LOST;
  if (!in_hand) worker.add_inventory_item(item, 0, -1, -1, true);
}

// Drops whatever the worker hauls that the job does not want hauled.
void drop_foreign_hauled(unitst &worker, const itemst *wanted)
{
  itemst *hauled = worker.get_hauled_item();
  if (hauled && hauled != wanted) worker.move_inventory_item(hauled);
}

bool drop_off_usable(unitst &worker, const jobst &job)
{
  if (job.pos.x == -30000 || !haul_standable(job.pos.x, job.pos.y, job.pos.z) ||
      !worker.can_reach_tile(job.pos.x, job.pos.y, job.pos.z, true)) {
    end_haul(worker, JOB_CANCEL_DROP_OFF_INACCESSIBLE);
    return false;
  }
  return true;
}

bool has_grasp(unitst &worker)
{
  worker.update_body_capability_flags();
  return worker.get_usable_grasp_count() > 0;
}

// Sends the worker to a tile it can reach and stand on; false while it is not
// there yet or the tile is out of its reach (the job then ended).
bool arrived_at(unitst &worker, int16_t x, int16_t y, int16_t z)
{
  if (!reachable_standable(worker, x, y, z)) {
    end_haul(worker, JOB_CANCEL_ITEM_INACCESSIBLE);
    return false;
  }
  if (!haul_on_tile(worker, x, y, z)) {
    worker.set_path_goal(x, y, z, PATH_GOAL_HAUL_FETCH);
    return false;
  }
  return true;
}

// The carry by hand shared by the carry and the stockpile steps.
void carry_by_hand(unitst &worker, jobst &job, itemst *item)
{
  drop_foreign_hauled(worker, item);
  if (worker.get_hauled_item() == item) {
    if (worker.path_goal.x == -30000) worker.set_path_goal(job.pos.x, job.pos.y, job.pos.z, PATH_GOAL_HAUL_DELIVER);
    return;
  }
  int16_t x, y, z;
  item_search_position(*item, x, y, z);
  if (!arrived_at(worker, x, y, z)) return;
  if (!has_grasp(worker)) {
    give_up_haul(worker, JOB_CANCEL_INCAPABLE_OF_CARRYING);
    return;
  }
  haul_pick_up(worker, job, item, JOB_ROLE_HAULED);
  worker.clear_path();
  if (ends_at_pick_up(job.job_type) && !(job.flags & JOB_FLAG_DELIVER)) end_haul(worker, -1);
}

itemst *first_with_role(const jobst &job, int32_t role)
{
  job_item_linkst *link = job.find_item_link(role);
  return link ? link->item : nullptr;
}

int32_t haul_distance(const unitst &worker, int16_t x, int16_t y, int16_t z)
{
  const int32_t dx = x - worker.pos.x, dy = y - worker.pos.y;
  return (int16_t)((int32_t)std::sqrt((float)(dx * dx + dy * dy)) + std::abs(z - worker.pos.z));
}

void fill_container(unitst &worker, jobst &job, itemst *container)
{
  int16_t x, y, z;
  item_search_position(*container, x, y, z);
  if (!arrived_at(worker, x, y, z)) return;
  for (size_t i = worker.inventory.size(); i-- > 0;) {
    if (i >= worker.inventory.size()) continue;
    unit_inventory_itemst *entry = worker.inventory[i];
    itemst *item = entry->item;
    if (entry->mode != 0 || !job.has_item(item) || first_with_role(job, JOB_ROLE_CONTENT) == nullptr) continue;
    bool content = false;
    for (const job_item_linkst *link : job.items)
      if (link->item == item && link->role == JOB_ROLE_CONTENT) content = true;
    if (!content) continue;
    worker.remove_inventory_item((int32_t)i);
    item->remove_all_refs(2);
    move_item_into_container(*item, *container);
  }
  end_haul(worker, -1);
}

}  // namespace

void job_carry_item(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  itemst *item = first_with_role(*job, JOB_ROLE_HAULED);
  if ((job->flags & JOB_FLAG_ITEM_LOST) || !item) {
    end_haul(worker, -1);
    return;
  }
  if (!drop_off_usable(worker, *job)) return;
  carry_by_hand(worker, *job, item);
}

void job_store_in_stockpile(unitst &worker, unit_situationst *situation)
{
  // A wheelbarrow haul is carried by hand until vehicles are pushed.
  job_carry_item(worker, situation);
}

void job_store_in_container(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  itemst *container = first_with_role(*job, job->job_type == JOB_TYPE_STORE_ITEM_IN_BIN ? JOB_ROLE_CONTAINER_REF : JOB_ROLE_HAULED);
  if (!container) {
    end_haul(worker, JOB_CANCEL_JOB_ITEM_LOST);
    return;
  }
  if (!drop_off_usable(worker, *job)) return;
  if (!has_grasp(worker)) {
    give_up_haul(worker, JOB_CANCEL_INCAPABLE_OF_CARRYING);
    return;
  }
  auto is_content = [&](const itemst *item) {
    for (const job_item_linkst *link : job->items)
      if (link->item == item && link->role == JOB_ROLE_CONTENT) return true;
    return false;
  };
  itemst *hauled = worker.get_hauled_item();
  if (hauled && !is_content(hauled)) {
    worker.move_inventory_item(hauled);
    hauled = nullptr;
  }
  if (job->flags & JOB_FLAG_ITEM_LOST) {
    if (!hauled && !first_with_role(*job, JOB_ROLE_CONTENT)) {
      end_haul(worker, -1);
      return;
    }
    job->flags &= ~JOB_FLAG_ITEM_LOST;
  }
  if (job->retry_delay > 0) --job->retry_delay;

  itemst *chosen = nullptr;
  int32_t best = 0;
  for (const job_item_linkst *link : job->items) {
    if (link->role != JOB_ROLE_CONTENT) continue;
    itemst *item = link->item;
    bool held = false;
    for (const unit_inventory_itemst *entry : worker.inventory)
      if (entry->item == item && entry->mode == 0) held = true;
    if (held) continue;
    int16_t x, y, z;
    item_search_position(*item, x, y, z);
    if (!reachable_standable(worker, x, y, z)) continue;
    const int32_t d = item->id == job->spec_id ? 0 : haul_distance(worker, x, y, z);
    if (!chosen || d < best) chosen = item, best = d;
  }
  if (!chosen) {
    fill_container(worker, *job, container);
    return;
  }
  int16_t x, y, z;
  item_search_position(*chosen, x, y, z);
  if (!haul_on_tile(worker, x, y, z)) {
    worker.set_path_goal(x, y, z, PATH_GOAL_HAUL_FETCH);
    job->spec_id = chosen->id;
    return;
  }
  haul_pick_up(worker, *job, chosen, JOB_ROLE_CONTENT);
  if (job->retry_delay == 0) job->retry_delay = 100;
  // Everything else bound for the container at this tile comes along, up to
  // a load; what the worker already carries lies here too and counts again.
  int32_t total = get_item_stack_volume(*chosen);
  std::vector<int32_t> picked;
  while (total < CONTAINER_GATHER_VOLUME) {
    itemst *next = nullptr;
    for (const job_item_linkst *link : job->items) {
      if (link->role != JOB_ROLE_CONTENT) continue;
      int16_t ix, iy, iz;
      item_search_position(*link->item, ix, iy, iz);
      if (haul_on_tile(worker, ix, iy, iz) && std::find(picked.begin(), picked.end(), link->item->id) == picked.end()) {
        next = link->item;
        break;
      }
    }
    if (!next) break;
    haul_pick_up(worker, *job, next, JOB_ROLE_CONTENT);
    total += get_item_stack_volume(*next);
    picked.push_back(next->id);
  }
  worker.clear_path();
}

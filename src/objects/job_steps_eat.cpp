// Eating, provisions, waterskins and sand: the steps of jobs that carry one
// item. Built so far: filling the waterskins a unit carries from a drink.

#include "defs/item_types.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "objects/job_substeps.h"
#include "units/unit.h"
#include "units/unit_records.h"

namespace {

constexpr int32_t FLASK_UNITS = 3;
constexpr int16_t PATH_GOAL_FETCH_DRINK = 56;

bool leave_for_lost_item(unitst &worker, jobst &job)
{
  int32_t kind = -1;
  if (job.flags & JOB_FLAG_ITEM_LOST) kind = JOB_CANCEL_JOB_ITEM_LOST;
  else if (job.items.empty()) kind = JOB_CANCEL_NO_ITEM;
  if (kind < 0) return false;
  job_cancel_reasonst reason;
  reason.kind = kind;
  worker.cancel_job(false, 0, false, &reason);
  return true;
}

// A walk re-issued at most once every 51 steps while the unit has not
// arrived.
void walk_with_patience(unitst &worker, jobst &job, int16_t x, int16_t y, int16_t z, int16_t goal)
{
  if (job.wait_counter > 0) {
    --job.wait_counter;
    return;
  }
  worker.set_path_goal(x, y, z, goal);
  job.wait_counter = 50;
}

int32_t drink_units_in(const itemst &flask)
{
  int32_t units = 0;
  for (general_refst *ref : flask.general_refs)
    if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
      if (const itemst *inside = ref->get_item())
        if (inside->get_type() == ITEM_TYPE_DRINK) units += inside->get_stack_size();
  return units;
}

}  // namespace

void job_fill_waterskin(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job || leave_for_lost_item(worker, *job)) return;
  itemst *drink = job->items[0]->item;
  itemst *holder = drink->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM);
  itemst *hauled = worker.get_hauled_item();
  if (hauled && hauled != drink && hauled != holder) worker.move_inventory_item(hauled);
  int16_t x, y, z;
  drink->get_map_position(x, y, z);
  if (worker.pos.x != x || worker.pos.y != y || worker.pos.z != z) {
    walk_with_patience(worker, *job, x, y, z, PATH_GOAL_FETCH_DRINK);
    return;
  }
  for (const unit_inventory_itemst *entry : worker.inventory) {
    if (entry->mode != INVENTORY_FLASK || entry->item->get_type() != ITEM_TYPE_FLASK) continue;
    const int32_t held = drink_units_in(*entry->item);
    if (held >= FLASK_UNITS) continue;
    if (held + drink->get_stack_size() <= FLASK_UNITS) {
      move_item_into_container(*drink, *entry->item);
      break;
    }
    if (itemst *part = drink->split_off(FLASK_UNITS - held, false)) move_item_into_container(*part, *entry->item);
  }
  worker.clear_path();
  worker.cancel_job(true, 0, false, nullptr);
}

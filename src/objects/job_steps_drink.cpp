// The Drink job with a drink item: find an empty goblet once, fetch it, pour
// one unit of the drink into it at the drink and drink from it; without a
// goblet drink from the item where it stands. The timed drinking itself is
// the unit's drink action.

#include <cmath>
#include <cstdlib>

#include "defs/item_types.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_kind_steps.h"
#include "objects/job_substeps.h"
#include "units/job_cancel.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr uint32_t GOBLET_SEARCHED = 1u << 0;  // in the job's item category
constexpr uint32_t UNFREE_ITEM_FLAGS = 0xE92CB2;
constexpr int16_t PATH_GOAL_SEEK_DRINK = 56;
constexpr int16_t PATH_GOAL_GRAB_GOBLET = 133;

// Filled in by register_drink_action; until then drink() does nothing and the job stays as it is.
drink_action_fn drink_action = nullptr;

void drink(unitst &worker, itemst &item)
{
  if (drink_action) drink_action(worker, item);
}

bool on_item_tile(const unitst &worker, const itemst &item)
{
  int16_t x, y, z;
  item.get_map_position(x, y, z);
  return x != -30000 && worker.pos.x == x && worker.pos.y == y && worker.pos.z == z;
}

bool usable_goblet(const unitst &worker, const itemst &goblet)
{
  // A goblet qualifies when it lies free or in a bin, carries none of the excluding flags, holds
  // neither a unit nor an item, and can be reached.
  if (!item_is_loose_or_in_bin(goblet) || (goblet.flags2 & ITEM_FLAG2_KEPT_IN_PLACE) ||
      (goblet.flags & UNFREE_ITEM_FLAGS))
    return false;
  if (goblet.has_general_ref_kind(GENERAL_REF_CONTAINS_UNIT) || goblet.has_general_ref_kind(GENERAL_REF_CONTAINS_ITEM))
    return false;
  int16_t x, y, z;
  goblet.get_map_position(x, y, z);
  return x != -30000 && worker.can_reach_tile(x, y, z, true);
}

itemst *nearest_goblet(const unitst &worker)
{
  itemst *best = nullptr;
  // Also the search limit: a goblet at distance 3120 or more is never taken.
  int32_t best_distance = 3120;
  const std::vector<itemst *> *goblets = world.items.list(item_type_list_number(ITEM_TYPE_GOBLET));
  if (!goblets) return nullptr;
  for (itemst *goblet : *goblets) {
    if (!usable_goblet(worker, *goblet)) continue;
    int16_t x, y, z;
    goblet->get_map_position(x, y, z);
    const int32_t dx = x - worker.pos.x, dy = y - worker.pos.y;
    // The level difference is added to the straight-line distance, rounded down: offsets of 3, 4
    // and 2 levels give 2 + 5 = 7.
    const int16_t d = (int16_t)(std::abs(z - worker.pos.z) + (int32_t)std::sqrt((float)(dx * dx + dy * dy)));
    // The strict comparison lets the goblet listed first win a tie.
    if (d < best_distance) best = goblet, best_distance = d;
  }
  return best;
}

void walk_to_drink(unitst &worker, jobst &job, const itemst &drink_item)
{
  // The goal is set at most once in 51 calls: one call sets it and the counter to 50, the next 50
  // only count down, and the one after sets it again.
  if (job.wait_counter > 0) {
    --job.wait_counter;
    return;
  }
  int16_t x, y, z;
  drink_item.get_map_position(x, y, z);
  worker.set_path_goal(x, y, z, PATH_GOAL_SEEK_DRINK);
  job.wait_counter = 50;
}

unit_inventory_itemst *first_hauled_entry(unitst &worker)
{
  for (unit_inventory_itemst *entry : worker.inventory)
    if (entry->mode == INVENTORY_HAULED) return entry;
  return nullptr;
}

// From a stack of 5, one unit is split off into the goblet and the other 4 are released from the
// job; a single unit is moved whole. The job is then linked to the poured unit.
void pour_into(jobst &job, itemst &drink_item, itemst &goblet)
{
  itemst *poured = &drink_item;
  if (drink_item.get_stack_size() > 1) {
    poured = drink_item.split_off(1, false);
    // Nothing has been changed yet when the split fails, so the next call can try again.
    if (!poured) return;
    move_item_into_container(*poured, goblet);
    // The rest of the stack leaves the job and its activities.
    drink_item.remove_all_refs(3);
    job.detach_item(&drink_item);
  } else {
    // References are stripped before the move, so that the link to the goblet made by the move is
    // kept; job_step_drink needs it to see that the drink is poured.
    drink_item.remove_all_refs(2);
    move_item_into_container(drink_item, goblet);
  }
  job.detach_item(poured);
  // job_step_drink reads the drink from items[0] and the goblet from items[1], so the poured unit
  // has to go back in front of the goblet.
  job.add_item(poured, 2, -1, 0);
  job.flags &= ~JOB_FLAG_ITEM_LOST;
}

}  // namespace

// Only one level of nesting is accepted: a goblet in a bin on the ground passes, but one in
// another kind of container, or in a bin that is itself inside something, does not.
bool item_is_loose_or_in_bin(const itemst &item)
{
  if (!(item.flags & ITEM_FLAG_IN_CONTAINER)) return (item.flags & ITEM_FLAG_ON_GROUND) != 0;
  const itemst *holder = item.get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM);
  return holder && holder->get_type() == ITEM_TYPE_BIN && !(holder->flags & ITEM_FLAG_IN_CONTAINER) &&
         (holder->flags & ITEM_FLAG_ON_GROUND);
}

void register_drink_action(drink_action_fn action) { drink_action = action; }

// The number of job items steers the flow: with two, the goblet is fetched, filled and drunk from;
// with one, the worker drinks from the item itself.
void job_step_drink(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  if (job->flags & JOB_FLAG_ITEM_LOST) return cancel_job_with_reason(worker, JOB_CANCEL_JOB_ITEM_LOST, false);
  if (job->items.empty()) return cancel_job_with_reason(worker, JOB_CANCEL_NO_ITEM, false);
  if (!(job->item_category & GOBLET_SEARCHED)) {
    worker.update_body_capability_flags();
    if (worker.usable_grasp_count > 0) {
      // Marked before the result is known, so a search that finds nothing is not repeated. A
      // worker without a usable grasp is not marked and is checked again on the next call.
      job->item_category |= GOBLET_SEARCHED;
      if (itemst *goblet = nearest_goblet(worker)) job->add_item(goblet, 1, -1, -1);
    }
  }
  itemst *drink_item = job->items[0]->item;
  itemst *container = drink_item->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM);
  if (job->items.size() >= 2) {
    itemst *goblet = job->items[1]->item;
    unit_inventory_itemst *hauled = first_hauled_entry(worker);
    if (hauled && hauled->item == goblet) {
      // The drink being inside the hauled goblet shows that pouring is done; otherwise the worker
      // goes to the drink and pours there.
      if (container == goblet) return drink(worker, *drink_item);
      if (!on_item_tile(worker, *drink_item)) return walk_to_drink(worker, *job, *drink_item);
      return pour_into(*job, *drink_item, *goblet);
    }
    if (hauled) worker.move_inventory_item(hauled->item);
    int16_t x, y, z;
    goblet->get_map_position(x, y, z);
    if (worker.pos.x != x || worker.pos.y != y || worker.pos.z != z) {
      worker.set_path_goal(x, y, z, PATH_GOAL_GRAB_GOBLET);
      return;
    }
    // Linking the goblet again puts it behind the drink, which stays at items[0].
    job->detach_item(goblet);
    goblet->remove_all_refs(2);
    job->add_item(goblet, 1, -1, -1);
    job->flags &= ~JOB_FLAG_ITEM_LOST;
    worker.add_inventory_item(goblet, INVENTORY_HAULED, -1, -1, true);
    worker.clear_path();
    return;
  }
  const int16_t type = drink_item->get_type();
  if (type != ITEM_TYPE_DRINK && type != ITEM_TYPE_LIQUID_MISC)
    return cancel_job_with_reason(worker, JOB_CANCEL_NO_ITEM, false);
  if (unit_inventory_itemst *hauled = first_hauled_entry(worker)) {
    // Hauling the drink, or the container it is in, is enough to drink on the spot; anything else
    // hauled is put away first.
    if (hauled->item == drink_item || (container && hauled->item == container)) return drink(worker, *drink_item);
    worker.move_inventory_item(hauled->item);
  }
  if (on_item_tile(worker, *drink_item)) return drink(worker, *drink_item);
  walk_to_drink(worker, *job, *drink_item);
}

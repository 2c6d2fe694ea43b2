// Work on a place or a building: digging clay out of an active clay
// collection zone and carrying a clay boulder away, and putting an item on
// display in a building.

#include <vector>

#include "defs/attributes.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_civzone.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_skill.h"
#include "objects/job_steps_care.h"
#include "objects/job_steps_clay.h"
#include "objects/zone_tile_tests.h"
#include "units/job_cancel.h"
#include "units/tile_chooser.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace clay_parts {

constexpr int32_t CIVZONE_TYPE_CLAY_COLLECTION = 89;
constexpr int16_t PATH_GOAL_CLAY_ZONE = 165, PATH_GOAL_SEEK_JOB_ITEM = 38;
constexpr int32_t JOB_CANCEL_ITEM_INACCESSIBLE = 11, JOB_CANCEL_NO_ITEM = 24, JOB_CANCEL_NO_BUILDING = 32,
                  JOB_CANCEL_INAPPROPRIATE_BUILDING = 33, JOB_CANCEL_ITEM_LOST = 52, JOB_CANCEL_CLAY_VANISHED = 108,
                  JOB_CANCEL_NO_CLAY_ZONE = 109;
constexpr int16_t JOB_TYPE_TAKE_FROM_DISPLAY_A = 239, JOB_TYPE_TAKE_FROM_DISPLAY_B = 241;
// The item is looked up by this role on every call, so it must be linked again under the same role
// after pick-up.
constexpr int32_t DISPLAYED_ITEM_ROLE = 2;

// The reachable clay tile of an active clay collection zone nearest the
// worker; the zones are searched from the last.
bool choose_clay_site(unitst &worker, jobst &job)
{
  tile_chooserst chooser;
  chooser.unit = &worker;
  chooser.use_burrows = true;
  // Zones are listed by type, so the base index plus 89 gives just the clay collection zones.
  const std::vector<buildingst *> &zones =
      world.building_handler.lists[BUILDING_LIST_ZONE_TYPE_0 + CIVZONE_TYPE_CLAY_COLLECTION];
  // The index is unsigned and is lowered inside the test: three zones are visited as 2, 1, 0, and
  // an empty list ends the loop at once.
  for (size_t i = zones.size(); i-- > 0;) {
    const auto *zone = static_cast<const building_civzonest *>(zones[i]);
    // All active zones offer their tiles to the same chooser, so the choice is made across zones
    // and read only after the loop.
    if (zone->zone_flags & CIVZONE_FLAG_ACTIVE) zone->offer_clay_tiles(chooser);
  }
  // Nothing was offered. The job's position is left untouched, so it still counts as unset.
  if (chooser.x == -30000) return false;
  job.pos.x = chooser.x, job.pos.y = chooser.y, job.pos.z = chooser.z;
  return true;
}

// Whether the display item may be walked to without the reach test: one
// held by a single unit other than the worker, a stranger or one that is
// itself taking things off display.
bool held_by_other_unit(const unitst &worker, const itemst &item)
{
  if (!(item.flags & ITEM_FLAG_IN_CONTAINER)) return false;
  item_holderst holder;
  // The outermost holder is asked for, so an item in a bag that a unit carries counts as held by
  // that unit.
  item.get_outermost_holder(holder, false);
  if (holder.kind != ITEM_HOLDER_UNIT || !holder.holder) return false;
  // The cast is valid only because the holder kind was checked above.
  const auto *unit = static_cast<const unitst *>(holder.holder);
  if (unit == &worker) return false;
  if (!unit->is_player_civ_member()) return true;
  // A unit without a job gets -1, which matches neither type.
  const int16_t type = unit->current_job ? unit->current_job->job_type : -1;
  return type == JOB_TYPE_TAKE_FROM_DISPLAY_A || type == JOB_TYPE_TAKE_FROM_DISPLAY_B;
}

}  // namespace clay_parts

// Each call does one stage: choose a site, walk there, run the timer, or take the clay. The job's
// position and timer carry the progress between calls.
void job_collect_clay(unitst &worker, unit_situationst *)
{
  using namespace clay_parts;
  jobst *job = worker.current_job;
  if (!job) return;
  if (job->flags & JOB_FLAG_ITEM_LOST) {
    cancel_job_with_reason(worker, JOB_CANCEL_ITEM_LOST, false);
    return;
  }
  if (job->pos.x == -30000) {
    if (!choose_clay_site(worker, *job)) {
      // Repeating is switched off before the cancel, so that the job is not set going again with
      // no clay to be found.
      job->flags &= ~JOB_FLAG_REPEAT;
      cancel_job_with_reason(worker, JOB_CANCEL_NO_CLAY_ZONE, true);
    }
    return;
  }
  // The worker must stand on the chosen tile itself; a neighbouring tile, enough in the care
  // steps, does not do here.
  if (worker.pos.x != job->pos.x || worker.pos.y != job->pos.y || worker.pos.z != job->pos.z) {
    worker.set_path_goal(job->pos.x, job->pos.y, job->pos.z, PATH_GOAL_CLAY_ZONE);
    return;
  }
  // Looked up anew on each call at the site, so clay that vanishes during the work ends the job.
  // The result is also the boulder's material index.
  const int32_t clay = find_clay_near(job->pos.x, job->pos.y, job->pos.z);
  if (clay < 0) {
    cancel_job_with_reason(worker, JOB_CANCEL_CLAY_VANISHED, true);
    return;
  }
  // The same timer states as in job_care_work_tick, written out because a fixed set of attributes
  // is trained here instead of those of a skill.
  if (job->completion_timer < 0) {
    job->completion_timer = get_job_work_time(*job, worker, true, 0);
    return;
  }
  if (job->completion_timer > 0) {
    --job->completion_timer;
    for (int32_t a : {PHYSICAL_ATTRIBUTE_STRENGTH, PHYSICAL_ATTRIBUTE_TOUGHNESS, PHYSICAL_ATTRIBUTE_ENDURANCE})
      worker.gain_physical_attribute_exp(a, 1);
    for (int32_t a : {MENTAL_ATTRIBUTE_PATIENCE, MENTAL_ATTRIBUTE_KINESTHETIC_SENSE}) worker.gain_mental_attribute_exp(a, 1);
    return;
  }
  // Whatever is hauled is dropped first, since the boulder is taken up as the hauled item.
  if (itemst *hauled = worker.get_hauled_item()) worker.drop_inventory_item(hauled);
  auto *boulder = new item_boulderst(false);
  boulder->mat_type = 0;
  boulder->mat_index = clay;
  boulder->add_to_world_lists(true);
  worker.add_inventory_item(boulder, INVENTORY_HAULED, -1, -1, true);
  // The site is forgotten, so that a repeated job chooses a new one. This must come before
  // job_care_finish, which ends the job.
  job->pos.x = -30000;
  worker.clear_path();
  job_care_finish(worker);
}

// Works in two phases, told apart by what the worker hauls: until it is the display item, the item
// is fetched; after that it is brought to the building and set in.
void job_put_item_on_display(unitst &worker, unit_situationst *)
{
  using namespace clay_parts;
  jobst *job = worker.current_job;
  if (!job) return;
  if (job->flags & JOB_FLAG_ITEM_LOST) {
    cancel_job_with_reason(worker, JOB_CANCEL_ITEM_LOST, false);
    return;
  }
  buildingst *holder = job->get_ref_building(GENERAL_REF_BUILDING_HOLDER);
  if (!holder) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_BUILDING, true);
    return;
  }
  if (!holder->is_actual()) {
    cancel_job_with_reason(worker, JOB_CANCEL_INAPPROPRIATE_BUILDING, true);
    return;
  }
  const job_item_linkst *link = job->find_item_link(DISPLAYED_ITEM_ROLE);
  itemst *item = link ? link->item : nullptr;
  if (!item) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_ITEM, true);
    return;
  }
  itemst *hauled = worker.get_hauled_item();
  if (hauled == item) {
    if (holder->covers_tile_or_neighbour(worker.pos.x, worker.pos.y, worker.pos.z, true)) {
      // The item and the building were read from the job beforehand, so both can still be used
      // after this call ends it.
      job_care_finish(worker);
      item->remove_all_refs(2);
      holder->add_contained_item(item);
      item->flags |= ITEM_FLAG_IN_BUILDING;
    } else if (!holder->covers_tile_or_neighbour(worker.path_goal.x, worker.path_goal.y, worker.path_goal.z, false)) {
      holder->send_unit_to_work_spot(worker);
    }
    return;
  }
  if (hauled) worker.drop_inventory_item(hauled);
  int16_t x, y, z;
  item->get_map_position(x, y, z);
  // An item held by another unit skips the reach test and is simply walked to; any other item
  // without a position or a path to it ends the job.
  if (!held_by_other_unit(worker, *item) && (x == -30000 || !worker.can_reach_tile(x, y, z, true))) {
    cancel_job_with_reason_at(worker, JOB_CANCEL_ITEM_INACCESSIBLE, x, y, z);
    return;
  }
  if (!unit_within_reach(worker, x, y, z)) {
    worker.set_path_goal(x, y, z, PATH_GOAL_SEEK_JOB_ITEM);
    return;
  }
  // The item is freed from its old references and linked to the job afresh. The lost mark is
  // cleared as well, because the next call would cancel the job on seeing it.
  item->remove_all_refs(2);
  job->detach_item(item);
  job->add_item(item, DISPLAYED_ITEM_ROLE, -1, -1);
  job->flags &= ~JOB_FLAG_ITEM_LOST;
  worker.add_inventory_item(item, INVENTORY_HAULED, -1, -1, true);
  // The old path led to the item; the next call sends the worker to the building.
  worker.clear_path();
}

// The shared sub-steps of the job steps: claims, fetching and carrying job
// items, walking to buildings and units, filling a bucket with water.

#include "objects/job_substeps.h"

#include <cmath>
#include <vector>

#include "defs/item_types.h"
#include "objects/building.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_world_lists.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_item_search.h"
#include "objects/job_water.h"
#include "units/job_cancel.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// As a volume this is one unit of water, since a unit fills 60.
constexpr int32_t WATER_WANTED = 60;
constexpr int32_t FIND_WATER_FOR_BUCKET = 2;

// Null until register_find_water_tile is called; until then a bucket that needs filling ends the
// job for want of a water source.
find_water_tile_fn water_tile_finder = nullptr;

// Every cancellation of a sub-step ends the job for good: it is not
// requeued even when it repeats.
bool cancel(unitst &worker, int32_t kind)
{
  // The job is over after this, so a caller must return at once; the constant true lets it do both
  // in one statement.
  end_job_with_reason(worker, kind);
  return true;
}

itemst *job_item_at(const jobst &job, int16_t slot)
{
  if (slot < 0 || (size_t)slot >= job.items.size()) return nullptr;
  return job.items[(size_t)slot]->item;
}

void drop(unitst &worker, itemst *item) { worker.move_inventory_item(item); }

// Puts the item into the worker's inventory and attaches it to the job at the slot. The old
// attachment goes first so that the item is not listed twice, and the path is cleared because its
// goal, the item, has been reached.
void pick_up(unitst &worker, jobst &job, itemst *item, int16_t slot)
{
  // Already attached at the slot: only the inventory changes hands.
  for (size_t i = 0; i < job.items.size(); ++i)
    if (job.items[i]->item == item) {
      job.detach_item_at(i);
      break;
    }
  item->remove_all_refs(2);
  job.add_item(item, 1, -1, slot);
  job.flags &= ~JOB_FLAG_ITEM_LOST;
  worker.add_inventory_item(item, 0, -1, -1, true);
  worker.clear_path();
}

bool at(const unitst &worker, int16_t x, int16_t y, int16_t z)
{
  return worker.pos.x == x && worker.pos.y == y && worker.pos.z == z;
}

// The root is cut to a whole number, so a diagonal neighbour (1.41) is at distance 1, and 0 means
// the very same column.
int32_t planar_distance(int32_t dx, int32_t dy) { return (int32_t)std::sqrt((float)(dx * dx + dy * dy)); }

// Fetches the item at the slot onto the worker, then carries it to (x, y, z)
// with the goal kind; false once it lies there.
// A pick-up on the way to a building or a unit forgets the job's site.
bool carry_to(unitst &worker, jobst &job, int16_t slot, int16_t x, int16_t y, int16_t z, int16_t carry_goal,
              bool forget_site, bool &arrived_hauled)
{
  // The item must exist; callers check the slot first. One stage is done per call: walk to the
  // item, lift it, walk to the target.
  itemst *item = job_item_at(job, slot);
  int16_t ix, iy, iz;
  item_search_position(*item, ix, iy, iz);
  itemst *hauled = worker.get_hauled_item();
  arrived_hauled = false;
  // The item's place is tested, not the worker's, so one already lying at the target is left
  // alone. arrived_hauled tells the caller whether it still has to be set down.
  if (ix == x && iy == y && iz == z) {
    arrived_hauled = hauled == item;
    return false;
  }
  if (hauled == item) {
    worker.set_path_goal(x, y, z, carry_goal);
    return true;
  }
  if (hauled) drop(worker, hauled);
  if (at(worker, ix, iy, iz)) {
    pick_up(worker, job, item, slot);
    if (forget_site) job.pos.x = -30000;
    return true;
  }
  worker.set_path_goal(ix, iy, iz, PATH_GOAL_FETCH_JOB_ITEM);
  return true;
}

// What a claim asks of an item. Each flag word comes with its own use_ switch, and -1 as
// min_dimension is passed by the claims that set no size.
struct claim_settings {
  int16_t item_type;
  int32_t list;
  uint32_t flags2;
  bool use_flags2;
  uint32_t flags3;
  bool use_flags3;
  int32_t min_dimension;
};

itemst *find_claim(const unitst &worker, const claim_settings &s)
{
  item_match_criteriast c;
  c.item_type = s.item_type;
  c.candidates = s.list;
  c.searcher = &worker;
  c.origin_x = worker.pos.x;
  c.origin_y = worker.pos.y;
  c.origin_z = worker.pos.z;
  c.flags2 = s.flags2;
  c.use_flags2 = s.use_flags2;
  c.flags3 = s.flags3;
  c.use_flags3 = s.use_flags3;
  c.min_dimension = s.min_dimension;
  return find_nearest_item(c);
}

// Searches only while the slot is free; attaches what it finds there.
bool claim(unitst &worker, int16_t slot, const claim_settings &s, int32_t reason)
{
  // A slot is free while the job has no more items than its number, so slots must be claimed in
  // rising order: slot 1 is free with one item and taken with two. Without a job there is nothing
  // to claim.
  jobst *job = worker.current_job;
  if (!job || job->items.size() > (size_t)slot) return false;
  if (itemst *found = find_claim(worker, s)) {
    job->add_item(found, 1, -1, slot);
    return false;
  }
  // A negative reason marks the item as optional: the job carries on without it and the next call
  // searches again.
  return reason >= 0 ? cancel(worker, reason) : false;
}

}  // namespace

void register_find_water_tile(find_water_tile_fn finder) { water_tile_finder = finder; }

bool job_get_cloth(unitst &worker)
{
  return claim(worker, 0, {ITEM_TYPE_CLOTH, WORLD_ITEM_LIST_SMALL_GOODS, 0, false, 1u << 10, true, 2000},
               JOB_CANCEL_NEED_CLOTH);
}

// Soap is optional: finding none does not end the job, and the slot stays empty.
bool job_get_soap(unitst &worker, int16_t slot, bool allow_flagged)
{
  return claim(worker, slot,
               {ITEM_TYPE_BAR, WORLD_ITEM_LIST_SMALL_GOODS, 1u << 24, true, allow_flagged ? 1u << 10 : 0u, false, -1},
               -1);
}

bool job_get_cast_powder_bag(unitst &worker)
{
  return claim(worker, 1, {ITEM_TYPE_BAG, item_type_list_number(ITEM_TYPE_BAG), 1u << 22, true, 1u << 10, false, -1},
               JOB_CANCEL_NEED_CAST_POWDER_BAG);
}

bool job_get_empty_bucket(unitst &worker)
{
  return claim(worker, 0,
               {ITEM_TYPE_BUCKET, item_type_list_number(ITEM_TYPE_BUCKET), 1u << 27, true, 1u << 10, true, -1},
               JOB_CANCEL_NEED_EMPTY_BUCKET);
}

bool job_get_bucket(unitst &worker, int16_t slot)
{
  return claim(worker, slot,
               {ITEM_TYPE_BUCKET, item_type_list_number(ITEM_TYPE_BUCKET), 0, false, (1u << 10) | (1u << 21), true, -1},
               JOB_CANCEL_NEED_EMPTY_BUCKET);
}

// Answers false on the tick of the pick-up as well as when the item is already in hand, so the
// next sub-step can run in the same tick.
bool job_fetch_item(unitst &worker, int16_t slot)
{
  jobst *job = worker.current_job;
  if (!job) return true;
  itemst *item = job_item_at(*job, slot);
  if (!item) return cancel(worker, JOB_CANCEL_NO_ITEM);
  if (itemst *hauled = worker.get_hauled_item()) {
    if (hauled == item) return false;
    drop(worker, hauled);
  }
  int16_t x, y, z;
  item_search_position(*item, x, y, z);
  if (at(worker, x, y, z)) {
    pick_up(worker, *job, item, slot);
    return false;
  }
  worker.set_path_goal(x, y, z, PATH_GOAL_FETCH_JOB_ITEM);
  return true;
}

bool job_bring_item_to_building(unitst &worker, int16_t slot, buildingst *building)
{
  jobst *job = worker.current_job;
  if (!job) return true;
  if (!job_item_at(*job, slot)) return cancel(worker, JOB_CANCEL_NO_ITEM);
  if (!building) return cancel(worker, JOB_CANCEL_BAD_SCRIPT_2);
  itemst *item = job_item_at(*job, slot);
  bool hauled_here = false;
  const bool busy = carry_to(worker, *job, slot, (int16_t)building->centerx, (int16_t)building->centery,
                             (int16_t)building->z, PATH_GOAL_CARRY_JOB_ITEM, true, hauled_here);
  // Only an item this worker just carried in is handed over; it leaves the worker's inventory
  // before the building takes it. One found lying at the centre is not added.
  if (!busy && hauled_here) {
    worker.release_item(item, false, true);
    building->add_contained_item(item);
  }
  return busy;
}

bool job_bring_item_to_unit(unitst &worker, int16_t slot, unitst *unit)
{
  jobst *job = worker.current_job;
  if (!job) return true;
  if (!job_item_at(*job, slot)) return cancel(worker, JOB_CANCEL_NO_ITEM);
  if (!unit) return cancel(worker, JOB_CANCEL_BAD_SCRIPT_2);
  itemst *item = job_item_at(*job, slot);
  int16_t x, y, z;
  // Read anew on every call, so the goal follows a unit that has moved.
  get_unit_position(*unit, x, y, z);
  bool hauled_here = false;
  const bool busy = carry_to(worker, *job, slot, x, y, z, PATH_GOAL_CARRY_TO_UNIT, true, hauled_here);
  if (!busy && hauled_here) drop(worker, item);
  return busy;
}

bool job_carry_item_to_tile(unitst &worker, int16_t x, int16_t y, int16_t z, bool drop_there)
{
  jobst *job = worker.current_job;
  if (!job) return true;
  if (job->items.empty()) return cancel(worker, JOB_CANCEL_NO_ITEM);
  bool hauled_here = false;
  const bool busy = carry_to(worker, *job, 0, x, y, z, PATH_GOAL_CARRY_JOB_ITEM, false, hauled_here);
  // Without drop_there the worker stays at the tile with the item still in hand.
  if (!busy && hauled_here && drop_there) drop(worker, job->items[0]->item);
  return busy;
}

bool job_go_to_building(unitst &worker, buildingst *building)
{
  if (!building) return cancel(worker, JOB_CANCEL_BAD_SCRIPT_2);
  if (planar_distance(worker.pos.x - building->centerx, worker.pos.y - building->centery) == 0 &&
      worker.pos.z == building->z)
    return false;
  worker.set_path_goal((int16_t)building->centerx, (int16_t)building->centery, (int16_t)building->z,
                       PATH_GOAL_BUILDING_CENTRE);
  return true;
}

bool job_go_next_to_unit(unitst &worker, unitst *unit)
{
  if (!unit) return cancel(worker, JOB_CANCEL_BAD_SCRIPT_2);
  int16_t x, y, z;
  get_unit_position(*unit, x, y, z);
  // Any of the eight tiles around the unit will do, and so will its own, but only on its level.
  if (planar_distance(worker.pos.x - x, worker.pos.y - y) <= 1 && worker.pos.z == z) return false;
  worker.set_path_goal(x, y, z, PATH_GOAL_BESIDE_UNIT);
  return true;
}

// One stage per call, in order: test the contents, take hold of the bucket, empty it if need be,
// find water, walk there, draw. Progress is kept in the bucket and in the path goal, so every
// stage but the test answers true and the next tick starts from the top.
bool job_fill_bucket_with_water(unitst &worker, int16_t slot)
{
  jobst *job = worker.current_job;
  if (!job) return true;
  itemst *bucket = job_item_at(*job, slot);
  if (!bucket) return cancel(worker, JOB_CANCEL_BAD_SCRIPT_3);
  int32_t water_volume = 0;
  bool foreign = false;
  if (bucket->flags & ITEM_FLAG_HAS_CONTENTS)
    for (general_refst *ref : bucket->general_refs) {
      if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
      const itemst *inside = ref->get_item();
      if (!inside) continue;
      if (inside->get_type() == ITEM_TYPE_LIQUID_MISC && inside->get_mat_type() == MAT_WATER)
        water_volume += inside->get_stack_size() * WATER_UNIT_VOLUME;
      else
        foreign = true;
    }
  if (!foreign && water_volume >= WATER_WANTED) return false;
  itemst *hauled = worker.get_hauled_item();
  if (hauled != bucket) {
    if (hauled) drop(worker, hauled);
    // job_fetch_item answers false on the tick it picks the bucket up, but the bucket is still
    // unfilled, so this stage is busy either way.
    job_fetch_item(worker, slot);
    return true;
  }
  if (foreign) {
    // Whatever else is in it goes out onto the worker's tile, water too.
    std::vector<itemst *> contents;
    // The contents are listed first because taking an item out may change the bucket's references,
    // which would upset a loop running over them.
    for (general_refst *ref : bucket->general_refs)
      if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
        if (itemst *inside = ref->get_item()) contents.push_back(inside);
    for (itemst *inside : contents) {
      inside->remove_from_container();
      inside->move_to_ground(worker.pos.x, worker.pos.y, worker.pos.z);
    }
    return true;
  }
  if (worker.path_goal.x == -30000) {
    int16_t x, y, z;
    if (water_tile_finder && water_tile_finder(worker, FIND_WATER_FOR_BUCKET, x, y, z)) {
      worker.set_path_goal(x, y, z, PATH_GOAL_WATER_TILE);
      return true;
    }
    return cancel(worker, JOB_CANCEL_NO_WATER_SOURCE);
  }
  if (!at(worker, worker.path_goal.x, worker.path_goal.y, worker.path_goal.z)) return true;
  int16_t x, y, z;
  get_unit_position(worker, x, y, z);
  water_draw_spotst spot{x, y, z, false};
  // Whether any water came is judged by the count at the top on the next tick.
  draw_water_near(worker, spot, WATER_WANTED);
  return true;
}

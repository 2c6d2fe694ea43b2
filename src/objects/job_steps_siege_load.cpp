// Loading siege engines and weapon traps. A Load ballista or Load weapon
// trap job fetches one piece of ammunition of the job's class and carries it
// to the site, where the job's completion puts it in. A Load bolt thrower
// job gathers bolts lying near one another until the engine and the load
// hold about a hundred, carries them to the engine and puts them in one at a
// time; an engine set to fire then gets its operator straight away.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "objects/job_requirements.h"
#include "objects/job_steps_siege.h"
#include "units/job_cancel.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/map_pos.h"
#include "world/path_moves.h"
#include "world/path_reach.h"
#include "world/standing.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr int16_t PATH_GOAL_GRAB_AMMUNITION = 98, PATH_GOAL_SEEK_BUILDING = 99, PATH_GOAL_SEEK_STORAGE = 100;
constexpr int32_t ROLE_DELIVERED = 1, ROLE_BOLT = 7;
// FULL_LOAD is the point at which claiming stops, not a cap: with 90 bolts counted a stack of 25
// may still be claimed, which makes 115.
constexpr int32_t FULL_LOAD = 100, BOLT_SEARCH_PAUSE = 100, UNLOAD_PAUSE = 10, BOLT_CLUSTER = 20;
constexpr int16_t JOB_TYPE_LOAD_BALLISTA = 136, JOB_TYPE_FIRE_BOLT_THROWER = 247;
constexpr int32_t JOB_CANCEL_CANNOT_REACH_SITE = 0;
constexpr int32_t JOB_CANCEL_NO_AMMUNITION = 25;

// Levels apart plus the truncated planar distance.
int32_t load_distance(int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2)
{
  const int32_t dx = int16_t(x1 - x2), dy = int16_t(y1 - y2);
  return std::abs(int16_t(z1 - z2)) + int32_t(std::sqrt(float(dx * dx + dy * dy)));
}

int32_t load_distance(const unitst &u, const itemst &item)
{
  int16_t x, y, z;
  item.get_map_position(x, y, z);
  return load_distance(u.pos.x, u.pos.y, u.pos.z, x, y, z);
}

// An inventory entry of mode 0 counts as a load in the hands. The first such entry is returned, so
// a caller that unloads must ask again for the next one.
itemst *first_hauled_load(const unitst &u)
{
  for (const unit_inventory_itemst *entry : u.inventory)
    if (entry && entry->mode == 0) return entry->item;
  return nullptr;
}

// The link to the job is dropped and made anew under the given role, which changes job.items: a
// caller looping over that list must leave the loop after this call. The lost mark is cleared
// after the relinking, so the next step does not act on one left by it.
void load_pick_up(unitst &worker, jobst &job, itemst &item, int32_t role)
{
  job.detach_item(&item);
  item.remove_all_refs(2);
  job.add_item(&item, role, -1, -1);
  job.flags &= ~JOB_FLAG_ITEM_LOST;
  worker.add_inventory_item(&item, 0, -1, -1, true);
}

bool load_reachable(const unitst &worker, const itemst &item)
{
  int16_t x, y, z;
  item.get_map_position(x, y, z);
  return x != -30000 && worker.can_reach_tile(x, y, z, true);
}

bool load_holds_as(const jobst &job, const itemst *item, int32_t role)
{
  for (const job_item_linkst *link : job.items)
    if (link && link->item == item && link->role == role) return true;
  return false;
}

building_siegeenginest *as_bolt_thrower(buildingst *b)
{
  auto *e = b && b->get_type() == BUILDING_TYPE_SIEGEENGINE ? static_cast<building_siegeenginest *>(b) : nullptr;
  return e && e->engine_type == SIEGE_ENGINE_BOLT_THROWER ? e : nullptr;
}

int32_t bolt_count(const std::vector<building_itemst *> &entries)
{
  int32_t n = 0;
  for (const building_itemst *e : entries)
    if (e && e->item && e->item->get_type() == ITEM_TYPE_AMMO) n += e->item->get_stack_size();
  return n;
}

int32_t claimed_bolts(const jobst &job)
{
  int32_t n = 0;
  for (const job_item_linkst *link : job.items)
    if (link && link->role == ROLE_BOLT && link->item && link->item->get_type() == ITEM_TYPE_AMMO)
      n += link->item->get_stack_size();
  return n;
}

// One more bolt near those already claimed (the last of equally near ones).
void claim_a_bolt(unitst &worker, jobst &job)
{
  itemst *best = nullptr;
  int32_t best_distance = 10000;
  for (itemst *item : world.items.play_items) {
    if (!item || item->get_type() != ITEM_TYPE_AMMO || !siege_ammo_is_free(*item)) continue;
    if (!ammo_has_class(*item, "BOLT") || bolt_is_assigned(item->id) || !load_reachable(worker, *item)) continue;
    // The distance is measured to each claimed bolt, not only to the nearest. With bolts claimed
    // at x 10 and x 30 in one row, one at x 31 is 21 from the first and is refused. With none
    // claimed the test lets everything through, so the first bolt sets where the group lies.
    bool near_the_rest = true;
    int16_t x, y, z;
    item->get_map_position(x, y, z);
    for (const job_item_linkst *link : job.items)
      if (link && link->role == ROLE_BOLT && link->item) {
        int16_t ox, oy, oz;
        link->item->get_map_position(ox, oy, oz);
        if (load_distance(x, y, z, ox, oy, oz) > BOLT_CLUSTER) near_the_rest = false;
      }
    if (!near_the_rest) continue;
    const int32_t d = load_distance(worker, *item);
    if (d <= best_distance) best = item, best_distance = d;
  }
  if (best) {
    job.add_item(best, ROLE_BOLT, -1, -1);
    // There is no pause after a success: the next step may claim again. After a failure the item
    // list is not searched again for 100 steps.
    job.retry_delay = 0;
  } else {
    job.retry_delay = BOLT_SEARCH_PAUSE;
  }
  // Set after a search whether or not it found a bolt. While searches keep succeeding the
  // unloading is put off; the pause of 100 after a failed one leaves room for these 10 steps to
  // run out beside the engine.
  job.completion_timer = UNLOAD_PAUSE;
}

// The claimed bolt to fetch next; null when all are in hand.
itemst *next_bolt_to_fetch(unitst &worker, const jobst &job)
{
  itemst *best = nullptr;
  int32_t best_distance = 0;
  const uint32_t moves = worker.get_movement_flags(false, false);
  for (const job_item_linkst *link : job.items) {
    if (!link || link->role != ROLE_BOLT || !link->item) continue;
    itemst *item = link->item;
    bool in_hand = false;
    for (const unit_inventory_itemst *entry : worker.inventory)
      if (entry && entry->item == item && entry->mode == 0) in_hand = true;
    if (in_hand || !load_reachable(worker, *item)) continue;
    int16_t x, y, z;
    item->get_map_position(x, y, z);
    if (worker.is_beyond_chain_reach(x, y, z) || !can_stand_at(world, x, y, z, true, moves)) continue;
    // The bolt already being walked to counts as distance 0, so the worker does not turn aside: a
    // target 9 tiles off beats a bolt 3 tiles off. The comparison is strict, so an earlier entry
    // that is itself at distance 0, on the worker's own tile, is kept instead.
    const int32_t d = item->id == job.spec_id ? 0 : load_distance(worker, *item);
    if (!best || d < best_distance) best = item, best_distance = d;
  }
  return best;
}

// Everything claimed that lies on the worker's tile comes into its hands.
void gather_bolts_here(unitst &worker, jobst &job)
{
  // Ids already dealt with, kept sorted for the binary search. Since the scan starts over after
  // each bolt, this list is what makes it end: an item is handled once and then skipped, even
  // though it remains linked to the job.
  std::vector<int32_t> taken;
  for (bool again = true; again;) {
    again = false;
    for (job_item_linkst *link : job.items) {
      if (!link || link->role != ROLE_BOLT || !link->item) continue;
      itemst *item = link->item;
      if (std::binary_search(taken.begin(), taken.end(), item->id)) continue;
      int16_t x, y, z;
      item->get_map_position(x, y, z);
      if (x != worker.pos.x || y != worker.pos.y || z != worker.pos.z) continue;
      taken.insert(std::upper_bound(taken.begin(), taken.end(), item->id), item->id);
      bool in_hand = false;
      for (const unit_inventory_itemst *entry : worker.inventory)
        if (entry && entry->item == item && entry->mode == 0) in_hand = true;
      if (!in_hand) load_pick_up(worker, job, *item, ROLE_BOLT);
      again = true;  // the job's item list changed: start over
      break;
    }
  }
}

// Looks at the tiles along the four sides and leaves out the corners. For a footprint from 10 to
// 12 both ways these are the rows 9 and 13 at x 10 to 12 and the columns 9 and 13 at y 10 to 12.
// One tile that can be stood on and lies in the worker's walk group is enough.
bool engine_has_free_side(const building_siegeenginest &e, uint32_t worker_group)
{
  auto fits = [&](int32_t x, int32_t y) {
    return can_stand_at(world, int16_t(x), int16_t(y), int16_t(e.z), false, 0) &&
           get_walk_group(world, int16_t(x), int16_t(y), int16_t(e.z)) == worker_group;
  };
  for (int32_t x = e.x1; x <= e.x2; ++x)
    if (fits(x, e.y1 - 1) || fits(x, e.y2 + 1)) return true;
  for (int32_t y = e.y1; y <= e.y2; ++y)
    if (fits(e.x1 - 1, y) || fits(e.x2 + 1, y)) return true;
  return false;
}

}  // namespace

bool siege_ammo_is_free(const itemst &item)
{
  constexpr uint32_t BLOCKING = 0xE92CB2, BLOCKING2 = 1u << 3;
  return item_is_loose_or_in_bin(item) && !(item.flags & BLOCKING) && !(item.flags2 & BLOCKING2);
}

bool ammo_has_class(const itemst &item, const std::string &ammo_class)
{
  if (item.get_type() == ITEM_TYPE_AMMO) {
    const auto *def = dynamic_cast<const itemdef_ammost *>(find_ammo_def(item.get_subtype()));
    return def && def->iclass == ammo_class;
  }
  if (item.get_type() == ITEM_TYPE_SIEGEAMMO) {
    const auto *def = dynamic_cast<const itemdef_siegeammost *>(find_siegeammo_def(item.get_subtype()));
    return def && def->iclass == ammo_class;
  }
  return false;
}

// Runs in stages over several calls, told apart by the job's first item and the worker's hands:
// with no item it claims one, then it walks there, picks it up and heads for the job's position.
// Once the item is in hand and a goal is set it does nothing more.
void job_step_load_item(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  if (!job->get_ref_building(GENERAL_REF_BUILDING_HOLDER)) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_BUILDING, true);
    return;
  }
  if (!job->items.empty() && job->items[0] && job->items[0]->item) {
    itemst *item = job->items[0]->item;
    if (itemst *hauled = first_hauled_load(worker)) {
      if (hauled == item) {
        if (worker.path_goal.x == -30000)
          worker.set_path_goal(job->pos.x, job->pos.y, job->pos.z, PATH_GOAL_SEEK_BUILDING);
        return;
      }
      worker.move_inventory_item(hauled);
    }
    int16_t x, y, z;
    item->get_map_position(x, y, z);
    job->completion_timer = -1;
    if (worker.pos.x != x || worker.pos.y != y || worker.pos.z != z) {
      worker.set_path_goal(x, y, z, PATH_GOAL_GRAB_AMMUNITION);
      return;
    }
    load_pick_up(worker, *job, *item, ROLE_DELIVERED);
    worker.clear_path();
    return;
  }
  const bool siege = job->job_type == JOB_TYPE_LOAD_BALLISTA;
  itemst *best = nullptr;
  // Also the limit of the search: ammunition at 3120 or more is not taken. The strict test below
  // keeps the earlier of two equally near pieces, unlike claim_a_bolt.
  int32_t best_distance = 3120;
  for (itemst *item : world.items.play_items) {
    if (!item || item->get_type() != (siege ? ITEM_TYPE_SIEGEAMMO : ITEM_TYPE_AMMO)) continue;
    if (!siege_ammo_is_free(*item) || !load_reachable(worker, *item) || !ammo_has_class(*item, job->reaction_name))
      continue;
    const int32_t d = load_distance(worker, *item);
    if (d < best_distance) best = item, best_distance = d;
  }
  if (!best) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_AMMUNITION, true);
    return;
  }
  job->add_item(best, ROLE_DELIVERED, -1, -1);
}

void job_step_load_bolt_thrower(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  buildingst *holder = job->get_ref_building(GENERAL_REF_BUILDING_HOLDER);
  if (!holder) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_BUILDING, true);
    return;
  }
  building_siegeenginest *engine = as_bolt_thrower(holder);
  if (!engine) {
    cancel_job_with_reason(worker, JOB_CANCEL_INAPPROPRIATE_BUILDING, true);
    return;
  }
  worker.update_body_capability_flags();
  if (worker.get_usable_grasp_count() <= 0) {
    cancel_job_with_reason(worker, JOB_CANCEL_INCAPABLE_OF_CARRYING, false);
    return;
  }
  itemst *held = first_hauled_load(worker);
  if (held && !load_holds_as(*job, held, ROLE_BOLT)) {
    worker.move_inventory_item(held);
    held = nullptr;
  }
  // A lost bolt ends the job only when nothing is in the hands and no bolt is still claimed;
  // otherwise the mark is lowered and the work goes on with the rest.
  if (job->flags & JOB_FLAG_ITEM_LOST) {
    if (!held && !job->find_item_link(ROLE_BOLT)) {
      cancel_job_with_reason(worker, -1, true);
      return;
    }
    job->flags &= ~JOB_FLAG_ITEM_LOST;
  }
  if (job->retry_delay > 0) --job->retry_delay;
  // With 60 bolts in the engine and 30 claimed the sum is 90 and one more stack is sought; at 100
  // or more the claiming stops. Loading a bolt moves it from the second count to the first and
  // leaves the sum as it was.
  if (job->retry_delay <= 0 && bolt_count(engine->contained_items) + claimed_bolts(*job) < FULL_LOAD)
    claim_a_bolt(worker, *job);

  if (itemst *bolt = next_bolt_to_fetch(worker, *job)) {
    int16_t x, y, z;
    bolt->get_map_position(x, y, z);
    if (x == worker.pos.x && y == worker.pos.y && z == worker.pos.z) {
      gather_bolts_here(worker, *job);
      worker.clear_path();
    } else {
      worker.set_path_goal(x, y, z, PATH_GOAL_SEEK_STORAGE);
      job->spec_id = bolt->id;
    }
    return;
  }

  const uint32_t group = get_walk_group(world, worker.pos.x, worker.pos.y, worker.pos.z);
  if (!engine_has_free_side(*engine, group)) {
    cancel_job_with_reason(worker, JOB_CANCEL_CANNOT_REACH_SITE, false);
    return;
  }
  // A goal inside the footprint widened by one tile is kept, so the way is not chosen anew on each
  // step; for x from 10 to 12 a goal at 9 to 13 passes.
  const bool goal_beside = worker.path_goal.z == engine->z && worker.path_goal.x >= engine->x1 - 1 &&
                           worker.path_goal.x <= engine->x2 + 1 && worker.path_goal.y >= engine->y1 - 1 &&
                           worker.path_goal.y <= engine->y2 + 1;
  if (!goal_beside) {
    const tile_rectst rect{int16_t(engine->x1), int16_t(engine->x2), int16_t(engine->y1), int16_t(engine->y2),
                           int16_t(engine->z)};
    const map_posst side =
        find_nearest_reachable_border_tile(world, rect, map_posst{worker.pos.x, worker.pos.y, worker.pos.z}, false);
    worker.set_path_goal(side.x, side.y, side.z, PATH_GOAL_SEEK_STORAGE);
  }
  const map_posst centre{int16_t(engine->centerx), int16_t(engine->centery), int16_t(engine->z)};
  // Neither the countdown nor the unloading begins until a step from the worker's tile to the
  // engine's centre is possible.
  if (!is_step_possible(world, map_posst{worker.pos.x, worker.pos.y, worker.pos.z}, centre)) return;
  if (job->completion_timer > 0) {
    --job->completion_timer;
    return;
  }
  if (itemst *bolt = first_hauled_load(worker)) {
    // Out of the hands straight into the engine, never onto the ground. A
    // loaded bolt is no longer the job's to fetch or to count as claimed.
    for (int32_t i = int32_t(worker.inventory.size()); i-- > 0;)
      if (worker.inventory[size_t(i)]->item == bolt) worker.remove_inventory_item(i);
    job->detach_item(bolt);
    engine->add_contained_item(bolt);
    // The pause is set only if another load remains; after the last one the next call can go
    // straight on to ending the job.
    if (first_hauled_load(worker)) job->completion_timer = UNLOAD_PAUSE;
    return;
  }
  // Reached with empty hands and nothing to fetch. The load job may be gone after this call, so
  // the lines below work from the engine and the worker and leave the old job pointer alone.
  cancel_job_with_reason(worker, -1, true);
  if (worker.current_job) return;
  // Any job still at the engine, even one not for firing, prevents a new one. Settings from 2 up
  // (stand ready, fire, practice) get an operator; keep loaded, which is 1, does not.
  if (!engine->jobs.empty() || engine->engine_bytes[2] < SIEGE_ACTION_STAND_READY || engine->is_forbidden()) return;
  jobst *fire = new_job();
  fire->job_type = JOB_TYPE_FIRE_BOLT_THROWER;
  fire->pos.x = int16_t(engine->centerx), fire->pos.y = int16_t(engine->centery), fire->pos.z = int16_t(engine->z);
  fire->add_general_ref(GENERAL_REF_BUILDING_HOLDER, engine->id);
  engine->add_job(fire, false);
  make_item_requirements(*fire);
  worker.assign_job(fire);
}

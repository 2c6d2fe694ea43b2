// Hunting and catching small creatures. A hungry creature eats the vermin
// it stands on or walks to the nearest within 20 tiles, else waits about a
// food store; a trapper fetches an empty animal trap, then catches the
// vermin under its feet or walks to the nearest; a hunter carries its kill
// into the nearest butcher's shop.

#include "objects/job_steps_hunt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/random.h"
#include "core/shared_helpers.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "objects/job_skill.h"
#include "objects/job_kind_steps.h"
#include "objects/job_steps_care.h"
#include "persist/specific_ref.h"
#include "units/combat/intruder_reveal.h"
#include "units/job_cancel.h"
#include "units/unit.h"
#include "units/nearest_spot.h"
#include "units/unit_fishing.h"
#include "units/unit_gear.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/flows.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/standing.h"
#include "world/tile_operations.h"
#include "world/vermin.h"
#include "world/world.h"

namespace {

// Drives the jobs that go after vermin, fish and larger prey, each called again and again and
// doing one small part at a time. A trap or kill is kept as the job's first item and brought to
// hand by fetch_first_item, which must report true before the catching or carrying goes on.
// job.pos holds the chosen waiting place, fishing spot or prey position, with x -30000 for none in
// the waiting and fishing jobs. The vermin jobs look under the worker first, then for the nearest
// target, and fall back on waiting at a chosen place.
constexpr int16_t GOAL_SEEK_FISH_TRAP = 119, GOAL_SEEK_FISH_PLACE = 120;
constexpr int16_t GOAL_GRAB_KILL = 102, GOAL_KILL_TO_BUTCHER = 103, GOAL_SEEK_TRAP = 112, GOAL_SEEK_VERMIN = 113,
                  GOAL_SEEK_CATCH_PLACE = 114, GOAL_WANDER_CATCH_PLACE = 115, GOAL_SEEK_PREY = 116,
                  GOAL_SEEK_HUNTING_SPOT = 117;
constexpr int32_t ROLE_TRAP = 0, ROLE_KILL = 2;
constexpr int32_t SPECIFIC_REF_VERMIN = 7;
constexpr int16_t PREFERENCE_CREATURE = 1;
constexpr int32_t CIRCUMSTANCE_ATE_BELOVED_PET = 86, CIRCUMSTANCE_ATE_FAVORITE_ANIMAL = 87,
                  CIRCUMSTANCE_ATE_VERMIN = 88;
// A trap that may be taken: none of these first-flag bits (mask 40 and
// 0xe90c12) and bit 3 of the second word clear.
constexpr uint32_t TRAP_BLOCKING = 0x28 | 0xe90c12;
constexpr uint32_t TRAP_BLOCKING2 = 1u << 3;
// A food store worth waiting by: on the ground, none of bits 4, 10, 11, 19, 22.
constexpr uint32_t FOOD_PLACE_MASK = 4721681;
constexpr int32_t CATCH_PLACE_TRIES = 200;

int32_t hunt_distance(const unitst &u, int16_t x, int16_t y, int16_t z)
{
  // Levels are added on top of the flat distance: 6 by distance_2d and 2 levels make 8.
  return distance_2d(int16_t(x - u.pos.x), int16_t(y - u.pos.y)) + std::abs(z - u.pos.z);
}

int32_t distance_3d(const unitst &u, int16_t x, int16_t y, int16_t z)
{
  const double dx = x - u.pos.x, dy = y - u.pos.y, dz = z - u.pos.z;
  // Straight-line distance cut to whole tiles: offsets 3, 4 and 12 give 13, and 5, 5 and 0 give 7.
  return int32_t(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// The limit is a twentieth of 2^31, so the odds in the name hold for draws below that.
bool one_in_twenty() { return random_draw() < 107374183u; }

itemst *first_hauled_item(const unitst &u)
{
  for (const unit_inventory_itemst *entry : u.inventory)
    if (entry && entry->mode == 0) return entry->item;
  return nullptr;
}

bool trap_is_empty(const itemst &trap)
{
  return !trap.has_general_ref_kind(GENERAL_REF_CONTAINS_UNIT) && !trap.has_general_ref_kind(GENERAL_REF_CONTAINS_ITEM);
}

// The nearest free empty animal trap becomes the job's; true when one did.
bool claim_trap(unitst &worker, jobst &job, bool straight_line)
{
  itemst *best = nullptr;
  // Also the search limit: a trap at 3120 or more is not taken. Of two equally near, the earlier
  // in the list stays.
  int32_t best_distance = 3120;
  for (itemst *trap : world.items.play_items) {
    if (!trap || trap->get_type() != ITEM_TYPE_ANIMALTRAP) continue;
    if ((trap->flags & TRAP_BLOCKING) || (trap->flags2 & TRAP_BLOCKING2) || !trap_is_empty(*trap)) continue;
    int16_t x, y, z;
    trap->get_map_position(x, y, z);
    if (x == -30000 || !worker.can_reach_tile(x, y, z, true)) continue;
    // A fisher measures straight through the levels, a trapper walks them.
    const int32_t d = straight_line ? distance_3d(worker, x, y, z) : hunt_distance(worker, x, y, z);
    if (d < best_distance) best = trap, best_distance = d;
  }
  if (!best) {
    // The flag is cleared first, while the job is still there to be written to; the cancel may end
    // it.
    job.flags &= ~JOB_FLAG_REPEAT;
    cancel_job_with_reason(worker, JOB_CANCEL_NEED_EMPTY_TRAP, true);
    return false;
  }
  job.add_item(best, ROLE_TRAP, -1, -1);
  return true;
}

// True when the worker holds the job's first item; otherwise it walks to
// it or picks it up this tick.
bool fetch_first_item(unitst &worker, jobst &job, int32_t role, int16_t goal)
{
  itemst *item = job.items[0]->item;
  itemst *hauled = first_hauled_item(worker);
  if (hauled == item) return true;
  // Hands must be free of other loads before the item is fetched, so whatever else is hauled is
  // put aside first.
  if (hauled) worker.move_inventory_item(hauled);
  int16_t x, y, z;
  item->get_map_position(x, y, z);
  if (worker.pos.x != x || worker.pos.y != y || worker.pos.z != z) {
    worker.set_path_goal(x, y, z, goal);
    return false;
  }
  worker.update_body_capability_flags();
  if (worker.get_usable_grasp_count() == 0) {
    cancel_job_with_reason(worker, JOB_CANCEL_INCAPABLE_OF_CARRYING, false);
    return false;
  }
  // The item is taken off the job and added again with its role after its old references are
  // removed. For a job with a single item it ends up at items[0] again, where the callers look for
  // it.
  job.detach_item(item);
  item->remove_all_refs(2);
  job.add_item(item, role, -1, -1);
  // job_return_kill cancels when it sees this flag, so it must be clear before the next step.
  job.flags &= ~JOB_FLAG_ITEM_LOST;
  worker.add_inventory_item(item, 0, -1, -1, true);
  // With a trap in hand the search for a place starts afresh: done_waiting is true at once and the
  // fisher looks for a spot.
  if (role == ROLE_TRAP) job.pos.x = -30000;
  worker.clear_path();
  // The pick-up uses up this step; the next call finds the item in hand and returns true.
  return false;
}

template <class Fits>
verminst *nearest_vermin(unitst &worker, Fits fits)
{
  verminst *best = nullptr;
  int32_t best_distance = VERMIN_SEARCH_RANGE;
  for (verminst *v : world.vermin) {
    // fits runs for each active vermin before the distance is compared, so a costly test such as
    // reachability is paid even for far ones.
    if (!v || !v->active || !fits(*v)) continue;
    const int32_t d = hunt_distance(worker, v->x, v->y, v->z);
    if (d < best_distance) best = v, best_distance = d;
  }
  return best;
}

// The wait at a chosen place: false while the worker is still to stay.
bool done_waiting(const unitst &worker, const jobst &job)
{
  // No place chosen means nothing to wait for. Otherwise the worker must be within 2 tiles, and
  // then each step has the one_in_twenty chance to end the wait, provided it is on the same level.
  // A draw of 100000000 ends it, one of 200000000 does not.
  if (job.pos.x == -30000) return true;
  if (distance_2d(int16_t(job.pos.x - worker.pos.x), int16_t(job.pos.y - worker.pos.y)) > 2) return false;
  if (!one_in_twenty()) return false;
  return job.pos.z == worker.pos.z;
}

std::vector<itemst *> food_places(const unitst &worker, bool must_reach)
{
  std::vector<itemst *> out;
  for (itemst *item : world.items.play_items) {
    // One comparison tests both sides: the ground bit must be set and the other mask bits clear.
    // An item on the ground with bit 10 set as well gives a different value and is left out.
    if (!item || (item->flags & FOOD_PLACE_MASK) != ITEM_FLAG_ON_GROUND || !item->is_food_item(true)) continue;
    if (must_reach && !worker.can_reach_tile(item->pos.x, item->pos.y, item->pos.z, true)) continue;
    out.push_back(item);
  }
  return out;
}

void go_to_food_place(unitst &worker, jobst &job, const std::vector<itemst *> &places, int16_t goal)
{
  worker.follow_unit = -1;
  // The list must not be empty, as the index is drawn below its size; both callers test that
  // first.
  itemst *place = places[random_below(uint32_t(places.size()))];
  job.pos.x = place->pos.x, job.pos.y = place->pos.y, job.pos.z = place->pos.z;
  worker.set_path_goal(place->pos.x, place->pos.y, place->pos.z, goal);
}

bool can_stand_for(unitst &worker, int16_t x, int16_t y, int16_t z)
{
  return can_stand_at(world, x, y, z, true, worker.get_movement_flags(false, false));
}

int32_t eating_circumstance(unitst &eater, const verminst &v)
{
  // Reads the vermin's item, so it has to run before eat_vermin releases that item. A vermin
  // without an item simply fails the cast.
  if (const auto *pet = dynamic_cast<const item_petst *>(v.item); pet && pet->pet_owner == eater.id)
    return CIRCUMSTANCE_ATE_BELOVED_PET;
  if (eater.current_soul)
    for (unit_preference *p : eater.current_soul->preferences) {
      // An id of -1 fits any race. The first fitting preference wins and is marked as noticed, so
      // this call changes the eater's soul as well as choosing the thought.
      if (!p || p->type != PREFERENCE_CREATURE || (p->ids[0] != -1 && p->ids[0] != v.race)) continue;
      p->flags |= UNIT_PREFERENCE_NOTICED;
      return CIRCUMSTANCE_ATE_FAVORITE_ANIMAL;
    }
  return CIRCUMSTANCE_ATE_VERMIN;
}

void leave_blood(const verminst &v)
{
  const caste_rawst *caste = world.raws.creatures.get_caste(v.race, v.caste);
  if (!caste || caste->blood_mat_type == -1) return;
  // State 2 goes out as a flow, other states as a spatter on the tile.
  if (caste->blood_state == 2)
    add_material_flow(world, v.x, v.y, v.z, caste->blood_mat_type, caste->blood_mat_index, 1);
  else
    add_spatter(world, v.x, v.y, v.z, caste->blood_mat_type, caste->blood_mat_index, caste->blood_state, 1, true);
}

void eat_vermin(unitst &eater, verminst &v)
{
  // Hunger of 74999 or less is stilled completely; from 75000 up it drops to 50000, so a very
  // hungry eater stays partly hungry.
  eater.hunger_timer = eater.hunger_timer < 75000 ? 0 : 50000;
  if (one_in_twenty()) leave_blood(v);
  thought_circumstancest thought;
  thought.kind = eating_circumstance(eater, v);
  thought.subject = v.race;
  thought.strength = 100;
  eater.add_emotion(thought);
  eater.cancel_job(true, 0, false, nullptr);
  // The vermin goes last, after the blood and the thought have read it. The caller's reference is
  // dead after this, so it returns at once.
  v.release_item();
  delete_map_object(world, &v);
}

}  // namespace

bool vermin_is_huntable(const verminst &v)
{
  // Stricter than the trapper's test: a creature without meat can be trapped but is not hunted for
  // food.
  return vermin_can_be_caught(v.race, v.caste) &&
         !world.raws.creatures.caste_has_flag(v.race, v.caste, CASTE_RAW_FLAG_NOMEAT);
}

itemst *take_vermin_at(int16_t x, int16_t y, int16_t z)
{
  for (size_t i = world.vermin.size(); i-- > 0;) {
    verminst *v = world.vermin[i];
    if (!v || !v->active || v->x != x || v->y != y || v->z != z || !vermin_can_be_caught(v->race, v->caste)) continue;
    itemst *item = v->item;
    if (item) {
      // The item outlives the map object, so its references to the vermin are deleted here before
      // the object goes. The lambda frees each one as it is erased.
      std::erase_if(item->specific_refs, [](specific_refst *ref) {
        if (!ref || ref->kind != SPECIFIC_REF_VERMIN) return false;
        delete ref;
        return true;
      });
    } else {
      auto *critter = new item_verminst(false);
      critter->race = v->race;
      critter->caste = v->caste;
      critter->stack_size = 1;
      critter->add_to_world_lists(true);
      item = critter;
    }
    // Unlinked first, so the object being deleted no longer points at the item handed back. The
    // caller has to find a place for that item.
    v->item = nullptr;
    delete_map_object(world, v);
    return item;
  }
  return nullptr;
}

namespace {

// Whether some unit awake to the world is fighting the hunter: not dead,
// flung, hidden itself or caged, and no ghost.
bool hunter_noticed(const unitst &hunter)
{
  constexpr uint32_t UNAWARE = UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_HIDDEN | UNIT_FLAGS1_CAGED;
  return std::any_of(world.units_active.begin(), world.units_active.end(), [&](const unitst *u) {
    return u && u != &hunter && u->opponent == &hunter && !(u->flags1 & UNAWARE) && !(u->flags3 & UNIT_FLAGS3_GHOST);
  });
}

}  // namespace

void job_hunt(unitst &hunter, unit_situationst *)
{
  jobst *job = hunter.current_job;
  if (!job) return;
  const itemst *weapon = get_weapon_item(hunter, true);
  if (!weapon) {
    cancel_job_with_reason(hunter, JOB_CANCEL_NO_WEAPON, false);
    return;
  }
  bool loaded = false;
  if (!find_ammo_for_weapon(hunter, weapon, nullptr, loaded)) {
    cancel_job_with_reason(hunter, JOB_CANCEL_NO_AMMUNITION, false);
    return;
  }
  // Under the open sky a hunter stalks unseen until its prey turns on it;
  // below ground it is never hidden.
  const bool underground =
      (get_tile_designation(world, hunter.pos.x, hunter.pos.y, hunter.pos.z) & DESIG_SUBTERRANEAN) != 0;
  if (underground || hunter_noticed(hunter)) {
    if (hunter.flags1 & UNIT_FLAGS1_HIDDEN) reveal_from_hiding(hunter);
  } else {
    hunter.flags1 |= UNIT_FLAGS1_HIDDEN;
  }
  // The prey is looked for again only within 3 of the last known position. When none is found the
  // old position stays the goal.
  if (hunt_distance(hunter, job->pos.x, job->pos.y, job->pos.z) < 3) {
    int16_t x, y, z;
    hunter.find_nearest_prey(x, y, z);
    if (x != -30000) job->pos.x = x, job->pos.y = y, job->pos.z = z;
  }
  hunter.set_path_goal(job->pos.x, job->pos.y, job->pos.z, PATH_GOAL_SEEK_HUNTING_TARGET);
}

void job_hunt_small_creature(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  for (size_t i = world.vermin.size(); i-- > 0;) {
    verminst *v = world.vermin[i];
    if (v && v->active && v->x == worker.pos.x && v->y == worker.pos.y && v->z == worker.pos.z &&
        vermin_is_huntable(*v)) {
      eat_vermin(worker, *v);
      return;
    }
  }
  if (verminst *prey = nearest_vermin(worker, [&](const verminst &v) {
        return vermin_is_huntable(v) && !worker.is_beyond_chain_reach(v.x, v.y, v.z) &&
               can_stand_for(worker, v.x, v.y, v.z) && worker.can_reach_tile(v.x, v.y, v.z, true);
      })) {
    // Forgets the waiting place, so that if this prey vanishes done_waiting lets the unit pick a
    // new place without delay.
    job->pos.x = -30000;
    worker.set_path_goal(prey->x, prey->y, prey->z, GOAL_SEEK_PREY);
    return;
  }
  if (!done_waiting(worker, *job)) return;
  const std::vector<itemst *> places = food_places(worker, true);
  // Without a food store the unit stays where it is; its idle wandering is
  // the behaviour's.
  if (!places.empty()) go_to_food_place(worker, *job, places, GOAL_SEEK_HUNTING_SPOT);
}

void job_catch_live_land_animal(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  if (job->items.empty() || !job->items[0] || !job->items[0]->item) {
    claim_trap(worker, *job, false);
    return;
  }
  if (!fetch_first_item(worker, *job, ROLE_TRAP, GOAL_SEEK_TRAP)) return;
  itemst *trap = job->items[0]->item;
  if (itemst *caught = take_vermin_at(worker.pos.x, worker.pos.y, worker.pos.z)) {
    // The trap pointer was read from the job above, so the catch can still be put into it after
    // the job is finished.
    job_care_finish(worker);
    move_item_into_container(*caught, *trap);
    return;
  }
  if (verminst *target = nearest_vermin(worker, [&](const verminst &v) {
        return vermin_can_be_caught(v.race, v.caste) && worker.can_reach_tile(v.x, v.y, v.z, true);
      })) {
    job->pos.x = -30000;
    worker.set_path_goal(target->x, target->y, target->z, GOAL_SEEK_VERMIN);
    return;
  }
  if (!done_waiting(worker, *job)) return;
  const std::vector<itemst *> places = food_places(worker, false);
  if (!places.empty()) {
    go_to_food_place(worker, *job, places, GOAL_SEEK_CATCH_PLACE);
    return;
  }
  // A random place within 20 tiles. The tries are bounded: where no tile
  // around can be stood on and reached the trapper simply waits.
  for (int32_t tries = 0; tries < CATCH_PLACE_TRIES; ++tries) {
    // For draws below 2^31 the quotient is 0 to 40, so the shift is -20 to +20: at x 50 a quotient
    // of 7 gives 37.
    int32_t x = worker.pos.x - 20 + int32_t(random_draw() / 52377650u);
    int32_t y = worker.pos.y - 20 + int32_t(random_draw() / 52377650u);
    // The worker's own tile skips the checks, since it already stands there. Other tiles are first
    // pulled back onto the map, so -4 becomes 0, and then tested; a failure costs one try.
    if (x != worker.pos.x || y != worker.pos.y) {
      x = std::clamp(x, 0, std::max(world.map_size_x - 1, 0));
      // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
      y = std::clamp(y, 0, std::max(world.map_size_y - 1, 0));
      const int16_t px = int16_t(x), py = int16_t(y), pz = worker.pos.z;
      if (worker.is_beyond_chain_reach(px, py, pz) || !can_stand_for(worker, px, py, pz) ||
          !worker.can_reach_tile(px, py, pz, true))
        continue;
    }
    job->pos.x = int16_t(x), job->pos.y = int16_t(y), job->pos.z = worker.pos.z;
    worker.set_path_goal(int16_t(x), int16_t(y), worker.pos.z, GOAL_WANDER_CATCH_PLACE);
    return;
  }
}

void job_return_kill(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  if ((job->flags & JOB_FLAG_ITEM_LOST) || job->items.empty() || !job->items[0] || !job->items[0]->item) {
    cancel_job_with_reason(worker, JOB_CANCEL_JOB_ITEM_LOST, false);
    return;
  }
  if (!fetch_first_item(worker, *job, ROLE_KILL, GOAL_GRAB_KILL)) return;
  itemst *kill = job->items[0]->item;
  const auto &shops = world.building_handler.lists[BUILDING_LIST_WORKSHOP_BUTCHER];
  auto usable = [](const buildingst *b) { return b && b->is_complete() && !b->is_forbidden(); };
  // Relies on the path having been cleared at the pick-up: an empty goal means no shop is chosen
  // yet, a set one that the worker is on its way. The nearest usable shop wins, the earlier one on
  // a tie.
  if (worker.path_goal.x == -30000) {
    const buildingst *best = nullptr;
    int32_t best_distance = 0;
    for (const buildingst *shop : shops) {
      if (!usable(shop)) continue;
      const int32_t d = hunt_distance(worker, int16_t(shop->centerx), int16_t(shop->centery), int16_t(shop->z));
      if (!best || d < best_distance) best = shop, best_distance = d;
    }
    if (best) {
      worker.set_path_goal(int16_t(best->centerx), int16_t(best->centery), int16_t(best->z), GOAL_KILL_TO_BUTCHER);
      return;
    }
    // No shop: the choice of a spot out front is the behaviour's; the kill
    // stays in hand and the job is done.
    job_care_finish(worker);
    return;
  }
  if (worker.pos.x != worker.path_goal.x || worker.pos.y != worker.path_goal.y || worker.pos.z != worker.path_goal.z)
    return;
  // The shop is not remembered from the choice but found again by the tile underfoot, so one
  // closed or removed during the walk is not used. The kill then leaves the hands on the spot.
  buildingst *into = nullptr;
  for (buildingst *shop : shops)
    if (usable(shop) && shop->z == worker.pos.z && worker.pos.x >= shop->x1 && worker.pos.x <= shop->x2 &&
        worker.pos.y >= shop->y1 && worker.pos.y <= shop->y2) {
      into = shop;
      break;
    }
  if (into) {
    // Counting down keeps the remaining indexes right when an entry is removed.
    for (int32_t i = int32_t(worker.inventory.size()); i-- > 0;)
      if (worker.inventory[size_t(i)]->item == kill) worker.remove_inventory_item(i);
    job->detach_item(kill);
    into->add_contained_item(kill);
  } else {
    worker.move_inventory_item(kill);
  }
  job_care_finish(worker);
}

namespace {

constexpr int32_t ZONE_FISHING = 85;

// The nearest reachable spot of the active fishing zones (the last zone
// first) where the fisher may stand with water beside it.
bool find_fishing_spot(unitst &fisher, int16_t &x, int16_t &y, int16_t &z)
{
  nearest_spot_searchst search;
  search.unit = &fisher;
  const auto &zones = world.building_handler.lists[BUILDING_LIST_ZONE_TYPE_0 + ZONE_FISHING];
  for (size_t i = zones.size(); i-- > 0;) {
    const auto *zone = dynamic_cast<const building_civzonest *>(zones[i]);
    if (!zone || !(zone->zone_flags & CIVZONE_FLAG_ACTIVE)) continue;
    for (int32_t ty = zone->y1; ty <= zone->y2; ++ty)
      for (int32_t tx = zone->x1; tx <= zone->x2; ++tx) {
        const int16_t sx = int16_t(tx), sy = int16_t(ty), sz = int16_t(zone->z);
        // The loops cover the zone's whole rectangle; this drops tiles whose zone byte is not set,
        // along with those a chain would not let the fisher reach.
        if (!get_map_tile_byte(*zone, sx, sy, sz) || fisher.is_beyond_chain_reach(sx, sy, sz)) continue;
        if (!can_stand_for(fisher, sx, sy, sz)) continue;
        int16_t wx, wy, wz;
        find_open_tile_near(world, wx, wy, wz, sx, sy, sz);
        if (wx != -30000) search.offer(sx, sy, sz, 0);
      }
  }
  // A distance still below 0 means no tile was offered, and x, y and z are left unset.
  if (search.best_distance < 0) return false;
  x = search.best.x, y = search.best.y, z = search.best.z;
  return true;
}

}  // namespace

void job_catch_live_fish(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  if (job->items.empty()) {
    claim_trap(worker, *job, true);
    return;
  }
  if (!fetch_first_item(worker, *job, ROLE_TRAP, GOAL_SEEK_FISH_TRAP)) return;
  itemst *trap = job->items[0]->item;
  if (job->pos.x == -30000) {
    // No spot yet: the fisher waits with its trap until a zone offers one.
    int16_t x, y, z;
    if (!find_fishing_spot(worker, x, y, z)) return;
    job->pos.x = x, job->pos.y = y, job->pos.z = z;
    worker.set_path_goal(x, y, z, GOAL_SEEK_FISH_PLACE);
    return;
  }
  if (worker.pos.x != job->pos.x || worker.pos.y != job->pos.y || worker.pos.z != job->pos.z) return;
  int16_t wx, wy, wz;
  find_open_tile_near(world, wx, wy, wz, job->pos.x, job->pos.y, job->pos.z);
  // Looked up again on each step at the spot, as the water may be gone since the spot was chosen.
  // The repeat flag is cleared before the cancel, as in claim_trap.
  if (wx == -30000) {
    job->flags &= ~JOB_FLAG_REPEAT;
    cancel_job_with_reason(worker, JOB_CANCEL_AREA_INAPPROPRIATE, true);
    return;
  }
  // The time is set once, scaled for the place, and counted down: a time of 2 takes two training
  // steps, and the catch is tried on the step after.
  if (job->completion_timer < 0) {
    int32_t time = get_job_work_time(*job, worker, true, 0);
    scale_fishing_time(world, time, worker.pos.x, worker.pos.y, worker.pos.z);
    job->completion_timer = time;
    return;
  }
  if (job->completion_timer > 0) {
    --job->completion_timer;
    worker.exercise_skill_attributes(SKILL_FISH, 1);
    return;
  }
  // Success adds the good-work thought, but the job ends and is paid either way. The job type is
  // read and the pay given before the cancel, while the worker still has the job.
  if (try_catch_fish(world, worker, trap)) {
    thought_circumstancest thought;
    thought.kind = CIRCUMSTANCE_FINISHED_WORK;
    thought.subject = job->job_type;
    thought.strength = 50;
    worker.add_emotion(thought);
  }
  worker.clear_path();
  worker.receive_job_pay();
  worker.cancel_job(true, 30, false, nullptr);
}

// Hauling to storage: fetch the item, carry it to its drop-off, or gather
// content items and put them into their container. A pick-up ends a weapon,
// armour, dump, stockpile or container-item job unless the job must be
// carried all the way (flag bit 14): the worker's own put-away then decides.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/random.h"
#include "core/version.h"
#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "objects/building_job_types.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "objects/job_item_search.h"
#include "objects/job_kind_steps.h"
#include "objects/item_storage_dispatch.h"
#include "objects/job_step.h"
#include "objects/job_steps_haul_claim.h"
#include "objects/stockpile_settings.h"
#include "units/job_cancel.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_behaviour_flags.h"
#include "units/unit_put_away.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/map_pos.h"
#include "world/path_moves.h"
#include "world/path_search.h"
#include "world/standing.h"
#include "world/world.h"

namespace {

// Advances a haul one call at a time, working out the next move afresh from where the worker, the
// items and the vehicle are. A stockpile job with a vehicle linked to it goes to haul_with_vehicle
// and without one to carry_by_hand; a container job collects its content items and then goes to
// fill_container. The job's item links, told apart by role, are the shared state, and a pick-up or
// push takes a link off and puts it back. Several helpers cancel the job themselves, so their
// callers return at once on false. The last functions look for further storage work nearby.
constexpr uint32_t JOB_FLAG_DELIVER = 1u << 14;
constexpr int32_t CONTAINER_GATHER_VOLUME = 1000;

bool haul_standable(int16_t x, int16_t y, int16_t z) { return can_stand_at(world, x, y, z, false, 0); }

bool reachable_standable(const unitst &worker, int16_t x, int16_t y, int16_t z)
{
  // An x of -30000 stands for no position, so it is ruled out before the map is asked about the
  // tile.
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
  // Cleared only once the item is linked again. Left set, the flag would make job_carry_item end
  // the haul on its next call, although the worker has the item.
  job.flags &= ~JOB_FLAG_ITEM_LOST;
  if (!in_hand) worker.add_inventory_item(item, 0, -1, -1, true);
}

// Drops whatever the worker hauls that the job does not want hauled.
void drop_foreign_hauled(unitst &worker, const itemst *wanted)
{
  itemst *hauled = worker.get_hauled_item();
  if (hauled && hauled != wanted) worker.move_inventory_item(hauled);
}

// Asked again on each call of the three haul steps, so a drop-off that is cut off while the worker
// is under way ends the job then. The cancel happens in here, and the caller only has to return.
bool drop_off_usable(unitst &worker, const jobst &job)
{
  if (job.pos.x == -30000 || !haul_standable(job.pos.x, job.pos.y, job.pos.z) ||
      !worker.can_reach_tile(job.pos.x, job.pos.y, job.pos.z, true)) {
    cancel_job_with_reason(worker, JOB_CANCEL_DROP_OFF_INACCESSIBLE);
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
    cancel_job_with_reason(worker, JOB_CANCEL_ITEM_INACCESSIBLE);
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
    // With the item in hand, all that is left is to have a goal. One that is already set is left
    // as it is.
    if (worker.path_goal.x == -30000) worker.set_path_goal(job.pos.x, job.pos.y, job.pos.z, PATH_GOAL_HAUL_DELIVER);
    return;
  }
  int16_t x, y, z;
  item_search_position(*item, x, y, z);
  if (!arrived_at(worker, x, y, z)) return;
  if (!has_grasp(worker)) {
    cancel_job_with_reason(worker, JOB_CANCEL_INCAPABLE_OF_CARRYING, false);
    return;
  }
  // A successful claim has already taken the item off the job and set the lost flag, so there is
  // nothing left to pick up. The worker keeps the job for the moment; the next call of
  // job_carry_item sees the flag and ends it.
  if (job.job_type == JOB_TYPE_STORE_ITEM_IN_STOCKPILE && claim_item_at_pick_up(worker, job, *item)) return;
  haul_pick_up(worker, job, item, JOB_ROLE_HAULED);
  worker.clear_path();
  if (ends_at_pick_up(job.job_type) && !(job.flags & JOB_FLAG_DELIVER)) cancel_job_with_reason(worker, -1);
}

itemst *first_with_role(const jobst &job, int32_t role)
{
  job_item_linkst *link = job.find_item_link(role);
  return link ? link->item : nullptr;
}

int32_t haul_distance(const unitst &worker, int16_t x, int16_t y, int16_t z)
{
  const int32_t dx = x - worker.pos.x, dy = y - worker.pos.y;
  // The straight-line distance on the level is cut to a whole number, and each level up or down
  // then adds one: 3 across, 4 down the map and 2 levels apart give 5 + 2 = 7.
  return (int16_t)((int32_t)std::sqrt((float)(dx * dx + dy * dy)) + std::abs(z - worker.pos.z));
}

// Whether some stockpile would take the item, with every category and
// every entry of it on.
bool belongs_in_a_stockpile(const itemst &item)
{
  stockpile_settingsst every;
  every.init();
  every.enable_categories(STOCKPILE_CATEGORY_ALL);
  int32_t reason = 0;
  // The answer is stored first because the settings must be released before returning.
  const bool taken = every.accepts_item(item, reason, false);
  every.release();
  return taken;
}

// A bucket bound for a container keeps what it holds apart: when something
// in it belongs in a stockpile, its contents go into the container and the
// bucket stays in hand (true); otherwise the bucket goes in whole (false).
bool empty_bucket_contents_into(itemst &bucket, itemst &container)
{
  if (bucket.get_type() != ITEM_TYPE_BUCKET) return false;
  std::vector<itemst *> contents;
  for (general_refst *ref : bucket.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
      if (itemst *inside = ref->get_item()) contents.push_back(inside);
  // One item that a stockpile would take is enough, and then everything in the bucket is moved,
  // not just that item. For an empty bucket none_of is true, so it goes into the container whole.
  if (std::none_of(contents.begin(), contents.end(), [](const itemst *c) { return belongs_in_a_stockpile(*c); }))
    return false;
  for (size_t i = contents.size(); i-- > 0;) {
    contents[i]->remove_all_refs(2);
    move_item_into_container(*contents[i], container);
  }
  return true;
}

void fill_container(unitst &worker, jobst &job, itemst *container)
{
  int16_t x, y, z;
  item_search_position(*container, x, y, z);
  if (!arrived_at(worker, x, y, z)) return;
  // Runs from the back because removing an entry shifts those behind it. The test inside covers an
  // inventory that shrank by more than the one entry taken out.
  for (size_t i = worker.inventory.size(); i-- > 0;) {
    if (i >= worker.inventory.size()) continue;
    unit_inventory_itemst *entry = worker.inventory[i];
    itemst *item = entry->item;
    if (entry->mode != 0 || !job.has_item(item) || first_with_role(job, JOB_ROLE_CONTENT) == nullptr) continue;
    bool content = false;
    for (const job_item_linkst *link : job.items)
      if (link->item == item && link->role == JOB_ROLE_CONTENT) content = true;
    if (!content) continue;
    // The emptied bucket is still in hand after this; the put-away after the loop deals with it.
    if (empty_bucket_contents_into(*item, *container)) continue;
    worker.remove_inventory_item((int32_t)i);
    item->remove_all_refs(2);
    move_item_into_container(*item, *container);
  }
  // The job ends before the put-away, so what is still hauled is dealt with by a worker no longer
  // bound to this job. The job reference is not used past this point.
  cancel_job_with_reason(worker, -1);
  put_away_hauled_item(worker, nullptr);
}


bool is_stepping_neighbour(const unitst &worker, const map_posst &p)
{
  const int32_t dx = std::abs(p.x - worker.pos.x), dy = std::abs(p.y - worker.pos.y), dz = std::abs(p.z - worker.pos.z);
  // True for the 26 tiles around the worker, on its own level and the ones above and below, but
  // not for the worker's own tile.
  return dx <= 1 && dy <= 1 && dz <= 1 && (dx || dy || dz);
}

bool move_passes(unitst &worker, const map_posst &from, const map_posst &to)
{
  // Magma and liquid depth are read from the tile being left, not from the one being entered.
  const uint32_t designation = get_tile_designation(world, from.x, from.y, from.z);
  return can_move_between_tiles(world, from, to, worker.get_movement_flags(false, false), false, true,
                                world.get_tiletype(from.x, from.y, from.z), designation & DESIG_MAGMA,
                                int32_t(designation & DESIG_LIQUID_DEPTH));
}

map_posst unit_tile(const unitst &worker) { return map_posst{worker.pos.x, worker.pos.y, worker.pos.z}; }

// The pushed vehicle comes to rest on the tile, still the job's.
void set_vehicle_down(jobst &job, itemst &vehicle, const map_posst &at)
{
  job.detach_item(&vehicle);
  vehicle.remove_all_refs(2);
  vehicle.move_to_ground(at.x, at.y, at.z);
  // The role has to be put back with the link: job_store_in_stockpile finds the vehicle by it, and
  // without it would go over to carrying the item by hand.
  job.add_item(&vehicle, JOB_ROLE_PUSH_VEHICLE, -1, -1);
  job.flags &= ~JOB_FLAG_ITEM_LOST;
}

void clear_route(jobst &job)
{
  job.route_x.clear();
  job.route_y.clear();
  job.route_z.clear();
}

// One push toward the target: the vehicle rolls one tile ahead of the
// worker along the job's route; false when there is no way (the caller
// ends the job).
bool push_vehicle_toward(unitst &worker, jobst &job, itemst &vehicle, const map_posst &target, bool toward_item)
{
  if (!job.route_x.empty()) {
    const map_posst first{job.route_x[0], job.route_y[0], job.route_z[0]};
    const map_posst last{job.route_x.back(), job.route_y.back(), job.route_z.back()};
    // A stored route is kept only if it still ends at the target and its next step, and the one
    // after that, can be made from where the worker now stands. Otherwise it is dropped, and a new
    // one is searched for below unless the worker is already at the target.
    bool keep = last == target && is_stepping_neighbour(worker, first) && move_passes(worker, unit_tile(worker), first);
    if (keep && job.route_x.size() > 1)
      keep = move_passes(worker, first, map_posst{job.route_x[1], job.route_y[1], job.route_z[1]});
    if (!keep) clear_route(job);
  }
  if (unit_tile(worker) == target) {
    set_vehicle_down(job, vehicle, target);
    clear_route(job);
    return true;
  }
  if (job.route_x.empty()) {
    path_requestst request;
    request.from_x = worker.pos.x, request.from_y = worker.pos.y, request.from_z = worker.pos.z;
    request.to_x = target.x, request.to_y = target.y, request.to_z = target.z;
    request.movement_flags = worker.get_movement_flags(true, false);
    const int32_t result = find_path(world, request, job.route_x, job.route_y, job.route_z);
    if (job.route_x.empty() || result != PATH_FOUND) return false;
  }
  // With one tile left the vehicle goes onto it and the worker stays behind on its own tile, since
  // haul_with_vehicle also accepts a worker beside the vehicle.
  if (job.route_x.size() == 1) {
    set_vehicle_down(job, vehicle, map_posst{job.route_x[0], job.route_y[0], job.route_z[0]});
    clear_route(job);
    return true;
  }
  const map_posst first{job.route_x[0], job.route_y[0], job.route_z[0]};
  // Entry 0 of the route is the worker's next tile and entry 1 the vehicle's. With A, B, C left,
  // the vehicle is set on B, the worker steps to A and the route becomes B, C. The next call puts
  // the vehicle on C and the worker on B.
  set_vehicle_down(job, vehicle, map_posst{job.route_x[1], job.route_y[1], job.route_z[1]});
  // The worker's own path is replaced by this single tile and emptied after the move, so it cannot
  // walk on ahead of the vehicle.
  worker.path_x = {first.x}, worker.path_y = {first.y}, worker.path_z = {first.z};
  worker.advance_along_path(10);
  if (toward_item && worker.move_cooldown > 0) worker.flags1 &= ~UNIT_FLAGS1_MAY_MOVE;
  worker.path_x.clear(), worker.path_y.clear(), worker.path_z.clear();
  unit_actionst *pause = worker.new_action();
  pause->kind = UNIT_ACTION_WORK_PAUSE;
  pause->data.work_pause.timer = debug_megafast && worker.is_player_civ_member() ? 1 : 10;
  // The route is shortened only if the step was really made, so that entry 0 stays the tile after
  // the worker's. A worker that did not move counts as having no way.
  if (unit_tile(worker) != first) return false;
  job.route_x.erase(job.route_x.begin());
  job.route_y.erase(job.route_y.begin());
  job.route_z.erase(job.route_z.begin());
  return true;
}

// A stockpile haul in a wheelbarrow: the worker pushes the vehicle to the
// item, puts it in, and pushes both to the drop-off.
void haul_with_vehicle(unitst &worker, jobst &job, itemst &item, itemst &vehicle)
{
  // The hands are emptied before any pushing, and that takes up the whole call. If the load was
  // the job's own item, it is linked again so that the next call can find it and load it.
  if (itemst *hauled = worker.get_hauled_item()) {
    worker.move_inventory_item(hauled);
    if (hauled == &item) {
      job.detach_item(&item);
      job.add_item(&item, JOB_ROLE_HAULED, -1, -1);
      job.flags &= ~JOB_FLAG_ITEM_LOST;
    }
    return;
  }
  int16_t vx, vy, vz;
  vehicle.get_map_position(vx, vy, vz);
  if (!reachable_standable(worker, vx, vy, vz)) {
    cancel_job_with_reason_at(worker, JOB_CANCEL_ITEM_INACCESSIBLE, vx, vy, vz);
    return;
  }
  const map_posst v{vx, vy, vz};
  const bool at_vehicle = v == unit_tile(worker) || (is_stepping_neighbour(worker, v) && move_passes(worker, unit_tile(worker), v));
  if (!at_vehicle) {
    worker.set_path_goal(vx, vy, vz, PATH_GOAL_HAUL_FETCH);
    return;
  }
  worker.clear_path();
  // Whether the vehicle holds the item tells the two halves of the trip apart: loaded, it goes to
  // the drop-off; empty of it, to the item.
  if (vehicle.has_general_ref(GENERAL_REF_CONTAINS_ITEM, item.id)) {
    const map_posst drop{job.pos.x, job.pos.y, job.pos.z};
    if (v == drop) {
      // Read before job_finish_haul, which cancels the job; the reference is not to be used after
      // that.
      const int32_t container_id = job.container_item_id;
      item.remove_all_refs(2);
      item.move_to_ground(drop.x, drop.y, drop.z);
      job_finish_haul(worker);
      put_away_hauled_item(worker, nullptr);
      // The put-away may have given the worker a new job. Only one still without a job checks what
      // else is in the container the item came from and looks for another haul.
      if (!worker.current_job) {
        if (container_id != -1) recheck_container_contents(worker, container_id);
        take_nearby_storage_job(worker);
      }
      return;
    }
    if (!push_vehicle_toward(worker, job, vehicle, drop, false))
      cancel_job_with_reason_at(worker, JOB_CANCEL_ITEM_INACCESSIBLE, drop.x, drop.y, drop.z);
    return;
  }
  int16_t px, py, pz;
  item.get_map_position(px, py, pz);
  if (!reachable_standable(worker, px, py, pz)) {
    cancel_job_with_reason_at(worker, JOB_CANCEL_ITEM_INACCESSIBLE, px, py, pz);
    return;
  }
  const map_posst p{px, py, pz};
  if (p == v) {
    // The container the item lies in is noted before the move into the vehicle changes the item's
    // references; the drop-off uses the id for its recheck.
    for (general_refst *ref : item.general_refs)
      if (ref && ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) {
        if (itemst *container = ref->get_item()) job.container_item_id = container->id;
        break;
      }
    move_item_into_container(item, vehicle);
    job.detach_item(&item);
    job.add_item(&item, JOB_ROLE_HAULED, -1, -1);
    job.flags &= ~JOB_FLAG_ITEM_LOST;
    return;
  }
  if (!push_vehicle_toward(worker, job, vehicle, p, true))
    cancel_job_with_reason_at(worker, JOB_CANCEL_ITEM_INACCESSIBLE, px, py, pz);
}

// The tests of the assignment pass a unit takes a nearby haul by, without
// those on its leader and its typed link: it must be wholly idle.
bool may_take_nearby_haul(unitst &unit)
{
  constexpr uint32_t EXCLUDED_FLAGS1 = (1u << 1) | (1u << 16) | (1u << 25) | (1u << 27);
  if (unit.flags1 & EXCLUDED_FLAGS1) return false;
  if (!unit.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS)) return false;
  if (unit.meeting_state > 0 || unit.mood != -1 || unit.soldier_mood != -1 || unit.opponent) return false;
  if (unit.profession >= 75 && unit.profession <= 97) return false;
  // The limits are the first values that rule a unit out: webbed 9 and paralysis 99 still pass, 10
  // and 100 do not.
  if (unit.unconscious > 0 || unit.webbed >= 10 || unit.paralysis >= 100) return false;
  if (unit.flags3 & (1u << 25)) return false;
  if (!unit.activity_ids_b.empty() || !unit.activity_ids_c.empty()) return false;
  for (const unit_status_counterst *c : unit.status_counters)
    if (c && (c->kind == 55 || c->kind == 7)) return false;
  if (!unit.is_player_civ_member() || unit.get_hauled_item() || unit.current_job) return false;
  if (unit.get_usable_grasp_count() <= 0 || unit.get_health_care_state() == 0) return false;
  return unit.urgent_needs_met();
}

void run_storage_check(itemst &item, unitst *unit)
{
  storage_job_resultst result;
  item.assign_storage_job(result, false, unit);
}

}  // namespace

void job_carry_item(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  itemst *item = first_with_role(*job, JOB_ROLE_HAULED);
  if ((job->flags & JOB_FLAG_ITEM_LOST) || !item) {
    cancel_job_with_reason(worker, -1);
    return;
  }
  if (!drop_off_usable(worker, *job)) return;
  carry_by_hand(worker, *job, item);
}

void job_store_in_stockpile(unitst &worker, unit_situationst *situation)
{
  jobst *job = worker.current_job;
  if (!job) return;
  itemst *vehicle = first_with_role(*job, JOB_ROLE_PUSH_VEHICLE);
  if (!vehicle) {
    job_carry_item(worker, situation);
    return;
  }
  itemst *item = first_with_role(*job, JOB_ROLE_HAULED);
  if ((job->flags & JOB_FLAG_ITEM_LOST) || !item) {
    cancel_job_with_reason(worker, -1);
    return;
  }
  if (!drop_off_usable(worker, *job)) return;
  haul_with_vehicle(worker, *job, *item, *vehicle);
}

void job_store_in_container(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  // The hauled role means something else here than in a carry: except in a bin job, which has a
  // role of its own for it, the link with that role is the container, and the things to be stored
  // have the content role.
  itemst *container = first_with_role(*job, job->job_type == JOB_TYPE_STORE_ITEM_IN_BIN ? JOB_ROLE_CONTAINER_REF : JOB_ROLE_HAULED);
  if (!container) {
    cancel_job_with_reason(worker, JOB_CANCEL_JOB_ITEM_LOST);
    return;
  }
  if (!drop_off_usable(worker, *job)) return;
  if (!has_grasp(worker)) {
    cancel_job_with_reason(worker, JOB_CANCEL_INCAPABLE_OF_CARRYING, false);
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
  // One lost item does not end this job as it would a plain carry. The flag is cleared and the
  // work goes on as long as a content item is in hand or still linked.
  if (job->flags & JOB_FLAG_ITEM_LOST) {
    if (!hauled && !first_with_role(*job, JOB_ROLE_CONTENT)) {
      cancel_job_with_reason(worker, -1);
      return;
    }
    job->flags &= ~JOB_FLAG_ITEM_LOST;
  }
  // Counts calls, not pick-ups. After a pick-up has stirred up the items around, the next 100
  // calls bring the delay back to zero, and only then does a pick-up do it again.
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
    // The item the worker set out for counts as distance 0, so it does not turn round halfway: 8
    // tiles from its goal, it still passes by another item 2 tiles away.
    const int32_t d = item->id == job->spec_id ? 0 : haul_distance(worker, x, y, z);
    if (!chosen || d < best) chosen = item, best = d;
  }
  // Nothing to choose means that each content item is in hand or cannot be reached, so the worker
  // goes to the container with what it has.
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
  if (claim_item_at_pick_up(worker, *job, *chosen)) return;
  haul_pick_up(worker, *job, chosen, JOB_ROLE_CONTENT);
  if (job->retry_delay == 0) {
    disturb_items_around(worker.pos.x, worker.pos.y, worker.pos.z);
    job->retry_delay = 100;
  }
  // Everything else bound for the container at this tile comes along, up to
  // a load; what the worker already carries lies here too and counts again.
  int32_t total = get_item_stack_volume(*chosen);
  std::vector<int32_t> picked;
  // The limit is checked before a pick-up, not after, so the last item may go over it: at 900 an
  // item of 300 is still taken, and the load ends at 1200.
  while (total < CONTAINER_GATHER_VOLUME) {
    itemst *next = nullptr;
    for (const job_item_linkst *link : job->items) {
      if (link->role != JOB_ROLE_CONTENT) continue;
      int16_t ix, iy, iz;
      item_search_position(*link->item, ix, iy, iz);
      // Items picked up here still count as lying on the worker's tile. Without the list of picked
      // ids the search would come back to the same link again and again.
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

void job_finish_haul(unitst &worker)
{
  worker.receive_job_pay();
  thought_circumstancest thought;
  thought.kind = 112;
  // The job type is read before the cancel below takes the job away; without a job the subject is
  // -1.
  thought.subject = worker.current_job ? worker.current_job->job_type : -1;
  thought.strength = 50;
  worker.add_emotion(thought);
  worker.cancel_job(true, 30, false, nullptr);
}

void take_nearby_storage_job(unitst &unit)
{
  if (!may_take_nearby_haul(unit)) return;
  for (job_list_linkst *link = world.job_handler.list.next; link;) {
    jobst *job = link->item;
    // The next link is taken before the job is looked at, because delete_job may remove the link
    // being visited.
    link = link->next;
    if (!job || !(job->flags & JOB_FLAG_OPEN_HAUL) || job->get_ref_unit(GENERAL_REF_UNIT_WORKER)) continue;
    itemst *item =
        first_with_role(*job, job->job_type == JOB_TYPE_STORE_ITEM_IN_BIN ? JOB_ROLE_CONTAINER_REF : JOB_ROLE_HAULED);
    // A haul with nothing left to haul is deleted on the way, and the search goes on.
    if (!item) {
      delete_job(job);
      continue;
    }
    int16_t x, y, z;
    item->get_map_position(x, y, z);
    if (x == -30000 || !unit.can_reach_tile(x, y, z, true) || !unit.has_labor_for_job(*job, nullptr)) continue;
    // At most 19 by haul_distance. The first job in the list that fits is taken, even if a later
    // one is nearer.
    if (haul_distance(unit, x, y, z) >= 20) continue;
    unit.leave_all_activities();
    unit.assign_job(job);
    unit.clear_path();
    return;
  }
}

void recheck_container_contents(unitst &unit, int32_t container_id)
{
  if (container_id == -1 || world.items.all_items.empty()) return;
  itemst *container = find_item_by_id(world.items.all_items, container_id);
  if (!container) return;
  std::vector<itemst *> contents;
  for (general_refst *ref : container->general_refs) {
    if (!ref || ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
    if (itemst *content = ref->get_item()) contents.push_back(content);
    // At most 20 items are checked per call, however full the container is.
    if (contents.size() >= 20) break;
  }
  // The checks may take items out of the container; they run over the list
  // as it stood.
  for (itemst *content : contents) run_storage_check(*content, &unit);
}

void recheck_items_nearby(unitst &unit)
{
  const int16_t x = unit.pos.x, y = unit.pos.y, z = unit.pos.z;
  // Blocks are 16 tiles wide, and the span from 5 below to 5 above crosses into another one when
  // the remainder falls. At x 14 the ends give 9 and 3, so it is split; at x 8 they give 3 and 13,
  // so it is not.
  const bool split_x = (x + 5) % 16 < (x - 5) % 16, split_y = (y + 5) % 16 < (y - 5) % 16;
  map_blockst *blocks[4] = {};
  int n = 0;
  blocks[n++] = world.get_map_block(int16_t(x - 5), int16_t(y - 5), z);
  if (split_x) blocks[n++] = world.get_map_block(int16_t(x + 5), int16_t(y - 5), z);
  if (split_y) blocks[n++] = world.get_map_block(int16_t(x - 5), int16_t(y + 5), z);
  if (split_x && split_y) blocks[n++] = world.get_map_block(int16_t(x + 5), int16_t(y + 5), z);
  // Twenty draws, with repeats allowed: the same item can come up twice, and a draw that hits a
  // missing or empty block is used up.
  for (int i = 0; i < 20; ++i) {
    map_blockst *block = blocks[n == 1 ? 0 : random_below(uint32_t(n))];
    if (!block || block->items.empty()) continue;
    const size_t count = block->items.size();
    const int32_t id = block->items[count == 1 ? 0 : random_below(uint32_t(count))];
    if (itemst *item = find_item_by_id(world.items.all_items, id)) run_storage_check(*item, &unit);
  }
}

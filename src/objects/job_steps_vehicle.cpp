// The track vehicle jobs. A vehicle on a hauling route waits at its stop
// until one of the stop's departure conditions holds (a wait, a fill); then
// its pusher sends it off with a speed, rides with it, or guides it tile by
// tile along a track route to the next stop. Placing a vehicle carries it to
// its spot and drops the storage work that still meant to fill it.

#include "objects/job_steps_vehicle.h"

#include <algorithm>
#include <vector>

#include "core/version.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "objects/job_steps_care.h"
#include "objects/job_substeps.h"
#include "objects/stockpile_settings.h"
#include "persist/specific_ref.h"
#include "units/actions/situation_scan.h"
#include "units/job_cancel.h"
#include "units/personality.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_put_away.h"
#include "units/unit_records.h"
#include "units/vehicle.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/map_pos.h"
#include "world/passability.h"
#include "world/path_astar.h"
#include "world/path_moves.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr uint32_t UNIT_FLAGS3_RIDING_VEHICLE = 1u << 19;
constexpr uint32_t UNIT_FLAGS3_VEHICLE_LINK_OTHER = 1u << 20;
constexpr int32_t GENERAL_REF_VEHICLE_RIDER = 57;
constexpr uint32_t ITEM_FLAG_VEHICLE_LOOSE = 1u << 29;
constexpr uint32_t ITEM_FLAG2_VEHICLE_RIDDEN = 1u << 0;
constexpr int32_t GUIDE_PAUSE = 10;
// The movement a guided vehicle makes: it rolls on track, no creature's
// abilities.
constexpr uint32_t VEHICLE_MOVE_FLAGS = 0x101000;


vehiclest *vehicle_of(const itemst *item)
{
  if (!item) return nullptr;
  const int32_t id = item->get_vehicle_id();
  if (id == -1) return nullptr;
  auto at = std::lower_bound(world.vehicles.begin(), world.vehicles.end(), id,
                             [](const vehiclest *v, int32_t want) { return v->id < want; });
  return at != world.vehicles.end() && (*at)->id == id ? *at : nullptr;
}

itemst *item_of(const vehiclest &v) { return find_item_by_id(world.items.all_items, v.item_id); }

template <class F>
void for_each_content(const itemst &container, F visit)
{
  for (general_refst *ref : container.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
      if (itemst *inside = ref->get_item()) visit(*inside);
}

bool is_storage_job_type(int16_t t) { return (t >= 36 && t <= 44) || t == 228 || t == 242; }

// The storage jobs that still target the vehicle go. (Items keep no
// storage place of their own here: a place is held by the job that hauls
// to it, so deleting the jobs frees the places.)
void clear_pending_storage(itemst &vehicle_item)
{
  std::vector<jobst *> jobs;
  for (const specific_refst *ref : vehicle_item.specific_refs)
    if (ref && ref->kind == SPECIFIC_REF_JOB)
      if (auto *job = static_cast<jobst *>(ref->object); job && is_storage_job_type(job->job_type))
        if (std::find(jobs.begin(), jobs.end(), job) == jobs.end()) jobs.push_back(job);
  for (jobst *job : jobs) delete_job(job);
}

hauling_routest *find_route(int32_t id)
{
  for (plotinfo_owned_recordst *r : plotinfo.hauling_routes.list)
    if (r && r->id == id) return dynamic_cast<hauling_routest *>(r);
  return nullptr;
}

bool floor_open(int16_t x, int16_t y, int16_t z)
{
  return tile_is_open_downward(world, x, y, z, false, false, false, false, 0);
}

void step_of(int32_t direction, int16_t &dx, int16_t &dy)
{
  dx = dy = 0;
  switch (direction) {
  case 0: dy = -1; break;
  case 1: dy = 1; break;
  case 2: dx = 1; break;
  case 3: dx = -1; break;
  default: break;
  }
}

void place_vehicle_item(itemst &item, int16_t x, int16_t y, int16_t z)
{
  item.remove_all_refs(2);
  item.move_to_ground(x, y, z);
}

// The cached route still runs along the track as it is.
bool route_still_valid(const hauling_stop_rulest &rule)
{
  const auto &xs = rule.lists[0], &ys = rule.lists[1], &zs = rule.lists[2];
  if (xs.empty() || xs.size() != ys.size() || xs.size() != zs.size()) return false;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    const map_posst from{xs[i], ys[i], zs[i]}, to{xs[i + 1], ys[i + 1], zs[i + 1]};
    const uint16_t type = world.get_tiletype(from.x, from.y, from.z);
    const uint32_t designation = get_tile_designation(world, from.x, from.y, from.z);
    if (!can_move_between_tiles(world, from, to, VEHICLE_MOVE_FLAGS, false, false, type, designation & DESIG_MAGMA,
                                int32_t(designation & DESIG_LIQUID_DEPTH)))
      return false;
    if (!track_move_allowed(from.x, from.y, from.z, to.x, to.y, to.z)) return false;
  }
  return true;
}

void search_route(jobst &job, const itemst &vehicle_item, int16_t gx, int16_t gy, int16_t gz, int32_t departure)
{
  int16_t x, y, z;
  vehicle_item.get_map_position(x, y, z);
  job.route_x.clear(), job.route_y.clear(), job.route_z.clear();
  find_track_route(world, job.route_x, job.route_y, job.route_z, map_posst{x, y, z}, map_posst{gx, gy, gz},
                   departure);
  job.route_index = 0;
}

// One tile along the job's route.
void guided_step(unitst &worker, jobst &job)
{
  const int32_t n = int32_t(job.route_x.size());
  const int32_t i = job.route_index;
  if (i < 0 || i >= n - 1) {
    job_care_finish(worker);
    return;
  }
  const map_posst k{job.route_x[size_t(i)], job.route_y[size_t(i)], job.route_z[size_t(i)]};
  const map_posst next{job.route_x[size_t(i + 1)], job.route_y[size_t(i + 1)], job.route_z[size_t(i + 1)]};
  const map_posst last{job.route_x.back(), job.route_y.back(), job.route_z.back()};
  itemst *item = job.items.empty() ? nullptr : job.items[0]->item;
  int16_t ix = -30000, iy = -30000, iz = -30000;
  if (item) item->get_map_position(ix, iy, iz);
  vehiclest *vehicle = vehicle_of(item);
  if (!item || ix != k.x || iy != k.y || iz != k.z || !vehicle) {
    job_care_finish(worker);
    return;
  }
  if (!is_step_possible(world, map_posst{worker.pos.x, worker.pos.y, worker.pos.z}, k)) {
    if (worker.can_reach_tile(k.x, k.y, k.z, true))
      worker.set_path_goal(k.x, k.y, k.z, PATH_GOAL_TO_VEHICLE);
    else
      job_care_finish(worker);
    return;
  }
  bool moves = !vehicle_tile_blocked(*vehicle, next.x, next.y, next.z);
  if (moves && k.z < next.z) moves = floor_open(k.x, k.y, next.z);
  if (moves && k.z > next.z) moves = floor_open(next.x, next.y, k.z);
  moves = moves && tile_is_passable(world, next.x, next.y, next.z, 0, true) &&
          track_move_allowed(k.x, k.y, k.z, next.x, next.y, next.z);
  if (!moves) {
    // Blocked or cut off: a fresh route from where the vehicle stands.
    search_route(job, *item, last.x, last.y, last.z, -1);
    if (job.route_x.empty()) job_care_finish(worker);
    return;
  }
  item->remove_all_refs(2);
  job.add_item(item, 1, -1, -1);
  job.flags &= ~JOB_FLAG_ITEM_LOST;
  item->move_to_ground(next.x, next.y, next.z);
  ++job.route_index;
  const bool arrived = next == last;
  worker.clear_path();
  if (worker.pos.x != k.x || worker.pos.y != k.y || worker.pos.z != k.z) {
    worker.path_x = {k.x}, worker.path_y = {k.y}, worker.path_z = {k.z};
    worker.advance_along_path(10);
    worker.path_x.clear(), worker.path_y.clear(), worker.path_z.clear();
    unit_actionst *pause = worker.new_action();
    pause->kind = UNIT_ACTION_WORK_PAUSE;
    pause->data.work_pause.timer = debug_megafast && worker.is_player_civ_member() ? 1 : GUIDE_PAUSE;
    if (worker.pos.x != k.x || worker.pos.y != k.y || worker.pos.z != k.z) {
      job_care_finish(worker);
      return;
    }
  }
  if (arrived) job_care_finish(worker);
}

// The vehicle leaves by push or ride: the speed of the stop's first
// condition's direction, and the next tile if it can take it.
void send_off(unitst &worker, vehiclest &vehicle, itemst &item, const hauling_stopst &stop, int32_t mode)
{
  int16_t dx, dy;
  step_of(stop.rules.front().values[HAUL_CONDITION_DIRECTION], dx, dy);
  vehicle.speed_x = dx * VEHICLE_DEPARTURE_SPEED;
  vehicle.speed_y = dy * VEHICLE_DEPARTURE_SPEED;
  vehicle.speed_z = 0;
  int16_t x, y, z;
  item.get_map_position(x, y, z);
  int16_t nx = int16_t(x + dx), ny = int16_t(y + dy), nz = z;
  if (vehicle_tile_blocked(vehicle, nx, ny, nz)) return;
  const uint16_t next_type = world.get_tiletype(nx, ny, nz);
  if (next_type == TILETYPE_RAMP_TOP && floor_open(nx, ny, nz)) {
    --nz;
  } else {
    const uint16_t here = world.get_tiletype(x, y, z);
    if (is_tiletype_family_e(here) && is_tiletype_track_or_later(here) && tiletype_is_solid(next_type) &&
        world.get_map_block(nx, ny, int16_t(nz + 1)) && floor_open(x, y, int16_t(z + 1)))
      ++nz;
  }
  if (!tile_is_passable(world, nx, ny, nz, 0, true)) return;
  place_vehicle_item(item, nx, ny, nz);
  if (mode != HAUL_MODE_RIDE) return;
  // The pusher climbs on and rides along.
  worker.clear_pair_links();
  worker.clear_target_link();
  worker.release_item_link_a();
  worker.release_item_link_b();
  worker.remove_occupancy();
  worker.pos.x = nx, worker.pos.y = ny, worker.pos.z = nz;
  note_unit_moved(worker);
  worker.flags3 |= UNIT_FLAGS3_RIDING_VEHICLE;
  worker.vehicle_item_id = item.id;
  item.add_general_ref(GENERAL_REF_VEHICLE_RIDER, worker.id);
  item.flags &= ~ITEM_FLAG_VEHICLE_LOOSE;
  item.flags2 |= ITEM_FLAG2_VEHICLE_RIDDEN;
}

// The decision at the stop: the first departure condition that holds sends
// the vehicle off, by push, ride or guide. Nothing happens when the route,
// the stop or the vehicle is not as the job says.
void depart_from_stop(unitst &worker, jobst &job)
{
  itemst *item = job.items[0]->item;
  vehiclest *vehicle = vehicle_of(item);
  hauling_routest *route = find_route(job.spec_id);
  if (!vehicle || !route) return;
  const auto at = std::lower_bound(route->first_ids.begin(), route->first_ids.end(), vehicle->id);
  if (at == route->first_ids.end() || *at != vehicle->id) return;
  const size_t slot = size_t(at - route->first_ids.begin());
  if (slot >= route->second_ids.size()) return;
  const int32_t s = route->second_ids[slot];
  if (s < 0 || size_t(s) >= route->stops.size() || !route->stops[size_t(s)]) return;
  hauling_stopst &stop = *route->stops[size_t(s)];
  int16_t ix, iy, iz;
  item->get_map_position(ix, iy, iz);
  if (stop.x != job.pos.x || stop.y != job.pos.y || stop.z != job.pos.z || stop.x != ix || stop.y != iy ||
      stop.z != iz)
    return;
  const int32_t which = first_departure_condition(stop, *item);
  if (which < 0) return;
  hauling_stop_rulest &rule = stop.rules[size_t(which)];
  clear_pending_storage(*item);
  stop.value = 0;
  stop.second_value = -1;
  const size_t stops = route->stops.size();
  route->second_ids[slot] = int32_t((size_t(s) + 1) % stops);
  vehicle->offset_x = vehicle->offset_y = vehicle->offset_z = 0;
  vehicle->pending_x = vehicle->pending_y = vehicle->pending_z = 0;
  const int32_t mode = rule.values[HAUL_CONDITION_MODE];
  if (mode == HAUL_MODE_GUIDE) {
    worker.clear_path();
    if (stops < 2) return;
    const hauling_stopst *target = route->stops[(size_t(s) + 1) % stops];
    if (!target) return;
    if (route_still_valid(rule)) {
      job.route_x = rule.lists[0], job.route_y = rule.lists[1], job.route_z = rule.lists[2];
    } else {
      for (auto &list : rule.lists) list.clear();
      find_track_route(world, rule.lists[0], rule.lists[1], rule.lists[2], map_posst{ix, iy, iz},
                       map_posst{target->x, target->y, target->z}, rule.values[HAUL_CONDITION_DIRECTION]);
      job.route_x = rule.lists[0], job.route_y = rule.lists[1], job.route_z = rule.lists[2];
    }
    job.route_index = 0;
    return;
  }
  send_off(worker, *vehicle, *item, stop, mode);
}

}  // namespace

int32_t vehicle_fill_percent(int32_t volume, int32_t capacity)
{
  capacity = std::max(capacity, 1);
  return int32_t((int64_t(volume) * 100 - 1 + capacity) / capacity);
}

bool haul_fill_condition_holds(int32_t fill, int32_t threshold, bool at_most)
{
  if (threshold == 0) return at_most ? fill == 0 : true;
  if (threshold == 100) return at_most ? true : fill >= 90;
  return at_most ? fill <= threshold : fill >= threshold;
}

int32_t first_departure_condition(const hauling_stopst &stop, const itemst &vehicle_item)
{
  int32_t total = 0, desired = 0;
  for_each_content(vehicle_item, [&](itemst &inside) {
    const int32_t volume = get_item_stack_volume(inside);
    total += volume;
    int32_t reason = 0;
    if (stop.settings.accepts_item(inside, reason, false)) desired += volume;
  });
  const int32_t capacity = vehicle_item.get_capacity();
  for (size_t i = 0; i < stop.rules.size(); ++i) {
    const hauling_stop_rulest &rule = stop.rules[i];
    if (stop.value < rule.values[HAUL_CONDITION_MIN_WAIT]) continue;
    const int32_t flags = rule.values[HAUL_CONDITION_FLAGS];
    const int32_t fill =
        vehicle_fill_percent((flags & HAUL_CONDITION_DESIRED_ONLY) ? desired : total, capacity);
    if (haul_fill_condition_holds(fill, rule.values[HAUL_CONDITION_FILL], (flags & HAUL_CONDITION_AT_MOST) != 0))
      return int32_t(i);
  }
  return -1;
}

bool track_move_allowed(int16_t kx, int16_t ky, int16_t kz, int16_t nx, int16_t ny, int16_t nz)
{
  uint32_t kc = 0, kp = 0, nc = 0, np = 0;
  track_direction_sets(world, map_posst{kx, ky, kz}, kc, kp);
  track_direction_sets(world, map_posst{nx, ny, nz}, nc, np);
  if (ny > ky) return ((nc & TRACK_N) || (kc & TRACK_S)) && (np & TRACK_N) && (kp & TRACK_S);
  if (ny < ky) return ((nc & TRACK_S) || (kc & TRACK_N)) && (np & TRACK_S) && (kp & TRACK_N);
  if (nx > kx) return ((nc & TRACK_W) || (kc & TRACK_E)) && (np & TRACK_W) && (kp & TRACK_E);
  if (nx < kx) return ((nc & TRACK_E) || (kc & TRACK_W)) && (np & TRACK_E) && (kp & TRACK_W);
  return false;
}

bool vehicle_tile_blocked(const vehiclest &vehicle, int16_t x, int16_t y, int16_t z)
{
  if (world.get_occupancy(x, y, z) & OCC_ITEMS) {
    for (const vehiclest *other : world.vehicles) {
      if (!other || other == &vehicle) continue;
      const itemst *cart = item_of(*other);
      if (cart && (cart->flags & ITEM_FLAG_ON_GROUND) && cart->pos.x == x && cart->pos.y == y && cart->pos.z == z)
        return true;
    }
  }
  const itemst *own = item_of(vehicle);
  for (const proj_list_linkst *l = world.proj_list.next; l; l = l->next) {
    const projst *p = l->projectile;
    if (!p || !(p->flags & PROJ_FLAG_FREE_FLIGHT) || (p->flags & PROJ_FLAG_LOOSE_ITEM)) continue;
    if (p->cur_pos.x != x || p->cur_pos.y != y || p->cur_pos.z != z) continue;
    const auto *flying = dynamic_cast<const proj_itemst *>(p);
    if (flying && own && flying->item == own) continue;
    return true;
  }
  return false;
}

void job_push_track_vehicle(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job || (worker.flags3 & UNIT_FLAGS3_VEHICLE_LINK_OTHER)) return;
  if (worker.flags3 & UNIT_FLAGS3_RIDING_VEHICLE) {
    itemst *cart = find_item_by_id(world.items.all_items, worker.vehicle_item_id);
    vehiclest *vehicle = vehicle_of(cart);
    if (vehicle && (vehicle->speed_x || vehicle->speed_y || vehicle->speed_z)) return;
    if (vehicle) worker.release_item_link_b();
    job_care_finish(worker);
    return;
  }
  if (job->items.empty()) {
    cancel_job_with_reason(worker, JOB_CANCEL_JOB_ITEM_LOST);
    return;
  }
  if (!job->route_x.empty()) {
    guided_step(worker, *job);
    return;
  }
  if (worker.pos.x != job->pos.x || worker.pos.y != job->pos.y || worker.pos.z != job->pos.z) {
    worker.set_path_goal(job->pos.x, job->pos.y, job->pos.z, PATH_GOAL_TO_VEHICLE);
    return;
  }
  depart_from_stop(worker, *job);
  if (worker.current_job != job) return;
  if (!job->route_x.empty()) return;
  if (worker.flags3 & (UNIT_FLAGS3_RIDING_VEHICLE | UNIT_FLAGS3_VEHICLE_LINK_OTHER)) return;
  job_care_finish(worker);
}

void job_place_track_vehicle(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  if (job_carry_item_to_tile(worker, job->pos.x, job->pos.y, job->pos.z, true)) {
    if (worker.current_job != job || job->items.empty() || (job->item_category & 1u)) return;
    itemst *vehicle_item = job->items[0]->item;
    if (!vehicle_item || worker.get_hauled_item() != vehicle_item) return;
    job->item_category |= 1u;
    clear_pending_storage(*vehicle_item);
    return;
  }
  if (worker.current_job != job) return;
  job_care_finish(worker);
  if (!worker.current_job) {
    recheck_items_nearby(worker);
    take_nearby_storage_job(worker);
  }
}

void job_store_in_vehicle(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  if ((job->flags & JOB_FLAG_ITEM_LOST) || job->items.size() < 2) {
    worker.cancel_job(true, 0, false, nullptr);
    return;
  }
  itemst *vehicle = job->items[1]->item;
  int16_t x = -30000, y = -30000, z = -30000;
  if (vehicle) vehicle->get_map_position(x, y, z);
  if (job_carry_item_to_tile(worker, x, y, z, false)) return;
  if (worker.current_job != job) return;
  if (itemst *hauled = worker.get_hauled_item(); hauled && vehicle) move_item_into_container(*hauled, *vehicle);
  worker.cancel_job(true, 0, false, nullptr);
  put_away_hauled_item(worker, nullptr);
  if (!worker.current_job) {
    recheck_items_nearby(worker);
    take_nearby_storage_job(worker);
  }
}

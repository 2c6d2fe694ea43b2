/*
 * Finds routes for a vehicle that covers 3 x 3 tiles and floods the map for where one could come
 * in from the border. Moves, whether searched, flooded, planned or asked singly, are judged by
 * wagon_blocked_at, which either counts the obstacles that can be cleared or refuses them. The
 * route search runs from the goal back to the start: it takes a tile u, tests each neighbour t as
 * the step before it and prices that step in relax_wagon_step. Search marks, flood stamps and
 * point buffers belong to the world, so one result must be read before the next search or flood
 * begins.
 */
#include "world/path_wagon.h"

#include <algorithm>
#include <cstdlib>

#include "core/errorlog.h"
#include "core/random.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "world/constructions.h"
#include "world/environment.h"
#include "world/flood.h"
#include "world/map_block.h"
#include "world/open_list.h"
#include "world/passability.h"
#include "world/path_astar.h"
#include "world/path_moves.h"
#include "world/standing.h"
#include "world/tile_flags.h"
#include "world/tiletype.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr uint32_t OCC_WAGON_BLOCK = 0x10000000;
constexpr int64_t WAGON_STEP_CAP = 100000;

uint16_t wagon_type(const worldst &world, const map_posst &p) { return world.get_tiletype(p.x, p.y, p.z); }

bool is_ramp_type(uint16_t t) { return is_tiletype_family_e(t); }

// The ranges include both ends. A type not listed here counts as no floor, and the footprint test
// then falls back on ramp tops, solid tiles and closed edges.
bool vehicle_floor_type(uint16_t t)
{
  return is_ramp_type(t) || (t >= 43 && t <= 47) || (t >= 473 && t <= 476) || t == 489 || (t >= 238 && t <= 240) ||
         tiletype_has_vegetation(t) || t == 257 || (t >= 377 && t <= 380) || t == 388 || t == 389 || t == 227 ||
         t == 34;
}

bool constructed_wall(uint16_t t) { return t >= 490 && t <= 510; }
bool tree_type(uint16_t t) { return tiletype_is_tree_class(t); }

bool plain_stand(worldst &world, const map_posst &p) { return can_stand_at(world, p.x, p.y, p.z, false, 0); }

bool closed_dynamic_building(const worldst &world, const map_posst &p)
{
  const building_handlerst &h = world.building_handler;
  return closed_building_centred_on(h.lists[BUILDING_LIST_DOOR], p.x, p.y, p.z) ||
         closed_building_centred_on(h.lists[BUILDING_LIST_HATCH], p.x, p.y, p.z);
}

map_posst shifted(const map_posst &p, int32_t dx, int32_t dy, int32_t dz)
{
  return {(int16_t)(p.x + dx), (int16_t)(p.y + dy), (int16_t)(p.z + dz)};
}

// A ramp links two levels only with its ramp top directly above it, at z + 1.
bool ramp_with_top(const worldst &world, const map_posst &p)
{
  return is_ramp_type(wagon_type(world, p)) && wagon_type(world, shifted(p, 0, 0, 1)) == TILETYPE_RAMP_TOP;
}

bool floor_open_plain(worldst &world, const map_posst &p)
{
  return tile_is_open_downward(world, p.x, p.y, p.z, false, false, false, false, 0);
}

}  // namespace

// Positions off the map answer false before any lookup, which the footprint tests rely on: a
// centre at x = 0 also asks about x = -1. After that the building occupancy decides: up to 2 the
// tile type counts, 5 is floor whatever the type, 7 is floor only with a match in one of the three
// building lists, and other values are no floor.
bool tile_has_vehicle_floor(worldst &world, const map_posst &p)
{
  if (p.x < 0 || p.y < 0 || p.z < 0 || p.x >= world.map_size_x || p.y >= world.map_size_y || p.z >= world.map_size_z)
    return false;
  if (get_tile_designation(world, p.x, p.y, p.z) & DESIG_HIDDEN) return false;
  const int32_t kind = world.get_building_occupancy(p.x, p.y, p.z);
  if (kind <= 2) return vehicle_floor_type(wagon_type(world, p));
  if (kind == 5) return true;
  if (kind != 7) return false;
  const building_handlerst &h = world.building_handler;
  return closed_building_centred_on(h.lists[BUILDING_LIST_HATCH], p.x, p.y, p.z) ||
         closed_building_centred_on(h.lists[BUILDING_LIST_BARS_FLOOR], p.x, p.y, p.z) ||
         closed_building_centred_on(h.lists[BUILDING_LIST_GRATE_FLOOR], p.x, p.y, p.z);
}

// Tests the centre, then the nine footprint tiles, then the ramp if the level changes; u serves to
// tell which tiles are newly covered and which way the level changes. `obstacles` is added to and
// never reset, so callers pass it in as 0.
bool wagon_blocked_at(worldst &world, const map_posst &t, const map_posst &u, int32_t &obstacles, bool count)
{
  const uint16_t centre_type = wagon_type(world, t);
  if (!(tile_has_vehicle_floor(world, t) && plain_stand(world, t))) {
    // Counting mode forgives missing floor under the centre for constructed walls, trees and some
    // buildings. Their price, if any, is added in the loop below, which visits the centre again at
    // dx = dy = 0.
    if (!count) return true;
    const int32_t kind = world.get_building_occupancy(t.x, t.y, t.z);
    if (constructed_wall(centre_type) || tree_type(centre_type)) {
      // cleared by the escort
    } else if (kind == 3 || kind == 4 || kind == 6 ||
               (kind == 7 && (get_blocking_vertical_bars_at(world, t.x, t.y, t.z) ||
                              get_blocking_wall_grate_at(world, t.x, t.y, t.z)))) {
      // Clearing the building leaves the tile itself, so its type must still be one a vehicle
      // rolls on.
      if (!vehicle_floor_type(centre_type)) return true;
    } else {
      return true;
    }
  }
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy) {
      const map_posst f = shifted(t, dx, dy, 0);
      // Fresh means the footprint around u does not cover the tile, so an obstacle under both
      // positions is not charged again. From u = (10, 10, 5) to t = (11, 10, 5) only the three
      // tiles at x = 12 are fresh; with t on another level all nine are.
      const bool fresh = std::abs(f.x - u.x) > 1 || std::abs(f.y - u.y) > 1 || f.z != u.z;
      if (!count && fresh && (world.get_occupancy(f.x, f.y, f.z) & OCC_WAGON_BLOCK)) return true;
      const uint16_t ft = wagon_type(world, f);
      if (constructed_wall(ft)) {
        if (fresh) {
          const constructionst *c = get_construction(world, f.x, f.y, f.z);
          // A construction with flag 0x4 weighs five obstacles; one without it, or a wall with no
          // construction record, weighs one.
          obstacles += (c && (c->flags & 0x4)) ? 5 : 1;
          if (!count) return true;
        }
        continue;
      }
      // Around the centre a tree is passed over in both modes: it adds no obstacle and needs no
      // floor.
      if (tree_type(ft)) continue;
      const int32_t kind = world.get_building_occupancy(f.x, f.y, f.z);
      if ((kind == 7 && closed_dynamic_building(world, f)) || kind == 3 || kind == 4 || kind == 6) {
        if (fresh) {
          ++obstacles;
          if (!count) return true;
        }
        // With a rolling type under the building the tile is settled; otherwise it must still pass
        // the floor tests below.
        if (vehicle_floor_type(ft)) continue;
      }
      if (plain_stand(world, f) && tile_has_vehicle_floor(world, f)) continue;
      // A ramp top has its floor one level down, so the tile below is asked instead.
      if (ft == TILETYPE_RAMP_TOP) {
        const map_posst below = shifted(f, 0, 0, -1);
        if (tile_has_vehicle_floor(world, below) && plain_stand(world, below)) continue;
      }
      // A solid tile is accepted only if a vehicle could stand on top of it, and even then it goes
      // on to the edge test.
      if (tiletype_is_solid(ft)) {
        const map_posst above = shifted(f, 0, 0, 1);
        if (!(tile_has_vehicle_floor(world, above) && plain_stand(world, above))) {
          if ((tree_type(ft) || constructed_wall(ft)) && ramp_with_top(world, t)) {
            ++obstacles;
            if (!count) return true;
          } else {
            return true;
          }
        }
      }
      // A footprint tile without floor must be closed in from outside by
      // rock or ramps on each edge it lies on.
      auto closed_beyond = [&](int32_t ox, int32_t oy) {
        const uint16_t beyond = wagon_type(world, shifted(f, ox, oy, 0));
        return tiletype_is_solid(beyond) || is_ramp_type(beyond);
      };
      // A corner such as dx = -1, dy = 1 is asked about both its edges, while the centre lies on
      // none and passes.
      if (dx == -1 && !closed_beyond(-1, 0)) return true;
      if (dx == 1 && !closed_beyond(1, 0)) return true;
      if (dy == -1 && !closed_beyond(0, -1)) return true;
      if (dy == 1 && !closed_beyond(0, 1)) return true;
    }
  if (!count && obstacles > 0) return true;
  // The ramp is on the lower of the two tiles: t when it lies below u, otherwise u. The space
  // above that ramp must also be open downward.
  if (t.z == u.z - 1) return !(ramp_with_top(world, t) && floor_open_plain(world, shifted(t, 0, 0, 1)));
  if (t.z == u.z + 1) return !(ramp_with_top(world, u) && floor_open_plain(world, shifted(u, 0, 0, 1)));
  return false;
}

namespace {

// A straight step costs 256, multiplied by aversion and obstacle count: aversion 10 and 2
// obstacles give 5120. With aversion 1 a single obstacle costs no more than open ground.
void relax_wagon_step(worldst &world, const map_posst &t, const map_posst &u, const wagon_route_costsst &costs,
                      int32_t obstacles)
{
  int64_t cost = (t.x == u.x || t.y == u.y) ? 256 : 362;
  if (obstacles > 0) cost *= (int64_t)costs.deconstruct_aversion * obstacles;
  if (costs.deaths_at) {
    const uint8_t d = costs.deaths_at(t);
    if (d) {
      // The table starts at one death, so d = 1 reads entry 0, and d = 10 or more reads entry 9.
      const int32_t aversion = costs.death_aversion[std::min<int32_t>(d, 10) - 1];
      if (aversion > 1) cost = std::min<int64_t>(cost, WAGON_STEP_CAP) * aversion;
    }
  }
  // The cap keeps one step within 32 bits: 256 at a death aversion of 1000 would be 256000 and
  // becomes 100000.
  cost = std::min<int64_t>(cost, WAGON_STEP_CAP);
  relax_path_step_cost(world, t, u, (int32_t)cost);
}

}  // namespace

// True means only that the search could run. When the open tiles run out before the start is
// taken, the vectors keep what the caller had in them.
bool find_wagon_route(worldst &world, const map_posst &start, const map_posst &goal, std::vector<int16_t> &xs,
                      std::vector<int16_t> &ys, std::vector<int16_t> &zs, const wagon_route_costsst &costs)
{
  if (path_search_check_ends(world, start, goal) != 0) return false;
  path_search_begin(world, start, goal);
  map_posst u;
  while (path_search_take(world, u)) {
    if (u == start) {
      // The route is read into local vectors first, so a failed reading leaves the caller's
      // untouched.
      std::vector<int16_t> rx, ry, rz;
      if (path_read_route(world, rx, ry, rz, true, true)) {
        xs = std::move(rx);
        ys = std::move(ry);
        zs = std::move(rz);
      }
      return true;
    }
    int32_t s[3];
    path_random_signs(s);
    for (int32_t ix : {s[0], 0, -s[0]})
      for (int32_t iy : {s[1], 0, -s[1]})
        for (int32_t iz : {s[2], 0, -s[2]}) {
          // The four sides on each level, and straight up and down.
          if ((ix && iy) || (!ix && !iy && !iz)) continue;
          const map_posst t = shifted(u, ix, iy, iz);
          if (!world.get_map_block(t.x, t.y, t.z)) continue;
          // The vehicle already stands on the start, so that tile is admitted without a footprint
          // test and at the plain price, deaths aside.
          if (t == start) {
            relax_wagon_step(world, t, u, costs, 0);
            continue;
          }
          if (path_tile_closed(world, t)) continue;
          int32_t obstacles = 0;
          if (!wagon_blocked_at(world, t, u, obstacles, true)) relax_wagon_step(world, t, u, costs, obstacles);
        }
  }
  return true;
}

namespace {

constexpr int32_t RAM_FLOOD_STEP = 1250000;
constexpr uint32_t DESIG_LIT = 0x4000;

// Scans upward from z = 0, so the answer is the lowest level that has both designation bits and
// can be stood on, or -30000 when the column has none.
int16_t ground_level(worldst &world, int32_t x, int32_t y)
{
  for (int32_t z = 0; z < world.map_size_z; ++z) {
    const map_posst p{(int16_t)x, (int16_t)y, (int16_t)z};
    if (!world.get_map_block(p.x, p.y, p.z)) continue;
    const uint32_t d = get_tile_designation(world, p.x, p.y, p.z);
    if ((d & DESIG_LIT) && (d & DESIG_OUTSIDE) && plain_stand(world, p)) return (int16_t)z;
  }
  return -30000;
}

bool footprint_floored(worldst &world, const map_posst &c)
{
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy) {
      const map_posst f = shifted(c, dx, dy, 0);
      if (!tile_has_vehicle_floor(world, f) || !plain_stand(world, f)) return false;
    }
  return true;
}

// The remainder runs from 0 to 2147483646, so the 1073741824 values under the bound are
// practically half of them.
bool draw_is_low() { return mt_genrand() % 2147483647u < 1073741824u; }

}  // namespace

// A breadth-first flood over two point buffers that swap roles after each wave. Seeds are stamped
// with the mark and each wave one higher, so a reached tile's stamp less the mark is its number of
// steps from the nearest seed.
int32_t evaluate_battering_ram_access(worldst &world, int32_t group)
{
  const int32_t mark = start_flood(world, RAM_FLOOD_STEP);
  point_bufferst &buffer = world.path_state.points();
  int cur = 0, next = 1;
  buffer.count[cur] = 0;
  const int32_t w = world.map_size_x, h = world.map_size_y;
  auto seed = [&](int32_t x, int32_t y) {
    const int16_t z = ground_level(world, x, y);
    if (z == -30000) return;
    const map_posst p{(int16_t)x, (int16_t)y, z};
    if (group != -1 && (int32_t)get_walk_group(world, p.x, p.y, p.z) != group) return;
    if (!footprint_floored(world, p) || buffer.count[cur] >= POINT_BUFFER_SIZE) return;
    buffer.entries[cur][buffer.count[cur]++] = p;
    map_set_tile_stamp(world, p.x, p.y, p.z, (uint32_t)mark);
  };
  // Seeds keep one tile off the border so that the footprint stays on the map: with w = 48,
  // centres at x = 46 cover 45 to 47. The corners come up in both loops, and a repeated seed finds
  // its neighbours already stamped.
  for (int32_t row : {1, h - 2})
    for (int32_t x = 1; x <= w - 2; ++x) seed(x, row);
  for (int32_t column : {1, w - 2})
    for (int32_t y = 1; y <= h - 2; ++y) seed(column, y);
  uint32_t wave = (uint32_t)mark + 1;
  static constexpr int8_t SIDES[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
  while (buffer.count[cur] > 0) {
    // Bound anew for each wave, because the swap below changes which buffer is next.
    int32_t &added = buffer.count[next];
    added = 0;
    for (int32_t i = 0; i < buffer.count[cur] && added < POINT_BUFFER_SIZE; ++i) {
      const map_posst at = buffer.entries[cur][i];
      for (const auto &side : SIDES)
        for (int32_t dz : {0, 1, -1}) {
          const map_posst n = shifted(at, side[0], side[1], dz);
          if (!world.get_map_block(n.x, n.y, n.z)) continue;
          // A stamp at or above the mark was set by this flood, whichever wave it belongs to;
          // lower ones are left from before.
          if ((int32_t)map_get_tile_stamp(world, n.x, n.y, n.z) >= mark) continue;
          int32_t obstacles = 0;
          if (wagon_blocked_at(world, n, at, obstacles, true) || added >= POINT_BUFFER_SIZE) continue;
          map_set_tile_stamp(world, n.x, n.y, n.z, wave);
          buffer.entries[next][added++] = n;
        }
      // A full buffer also ends the loop, so this is logged at most once per wave and the
      // remaining tiles of the wave are not expanded.
      if (added >= POINT_BUFFER_SIZE) errorlog_write("Evaluate Battering Ram Access Overflow");
    }
    std::swap(cur, next);
    ++wave;
  }
  return mark;
}

// Positions are appended to whatever the vectors already hold. The direction is chosen once and
// kept; only the level may vary from step to step.
void plan_battering_ram_entry(worldst &world, const map_posst &pos, std::vector<int16_t> &xs,
                              std::vector<int16_t> &ys, std::vector<int16_t> &zs)
{
  const int32_t w = world.map_size_x, h = world.map_size_y;
  int32_t steps = 10, dx = 0, dy = 0;
  const bool west = pos.x <= 1, east = pos.x >= w - 2, north = pos.y <= 1, south = pos.y >= h - 2;
  // In a corner both axes lead inward, and one draw picks between them.
  if ((west || east) && (north || south)) {
    steps = 5;
    if (draw_is_low()) dy = north ? 1 : -1;
    else dx = west ? 1 : -1;
  } else if (west) {
    dx = 1;
  } else if (east) {
    dx = -1;
  } else if (north) {
    dy = 1;
  } else if (south) {
    dy = -1;
  } else {
    // Axis and sign take two separate draws, in this order. Bit 30 is set from 1073741824 up, the
    // half that draw_is_low rejects.
    const bool along_y = draw_is_low();
    const int32_t sign = (mt_genrand() % 2147483647u) & (1u << 30) ? 1 : -1;
    (along_y ? dy : dx) = sign;
  }
  auto append = [&](const map_posst &p) {
    xs.push_back(p.x);
    ys.push_back(p.y);
    zs.push_back(p.z);
  };
  map_posst at = pos;
  append(at);
  for (int32_t i = 0; i < steps; ++i) {
    bool moved = false;
    for (int32_t dz : {0, 1, -1}) {
      const map_posst n = shifted(at, dx, dy, dz);
      int32_t obstacles = 0;
      if (wagon_blocked_at(world, n, at, obstacles, true)) continue;
      append(n);
      at = n;
      moved = true;
      break;
    }
    if (!moved) return;
  }
}

// Without counting, the first obstacle on a newly covered tile refuses the step.
bool wagon_can_step(worldst &world, const map_posst &target, const map_posst &source)
{
  int32_t obstacles = 0;
  return !wagon_blocked_at(world, target, source, obstacles, false);
}

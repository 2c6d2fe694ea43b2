/*
 * Searches from the goal back to the start, leaving in each reached tile a mark that encodes the
 * step toward the goal, then follows those marks forward to read the route. A search checks its
 * ends, begins, and repeatedly takes the cheapest tile and relaxes its neighbours until the start
 * is taken; the route must be read before another search begins. The open list, end points and
 * generations live in the world, so only one search can be in progress. The track searches add
 * rules about which sides of a tile carry track.
 */
#include "world/path_astar.h"

#include <algorithm>

#include "core/errorlog.h"
#include "core/random.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "world/flood.h"
#include "world/map_block.h"
#include "world/open_list.h"
#include "world/path_moves.h"
#include "world/tile_flags.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr int32_t ASTAR_COST_GENERATION_STEP = 2500000;
// A mark is the generation plus a step code, plus `PATH_CLOSED` once closed. The step has to
// exceed the largest such sum, or marks of the previous search would read as belonging to this
// one.
constexpr uint16_t ASTAR_VISIT_GENERATION_STEP = 160;
constexpr uint16_t ASTAR_VISIT_GENERATION_LIMIT = 60000;
constexpr uint32_t TRACK_WALKER = 0x101000;

bool block_exists(const worldst &world, const map_posst &p) { return world.get_map_block(p.x, p.y, p.z) != nullptr; }

// Starting at 1, steps of 160 reach 59841 and then 60001; the call after that passes the limit,
// clears the marks and restarts at 1. Marks therefore stay within 16 bits. Restarting at 1 rather
// than 0 keeps a mark of 0 below the generation, so it reads as unreached.
void advance_visit_generation(worldst &world)
{
  if (world.path_search_generation >= ASTAR_VISIT_GENERATION_LIMIT) world.path_search_reset_pending = true;
  if (world.path_search_reset_pending) {
    clear_path_marks(world);
    world.path_search_generation = 1;
    world.path_search_reset_pending = false;
  } else {
    world.path_search_generation = (uint16_t)(world.path_search_generation + ASTAR_VISIT_GENERATION_STEP);
  }
}

map_posst step_by(const map_posst &p, int32_t code)
{
  const path_stepst s = path_step_offset(code);
  return {(int16_t)(p.x + s.dx), (int16_t)(p.y + s.dy), (int16_t)(p.z + s.dz)};
}

// The code of the stamp on the tile, or -1 when the running search did not
// reach it; `open` tells whether the tile was still open.
int32_t stamp_code(const worldst &world, const map_posst &p, bool &open)
{
  const uint16_t generation = world.path_search_generation;
  const uint16_t mark = tile_search_mark(p.x, p.y, p.z);
  // Anything below the generation comes from an earlier search or was never set. `open` is left as
  // it was in this case, so callers initialise it.
  if (mark < generation) return -1;
  int32_t code = mark - generation;
  open = code < PATH_CLOSED;
  if (!open) code -= PATH_CLOSED;
  return code;
}

}  // namespace

int32_t path_search_check_ends(const worldst &world, const map_posst &start, const map_posst &goal)
{
  // Equality is tested first, so identical ends give 1 even where no block exists.
  if (start == goal) return 1;
  if (!block_exists(world, start)) return 2;
  if (!block_exists(world, goal)) return 3;
  return 0;
}

void path_search_begin(worldst &world, const map_posst &start, const map_posst &goal)
{
  // Both generations must advance before anything is stamped, because the goal's cost, key and
  // mark below are all built on the new values.
  start_flood(world, ASTAR_COST_GENERATION_STEP);
  advance_visit_generation(world);
  path_statest &state = world.path_state;
  open_listst &heap = state.open_list();
  // Old entries stay in the array; the count alone decides what is on the list.
  heap.count = 0;
  state.start = start;
  state.goal = goal;
  state.node_count = 0;
  // A cost equal to the generation itself means zero, since the goal is no distance from itself.
  map_set_tile_stamp(world, goal.x, goal.y, goal.z, (uint32_t)world.tile_stamp_generation);
  const int32_t h = path_estimate(goal, start);
  // The key is generation plus cost plus estimate. With a generation of 5000000 and an estimate of
  // 40, the goal enters at 5000040.
  open_list_push(heap, goal.x, goal.y, goal.z, world.tile_stamp_generation + h, h);
  set_tile_search_mark(goal.x, goal.y, goal.z, world.path_search_generation);
}

bool path_search_take(worldst &world, map_posst &out)
{
  open_listst &heap = world.path_state.open_list();
  for (;;) {
    if (heap.count <= 0) return false;
    // Copied before the pop, which overwrites the root with the last entry.
    const open_list_entryst best = heap.entries[0];
    open_list_pop(heap, 0);
    out = {best.x, best.y, best.z};
    // An entry left behind by a cheaper route to its tile.
    if (!path_tile_closed(world, out)) break;
  }
  // Adding to the existing mark keeps the step code readable. The check above ensures that this
  // happens once per tile; a second addition would corrupt the code.
  set_tile_search_mark(out.x, out.y, out.z, (uint16_t)(tile_search_mark(out.x, out.y, out.z) + PATH_CLOSED));
  // Only tiles really closed are counted, not the stale entries skipped above. When the list runs
  // out, `out` may still hold such a stale tile, so it is meaningful only on true.
  ++world.path_state.node_count;
  return true;
}

bool path_tile_closed(const worldst &world, const map_posst &p)
{
  // Needs no separate test for old marks, as those lie below the generation and so below this sum
  // too.
  return tile_search_mark(p.x, p.y, p.z) >= world.path_search_generation + PATH_CLOSED;
}

void path_random_signs(int32_t signs[3])
{
  // The threshold splits the range almost evenly. Each call uses up three random draws, so adding
  // or dropping a call shifts all later random results.
  for (int i = 0; i < 3; ++i) signs[i] = mt_genrand() % 2147483647u >= 1073741824u ? 1 : -1;
}

bool path_read_route(worldst &world, std::vector<int16_t> &xs, std::vector<int16_t> &ys,
                     std::vector<int16_t> &zs, bool include_start, bool diagnose)
{
  const path_statest &state = world.path_state;
  point_bufferst &buffer = world.path_state.points();
  map_posst *points = buffer.entries[0];
  int32_t &count = buffer.count[0];
  count = 0;
  // Route costs fall strictly along the chain, so it cannot loop; the bound
  // only guards against marks left by a search that was cut short.
  const size_t bound = world.map_blocks.size() * 256 + 1;
  // The first pass collects into the point buffer, so a broken chain is found before the vectors
  // are touched.
  map_posst at = state.start;
  bool filled = false;
  for (size_t steps = 0; at != state.goal; ++steps) {
    bool open = false;
    const int32_t code = stamp_code(world, at, open);
    if (code < 0 || steps > bound) {
      if (diagnose) errorlog_write("path moved off track");
      return false;
    }
    // A tile reached but never closed still carries a usable step code, so it is reported and
    // followed.
    if (open && diagnose) errorlog_write("path not closed, attempting to follow");
    at = step_by(at, code);
    // Tested before the write; a route of more than 120000 steps ends this pass and is read by the
    // second one below.
    if (count >= POINT_BUFFER_SIZE) {
      filled = true;
      break;
    }
    // The position is stored after the step, so the start is never in the buffer and the goal is
    // its last entry.
    points[count++] = at;
  }
  xs.clear();
  ys.clear();
  zs.clear();
  auto append = [&](const map_posst &p) {
    xs.push_back(p.x);
    ys.push_back(p.y);
    zs.push_back(p.z);
  };
  if (!filled) {
    const size_t n = (size_t)count + (include_start ? 1 : 0);
    xs.reserve(n);
    ys.reserve(n);
    zs.reserve(n);
    if (include_start) append(state.start);
    for (int32_t i = 0; i < count; ++i) append(points[i]);
    return true;
  }
  // Longer than the buffer: read again straight into the vectors.
  at = state.start;
  if (include_start) append(at);
  for (size_t steps = 0; at != state.goal; ++steps) {
    bool open = false;
    const int32_t code = stamp_code(world, at, open);
    if (code < 0 || steps > bound) {
      xs.clear();
      ys.clear();
      zs.clear();
      return false;
    }
    if (open && diagnose) errorlog_write("path not closed, attempting fix");
    at = step_by(at, code);
    append(at);
  }
  return true;
}

// ---- Track routes ----

namespace {

// Expects a single direction bit: north or south gives the north-south pair, anything else the
// east-west pair.
uint32_t axis_of(uint32_t direction)
{
  return (direction & (TRACK_N | TRACK_S)) ? (TRACK_N | TRACK_S) : (TRACK_E | TRACK_W);
}

bool bridge_covers(const worldst &world, const map_posst &p)
{
  for (const buildingst *b : world.building_handler.lists[BUILDING_LIST_BRIDGE]) {
    if (b->z != p.z || !b->is_complete()) continue;
    const building_extentsst &mask = b->room;
    // A room mask takes precedence over the rectangle, so a tile inside the rectangle but unset in
    // the mask is not covered. The mask is stored row by row: with width 5, column 2 of row 1 is
    // entry 7.
    if (mask.extents) {
      const int32_t i = p.x - mask.x, j = p.y - mask.y;
      if (i >= 0 && j >= 0 && i < mask.width && j < mask.height && mask.extents[j * mask.width + i]) return true;
    } else if (p.x >= b->x1 && p.x <= b->x2 && p.y >= b->y1 && p.y <= b->y2) {
      return true;
    }
  }
  return false;
}

// The heading of a step from `from` to `to` as a direction bit, 0 when the
// step does not move horizontally along one axis.
uint32_t heading(const map_posst &from, const map_posst &to)
{
  // Smaller y is north. The level is ignored, so a step up or down a slope has the heading of its
  // horizontal part.
  if (to.y < from.y) return TRACK_N;
  if (to.y > from.y) return TRACK_S;
  if (to.x > from.x) return TRACK_E;
  if (to.x < from.x) return TRACK_W;
  return 0;
}

uint32_t opposite(uint32_t d)
{
  switch (d) {
    case TRACK_N: return TRACK_S;
    case TRACK_S: return TRACK_N;
    case TRACK_E: return TRACK_W;
    case TRACK_W: return TRACK_E;
    default: return 0;
  }
}

bool departure_matches(int32_t departure, uint32_t dir)
{
  switch (departure) {
    case TRACK_DEPART_ANY: return true;
    case TRACK_DEPART_NORTH: return dir == TRACK_N;
    case TRACK_DEPART_SOUTH: return dir == TRACK_S;
    case TRACK_DEPART_EAST: return dir == TRACK_E;
    case TRACK_DEPART_WEST: return dir == TRACK_W;
    default: return false;
  }
}

// Runs the track search; true when the start came off the open list.
// A carving search lays a new track: any step a track walker can make,
// whatever track the tiles already hold.
bool run_track_search(worldst &world, const map_posst &start, const map_posst &goal, int32_t departure,
                      bool carve = false)
{
  // Relies on the caller having checked the ends, so that both have blocks and differ.
  path_search_begin(world, start, goal);
  map_posst u;
  while (path_search_take(world, u)) {
    // Tested on taking the tile, not on first reaching it, since a cheaper route may still be
    // found while the start is on the open list.
    if (u == start) return true;
    uint32_t u_connects = 0, u_passes = 0;
    track_direction_sets(world, u, u_connects, u_passes);
    int32_t s[3];
    path_random_signs(s);
    for (int32_t ix : {s[0], 0, -s[0]})
      for (int32_t iy : {s[1], 0, -s[1]})
        for (int32_t iz : {s[2], 0, -s[2]}) {
          // The level still varies, so up to twelve neighbours are tried: four sides on three
          // levels.
          if ((ix == 0) == (iy == 0)) continue;  // only the four orthogonal sides
          const map_posst t{(int16_t)(u.x + ix), (int16_t)(u.y + iy), (int16_t)(u.z + iz)};
          if (!block_exists(world, t)) continue;
          const bool is_start = t == start;
          if (!is_start && path_tile_closed(world, t)) continue;
          const uint32_t designation = get_tile_designation(world, t.x, t.y, t.z);
          // The move is tested from `t` to `u`, the way the traveller will go, although the search
          // spreads from `u` to `t`.
          if (!can_move_between_tiles(world, t, u, TRACK_WALKER, !is_start, false, world.get_tiletype(t.x, t.y, t.z),
                                      designation & DESIG_MAGMA, (int32_t)(designation & DESIG_LIQUID_DEPTH)))
            continue;
          uint32_t t_connects = 0, t_passes = 0;
          track_direction_sets(world, t, t_connects, t_passes);
          const uint32_t dir = heading(t, u);
          // The departure limits only the start's own first step: with north, the start is entered
          // only from a `u` of smaller y.
          if (is_start && departure != TRACK_DEPART_ANY && !departure_matches(departure, dir)) continue;
          if (carve) {
            relax_path_step(world, t, u, TRACK_WALKER, false, false);
            continue;
          }
          const uint32_t back = opposite(dir);
          // One tile's connection to the other is enough here, but both must let the vehicle
          // through below. If `u` lies north of `t` and `t` is a straight east-west piece, `t`
          // cannot be passed northward and the step is refused, even if `u` connects south.
          if (!((t_connects & dir) || (u_connects & back))) continue;
          if (!((t_passes & dir) && (u_passes & back))) continue;
          relax_path_step(world, t, u, TRACK_WALKER, false, false);
        }
  }
  return false;
}

}  // namespace

void track_direction_sets(const worldst &world, const map_posst &p, uint32_t &connects, uint32_t &passes)
{
  // The occupancy code is tested first so that the bridge list is walked only for tiles that may
  // hold one.
  if (world.get_building_occupancy(p.x, p.y, p.z) == 5 && bridge_covers(world, p)) {
    connects = passes = TRACK_MASK;
    return;
  }
  const uint32_t dirs = tiletype_track_directions(world.get_tiletype(p.x, p.y, p.z));
  connects = passes = 0;
  // Both sets stay empty without track, which makes every step to or from this tile fail outside a
  // carving search.
  if (!dirs) return;
  const int bits = __builtin_popcount(dirs);
  if (bits == 1) {  // a dead end counts its whole axis
    connects = passes = axis_of(dirs);
    return;
  }
  connects = dirs;
  const bool straight = dirs == (TRACK_N | TRACK_S) || dirs == (TRACK_E | TRACK_W);
  // Straight pieces pass only along their axis, while curves and junctions pass all four ways. A
  // north-east curve thus connects north and east only, yet lets a vehicle through on any side.
  passes = straight ? dirs : TRACK_MASK;
}

int32_t track_route_exists(worldst &world, const map_posst &start, const map_posst &goal, int32_t departure)
{
  if (const int32_t check = path_search_check_ends(world, start, goal)) return check;
  // No route shares result 3 with a goal that has no block, so callers cannot tell the two apart.
  return run_track_search(world, start, goal, departure) ? 0 : 3;
}

int32_t find_track_route(worldst &world, std::vector<int16_t> &xs, std::vector<int16_t> &ys,
                         std::vector<int16_t> &zs, const map_posst &start, const map_posst &goal,
                         int32_t departure)
{
  // Emptied before the end check, so an early return never leaves an older route behind.
  xs.clear();
  ys.clear();
  zs.clear();
  if (const int32_t check = path_search_check_ends(world, start, goal)) return check;
  if (run_track_search(world, start, goal, departure)) path_read_route(world, xs, ys, zs, true, false);
  return 0;
}

int32_t find_track_path(worldst &world, std::vector<int16_t> &xs, std::vector<int16_t> &ys, std::vector<int16_t> &zs,
                        const map_posst &start, const map_posst &goal)
{
  xs.clear();
  ys.clear();
  zs.clear();
  if (const int32_t check = path_search_check_ends(world, start, goal)) return check;
  // Carving skips the connection and passing rules and accepts any departure. Because the ends
  // differ and the start is included, a route that was found has at least two tiles.
  if (run_track_search(world, start, goal, TRACK_DEPART_ANY, true)) path_read_route(world, xs, ys, zs, true, false);
  return 0;
}

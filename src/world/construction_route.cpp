/*
 * Finds the tiles for a line construction by searching backwards, from the second point to the
 * first, so that reading the steps from the first point gives the route in building order. A tile
 * enters the search only if it passes the track or placement check and the movement test. Progress
 * lives in per-tile marks compared with the current search generation, and in the world's path
 * state, so a search must finish before another begins. Tiles that must stay off the route are
 * closed in advance by giving them the mark of a finished tile.
 */
#include "world/construction_route.h"

#include <algorithm>
#include <cstdlib>

#include "objects/building.h"
#include "objects/building_handler.h"
#include "world/flood.h"
#include "world/map_block.h"
#include "world/open_list.h"
#include "world/path_astar.h"
#include "world/path_moves.h"
#include "world/tile_flags.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr int32_t COST_GENERATION_STEP = 2500000;
// The walker's capability word, and the one of a placement step on one level.
constexpr uint32_t WALKER = 0x101000;
constexpr uint32_t PLACEMENT_LEVEL_STEP = 0x901800;
// Building kinds whose centre a track may not cross.
constexpr int16_t TRACK_BLOCKING_KINDS[] = {18, 9};

// There is one slot for the check, so a later registration replaces the earlier one.
building_tile_checkf building_tile_check = nullptr;

bool exists(const worldst &world, const map_posst &p) { return world.get_map_block(p.x, p.y, p.z) != nullptr; }

bool track_ground(const worldst &world, const map_posst &p)
{
  // Liquid three to six deep does not take a track.
  const uint32_t depth = get_tile_designation(world, p.x, p.y, p.z) & DESIG_LIQUID_DEPTH;
  if (depth >= 3 && depth <= 6) return false;
  const uint16_t t = world.get_tiletype(p.x, p.y, p.z);
  // Built tiles are refused before the type lists below are looked at, so a constructed floor
  // never counts as track ground.
  if (tiletype_is_construction(t)) return false;
  if (tiletype_is_cavern_floor(t) || is_tiletype_track_or_later(t)) return true;
  return (t >= 43 && t <= 47) || (t >= 233 && t <= 236) || t == 241 || (t >= 254 && t <= 256) || t == 258;
}

bool placeable(const map_posst &p)
{
  if (!building_tile_check) return false;
  // One ground mode that reports no problem is enough; the tile is refused only when all three
  // modes give a problem code.
  for (int32_t ground_mode : {0, 1, 4})
    if (building_tile_check(p.x, p.y, p.z, ground_mode) == 0) return true;
  return false;
}

bool passes(const worldst &world, const map_posst &p, bool track_mode)
{
  return track_mode ? track_ground(world, p) : placeable(p);
}

void close_tile(const map_posst &p, uint16_t generation)
{
  set_tile_search_mark(p.x, p.y, p.z, (uint16_t)(generation + PATH_CLOSED));
}

// Closes the open air over a ramp and the ramp under open air, so that the
// route does not step off a slope into the level beside it.
void close_vertical_neighbours(const worldst &world, const map_posst &p, uint16_t generation, bool only_unvisited)
{
  const map_posst above{p.x, p.y, (int16_t)(p.z + 1)}, below{p.x, p.y, (int16_t)(p.z - 1)};
  const uint16_t here = world.get_tiletype(p.x, p.y, p.z);
  // With only_unvisited set, a tile whose mark has already reached this generation keeps it, so
  // closing does not overwrite work of the running search.
  auto may_close = [&](const map_posst &q) {
    return exists(world, q) && (!only_unvisited || tile_search_mark(q.x, q.y, q.z) < generation);
  };
  if (is_tiletype_family_e(here) && may_close(above) && tiletype_is_open_space(world.get_tiletype(above.x, above.y, above.z)))
    close_tile(above, generation);
  if (tiletype_is_open_space(here) && may_close(below) && is_tiletype_family_e(world.get_tiletype(below.x, below.y, below.z)))
    close_tile(below, generation);
}

}  // namespace

void register_building_tile_check(building_tile_checkf check) { building_tile_check = check; }

void find_construction_route(worldst &world, map_posst first, map_posst second, std::vector<int16_t> &xs,
                             std::vector<int16_t> &ys, std::vector<int16_t> &zs, bool track_mode)
{
  xs.clear();
  ys.clear();
  zs.clear();
  if (first == second || !exists(world, first) || !exists(world, second)) return;

  // The search starts from the second point and would not test it otherwise. The first point gets
  // the same check later, when it comes up as a neighbour.
  if (!passes(world, second, track_mode)) {
    start_flood(world, COST_GENERATION_STEP);
    return;
  }
  path_search_begin(world, first, second);
  const uint16_t generation = world.path_search_generation;
  path_statest &state = world.path_state;
  const int32_t dx = std::abs(first.x - second.x), dy = std::abs(first.y - second.y),
                dz = std::abs(first.z - second.z);
  const int32_t largest = std::max({dx, dy, dz, 1});
  // The axes are weighted by their share of the distance, with 1 as the least. For dx 20, dy 10
  // and dz 0 the largest is 20, giving 85, 42 and 1.
  state.scale_x = std::max(1, dx * 85 / largest);
  state.scale_y = std::max(1, dy * 85 / largest);
  state.scale_z = std::max(1, dz * 85 / largest);

  // This and the closing of building centres must follow path_search_begin, because the marks are
  // built from the generation read after it.
  close_vertical_neighbours(world, second, generation, false);
  if (track_mode)
    for (const buildingst *building : world.building_handler.all)
      if (std::find(std::begin(TRACK_BLOCKING_KINDS), std::end(TRACK_BLOCKING_KINDS), building->get_type()) !=
          std::end(TRACK_BLOCKING_KINDS)) {
        // Only the centre tile is closed; the building's other tiles are still judged by the
        // ordinary checks.
        const map_posst centre{(int16_t)building->centerx, (int16_t)building->centery, (int16_t)building->z};
        if (exists(world, centre)) close_tile(centre, generation);
      }

  // The four horizontal neighbours on this level, the one above and the one
  // below; never straight up or down, never diagonally.
  static constexpr int8_t SIDES[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  static constexpr int8_t LEVELS[3] = {0, 1, -1};
  bool reached = false;
  map_posst at;
  while (path_search_take(world, at)) {
    if (at == first) {
      reached = true;
      break;
    }
    for (int8_t level : LEVELS)
      for (const auto &side : SIDES) {
        const map_posst n{(int16_t)(at.x + side[0]), (int16_t)(at.y + side[1]), (int16_t)(at.z + level)};
        if (!exists(world, n)) continue;
        const bool is_first = n == first;
        // The first point is tried even when closed, since a ramp rule or a building centre may
        // have closed the very tile the route has to reach.
        if (tile_search_mark(n.x, n.y, n.z) >= generation + PATH_CLOSED && !is_first) continue;
        if (!passes(world, n, track_mode)) continue;
        // Placement steps on one level use their own capability word; changes of level, and all
        // track steps, use the walker's.
        const uint32_t capability = !track_mode && level == 0 ? PLACEMENT_LEVEL_STEP : WALKER;
        const uint32_t designation = get_tile_designation(world, n.x, n.y, n.z);
        // The move is tested from the neighbour to the current tile, because the finished route is
        // walked opposite to the search.
        if (!can_move_between_tiles(world, n, at, capability, !is_first, false, world.get_tiletype(n.x, n.y, n.z),
                                    designation & DESIG_MAGMA, (int32_t)(designation & DESIG_LIQUID_DEPTH)))
          continue;
        if (relax_path_step(world, n, at, capability, false, false))
          close_vertical_neighbours(world, n, generation, true);
      }
  }
  // If reading the route fails, the lists are emptied again so the caller never sees part of a
  // route.
  if (reached && path_read_route(world, xs, ys, zs, false, false)) return;
  xs.clear();
  ys.clear();
  zs.clear();
}

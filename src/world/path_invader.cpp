/*
 * Searches outward from the goal, pricing each step with the group's aversions, until the start is
 * taken and the route can be read from there. The group's abilities are first packed into one
 * movement word, which decides both the extra step shapes tested here and what the general
 * standing and moving tests let through. The search state lives in the world, so the ends check
 * and the begin call must come before tiles are taken. A finished route can then be classified
 * tile by tile.
 */
#include "world/path_invader.h"

#include <algorithm>

#include "objects/building.h"
#include "objects/building_handler.h"
#include "world/constructions.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/path_astar.h"
#include "world/path_moves.h"
#include "world/standing.h"
#include "world/tile_flags.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// Multiplied costs are cut back to this after each stage. A capped step times an aversion of 1000
// is 100,000,000, which fits 64 bits easily, and the last cut makes the narrowing to 32 bits
// lossless.
constexpr int64_t INVADER_STEP_CAP = 100000;

bool constructed_wall_type(uint16_t t) { return t >= 490 && t <= 510; }
bool open_space_family(uint16_t t) { return t == 1 || t == 32 || t == 35 || t == 42; }

uint16_t invader_type(const worldst &world, const map_posst &p) { return world.get_tiletype(p.x, p.y, p.z); }

bool blocking_grate_or_bars(const worldst &world, const map_posst &p)
{
  return get_blocking_wall_grate_at(world, p.x, p.y, p.z) || get_blocking_vertical_bars_at(world, p.x, p.y, p.z);
}

// Prices the walker's step from `t` to `u`, where `u` is the tile already taken and so nearer the
// goal. The surcharges multiply: a natural wall where members died pays both the digging and the
// death aversion.
void relax_invader_step(worldst &world, const map_posst &t, const map_posst &u, uint32_t word,
                        const invader_groupst &group, const invader_settingsst &settings)
{
  int64_t cost = get_path_step_cost(world, u, t, word & ~MOVE_COUNTS_TRAFFIC, false, false);
  const uint16_t tt = invader_type(world, t), ut = invader_type(world, u);
  // A constructed wall skips the building test, so the deconstruct aversion applies at most once
  // per step. With aversion 3 and flag 0x4 set, the price becomes 15 times the plain one.
  if (constructed_wall_type(tt)) {
    cost *= settings.deconstruct_aversion;
    const constructionst *c = get_construction(world, t.x, t.y, t.z);
    if (c && (c->flags & 0x4)) cost *= 5;
  } else {
    const int32_t kind = world.get_building_occupancy(t.x, t.y, t.z);
    if (kind == 3 || kind == 4 || kind == 6 || (kind == 7 && blocking_grate_or_bars(world, t)))
      cost *= settings.deconstruct_aversion;
  }
  cost = std::min(cost, INVADER_STEP_CAP);
  // On one level only `t` is charged, as `u` had its turn when it was the neighbour. Between
  // levels rock at either end counts.
  if (t.z == u.z) {
    if (tiletype_is_natural_wall(tt)) cost *= settings.horizontal_dig_aversion;
  } else if (tiletype_is_natural_wall(tt) || tiletype_is_natural_wall(ut)) {
    cost *= settings.vertical_dig_aversion;
  }
  cost = std::min(cost, INVADER_STEP_CAP);
  if (open_space_family(tt) && !can_stand_at(world, t.x, t.y, t.z, false, 0)) cost *= settings.construct_aversion;
  cost = std::min(cost, INVADER_STEP_CAP);
  if (group.deaths_at) {
    const uint8_t d = group.deaths_at(t);
    // Zero deaths must be skipped, since the index below would be -1. One death reads entry 0, and
    // ten or more read entry 9.
    if (d) {
      const int32_t aversion = settings.death_aversion[std::min<int32_t>(d, 10) - 1];
      if (aversion > 1) cost *= aversion;
    }
  }
  relax_path_step_cost(world, t, u, (int32_t)std::min(cost, INVADER_STEP_CAP));
}

}  // namespace

bool tiletype_is_natural_wall(uint16_t t)
{
  if (constructed_wall_type(t)) return false;
  if ((t >= 79 && t <= 83) || t == 215 || t == 327 || t == 331 || t == 360 || t == 436 || t == 261) return true;
  return tiletype_is_column_class(t) || tiletype_is_wall(t);
}

uint32_t invader_movement_word(const invader_groupst &group, const invader_settingsst &settings)
{
  const invader_abilitiesst &a = group.abilities;
  // Exactly one of 0x10 and 0x8 is set. It follows the destroyer ability alone, even when the
  // settings forbid breaking walls.
  uint32_t word = (a.destroyer ? 0x10u : 0x8u) | 0x901021u;
  if (a.destroyer && settings.may_break) word |= INVADER_BREAK_WALLS;
  if (a.miner && settings.may_dig) {
    word |= INVADER_DIG_LEVEL;
    // With a delay of 30, a recorded group digs only on the level on day 29 and both ways from day
    // 30.
    if (!group.has_record || group.days_since_arrival >= settings.vertical_dig_delay_days)
      word |= INVADER_DIG_VERTICAL;
  }
  if (a.builder && settings.may_build) word |= INVADER_BUILD_LEVEL | INVADER_BUILD_VERTICAL;
  return word;
}

bool find_invader_route(worldst &world, const map_posst &start, const map_posst &goal, std::vector<int16_t> &xs,
                        std::vector<int16_t> &ys, std::vector<int16_t> &zs, const invader_groupst &group,
                        const invader_settingsst &settings)
{
  if (path_search_check_ends(world, start, goal) != 0) return false;
  const uint32_t word = invader_movement_word(group, settings);
  // Returns true with the vectors untouched, so callers must look at the vectors, not the result,
  // to learn whether a route exists.
  if (!can_stand_at(world, goal.x, goal.y, goal.z, true, word)) return true;
  path_search_begin(world, start, goal);
  const bool digs = word & (INVADER_DIG_LEVEL | INVADER_DIG_VERTICAL);
  const bool builds = word & (INVADER_BUILD_LEVEL | INVADER_BUILD_VERTICAL);
  map_posst u;
  while (path_search_take(world, u)) {
    // Tested on the taken tile rather than on a neighbour, so a cheaper way to the start can still
    // replace an earlier one.
    if (u == start) {
      path_read_route(world, xs, ys, zs, false, true);
      return true;
    }
    const uint16_t ut = invader_type(world, u);
    int32_t s[3];
    path_random_signs(s);
    // The signs change only the order in which neighbours are tried, not which ones are visited.
    for (int32_t ix : {s[0], 0, -s[0]})
      for (int32_t iy : {s[1], 0, -s[1]})
        for (int32_t iz : {s[2], 0, -s[2]}) {
          if (!ix && !iy && !iz) continue;
          const map_posst t{(int16_t)(u.x + ix), (int16_t)(u.y + iy), (int16_t)(u.z + iz)};
          if (!world.get_map_block(t.x, t.y, t.z)) continue;
          // The start is exempt from the closed test here, and the moving test below is told about
          // it too.
          const bool is_start = t == start;
          if (!is_start && path_tile_closed(world, t)) continue;
          const uint16_t tt = invader_type(world, t);
          const bool diagonal = ix && iy, straight = !ix && !iy;
          const bool along_one_axis = !iz && !diagonal;
          const bool no_buildings = world.get_building_occupancy(u.x, u.y, u.z) == 0 &&
                                    world.get_building_occupancy(t.x, t.y, t.z) == 0;
          if ((word & INVADER_BREAK_WALLS) && diagonal && (constructed_wall_type(tt) || constructed_wall_type(ut)))
            continue;
          // Rock at either end limits the step to one horizontal axis or straight up or down. The
          // offset (1, 0, 1) is neither, so it is refused. While the vertical delay runs, only the
          // level form passes.
          if (digs && (tiletype_is_natural_wall(tt) || tiletype_is_natural_wall(ut))) {
            const bool level = along_one_axis && (word & INVADER_DIG_LEVEL);
            const bool vertical = straight && (word & INVADER_DIG_VERTICAL) && no_buildings;
            if (!level && !vertical) continue;
          }
          // Checked independently of the digging rule, so a step joining rock and open space must
          // satisfy both.
          if (builds && (open_space_family(tt) || open_space_family(ut))) {
            const bool level = along_one_axis && (word & INVADER_BUILD_LEVEL);
            const bool vertical = straight && (word & INVADER_BUILD_VERTICAL) && no_buildings;
            if (!level && !vertical) continue;
          }
          const uint32_t designation = get_tile_designation(world, t.x, t.y, t.z);
          if (!can_move_between_tiles(world, t, u, word, !is_start, false, tt, designation & DESIG_MAGMA,
                                      (int32_t)(designation & DESIG_LIQUID_DEPTH)))
            continue;
          relax_invader_step(world, t, u, word, group, settings);
        }
  }
  return true;
}

uint32_t classify_invader_route(worldst &world, const std::vector<int16_t> &xs, const std::vector<int16_t> &ys,
                                const std::vector<int16_t> &zs)
{
  uint32_t flags = 0;
  const building_handlerst &h = world.building_handler;
  for (size_t i = 0; i < xs.size() && i < ys.size() && i < zs.size(); ++i) {
    const map_posst p{xs[i], ys[i], zs[i]};
    const uint32_t designation = get_tile_designation(world, p.x, p.y, p.z);
    const int32_t depth = (int32_t)(designation & DESIG_LIQUID_DEPTH);
    // Magma counts at any depth above zero, other liquid only from depth 4.
    if (((designation & DESIG_MAGMA) && depth > 0) || (!(designation & DESIG_MAGMA) && depth >= 4))
      flags |= INVADER_ROUTE_DEEP_LIQUID;
    const uint16_t t = invader_type(world, p);
    if (constructed_wall_type(t)) {
      flags |= INVADER_ROUTE_REMOVES;
    } else {
      // Kind 7 alone proves nothing; a closed bar or grate from one of the four lists must be
      // centred on the tile.
      const int32_t kind = world.get_building_occupancy(p.x, p.y, p.z);
      if (kind == 3 || kind == 4 || kind == 6) flags |= INVADER_ROUTE_REMOVES;
      else if (kind == 7)
        for (int32_t list : {BUILDING_LIST_BARS_VERTICAL, BUILDING_LIST_GRATE_WALL, BUILDING_LIST_BARS_FLOOR,
                             BUILDING_LIST_GRATE_FLOOR})
          if (closed_building_centred_on(h.lists[list], p.x, p.y, p.z)) flags |= INVADER_ROUTE_REMOVES;
    }
    if (open_space_family(t) && !can_stand_at(world, p.x, p.y, p.z, false, 0)) flags |= INVADER_ROUTE_BUILDS;
    if (tiletype_is_natural_wall(t)) flags |= INVADER_ROUTE_DIGS;
  }
  return flags;
}

// The unit path search: the A* core over all 26 neighbours of a tile, with
// climbing (moves that need a hold on a neighbouring face) and leaping (a
// jump over a one-tile gap on one level) for creatures that can.

#include <cstdint>
#include <vector>

#include "world/line_of_sight.h"
#include "world/map_block.h"
#include "world/open_list.h"
#include "world/path_astar.h"
#include "world/path_landmarks.h"
#include "world/path_moves.h"
#include "world/tiletype.h"
#include "world/standing.h"
#include "world/tile_flags.h"
#include "world/world.h"

namespace {

// Flags with flying added: asks whether a move would be possible through
// the air.
constexpr uint32_t FLIER_FORM = 0x800800;

bool unit_search_goes_up(uint16_t t) { return tiletype_is_up_stair(t) || tiletype_is_up_down_stair(t); }
bool unit_search_goes_down(uint16_t t) { return tiletype_is_down_stair(t) || tiletype_is_up_down_stair(t); }

// For a creature that changes level only by stairs and ramps, whether a
// step between the tile t one level off and u can pass at all, from the two
// tiles' types alone: up into u needs a stair going up under u's stair
// going down, or a ramp at t; down into u needs u's stair going up under
// t's going down, or u a ramp. The move test says the same and more.
bool stairs_or_ramps_may_link(const worldst &world, const map_posst &t, const map_posst &u, uint16_t u_type)
{
  const bool straight = t.x == u.x && t.y == u.y;
  if (t.z < u.z) {
    if (straight) return unit_search_goes_down(u_type);
    return is_tiletype_family_e(world.get_tiletype(t.x, t.y, t.z));
  }
  return straight ? unit_search_goes_up(u_type) : is_tiletype_family_e(u_type);
}

map_posst at_offset(const map_posst &p, int32_t dx, int32_t dy, int32_t dz)
{
  return {(int16_t)(p.x + dx), (int16_t)(p.y + dy), (int16_t)(p.z + dz)};
}

struct unit_searchst {
  worldst &world;
  map_posst start;
  uint32_t flags;
  bool avoid_marked, leap, climb;

  bool exists(const map_posst &p) const { return world.get_map_block(p.x, p.y, p.z) != nullptr; }

  // The standing test, asked once per tile and search with the creature's
  // own flags: a tile is judged as the start of a step from up to 26 others.
  bool stands(const map_posst &p, uint32_t f) const { return path_can_stand(world, p, f); }
  bool stands_cached(const map_posst &p) const { return stands(p, flags); }

  // Closed, or held by a standing creature when those are avoided; the start
  // is always admitted.
  bool skipped(const map_posst &t) const
  {
    if (t == start) return false;
    if (path_tile_closed(world, t)) return true;
    return avoid_marked && (world.get_occupancy(t.x, t.y, t.z) & OCC_UNIT);
  }

  bool moves(const map_posst &from, const map_posst &to, uint32_t f, bool check_to) const
  {
    const uint32_t designation = get_tile_designation(world, from.x, from.y, from.z);
    return can_move_between_tiles(world, from, to, f, from != start, check_to, world.get_tiletype(from.x, from.y, from.z),
                                  designation & DESIG_MAGMA, (int32_t)(designation & DESIG_LIQUID_DEPTH));
  }

  // The first tile of the box that a climber at `holder` can hold.
  bool box_holds(const map_posst &holder, const map_posst &centre, int32_t z_low, int32_t z_high) const
  {
    for (int32_t dx = -1; dx <= 1; ++dx)
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t z = z_low; z <= z_high; ++z)
          if (can_hold_tile(world, holder, {(int16_t)(centre.x + dx), (int16_t)(centre.y + dy), (int16_t)z}))
            return true;
    return false;
  }

  // A walking step from t (in `block`) to u, the standing test of t taken
  // from the cache.
  bool walks(const map_posst &t, const map_blockst &block, const map_posst &u, bool check_to) const
  {
    if (t != start && !stands_cached(t)) return false;
    const uint32_t designation = block.designation[t.x & 15][t.y & 15];
    return can_move_between_tiles(world, t, u, flags, false, check_to, block.tiletype[t.x & 15][t.y & 15],
                                  designation & DESIG_MAGMA, (int32_t)(designation & DESIG_LIQUID_DEPTH));
  }

  void neighbour(const map_posst &u, const map_posst &t, bool check_to)
  {
    // The tile's block is looked up once for the tests that read it.
    const map_blockst *block = world.get_map_block(t.x, t.y, t.z);
    if (!block) return;
    if (t != start) {
      if (block->path_mark[t.x & 15][t.y & 15] >= world.path_search_generation + PATH_CLOSED) return;
      if (avoid_marked && (world.get_occupancy(t.x, t.y, t.z) & OCC_UNIT)) return;
    }
    if (walks(t, *block, u, check_to)) {
      relax_path_step(world, t, u, flags, false, false);
      return;
    }
    if (!climb || !moves(t, u, flags | FLIER_FORM, false)) return;
    if (box_holds(u, t, t.z - 1, t.z + 1) || (stands(u, flags) && box_holds(t, t, t.z - 1, t.z + 1)))
      relax_path_step(world, t, u, flags, false, true);
  }

  void leaps(const map_posst &u)
  {
    // The ring two tiles out, clockwise from the north-west corner.
    static constexpr int8_t RING[16][2] = {{-2, -2}, {-1, -2}, {0, -2}, {1, -2}, {2, -2}, {2, -1}, {2, 0}, {2, 1},
                                           {2, 2},   {1, 2},   {0, 2},  {-1, 2}, {-2, 2}, {-2, 1}, {-2, 0}, {-2, -1}};
    for (const auto &r : RING) {
      const map_posst w = at_offset(u, r[0], r[1], 0);
      if (!exists(w) || skipped(w)) continue;
      const map_posst m{(int16_t)((u.x + w.x) >> 1), (int16_t)((u.y + w.y) >> 1), u.z};
      if (!moves(m, u, flags | FLIER_FORM, false) || !moves(w, m, flags | FLIER_FORM, false)) continue;
      if (!stands(u, flags)) continue;
      if (stands(w, flags) || (climb && box_holds(w, w, u.z - 1, u.z + 1)))
        relax_path_step(world, w, u, flags, true, false);
    }
  }
};

}  // namespace

int32_t find_unit_path(worldst &world, const map_posst &start, const map_posst &goal, std::vector<int16_t> &xs,
                       std::vector<int16_t> &ys, std::vector<int16_t> &zs, uint32_t flags, bool avoid_marked,
                       int32_t node_limit, bool leap, bool climb)
{
  xs.clear();
  ys.clear();
  zs.clear();
  if (const int32_t check = path_search_check_ends(world, start, goal)) return check;

  if (flags & MOVE_ANYWHERE) {
    compute_line_3d(world, start.x, start.y, start.z, goal.x, goal.y, goal.z);
    const point_bufferst &buffer = world.path_state.points();
    for (int32_t i = 1; i < buffer.count[0]; ++i) {
      xs.push_back(buffer.entries[0][i].x);
      ys.push_back(buffer.entries[0][i].y);
      zs.push_back(buffer.entries[0][i].z);
    }
    return 0;
  }

  unit_searchst search{world, start, flags, avoid_marked, leap, climb};
  path_statest &state = world.path_state;
  const size_t tiles = (size_t)world.map_size_x * (size_t)world.map_size_y * (size_t)world.map_size_z;
  // Stamps take 15 bits: the marks are cleared when they run out.
  if (state.stand_marks.size() != tiles || state.stand_search >= 0x7FFF) {
    state.stand_marks.assign(tiles, 0);
    state.stand_search = 0;
  }
  ++state.stand_search;
  // The marks answer for this search's flags until it returns.
  struct stand_marks_guardst {
    path_statest &state;
    ~stand_marks_guardst() { state.stand_flags = 0; }
  } guard{state};
  state.stand_flags = flags;
  if (!search.stands(goal, flags) && !(climb && search.stands(goal, flags | FLIER_FORM))) return 0;

  // Walkers of the walk groups take the landmarks' sharper estimate toward
  // the start while some answer for the map; only the work of searches that
  // could use them counts toward making them.
  const bool eligible = path_landmarks_apply(flags, leap, climb, node_limit);
  if (eligible) path_landmarks_begin(world, start, flags);
  struct landmarks_guardst {
    bool eligible;
    const path_statest &state;
    ~landmarks_guardst() { path_landmarks_end(eligible ? state.node_count : 0); }
  } landmarks_guard{eligible, state};
  path_search_begin(world, start, goal);
  const bool check_to = leap || climb;
  // Walkers and swimmers in shallows change level only by stairs and ramps
  // (climbers may hold on where they cannot walk).
  const bool stairs_only = !(flags & (MOVE_LEVEL_CHANGING | MOVE_ANYWHERE)) && !climb;
  int32_t taken = 0;
  map_posst u;
  bool reached = false;
  while (path_search_take(world, u)) {
    if (node_limit > 0 && ++taken > node_limit) return 0;
    if (u == start) {
      reached = true;
      break;
    }
    int32_t s[3];
    path_random_signs(s);
    const uint16_t u_type = world.get_tiletype(u.x, u.y, u.z);
    for (int32_t ix : {s[0], 0, -s[0]})
      for (int32_t iy : {s[1], 0, -s[1]})
        for (int32_t iz : {s[2], 0, -s[2]}) {
          if (!ix && !iy && !iz) continue;
          const map_posst t = at_offset(u, ix, iy, iz);
          // Most tiles on the levels around are passed over by their types.
          if (iz && stairs_only && !stairs_or_ramps_may_link(world, t, u, u_type)) continue;
          search.neighbour(u, t, check_to);
        }
    if (leap) search.leaps(u);
  }
  if (reached) path_read_route(world, xs, ys, zs, false, true);
  return 0;
}

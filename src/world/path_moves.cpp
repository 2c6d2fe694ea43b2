#include "world/path_moves.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <iterator>

#include "keepstead/plotinfo.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/open_list.h"
#include "world/passability.h"
#include "world/path_landmarks.h"
#include "world/standing.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr path_stepst STEP_OFFSETS[PATH_STEP_CODE_COUNT] = {
    {1, -1, 0},  {0, -1, 0},  {-1, -1, 0}, {1, 0, 0},   {-1, 0, 0},  {1, 1, 0},   {0, 1, 0},   {-1, 1, 0},
    {1, -1, 1},  {0, -1, 1},  {-1, -1, 1}, {1, 0, 1},   {-1, 0, 1},  {1, 1, 1},   {0, 1, 1},   {-1, 1, 1},
    {1, -1, -1}, {0, -1, -1}, {-1, -1, -1}, {1, 0, -1}, {-1, 0, -1}, {1, 1, -1},  {0, 1, -1},  {-1, 1, -1},
    {0, 0, 1},   {0, 0, -1},  {2, 2, 0},   {2, 1, 0},   {2, 0, 0},   {2, -1, 0},  {2, -2, 0},  {1, 2, 0},
    {1, -2, 0},  {0, 2, 0},   {0, -2, 0},  {-1, 2, 0},  {-1, -2, 0}, {-2, 2, 0},  {-2, 1, 0},  {-2, 0, 0},
    {-2, -1, 0}, {-2, -2, 0},
};

map_posst offset(const map_posst &p, int32_t dx, int32_t dy, int32_t dz)
{
  return {(int16_t)(p.x + dx), (int16_t)(p.y + dy), (int16_t)(p.z + dz)};
}

uint16_t type_at(const worldst &world, const map_posst &p) { return world.get_tiletype(p.x, p.y, p.z); }

int32_t depth_at(const worldst &world, const map_posst &p) { return map_get_liquid_depth(world, p.x, p.y, p.z); }

bool goes_up(uint16_t t) { return tiletype_is_up_stair(t) || tiletype_is_up_down_stair(t); }
bool goes_down(uint16_t t) { return tiletype_is_down_stair(t) || tiletype_is_up_down_stair(t); }
bool is_ramp(uint16_t t) { return is_tiletype_family_e(t); }

bool standable(worldst &world, const map_posst &p, uint32_t flags) { return path_can_stand(world, p, flags); }

// The floor lets a climber through between this level and the one below.
bool open_for_climbing(worldst &world, const map_posst &p, uint32_t flags)
{
  return tile_is_open_downward(world, p.x, p.y, p.z, true, false, false, true, flags);
}

// The same with stairs not counting: the open air over a ramp.
bool open_above_ramp(worldst &world, const map_posst &p, uint32_t flags)
{
  return tile_is_open_downward(world, p.x, p.y, p.z, false, false, false, true, flags);
}

bool move_up(worldst &world, const map_posst &from, const map_posst &to, uint32_t flags, uint16_t from_type,
             uint32_t from_magma, int32_t from_depth)
{
  const bool straight = from.x == to.x && from.y == to.y;
  const map_posst above_from = offset(from, 0, 0, 1);
  if (straight && goes_up(from_type) && goes_down(type_at(world, to)) && open_for_climbing(world, to, flags))
    return true;
  if (!straight && is_ramp(from_type) && tiletype_is_open_space(type_at(world, above_from)) &&
      open_above_ramp(world, above_from, flags) && tiletype_is_solid(world.get_tiletype(to.x, to.y, from.z)))
    return true;
  if (!(flags & MOVE_LEVEL_CHANGING)) return false;
  bool rises;
  if (flags & MOVE_ON_OPEN_SPACE_D)  // hovering: only straight up
    rises = straight && open_for_climbing(world, to, flags);
  else if (straight)
    rises = open_for_climbing(world, to, flags);
  else
    rises = (open_for_climbing(world, to, flags) && standable(world, offset(to, 0, 0, -1), flags)) ||
            open_for_climbing(world, above_from, flags);
  if (!rises) return false;
  if (from_depth == 7) {
    if ((flags & MOVE_IN_DEEP_WATER) && !from_magma) return true;
    if ((flags & MOVE_IN_DEEP_MAGMA) && from_magma) return true;
    if (depth_at(world, to) == 7) return false;
  }
  return (flags & MOVE_OPEN_AIR) != 0;
}

bool move_down(worldst &world, const map_posst &from, const map_posst &to, uint32_t flags, uint16_t from_type)
{
  const bool straight = from.x == to.x && from.y == to.y;
  const map_posst above_to = offset(to, 0, 0, 1);
  if (straight && goes_down(from_type) && goes_up(type_at(world, to)) && open_for_climbing(world, from, flags))
    return true;
  if (!straight && type_at(world, above_to) == TILETYPE_RAMP_TOP && is_ramp(type_at(world, to)) &&
      tiletype_is_solid(type_at(world, offset(from, 0, 0, -1))) && open_above_ramp(world, above_to, flags))
    return true;
  if (!(flags & MOVE_LEVEL_CHANGING)) return false;
  bool sinks;
  if (flags & MOVE_ON_OPEN_SPACE_D)
    sinks = straight && open_for_climbing(world, from, flags);
  else if (straight)
    sinks = open_for_climbing(world, from, flags);
  else
    sinks = open_for_climbing(world, above_to, flags) ||
            (open_for_climbing(world, from, flags) && standable(world, offset(from, 0, 0, -1), flags));
  if (!sinks) return false;
  if (depth_at(world, to) == 7) return true;
  return (flags & MOVE_OPEN_AIR) != 0;
}

}  // namespace

bool path_can_stand(worldst &world, const map_posst &p, uint32_t flags)
{
  path_statest &state = world.path_state;
  if (state.stand_flags == 0 || flags != state.stand_flags || p.x < 0 || p.y < 0 || p.z < 0)
    return can_stand_at(world, p.x, p.y, p.z, true, flags);
  const size_t index = ((size_t)p.z * (size_t)world.map_size_y + (size_t)p.y) * (size_t)world.map_size_x + (size_t)p.x;
  if (p.x >= world.map_size_x || p.y >= world.map_size_y || index >= state.stand_marks.size())
    return can_stand_at(world, p.x, p.y, p.z, true, flags);
  uint16_t &mark = state.stand_marks[index];
  if ((mark >> 1) != state.stand_search)
    mark = (uint16_t)((state.stand_search << 1) | (can_stand_at(world, p.x, p.y, p.z, true, flags) ? 1 : 0));
  return (mark & 1) != 0;
}

path_stepst path_step_offset(int32_t code)
{
  return code >= 0 && code < PATH_STEP_CODE_COUNT ? STEP_OFFSETS[code] : path_stepst{};
}

namespace {

// The codes by offset (x and y from -2 to 2, z from -1 to 1), -1 where no
// code names the offset; asked for every tile a search relaxes.
struct step_code_tablest {
  int8_t code[5][5][3];
  constexpr step_code_tablest() : code{}
  {
    for (auto &a : code)
      for (auto &b : a)
        for (int8_t &c : b) c = -1;
    for (int32_t i = 0; i < PATH_STEP_CODE_COUNT; ++i)
      code[STEP_OFFSETS[i].dx + 2][STEP_OFFSETS[i].dy + 2][STEP_OFFSETS[i].dz + 1] = (int8_t)i;
  }
};
constexpr step_code_tablest STEP_CODES;

}  // namespace

int32_t path_step_code(int32_t dx, int32_t dy, int32_t dz)
{
  if (dx < -2 || dx > 2 || dy < -2 || dy > 2 || dz < -1 || dz > 1) return -1;
  return STEP_CODES.code[dx + 2][dy + 2][dz + 1];
}

bool can_move_between_tiles(worldst &world, const map_posst &from, const map_posst &to, uint32_t flags,
                            bool check_from_standable, bool check_to_standable, uint16_t from_type,
                            uint32_t from_magma, int32_t from_depth)
{
  if (flags & MOVE_ANYWHERE) return world.get_map_block(to.x, to.y, to.z) != nullptr;
  if (check_from_standable && !standable(world, from, flags)) return false;
  if (check_to_standable && !standable(world, to, flags)) return false;
  if (to.z == from.z) return true;
  if (to.z == from.z + 1) return move_up(world, from, to, flags, from_type, from_magma, from_depth);
  if (to.z == from.z - 1) return move_down(world, from, to, flags, from_type);
  return false;
}

int32_t get_path_step_cost(const worldst &world, const map_posst &from, const map_posst &to, uint32_t flags,
                           bool leap, bool double_level)
{
  int32_t cost = leap ? 768 : (from.x == to.x || from.y == to.y) ? 256 : 362;
  if (from.z != to.z && double_level) cost *= 2;
  if (!(flags & MOVE_COUNTS_TRAFFIC)) return cost;
  // Traffic kinds (designation bits 24-25) normal, low, high, restricted; the
  // play state keeps their costs as high, normal, low, restricted.
  static constexpr int32_t COST_SLOT[4] = {1, 2, 0, 3};
  const uint32_t traffic = (get_tile_designation(world, to.x, to.y, to.z) >> 24) & 3;
  return cost * plotinfo.path_cost[COST_SLOT[traffic]];
}

int32_t least_traffic_cost()
{
  return *std::min_element(std::begin(plotinfo.path_cost), std::end(plotinfo.path_cost));
}

int32_t path_estimate(const map_posst &a, const map_posst &b)
{
  // A step costs 362 only when it moves along both x and y, and 256
  // otherwise, whether or not it also changes level; so a route of n steps
  // over the longest axis difference m covers every level change for free
  // up to n, and each step beyond the m a route needs takes the saving of a
  // diagonal. The least any route can cost is 256 per tile of m plus 106 per
  // tile of (dx + dy - m) when that is positive, m the largest of the three
  // differences: with a level difference the largest, a step along one of x
  // and y and a level at once costs 256, so no diagonal price is owed for it.
  const int32_t dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y), dz = std::abs(a.z - b.z);
  const int32_t largest = std::max({dx, dy, dz});
  return 256 * largest + 106 * std::max(0, dx + dy - largest);
}

bool relax_path_step(worldst &world, const map_posst &neighbour, const map_posst &current, uint32_t flags,
                     bool leap, bool double_level)
{
  return relax_path_step_cost(world, neighbour, current, get_path_step_cost(world, current, neighbour, flags, leap,
                                                                             double_level));
}

bool relax_path_step_cost(worldst &world, const map_posst &neighbour, const map_posst &current, int32_t step_cost)
{
  path_statest &state = world.path_state;
  const uint16_t generation = world.path_search_generation;
  const map_posst &t = neighbour;
  // Each block is looked up once; a tile without one reads 0 and keeps
  // nothing, as the tile's own mark and stamp operations do.
  const map_blockst *from = world.get_map_block(current.x, current.y, current.z);
  map_blockst *block = world.get_map_block(t.x, t.y, t.z);
  const int32_t cost = step_cost + (int32_t)(from ? from->flood_stamp[current.x & 15][current.y & 15] : 0);
  const uint16_t mark = block ? block->path_mark[t.x & 15][t.y & 15] : 0;
  const int32_t stored = block ? (int32_t)block->flood_stamp[t.x & 15][t.y & 15] : 0;
  // A tile reached before keeps its cheaper route. One that gets a cheaper
  // one is pushed again; its older entry stays behind on the open list and is
  // passed over when it comes off (the tile is closed by then).
  if (mark >= generation && stored >= world.tile_stamp_generation && stored <= cost) return false;
  if (block) block->flood_stamp[t.x & 15][t.y & 15] = (uint32_t)cost;
  const int32_t h = path_landmarks_active() ? std::max(path_estimate(t, state.start), path_landmark_estimate(t))
                                            : path_estimate(t, state.start);
  open_list_push(state.open_list(), t.x, t.y, t.z, cost + h, h);
  const int32_t code = path_step_code(current.x - t.x, current.y - t.y, current.z - t.z);
  if (code >= 0 && block) block->path_mark[t.x & 15][t.y & 15] = (uint16_t)(generation + code);
  return true;
}

namespace {

bool floor_open(worldst &world, int32_t x, int32_t y, int32_t z)
{
  return tile_is_open_downward(world, (int16_t)x, (int16_t)y, (int16_t)z, true, false, false, false, 0);
}

bool passable_plain(worldst &world, int32_t x, int32_t y, int32_t z)
{
  return tile_is_passable(world, (int16_t)x, (int16_t)y, (int16_t)z, 0, false);
}

// Sorted ranges of tile types, inclusive.
struct type_rangest {
  uint16_t first, last;
};

bool type_in(uint16_t t, std::initializer_list<type_rangest> ranges)
{
  for (const type_rangest &r : ranges)
    if (t >= r.first && t <= r.last) return true;
  return false;
}

// Faces a climber can hold one level up.
bool holdable_above(uint16_t t)
{
  return type_in(t, {{7, 18}, {20, 23}, {31, 31}, {33, 33}, {48, 48}, {64, 64}, {66, 66}, {68, 69}, {77, 78},
                     {84, 88}, {92, 92}, {107, 115}, {117, 130}, {132, 132}, {147, 155}, {157, 171}, {175, 184},
                     {218, 226}});
}

// Faces a climber can hold on its own level.
bool holdable_level(uint16_t t)
{
  return type_in(t, {{7, 18}, {20, 23}, {31, 31}, {33, 33}, {48, 48}, {64, 64}, {66, 66}, {68, 69}, {77, 78},
                     {84, 88}, {91, 115}, {117, 126}, {131, 155}, {157, 166}, {171, 171}, {175, 214}, {216, 226}});
}

bool pillar_like(uint16_t t)
{
  return type_in(t, {{79, 83}, {215, 215}, {327, 327}, {331, 331}, {360, 360}, {436, 436}, {491, 491}}) ||
         tiletype_is_column_class(t) ||
         type_in(t, {{65, 65}, {322, 323}, {356, 356}, {432, 432}, {490, 490}, {261, 261}}) ||
         (tiletype_is_wall(t) && tiletype_is_construction(t));
}

}  // namespace

bool is_step_possible(worldst &world, const map_posst &from, const map_posst &to)
{
  const int32_t dx = to.x - from.x, dy = to.y - from.y;
  if ((int32_t)std::sqrt((float)(dx * dx + dy * dy)) > 1) return false;
  const bool straight = dx == 0 && dy == 0;
  if (to.z == from.z) return true;
  if (to.z == from.z + 1) {
    if (straight) return floor_open(world, to.x, to.y, to.z);
    if (floor_open(world, to.x, to.y, to.z) && passable_plain(world, to.x, to.y, to.z - 1)) return true;
    return floor_open(world, from.x, from.y, from.z + 1);
  }
  if (to.z == from.z - 1) {
    if (straight) return floor_open(world, from.x, from.y, from.z);
    if (floor_open(world, to.x, to.y, to.z + 1)) return true;
    return floor_open(world, from.x, from.y, from.z) && passable_plain(world, from.x, from.y, from.z - 1);
  }
  return false;
}

bool can_hold_tile(const worldst &world, const map_posst &at, const map_posst &hold)
{
  if (hold.z < at.z) return false;
  if (std::abs(hold.x - at.x) >= 2 || std::abs(hold.y - at.y) >= 2 || std::abs(hold.z - at.z) >= 2) return false;
  const uint16_t t = type_at(world, hold);
  if (hold.z == at.z + 1) return holdable_above(t);
  if (pillar_like(t)) return !(is_ramp(type_at(world, at)) && tiletype_is_solid(t));
  return holdable_level(t);
}

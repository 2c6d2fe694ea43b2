/*
 * Walks integer lines through the local map, either storing their tiles or testing them for sight
 * or flight. line_stepperst produces the tiles for most of these walks, while sight on one level
 * repeats its arithmetic inline to keep the current block at hand. The storing walks share array 0
 * of the world's point buffer, so a new line overwrites the last one and a caller must read it
 * first. Sight and flight share one floor rule for a change of level, each with its own test of an
 * open tile.
 */
#include "world/line_of_sight.h"

#include <algorithm>
#include <cstdlib>

#include "world/environment.h"
#include "world/map_block.h"
#include "world/open_list.h"
#include "world/passability.h"
#include "world/tile_environment.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// One integer line in up to three axes.
struct line_stepperst {
  // error[0] and error[1] belong to minor1 and minor2; n is the driving length, which is also the
  // number of steps to the end point.
  int32_t pos[3];
  int32_t sign[3];
  int32_t length[3];
  int32_t error[2] = {0, 0};
  int drive = 0, minor1 = 1, minor2 = 2;
  int32_t n = 0;

  line_stepperst(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2)
  {
    const int32_t from[3] = {x1, y1, z1}, to[3] = {x2, y2, z2};
    for (int i = 0; i < 3; ++i) {
      pos[i] = from[i];
      const int32_t d = to[i] - from[i];
      sign[i] = d >= 0 ? 1 : -1;
      length[i] = std::abs(d);
    }
    // Ties favour x, then y: z drives only when strictly longer than both others, so lengths 3, 3,
    // 3 step along x.
    if (length[2] > length[0] && length[2] > length[1]) drive = 2;
    else if (length[1] > length[0]) drive = 1;
    else drive = 0;
    minor1 = drive == 0 ? 1 : 0;
    minor2 = drive == 2 ? 1 : 2;
    n = length[drive];
  }

  void step()
  {
    const int minors[2] = {minor1, minor2};
    for (int k = 0; k < 2; ++k) {
      error[k] += length[minors[k]];
      // The strict comparison leaves an exact half unmoved. From (0,0) to (2,1) the first step
      // finds 2 * 1 > 2 false and gives (1,0), the second gives (2,1). The reverse line goes
      // through (1,1) instead, so a line and its reverse may cross different tiles.
      if (2 * error[k] > n) {
        pos[minors[k]] += sign[minors[k]];
        error[k] -= n;
      }
    }
    pos[drive] += sign[drive];
  }
};

bool floor_open(worldst &world, int32_t x, int32_t y, int32_t z)
{
  return tile_is_open_downward(world, (int16_t)x, (int16_t)y, (int16_t)z, true, false, false, true, 0);
}

bool sight_passes(worldst &world, int32_t x, int32_t y, int32_t z, int32_t flags)
{
  return tile_allows_sight(world, (int16_t)x, (int16_t)y, (int16_t)z, (uint32_t)flags);
}

// The floor rule of a change of level from p to q, with `open` the test of a
// tile that something passes through.
template <class Open>
bool level_change_open(worldst &world, const int32_t p[3], const int32_t q[3], Open open)
{
  // p is the tile left and q the tile entered. The floor between two levels belongs to the upper
  // one, so a vertical step asks that floor alone.
  const bool straight = p[0] == q[0] && p[1] == q[1];
  const int32_t upper = q[2] > p[2] ? q[2] : p[2];
  if (straight) return floor_open(world, q[0], q[1], upper);
  // There are two ways round the corner. From (4,4,10) to (5,4,9) either the floor of (5,4,10) is
  // open, or the floor of (4,4,10) is open and (4,4,9) can be passed.
  if (q[2] < p[2])  // down diagonally
    return floor_open(world, q[0], q[1], p[2]) || (floor_open(world, p[0], p[1], p[2]) && open(p[0], p[1], q[2]));
  // The same two ways upwards: from (4,4,9) to (5,4,10) through (5,4,9) and the floor above it, or
  // through the floor of (4,4,10).
  return (floor_open(world, q[0], q[1], q[2]) && open(q[0], q[1], p[2])) || floor_open(world, p[0], p[1], q[2]);
}

bool inside_map(const worldst &world, const int32_t p[3])
{
  return p[0] >= 0 && p[1] >= 0 && p[2] >= 0 && p[0] < world.map_size_x && p[1] < world.map_size_y &&
         p[2] < world.map_size_z;
}

bool is_fortification(uint16_t t) { return t == 65 || t == 322 || t == 323 || t == 356 || t == 432 || t == 490; }

}  // namespace

void compute_line_3d(worldst &world, int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2)
{
  point_bufferst &buffer = world.path_state.points();
  line_stepperst line(x1, y1, z1, x2, y2, z2);
  // One entry is kept back for the end point. A line too long for the buffer is cut short and its
  // last entry jumps straight to the end.
  const int32_t n = line.n < POINT_BUFFER_SIZE ? line.n : POINT_BUFFER_SIZE - 1;
  for (int32_t i = 0; i < n; ++i) {
    buffer.entries[0][i] = {(int16_t)line.pos[0], (int16_t)line.pos[1], (int16_t)line.pos[2]};
    line.step();
  }
  buffer.entries[0][n] = {x2, y2, z2};
  buffer.count[0] = n + 1;
}

bool compute_line_2d(worldst &world, int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
  point_bufferst &buffer = world.path_state.points();
  line_stepperst line(x1, y1, 0, x2, y2, 0);
  const int32_t n = line.n < POINT_BUFFER_SIZE ? line.n : POINT_BUFFER_SIZE - 1;
  for (int32_t i = 0; i < n; ++i) {
    buffer.entries[0][i].x = (int16_t)line.pos[0];
    buffer.entries[0][i].y = (int16_t)line.pos[1];
    buffer.entries[0][i].z = 0;
    line.step();
  }
  buffer.entries[0][n] = {x2, y2, 0};
  buffer.count[0] = n + 1;
  return true;
}

namespace {

// Whether the tile's shape lets sight through, and it is not brimming with
// magma where that blocks.
bool shape_lets_sight(const map_blockst &b, int lx, int ly, bool magma_blocks)
{
  if (!tiletype_is_class_a(b.tiletype[lx][ly])) return false;
  const uint32_t d = b.designation[lx][ly];
  return !(magma_blocks && (d & DESIG_MAGMA) && (d & DESIG_LIQUID_DEPTH) == 7);
}

// A building's window or door stands on the tile: only the full test judges it.
bool holds_window_or_door(const map_blockst &b, int lx, int ly)
{
  const uint32_t building = b.occupancy[lx][ly] & OCC_BUILDING;
  return building == 6 || building == 7;
}

// The sight test of one tile of a level, with the tile's block at hand.
bool sight_passes_in(worldst &world, const map_blockst *b, int32_t x, int32_t y, int32_t z, int32_t flags)
{
  // A missing block on the map stops sight, whereas stepping off the map counts as clear.
  if ((flags & 2) || !b) return false;
  const int lx = x & 15, ly = y & 15;
  if (!shape_lets_sight(*b, lx, ly, flags & 1)) return false;
  return !holds_window_or_door(*b, lx, ly) || sight_passes(world, x, y, z, flags);
}

// The line on one level, stepped as line_stepperst steps it (the longer axis
// drives, the other moves when twice its error passes the length), with the
// block looked up only when the line enters another one: the scans' many
// short lines mostly stay in one block.
bool level_line_of_sight(worldst &world, int32_t x1, int32_t y1, int32_t z, int32_t x2, int32_t y2, int32_t flags)
{
  const int32_t adx = std::abs(x2 - x1), ady = std::abs(y2 - y1);
  const bool y_drives = ady > adx;
  const int32_t n = y_drives ? ady : adx, minor_length = y_drives ? adx : ady;
  int32_t drive = y_drives ? y1 : x1, minor = y_drives ? x1 : y1;
  const int32_t drive_sign = (y_drives ? y2 >= y1 : x2 >= x1) ? 1 : -1;
  const int32_t minor_sign = (y_drives ? x2 >= x1 : y2 >= y1) ? 1 : -1;
  int32_t error = 0;
  int32_t block_x = -1, block_y = -1;
  const map_blockst *b = nullptr;
  for (int32_t i = 0; i < n; ++i) {
    // The minor axis is settled before the driving axis moves, as in line_stepperst::step. The two
    // must stay alike, or sight on one level would follow other tiles than the stored lines.
    error += minor_length;
    if (2 * error > n) {
      minor += minor_sign;
      error -= n;
    }
    drive += drive_sign;
    const int32_t x = y_drives ? minor : drive, y = y_drives ? drive : minor;
    if (x < 0 || y < 0 || x >= world.map_size_x || y >= world.map_size_y) return true;
    if ((x >> 4) != block_x || (y >> 4) != block_y) {
      block_x = x >> 4, block_y = y >> 4;
      b = world.get_map_block((int16_t)x, (int16_t)y, (int16_t)z);
    }
    if (!sight_passes_in(world, b, x, y, z, flags)) return false;
  }
  return true;
}

}  // namespace

bool has_line_of_sight(worldst &world, int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2,
                       int32_t flags)
{
  if (z1 == z2) {
    return level_line_of_sight(world, x1, y1, z1, x2, y2, flags);
  }
  line_stepperst line(x1, y1, z1, x2, y2, z2);
  auto lets_sight = [&](int32_t x, int32_t y, int32_t z) { return sight_passes(world, x, y, z, flags); };
  for (int32_t i = 0; i < line.n; ++i) {
    const int32_t prev[3] = {line.pos[0], line.pos[1], line.pos[2]};
    line.step();
    if (!inside_map(world, line.pos)) return true;
    if (!lets_sight(line.pos[0], line.pos[1], line.pos[2])) return false;
    if (prev[2] != line.pos[2] && !level_change_open(world, prev, line.pos, lets_sight)) return false;
  }
  return true;
}

bool level_box_lets_sight(const worldst &world, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t z)
{
  x1 = std::max(x1, 0), y1 = std::max(y1, 0);
  x2 = std::min(x2, world.map_size_x - 1), y2 = std::min(y2, world.map_size_y - 1);
  if (z < 0 || z >= world.map_size_z) return x1 > x2 || y1 > y2;
  for (int32_t bx = x1 >> 4; bx <= x2 >> 4; ++bx)
    for (int32_t by = y1 >> 4; by <= y2 >> 4; ++by) {
      const map_blockst *b = world.get_map_block((int16_t)(bx * 16), (int16_t)(by * 16), (int16_t)z);
      if (!b) return false;
      // The part of the box in this block: x from 10 to 20 gives 10..15 in block 0 and 0..4 in
      // block 1.
      const int32_t lx1 = std::max(x1 - bx * 16, 0), lx2 = std::min(x2 - bx * 16, 15);
      const int32_t ly1 = std::max(y1 - by * 16, 0), ly2 = std::min(y2 - by * 16, 15);
      for (int32_t lx = lx1; lx <= lx2; ++lx)
        for (int32_t ly = ly1; ly <= ly2; ++ly)
          if (!shape_lets_sight(*b, lx, ly, true) || holds_window_or_door(*b, lx, ly)) return false;
    }
  return true;
}

bool projectile_path_clear(worldst &world, int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2,
                           bool check_terrain, bool one_step_further, int32_t step_limit, int8_t mode)
{
  line_stepperst line(x1, y1, z1, x2, y2, z2);
  int32_t remaining = step_limit >= 0 ? step_limit : line.n + (one_step_further ? 1 : 0);
  // A walk of no steps is clear and leaves the buffer and its count as they were.
  if (remaining < 1) return true;
  point_bufferst &buffer = world.path_state.points();
  int32_t &count = buffer.count[0];
  count = 0;
  auto open = [&](int32_t x, int32_t y, int32_t z) {
    if (mode >= 1) return tile_is_open_for_move(world, (int16_t)x, (int16_t)y, (int16_t)z);
    const int32_t p[3] = {x, y, z};
    if (!inside_map(world, p) || !is_tiletype_class_at(world, (int16_t)x, (int16_t)y, (int16_t)z)) return false;
    const int32_t kind = world.get_building_occupancy((int16_t)x, (int16_t)y, (int16_t)z);
    if (kind == 6) return false;
    if (kind == 7 && get_blocking_door_at(world, (int16_t)x, (int16_t)y, (int16_t)z)) return false;
    return true;
  };
  while (remaining > 0) {
    const int32_t prev[3] = {line.pos[0], line.pos[1], line.pos[2]};
    // The tile is stored before the step away from it, so after three clear steps the buffer holds
    // the start and the first two tiles, not the one landed on. Once the buffer is full the walk
    // goes on testing without storing.
    if (count < POINT_BUFFER_SIZE) buffer.entries[0][count++] = {(int16_t)prev[0], (int16_t)prev[1], (int16_t)prev[2]};
    line.step();
    --remaining;
    // With a step limit of 0 or more this exit is not taken; the terrain test then judges a tile
    // off the map, and in modes below 1 it blocks.
    if (step_limit == -1 && !inside_map(world, line.pos)) return true;
    if (check_terrain) {
      if (!open(line.pos[0], line.pos[1], line.pos[2])) return false;
      if (prev[2] != line.pos[2] && !level_change_open(world, prev, line.pos, open)) return false;
    }
    // For a line of length 5 walked 5 steps, the first leaves 4, which is not below 4, so a
    // fortification next to the start is passed; the second leaves 3 and is tested. This applies
    // even without check_terrain.
    if (mode == 1 && remaining < line.n - 1 &&
        is_fortification(world.get_tiletype((int16_t)line.pos[0], (int16_t)line.pos[1], (int16_t)line.pos[2])))
      return false;
  }
  return true;
}

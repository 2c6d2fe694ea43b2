/*
 * Spreads outward from one tile in waves and leaves its answers in tile stamps and a shared point
 * buffer. Each wave reads the frontier from one array of the buffer and writes newly reached tiles
 * to the other, then the two swap roles. A tile with a block is stamped as it is taken, which
 * keeps it from being queued twice. What the step test needs of the tile being left is read once
 * per frontier tile and reused for its neighbours.
 */
#include "world/flood_search.h"

#include "core/errorlog.h"
#include "world/flood.h"
#include "world/map_block.h"
#include "world/open_list.h"
#include "world/path_moves.h"
#include "world/standing.h"
#include "world/tile_flags.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr int32_t SHORT_FLOOD_STEP = 1250000;
constexpr uint32_t FLOOD_FLIER_FORM = 0x800800;

// What the step test needs of the tile a step leaves; a tile without a block
// keeps the liquid of the tile read before it.
struct step_fromst {
  uint16_t type = 0;
  uint32_t magma = 0;
  int32_t depth = 0;

  void read(const worldst &world, const map_posst &p)
  {
    if (!world.get_map_block(p.x, p.y, p.z)) {
      type = 0;
      return;
    }
    type = world.get_tiletype(p.x, p.y, p.z);
    const uint32_t designation = get_tile_designation(world, p.x, p.y, p.z);
    magma = designation & DESIG_MAGMA;
    depth = (int32_t)(designation & DESIG_LIQUID_DEPTH);
  }
};

bool is_no_position(const map_posst &p) { return p.x == -30000 && p.y == -30000 && p.z == -30000; }

bool flood_step(worldst &world, const map_posst &from, const map_posst &to, uint32_t flags, const step_fromst &s)
{
  return can_move_between_tiles(world, from, to, flags, false, !is_no_position(to), s.type, s.magma, s.depth);
}

// Tries the 27 tiles around and including the centre, and stops at the first one the holder
// position can grip.
bool cube_holds(const worldst &world, const map_posst &holder, const map_posst &centre)
{
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dz = -1; dz <= 1; ++dz)
        if (can_hold_tile(world, holder,
                          {(int16_t)(centre.x + dx), (int16_t)(centre.y + dy), (int16_t)(centre.z + dz)}))
          return true;
  return false;
}

}  // namespace

void flood_search(worldst &world, const map_posst &origin, int16_t max_waves, uint32_t flags, uint8_t default_depth,
                  const flood_search_optionsst &options)
{
  // The standing test may relabel the walk groups, whose floods use the same
  // point arrays as this one: a relabelling due runs before the flood.
  if (world.walk_groups_dirty) rebuild_walk_groups(world);
  point_bufferst &buffer = world.path_state.points();
  buffer.count[0] = 0;
  // The new generation lies 1250000 above the last, or all stamps were cleared. An earlier search
  // adds at most 32767 waves to its own, so its stamps stay below this one.
  const int32_t generation = start_flood(world, SHORT_FLOOD_STEP);
  map_set_tile_stamp(world, origin.x, origin.y, origin.z, (uint32_t)generation);
  int cur = 0, next = 1;
  buffer.entries[cur][0] = origin;
  buffer.count[cur] = 1;
  const int32_t limit = max_waves <= 0 ? 1 : max_waves;
  step_fromst from;
  from.depth = default_depth;
  // Any stamp from this generation up counts as reached, whichever wave wrote it. A tile without a
  // block has no stamp and so never counts.
  auto reached = [&](const map_posst &p) {
    return world.get_map_block(p.x, p.y, p.z) && (int32_t)map_get_tile_stamp(world, p.x, p.y, p.z) >= generation;
  };
  for (int32_t wave = 0;;) {
    // The origin carries the bare generation, so wave 0 stamps its neighbours with generation + 1;
    // subtracting the generation from a stamp gives the number of steps.
    const uint32_t stamp = (uint32_t)(generation + wave + 1);
    // A reference into the buffer, bound anew each wave because next changes with the swap; take()
    // raises the stored count through it.
    int32_t &added = buffer.count[next];
    added = 0;
    auto take = [&](const map_posst &n) {
      if (added >= POINT_BUFFER_SIZE) return;
      if (world.get_map_block(n.x, n.y, n.z)) map_set_tile_stamp(world, n.x, n.y, n.z, stamp);
      buffer.entries[next][added++] = n;
    };
    for (int32_t i = 0; i < buffer.count[cur]; ++i) {
      // Once the next array is full, the rest of the frontier is passed over, which also keeps the
      // overflow message below to one per wave.
      if (added >= POINT_BUFFER_SIZE) continue;
      const map_posst p = buffer.entries[cur][i];
      from.read(world, p);
      for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy)
          for (int32_t dz = -1; dz <= 1; ++dz) {
            if (!dx && !dy && !dz) continue;
            const map_posst n{(int16_t)(p.x + dx), (int16_t)(p.y + dy), (int16_t)(p.z + dz)};
            if (reached(n)) continue;
            if (options.beyond_reach && options.beyond_reach(n)) continue;
            if (flood_step(world, p, n, flags, from)) {
              take(n);
            } else if (options.climb && flood_step(world, p, n, flags | FLOOD_FLIER_FORM, from) &&
                       (cube_holds(world, n, p) ||
                        (can_stand_at(world, n.x, n.y, n.z, true, flags) && cube_holds(world, p, p)))) {
              take(n);
            }
          }
      if (options.jump) {
        static constexpr int8_t BORDER[16][2] = {{-2, -2}, {-1, -2}, {0, -2}, {1, -2}, {2, -2}, {2, -1},
                                                 {2, 0},   {2, 1},   {2, 2},  {1, 2},  {0, 2},  {-1, 2},
                                                 {-2, 2},  {-2, 1},  {-2, 0}, {-2, -1}};
        for (const auto &o : BORDER) {
          const map_posst b{(int16_t)(p.x + o[0]), (int16_t)(p.y + o[1]), p.z};
          if (reached(b)) continue;
          // The shift rounds down, so from x = 10 an offset of 2 gives middle 11, an offset of 1
          // gives 10 and an offset of -1 gives 9.
          const map_posst m{(int16_t)((p.x + b.x) >> 1), (int16_t)((p.y + b.y) >> 1), p.z};
          if (!flood_step(world, p, m, flags | FLOOD_FLIER_FORM, from)) continue;
          // Starts as a copy so that a middle tile without a block keeps the liquid of the
          // take-off tile.
          step_fromst middle = from;
          middle.read(world, m);
          if (!flood_step(world, m, b, flags | FLOOD_FLIER_FORM, middle)) continue;
          if (!can_stand_at(world, b.x, b.y, b.z, true, flags)) continue;
          take(b);
        }
      }
      if (added == POINT_BUFFER_SIZE) errorlog_write("Short Pathing Flood Overflow");
    }
    ++wave;
    // Leaving before the swap keeps cur on the expanded frontier. With a limit of 1 the result
    // array holds just the origin, while its neighbours are already stamped.
    if (added == 0 || wave >= limit) break;
    std::swap(cur, next);
  }
  // The frontier the last wave expanded is the result.
  if (cur == 1)
    for (int32_t i = 0; i < buffer.count[1]; ++i) buffer.entries[0][i] = buffer.entries[1][i];
  buffer.count[0] = buffer.count[cur];
}

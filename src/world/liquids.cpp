// Setting liquids and everything that follows from it (arrival, the
// deep-liquid bit, waking a body marked full, magma heat and cooling,
// quenching), and the pressure pushes that fill a connected liquid body from
// a source.

#include <algorithm>

#include "objects/building_bridge_anchoring.h"
#include "world/environment.h"
#include "world/flood.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/walk_groups.h"

namespace {

inline int32_t depth_of(uint32_t d) { return (int32_t)(d & DESIG_LIQUID_DEPTH); }
inline bool has_magma(uint32_t d) { return (d & DESIG_MAGMA) && (d & DESIG_LIQUID_DEPTH); }

// A neighbour tile of a flood: the block (null where none) and local coordinates.
struct tile_ref {
  map_blockst *block = nullptr;
  int16_t x = 0, y = 0, z = 0;  // world coordinates
  int lx = 0, ly = 0;
};

// `from` must be the block that holds the start tile: a step that stays inside it on the same
// level reuses it and saves the lookup. From x = 31 a step of +1 gives 16 locally, so the next
// block is looked up and lx becomes 0.
tile_ref neighbour(map_blockst *from, int16_t x, int16_t y, int16_t z, int dx, int dy, int dz)
{
  tile_ref t;
  t.x = x + dx;
  t.y = y + dy;
  t.z = z + dz;
  t.lx = t.x & 15;
  t.ly = t.y & 15;
  int lx = (x & 15) + dx, ly = (y & 15) + dy;
  if (dz == 0 && lx >= 0 && lx < 16 && ly >= 0 && ly < 16) t.block = from;
  else t.block = world.get_map_block(t.x, t.y, t.z);
  return t;
}

// River tiles whose water leaves the map on the given side: x-1, x+1, y-1, y+1.
bool river_faces(uint16_t t, int side)
{
  static const uint16_t FACING[4][9] = {
      {363, 366, 368, 371, 374, 376, 467, 470, 472},
      {364, 365, 367, 372, 373, 375, 468, 469, 471},
      {362, 367, 368, 370, 375, 376, 466, 471, 472},
      {361, 365, 366, 369, 373, 374, 465, 469, 470},
  };
  for (uint16_t code : FACING[side])
    if (code == t) return true;
  return false;
}

bool aquifer_drains(const tile_ref &t)
{
  uint32_t d = t.block->designation[t.lx][t.ly];
  uint16_t type = t.block->tiletype[t.lx][t.ly];
  bool wall = tiletype_is_rough_wall_single(type) || tiletype_is_column_class(type) || type == TILETYPE_SOIL_WALL;
  return (d & DESIG_AQUIFER) && wall && (t.block->occupancy[t.lx][t.ly] & OCC_AQUIFER_DRAIN);
}

// The index order is that of river_faces: x-1, x+1, y-1, y+1. The same side number is used for
// both, so the tables must be changed together.
constexpr int DX[4] = {-1, 1, 0, 0};
constexpr int DY[4] = {0, 0, -1, 1};

}  // namespace

// The old designation is kept aside and the new one stored first, so the handlers below see the
// new liquid while the comparisons still use the old one. Arrival runs only when the tile was dry;
// replacing one liquid by the other does not count as arrival.
void map_blockst::set_liquid(int16_t x, int16_t y, int8_t depth, uint32_t kind)
{
  int16_t wx = map_pos.x + x, wy = map_pos.y + y, wz = map_pos.z;
  uint32_t old = designation[x][y];
  bool old_magma = (old & DESIG_MAGMA) != 0;
  int32_t old_depth = depth_of(old);
  int32_t new_depth = depth & 7;
  bool magma = (kind & DESIG_MAGMA) != 0;
  designation[x][y] = (old & ~(DESIG_MAGMA | DESIG_LIQUID_DEPTH)) | (kind & DESIG_MAGMA) | (uint32_t)new_depth;

  auto set_deep = [&](bool deep) {
    bool was = (designation[x][y] & DESIG_DEEP_LIQUID) != 0;
    if (deep == was) return;
    if (deep) {
      designation[x][y] |= DESIG_DEEP_LIQUID;
      walk_groups_on_tile_blocked(world, wx, wy, wz);
    } else {
      designation[x][y] &= ~DESIG_DEEP_LIQUID;
      walk_groups_on_tile_opened(world, wx, wy, wz);
    }
  };
  if (magma) {
    if (new_depth >= 1) {
      if (old_depth == 0) on_magma_arrival(x, y);
      set_deep(true);
    } else {
      set_deep(false);
    }
  } else {
    if (old_depth == 0 && new_depth >= 1) {
      on_water_arrival(x, y);
      mark_temperatures_pending();
    }
    // Depth 3 leaves the bit as it was, so water wavering between 3 and 4 does not keep opening
    // and closing the tile: rising from 2 to 3 stays shallow, falling from 4 to 3 stays deep.
    if (new_depth >= 4) set_deep(true);
    else if (new_depth <= 2) set_deep(false);
  }
  // Liquid reaching a dry tile may leave a bridge beside it hanging.
  if (old_depth == 0 && new_depth >= 1) check_bridges_near_liquid(wx, wy, wz);

  // A tile marked full that drops below 7 or changes liquid has its body woken. During a push the
  // wake is put off, because it would reset the queue the push is walking and start a new flood
  // generation.
  if ((designation[x][y] & DESIG_LIQUID_FULL) && !(new_depth >= 7 && old_magma == magma)) {
    if (flood_queue.busy) flood_queue.deferred_wakes.push_back({wx, wy, wz});
    else wake_liquid_body(x, y);
  }

  mark_block_update_around(world, wx, wy, wz);

  if (magma && new_depth >= 1) {
    heat_from_magma(x, y, false);
  } else if (old_magma && old_depth >= 1) {
    // The magma is gone from the tile, so the ambient temperature is worked out afresh here and
    // for the six tiles sharing a face.
    ambient_temperature[x][y] = natural_ambient_temperature(world, wx, wy, wz);
    mark_temperatures_pending();
    reset_tile_ambient_temperature(world, wx - 1, wy, wz);
    reset_tile_ambient_temperature(world, wx + 1, wy, wz);
    reset_tile_ambient_temperature(world, wx, wy - 1, wz);
    reset_tile_ambient_temperature(world, wx, wy + 1, wz);
    reset_tile_ambient_temperature(world, wx, wy, wz - 1);
    reset_tile_ambient_temperature(world, wx, wy, wz + 1);
  }

  // Last, because quenching calls set_liquid again and may turn the tile into wall. Magma entering
  // water 2 deep is quenched; over water 1 deep it simply takes the tile.
  if (magma && !old_magma && old_depth >= 2 && new_depth >= 1) quench_magma(x, y);
}

// Raises the ambient temperature of the tiles around magma where it is lower. With `direct` their
// own temperatures are set at once as well; without it the neighbouring blocks are marked pending
// instead.
void map_blockst::heat_from_magma(int16_t x, int16_t y, bool direct)
{
  temperature[x][y] = TEMPERATURE_MAGMA;
  ambient_temperature[x][y] = TEMPERATURE_MAGMA;
  mark_temperatures_pending();
  int16_t wx = map_pos.x + x, wy = map_pos.y + y, wz = map_pos.z;
  auto warm = [&](map_blockst *b, int lx, int ly) {
    if (b->ambient_temperature[lx][ly] < TEMPERATURE_BESIDE_MAGMA) {
      b->ambient_temperature[lx][ly] = TEMPERATURE_BESIDE_MAGMA;
      if (direct) b->temperature[lx][ly] = std::max(b->temperature[lx][ly], TEMPERATURE_BESIDE_MAGMA);
    }
    if (b != this && !direct) b->mark_temperatures_pending();
  };
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      int lx = x + dx, ly = y + dy;
      if (lx >= 0 && lx < 16 && ly >= 0 && ly < 16) {
        if (ambient_temperature[lx][ly] < TEMPERATURE_BESIDE_MAGMA) {
          ambient_temperature[lx][ly] = TEMPERATURE_BESIDE_MAGMA;
          if (direct) temperature[lx][ly] = TEMPERATURE_BESIDE_MAGMA;
        }
      } else if (map_blockst *b = world.get_map_block(wx + dx, wy + dy, wz)) {
        warm(b, (wx + dx) & 15, (wy + dy) & 15);
      }
    }
  }
  if (map_blockst *below = world.get_map_block(wx, wy, wz - 1)) warm(below, x, y);
  if (map_blockst *above = world.get_map_block(wx, wy, wz + 1)) warm(above, x, y);
}

// Follows connected liquid of either kind from the tile and clears the full marks. It takes over
// the shared queue and a new stamp generation, so it must not run inside a push.
int32_t map_blockst::wake_liquid_body(int16_t x, int16_t y)
{
  uint32_t generation = (uint32_t)start_flood(world, FLOOD_STEP);
  flood_queuest &q = flood_queue;
  q.reset("Liquid Flood Overflow");
  int16_t start_z = map_pos.z;
  q.push_current(map_pos.x + x, map_pos.y + y, start_z);
  flood_stamp[x][y] = generation;
  q.walk([&](const flood_queue_entryst &e) {
    map_blockst *b = world.get_map_block(e.x, e.y, e.z);
    if (!b) return true;
    int lx = e.x & 15, ly = e.y & 15;
    // Levels under the start are walked through, since they may lead back up elsewhere, but keep
    // their marks.
    if (e.z >= start_z) b->designation[lx][ly] &= ~DESIG_LIQUID_FULL;
    for (int side = 0; side < 4; ++side) {
      tile_ref n = neighbour(b, e.x, e.y, e.z, DX[side], DY[side], 0);
      if (!n.block || !depth_of(n.block->designation[n.lx][n.ly]) || n.block->flood_stamp[n.lx][n.ly] >= generation)
        continue;
      n.block->flood_stamp[n.lx][n.ly] = generation;
      q.push_next(n.x, n.y, n.z);
    }
    // A true answer from the building test is what lets the flood cross between levels. The upper
    // tile of the pair is asked: the one above for a step up, this one for a step down. The stamp
    // is set only when the queue took the tile.
    tile_ref up = neighbour(b, e.x, e.y, e.z, 0, 0, 1);
    if (up.block && depth_of(up.block->designation[lx][ly]) && up.block->flood_stamp[lx][ly] < generation &&
        up.block->tile_blocked_by_building(lx, ly, true, true, true, false, 0) && q.push_next(up.x, up.y, up.z))
      up.block->flood_stamp[lx][ly] = generation;
    tile_ref down = neighbour(b, e.x, e.y, e.z, 0, 0, -1);
    if (down.block && depth_of(down.block->designation[lx][ly]) && down.block->flood_stamp[lx][ly] < generation &&
        b->tile_blocked_by_building(lx, ly, true, true, true, false, 0) && q.push_next(down.x, down.y, down.z))
      down.block->flood_stamp[lx][ly] = generation;
    return true;
  });
  return q.current;
}

namespace {

// One push of either liquid; `magma_push` selects the liquid's rules.
int8_t push_liquid(map_blockst &start, int16_t x, int16_t y, int8_t amount, bool second_pass, bool magma_push)
{
  int16_t sx = start.map_pos.x + x, sy = start.map_pos.y + y, sz = start.map_pos.z;
  mark_block_update_around(world, sx, sy, sz);
  uint32_t generation = (uint32_t)start_flood(world, FLOOD_STEP);
  flood_queuest &q = flood_queue;
  q.reset("Liquid Flood Overflow");
  q.push_current(sx, sy, sz);
  start.flood_stamp[x][y] = generation;
  uint32_t kind = magma_push ? LIQUID_MAGMA : LIQUID_WATER;
  int32_t left = amount;

  // Fills a tile that holds this liquid (or none of it) up to 7.
  auto fill = [&](map_blockst *b, int lx, int ly, int16_t wx, int16_t wy, int16_t wz) {
    uint32_t d = b->designation[lx][ly];
    bool same_kind = ((d & DESIG_MAGMA) != 0) == magma_push;
    // The other liquid counts as depth 0, so magma pushed onto water overwrites it through
    // set_liquid, which may quench it.
    int32_t depth = same_kind ? depth_of(d) : 0;
    if (depth > 6 || left <= 0) return;
    // A tile at depth 5 with 4 left to place takes 2 and passes 2 on.
    int32_t add = std::min(left, 7 - depth);
    b->set_liquid((int16_t)lx, (int16_t)ly, (int8_t)(depth + add), kind);
    if (!magma_push) inherit_water_marks(world, wx, wy, wz);
    left -= add;
  };
  fill(&start, x, y, sx, sy, sz);
  if (left <= 0) return 0;

  // The liquid drains away (off the map, into a chasm or an aquifer) at the
  // tile the walk stopped at.
  bool ran_out = !q.walk(
      [&](const flood_queue_entryst &e) {
        map_blockst *b = world.get_map_block(e.x, e.y, e.z);
        if (!b) return true;
        int lx = e.x & 15, ly = e.y & 15;
        uint16_t t = b->tiletype[lx][ly];
        bool drains_here = t == TILETYPE_CHASM || t == TILETYPE_GLOWING_PIT;

        // Returns true when the liquid drains away at n. Tiles already full are still stamped and
        // queued, so the flood passes through them to room beyond.
        auto consider = [&](const tile_ref &n, bool vertical, bool drains) -> bool {
          uint32_t d = n.block->designation[n.lx][n.ly];
          if (!magma_push && has_magma(d)) return false;
          if (n.block->flood_stamp[n.lx][n.ly] >= generation) return false;
          // Asked before tile_admits_liquid, because the aquifer test looks for wall types.
          if (drains && !magma_push && aquifer_drains(n)) return true;
          if (vertical) {
            bool up = n.z > e.z;
            map_blockst *upper = up ? n.block : b;
            if (!upper->tile_blocked_by_building((int16_t)(up ? n.lx : lx), (int16_t)(up ? n.ly : ly), true, true,
                                                 true, false, 0))
              return false;
          }
          if (!n.block->tile_admits_liquid((int16_t)n.lx, (int16_t)n.ly)) return false;
          fill(n.block, n.lx, n.ly, n.x, n.y, n.z);
          n.block->flood_stamp[n.lx][n.ly] = generation;
          q.push_next(n.x, n.y, n.z);
          return false;
        };

        for (int side = 0; side < 4 && !drains_here; ++side) {
          tile_ref n = neighbour(b, e.x, e.y, e.z, DX[side], DY[side], 0);
          if (n.block) {
            drains_here = consider(n, false, true);
          } else if (magma_push) {
            // Magma drains at a missing block within the map, but the map's edge holds it back.
            drains_here = world.tile_in_map(n.x, n.y, n.z);
          } else {
            drains_here =
                !(river_faces(t, side) || (b->edge_value == 0 && (b->occupancy[lx][ly] & OCC_EDGE_FLOW)));
          }
        }
        // Rising starts only from tiles below the start level, so liquid climbs back to its
        // source's height at most, as in a U-shaped channel.
        if (!drains_here && second_pass && e.z < sz) {
          tile_ref up = neighbour(b, e.x, e.y, e.z, 0, 0, 1);
          drains_here = up.block && consider(up, true, false);
        }
        if (!drains_here && e.z > 0) {
          tile_ref down = neighbour(b, e.x, e.y, e.z, 0, 0, -1);
          drains_here = down.block && consider(down, true, true);
        }
        if (drains_here) short_pathing_flood(world, e.x, e.y, e.z);
        // False stops the walk, and the push then reports 0: what was left is gone.
        return !drains_here;
      },
      [&] { return left > 0; });
  if (ran_out) return 0;

  if (!second_pass) {
    map_blockst *again = world.get_map_block(sx, sy, sz);
    return push_liquid(*again, x, y, (int8_t)left, true, magma_push);
  }
  // Even the rising pass left liquid over, so the body is marked full. The marking reads the
  // stamps of this flood and must run before another one starts.
  start.mark_liquid_body_full(x, y);
  return (int8_t)left;
}

}  // namespace

namespace {

// A push started inside another leaves the busy flag and the delayed wakes to the outermost call,
// which runs them once the queue is free.
int8_t run_push(map_blockst &start, int16_t x, int16_t y, int8_t amount, bool second_pass, bool magma_push)
{
  flood_queuest &q = flood_queue;
  bool outermost = !q.busy;
  q.busy = true;
  int8_t left = push_liquid(start, x, y, amount, second_pass, magma_push);
  if (!outermost) return left;
  q.busy = false;
  while (!q.deferred_wakes.empty()) {
    flood_queue_entryst e = q.deferred_wakes.back();
    q.deferred_wakes.pop_back();
    map_blockst *b = world.get_map_block(e.x, e.y, e.z);
    // The mark is checked again, because an earlier wake in this loop may have cleared the same
    // body.
    if (b && (b->designation[e.x & 15][e.y & 15] & DESIG_LIQUID_FULL)) b->wake_liquid_body(e.x & 15, e.y & 15);
  }
  return left;
}

}  // namespace

int8_t map_blockst::push_water(int16_t x, int16_t y, int8_t amount, bool second_pass)
{
  return run_push(*this, x, y, amount, second_pass, false);
}

int8_t map_blockst::push_magma(int16_t x, int16_t y, int8_t amount, bool second_pass)
{
  return run_push(*this, x, y, amount, second_pass, true);
}

// Retraces the push that has just ended: tiles stamped with its generation are the ones it
// reached. Raising a stamp to generation + 1 marks the tile as seen here, so it is not queued
// twice.
void map_blockst::mark_liquid_body_full(int16_t x, int16_t y)
{
  uint32_t generation = (uint32_t)world.tile_stamp_generation;
  flood_queuest &q = flood_queue;
  q.reset("Liquid Flood Overflow");
  int16_t sz = map_pos.z;
  q.push_current(map_pos.x + x, map_pos.y + y, sz);
  flood_stamp[x][y] = generation + 1;
  q.walk([&](const flood_queue_entryst &e) {
    map_blockst *b = world.get_map_block(e.x, e.y, e.z);
    if (!b) return true;
    b->designation[e.x & 15][e.y & 15] |= DESIG_LIQUID_FULL;
    auto reach = [&](const tile_ref &n) {
      if (!n.block || n.block->flood_stamp[n.lx][n.ly] != generation) return;
      if (q.push_next(n.x, n.y, n.z)) n.block->flood_stamp[n.lx][n.ly] = generation + 1;
    };
    for (int side = 0; side < 4; ++side) reach(neighbour(b, e.x, e.y, e.z, DX[side], DY[side], 0));
    // The stamps already show that the push got there, so buildings are not tested again; upward
    // steps keep to the push's height limit.
    if (e.z < sz) reach(neighbour(b, e.x, e.y, e.z, 0, 0, 1));
    reach(neighbour(b, e.x, e.y, e.z, 0, 0, -1));
    return true;
  });
}


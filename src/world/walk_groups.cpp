/*
 * Keeps a number on the walkable map tiles so that equal numbers mean a walker can get from one to
 * the other. rebuild_walk_groups numbers the whole map; after that a changed tile goes through
 * walk_groups_on_tile_opened, which can merge groups, or walk_groups_on_tile_blocked, which can
 * split them. Both work through update_walk_group_at and flood_group, which use the frontier
 * arrays and the next free number in world.path_state. While walk_groups_dirty is set these
 * single-tile updates do nothing, since the next get_walk_group relabels the map. Functions that
 * change a number also invalidate the path landmarks.
 */
#include "world/walk_groups.h"

#include "core/errorlog.h"
#include "world/map_block.h"
#include "world/open_list.h"
#include "world/path_landmarks.h"
#include "world/path_moves.h"
#include "world/tile_flags.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// Marks a walkable tile not yet labelled during a full relabelling; labels
// are small numbers, so the mark can never be taken for one.
constexpr uint32_t WALK_UNLABELLED = 0xFFFFFFFFu;
// Sits 647 below the largest int32_t, so the counter stops before it overflows;
// update_walk_group_at then marks the groups dirty, and the full relabelling starts again from 1.
constexpr int32_t WALK_GROUP_LIMIT = 2147483000;

map_blockst *walk_block(worldst &world, int32_t x, int32_t y, int32_t z)
{
  // Compared as int32_t before the casts below, because a large coordinate cut to 16 bits could
  // land back on the map.
  if (x < 0 || y < 0 || z < 0 || x >= world.map_size_x || y >= world.map_size_y || z >= world.map_size_z)
    return nullptr;
  return world.get_map_block((int16_t)x, (int16_t)y, (int16_t)z);
}

uint32_t *group_slot(worldst &world, int32_t x, int32_t y, int32_t z)
{
  map_blockst *b = walk_block(world, x, y, z);
  return b ? &b->walk_group[x & 15][y & 15] : nullptr;
}

// The walker at `from` reaches the neighbour `to`.
struct walk_connectionst {
  worldst &world;
  map_posst from;
  uint16_t type;
  uint32_t magma;
  int32_t depth;

  // Reads the tile's type and liquid once for the up to 26 calls of reaches that follow. The
  // copies go stale if the tile changes, so the object should not outlive one round of neighbours.
  walk_connectionst(worldst &w, const map_posst &p) : world(w), from(p)
  {
    type = world.get_tiletype(p.x, p.y, p.z);
    const uint32_t designation = get_tile_designation(world, p.x, p.y, p.z);
    magma = designation & DESIG_MAGMA;
    depth = (int32_t)(designation & DESIG_LIQUID_DEPTH);
  }

  bool reaches(const map_posst &to) const
  {
    return can_move_between_tiles(world, from, to, WALK_GROUP_MOVER, false, true, type, magma, depth);
  }
};

// Calls `visit` for the 26 neighbours of p, x outer, then y, then z, each
// ascending; a false answer stops the walk.
template <class Visit>
void for_each_neighbour(const map_posst &p, Visit visit)
{
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dz = -1; dz <= 1; ++dz) {
        if (!dx && !dy && !dz) continue;
        if (!visit(map_posst{(int16_t)(p.x + dx), (int16_t)(p.y + dy), (int16_t)(p.z + dz)})) return;
      }
}

// Floods `label` from the seed over the tiles for which `admit` holds,
// using two point-buffer arrays as frontiers.
template <class Admit>
void flood_group(worldst &world, const map_posst &seed, uint32_t label, int first_array, const char *overflow_text,
                 Admit admit)
{
  // The caller must already have put the label on the seed, and admit must refuse that label. A
  // tile is labelled as it joins the next frontier, so it can't be queued twice and the flood
  // comes to an end.
  point_bufferst &buffer = world.path_state.points();
  // A full relabelling uses arrays 0 and 1, an update 2 and 3.
  int cur = first_array, next = first_array + 1;
  buffer.entries[cur][0] = seed;
  buffer.count[cur] = 1;
  bool logged = false;
  while (buffer.count[cur] > 0) {
    buffer.count[next] = 0;
    bool full = false;
    for (int32_t i = 0; i < buffer.count[cur] && !full; ++i) {
      const walk_connectionst from(world, buffer.entries[cur][i]);
      for_each_neighbour(from.from, [&](const map_posst &n) {
        uint32_t *slot = group_slot(world, n.x, n.y, n.z);
        if (!slot || !admit(*slot) || !from.reaches(n)) return true;
        if (buffer.count[next] >= POINT_BUFFER_SIZE) {
          if (!logged) errorlog_write(overflow_text);
          logged = true;
          // Ends this round only: the rest of the current frontier is dropped and the flood goes
          // on from the tiles already gathered.
          full = true;
          return false;
        }
        *slot = label;
        buffer.entries[next][buffer.count[next]++] = n;
        return true;
      });
    }
    std::swap(cur, next);
  }
  buffer.count[first_array] = buffer.count[first_array + 1] = 0;
}

}  // namespace

void rebuild_walk_groups(worldst &world)
{
  path_landmarks_invalidate();
  int32_t &next_group = world.path_state.next_walk_group;
  next_group = 1;
  world.walk_groups_dirty = false;
  // All tiles are marked before the first flood, because floods cross block borders and would stop
  // at old numbers left in a block not yet marked.
  for (map_blockst *b : world.map_blocks)
    for (int16_t lx = 0; lx < 16; ++lx)
      for (int16_t ly = 0; ly < 16; ++ly) b->walk_group[lx][ly] = b->tile_is_walkable(lx, ly) ? WALK_UNLABELLED : 0;
  uint32_t label = 1;
  for (size_t bi = world.map_blocks.size(); bi-- > 0;) {
    map_blockst *b = world.map_blocks[bi];
    for (int lx = 0; lx < 16; ++lx)
      for (int ly = 0; ly < 16; ++ly) {
        if (b->walk_group[lx][ly] != WALK_UNLABELLED) continue;
        b->walk_group[lx][ly] = label;
        const map_posst seed{(int16_t)(b->map_pos.x + lx), (int16_t)(b->map_pos.y + ly), b->map_pos.z};
        flood_group(world, seed, label, 0, "Connectivity Placement Overflow",
                    [](uint32_t g) { return g == WALK_UNLABELLED; });
        ++label;
      }
  }
  next_group = (int32_t)label + 1;  // N + 2 for N groups
}

void update_walk_group_at(worldst &world, int16_t x, int16_t y, int16_t z, bool force_new_group)
{
  if (world.walk_groups_dirty) return;
  path_landmarks_invalidate();
  uint32_t *slot = group_slot(world, x, y, z);
  if (!slot) return;
  const map_posst here{x, y, z};
  uint32_t group = 0;
  if (!force_new_group) {
    const walk_connectionst from(world, here);
    for_each_neighbour(here, [&](const map_posst &n) {
      const uint32_t *g = group_slot(world, n.x, n.y, n.z);
      // The smallest number among the reached neighbours wins: with 7, 3 and 12 around it the tile
      // takes 3, and the flood below renumbers the 7 and 12 it meets to 3.
      if (g && *g > 0 && (group == 0 || *g < group) && from.reaches(n)) group = *g;
      return true;
    });
  }
  if (group == 0) {
    int32_t &next_group = world.path_state.next_walk_group;
    if (next_group >= WALK_GROUP_LIMIT) {
      world.walk_groups_dirty = true;
      return;
    }
    group = (uint32_t)next_group++;
  }
  *slot = group;
  // Takes over other positive numbers as it meets them and leaves the 0 of unwalkable tiles alone.
  flood_group(world, here, group, 2, "Update Connectivity Placement Overflow",
              [group](uint32_t g) { return g > 0 && g != group; });
}

void update_walk_groups_in_box(worldst &world, int16_t x1, int16_t x2, int16_t y1, int16_t y2, int16_t z1,
                               int16_t z2)
{
  if (x2 < x1) return;
  path_landmarks_invalidate();
  // Read before the loops, so that numbers given out by this pass can be told from older ones.
  const uint32_t limit = (uint32_t)world.path_state.next_walk_group;
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y)
      for (int32_t z = z1; z <= z2; ++z) {
        map_blockst *b = walk_block(world, x, y, z);
        // The 1 is a placeholder that makes a newly walkable tile count as grouped and below the
        // limit; a rebuild leaves the next number at 2 or more.
        if (b) b->walk_group[x & 15][y & 15] = b->tile_is_walkable((int16_t)(x & 15), (int16_t)(y & 15)) ? 1 : 0;
      }
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y)
      for (int32_t z = z1; z <= z2; ++z) {
        if (world.walk_groups_dirty) rebuild_walk_groups(world);
        const uint32_t *g = group_slot(world, x, y, z);
        if (!g || *g == 0 || *g >= limit) continue;
        update_walk_group_at(world, (int16_t)x, (int16_t)y, (int16_t)z, true);
        if (world.walk_groups_dirty) return;
      }
}

void regroup_around_tile(worldst &world, int16_t x, int16_t y, int16_t z)
{
  // Numbers from the limit up are handed out by the loop below, so a tile carrying one has been
  // flooded already and is skipped. With limit 20 the first side becomes 20; a second side still
  // joined to it is 20 by then, while one cut off keeps its old number and becomes 21.
  const uint32_t limit = (uint32_t)world.path_state.next_walk_group;
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dz = -1; dz <= 1; ++dz) {
        const uint32_t *g = group_slot(world, x + dx, y + dy, z + dz);
        if (!g || *g == 0 || *g >= limit) continue;
        update_walk_group_at(world, (int16_t)(x + dx), (int16_t)(y + dy), (int16_t)(z + dz), true);
        if (world.walk_groups_dirty) return;
      }
}

bool ramp_below_has_walk_group(worldst &world, int16_t x, int16_t y, int16_t z)
{
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy) {
      const uint32_t *g = group_slot(world, x + dx, y + dy, z - 1);
      if (g && *g > 0 && is_tiletype_family_e(world.get_tiletype((int16_t)(x + dx), (int16_t)(y + dy), (int16_t)(z - 1))))
        return true;
    }
  return false;
}

namespace {

bool changes_level(uint16_t t)
{
  return tiletype_is_up_stair(t) || tiletype_is_down_stair(t) || tiletype_is_up_down_stair(t) ||
         is_tiletype_family_e(t) || t == TILETYPE_RAMP_TOP;
}

// Whether the loss of the tile cannot have split anything: no stair or ramp
// in the box around it (no level link met it), and its grouped neighbours on
// its level form one unbroken run around it, so they still reach each other
// past it.
bool loss_keeps_neighbours_joined(worldst &world, int16_t x, int16_t y, int16_t z)
{
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dz = -1; dz <= 1; ++dz)
        if ((dx || dy || dz) && walk_block(world, x + dx, y + dy, z + dz) &&
            changes_level(world.get_tiletype((int16_t)(x + dx), (int16_t)(y + dy), (int16_t)(z + dz))))
          return false;
  // The ring clockwise from the north; each tile touches the next.
  static constexpr int8_t RING[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
  bool grouped[8];
  int32_t count = 0;
  for (int i = 0; i < 8; ++i) {
    const uint32_t *g = group_slot(world, x + RING[i][0], y + RING[i][1], z);
    grouped[i] = g && *g > 0;
    count += grouped[i];
  }
  if (count == 8) return true;
  // A run starts at a grouped tile whose predecessor on the ring is not grouped; (i + 7) % 8 is
  // that predecessor, with 7 before 0. If north, northeast and south are grouped, runs start at
  // north and at south, which makes two, so the caller has to re-flood.
  int32_t runs = 0;
  for (int i = 0; i < 8; ++i)
    if (grouped[i] && !grouped[(i + 7) % 8]) ++runs;
  return runs <= 1;
}

}  // namespace

void walk_groups_on_tile_blocked(worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (world.walk_groups_dirty) return;
  uint32_t *slot = group_slot(world, x, y, z);
  if (!slot) return;
  path_landmarks_invalidate();
  *slot = 0;
  // The tile must be 0 by now: regroup_around_tile also visits the centre of its box and would
  // give the blocked tile a new group.
  if (loss_keeps_neighbours_joined(world, x, y, z)) return;
  regroup_around_tile(world, x, y, z);
}

void walk_groups_on_tile_opened(worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (world.walk_groups_dirty) return;
  map_blockst *block = walk_block(world, x, y, z);
  if (!block || !block->tile_is_walkable(x & 15, y & 15)) return;
  update_walk_group_at(world, x, y, z, false);
}

// Call it after the tile has changed, with was_walkable read before the change; when old and new
// agree nothing is done.
void walk_groups_on_walkability_change(worldst &world, int16_t x, int16_t y, int16_t z, bool was_walkable)
{
  map_blockst *block = walk_block(world, x, y, z);
  if (!block) return;
  const bool walkable = block->tile_is_walkable(x & 15, y & 15);
  if (was_walkable && !walkable) walk_groups_on_tile_blocked(world, x, y, z);
  else if (!was_walkable && walkable) walk_groups_on_tile_opened(world, x, y, z);
}

uint32_t get_walk_group(worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (world.walk_groups_dirty) rebuild_walk_groups(world);
  const uint32_t *g = group_slot(world, x, y, z);
  return g ? *g : 0;
}

void set_walk_group(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t value)
{
  if (uint32_t *g = group_slot(world, x, y, z)) {
    path_landmarks_invalidate();
    *g = value;
  }
}

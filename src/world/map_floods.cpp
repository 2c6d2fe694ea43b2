/*
 * Floods the map from its edges for wagons, packs short-path data into a 16-bit word per tile,
 * finds places to stand near a point and decides which tiles the surface leaves hidden. The wagon
 * flood and the reveal both reset the shared flood_queue, fill its current layer with seeds and
 * then let a spreading step work from them, so one must be finished before the other begins.
 * Visited tiles of the wagon flood are known by the stamps in their blocks. Code that compares
 * walk groups depends on world.walk_groups_dirty having been dealt with first.
 */
#include "world/map_floods.h"

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "core/game_mode.h"
#include "world/environment.h"
#include "world/flood.h"
#include "world/map_block.h"
#include "world/map_pos.h"
#include "world/path_wagon.h"
#include "world/standing.h"
#include "world/walk_groups.h"
#include "world/wall_shapes.h"
#include "world/world.h"
#include "worldgen/world_features.h"

namespace {

// The second position is the tile the wagon comes from; a seed has none and passes its own tile.
// The obstacle count is required by the call and dropped here.
bool wagon_can_occupy(worldst &world, int16_t x, int16_t y, int16_t z, int16_t fx, int16_t fy, int16_t fz)
{
  int32_t obstacles = 0;
  return !wagon_blocked_at(world, map_posst{x, y, z}, map_posst{fx, fy, fz}, obstacles, false);
}

// Null where the map has no block, which callers must check. The masks below divide the word: bits
// 0 to 2 mark a link, 3 to 5 hold its direction, 6 to 9 the direction code and 10 to 15 the
// distance.
uint16_t *short_path_word(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = world.get_map_block(x, y, z);
  return b ? &b->short_path[x & 15][y & 15] : nullptr;
}

// A draw of 0 to 10 as the edge placement takes it.
int16_t spot_offset() { return (int16_t)((random_draw() % 2147483647u) / 195225787u); }

}  // namespace

void evaluate_wagon_edge_access(worldst &world)
{
  uint32_t generation = (uint32_t)start_flood(world, FLOOD_STEP_WAGON);
  flood_queuest &q = flood_queue;
  q.reset("Evaluate Wagon Edge Access Overflow");
  // A tile is stamped only once the queue has taken it, so a stamp of this generation means the
  // tile really was queued.
  auto seed = [&](int16_t x, int16_t y, int16_t z) {
    map_blockst *b = world.get_map_block(x, y, z);
    if (!b || !wagon_can_occupy(world, x, y, z, x, y, z)) return;
    if (!q.push_current(x, y, z)) return;
    b->flood_stamp[x & 15][y & 15] = generation;
  };
  // The seeds form a ring one tile inside the border. On a map 48 by 48 the rows y 1 and y 46 run
  // over x 1 to 46, and the columns then take y 2 to 45 so that no corner is tried twice.
  const int16_t sx = (int16_t)world.map_size_x, sy = (int16_t)world.map_size_y;
  for (int16_t z = 0; z < world.map_size_z; ++z) {
    for (int16_t x = 1; x <= sx - 2; ++x) {
      seed(x, 1, z);
      seed(x, sy - 2, z);
    }
    for (int16_t y = 2; y <= sy - 3; ++y) {
      seed(1, y, z);
      seed(sx - 2, y, z);
    }
  }
  if (!q.count[q.current]) return;

  static const int8_t SIDES[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  spread_wagon_flood(world, q, generation, SIDES);
}

// Spreads layer by layer from the tiles in the queue, which the caller has already stamped with
// generation. Each layer gets the next stamp: with generation 100 the seeds hold 100, their
// neighbours 101, the next ones 102, so a stamp less the generation is the number of steps from a
// seed.
void spread_wagon_flood(worldst &world, flood_queuest &q, uint32_t generation, const int8_t (&sides)[4][2])
{
  uint32_t stamp = generation + 1;
  // A full layer stops the expansion of the layer it came from; the tiles
  // already queued still go on.
  bool full = false;
  q.walk(
      [&](const flood_queue_entryst &e) {
        if (full) return true;
        for (const auto &s : sides) {
          const int16_t nx = int16_t(e.x + s[0]), ny = int16_t(e.y + s[1]);
          // The levels are tried independently: a tile at z 10 can queue its neighbour at 10, 9
          // and 11 in the same turn.
          for (int16_t dz : {0, -1, 1}) {
            const int16_t nz = int16_t(e.z + dz);
            map_blockst *n = world.get_map_block(nx, ny, nz);
            // Compared with generation and not with stamp, so seeds and tiles of every earlier
            // layer count as visited, while stamps of older floods do not.
            if (!n || n->flood_stamp[nx & 15][ny & 15] >= generation) continue;
            if (!wagon_can_occupy(world, nx, ny, nz, e.x, e.y, e.z)) continue;
            if (!q.push_next(nx, ny, nz)) {
              // The refused tile stays unstamped, so a later layer can still reach it.
              full = true;
              return true;
            }
            n->flood_stamp[nx & 15][ny & 15] = stamp;
          }
        }
        return true;
      },
      [&] {
        full = false;
        ++stamp;
        return true;
      });
}

// Adds to groups what is missing and keeps what it holds. Here the ring is the outermost row and
// column of tiles, taken at the surface level of each.
void collect_edge_walk_groups(worldst &world, std::vector<int32_t> &groups)
{
  auto consider = [&](int16_t x, int16_t y) {
    int16_t z = find_surface_z(world, x, y, false, 0);
    if (z < 0) return;
    // The groups must be current before one is read, as an old number could name a different area.
    if (world.walk_groups_dirty) rebuild_walk_groups(world);
    int32_t group = (int32_t)get_walk_group(world, x, y, z);
    if (group <= 0 || !can_stand_at(world, x, y, z, false, 0)) return;
    map_blockst *b = world.get_map_block(x, y, z);
    // A walkable tile that is underground does not count as a way in from the edge.
    if (!b || (b->designation[x & 15][y & 15] & DESIG_SUBTERRANEAN)) return;
    if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
  };
  const int16_t sx = (int16_t)world.map_size_x, sy = (int16_t)world.map_size_y;
  for (int16_t x = 0; x < sx; ++x) {
    consider(x, 0);
    consider(x, sy - 1);
  }
  for (int16_t y = 1; y <= sy - 2; ++y) {
    consider(0, y);
    consider(sx - 1, y);
  }
}

// Keeps the lower ten bits and clamps the distance to the six bits above them: 5 is stored as
// 0x1400, while 70 becomes 63 and is stored as 0xFC00.
void set_short_path_distance(worldst &world, int16_t x, int16_t y, int16_t z, int32_t distance)
{
  if (uint16_t *w = short_path_word(world, x, y, z))
    *w = (uint16_t)((*w & 0x03FF) | ((std::clamp(distance, 0, 63) & 63) << 10));
}

int32_t get_short_path_distance(worldst &world, int16_t x, int16_t y, int16_t z)
{
  uint16_t *w = short_path_word(world, x, y, z);
  return w ? *w >> 10 : SHORT_PATH_FAR;
}

// Only the low four bits of the code are used, so 16 wraps to 0 and is not clamped. Code 5 goes in
// as 0x0140.
void set_short_path_direction(worldst &world, int16_t x, int16_t y, int16_t z, int32_t code)
{
  if (uint16_t *w = short_path_word(world, x, y, z)) *w = (uint16_t)((*w & ~0x03C0) | ((code & 15) << 6));
}

// The bits come back in place, not shifted down: a direction set with code 5 reads as 0x0140. Zero
// also stands for a tile without a block.
int32_t get_short_path_direction(worldst &world, int16_t x, int16_t y, int16_t z)
{
  uint16_t *w = short_path_word(world, x, y, z);
  return w ? (*w & 0x03C0) : 0;
}

// Both tiles get the same direction, the one from the first to the second. The old direction is
// cleared first because the new one is only ORed in. From (5, 5) to (6, 4) the code is 3, stored
// as 0x18, and with the link bits 0x1F. A tile linked to itself keeps direction 0, and a tile
// without a block is skipped while the other is still marked.
void link_tiles(worldst &world, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t z)
{
  uint16_t *a = short_path_word(world, x1, y1, z);
  uint16_t *b = short_path_word(world, x2, y2, z);
  for (uint16_t *w : {a, b})
    if (w) *w &= (uint16_t)~0x0038;
  if (x1 != x2 || y1 != y2) {
    // [dx + 1][dy + 1]: 0 north, 1 south, 2 east, 3 north-east, 4 west,
    // 5 north-west, 6 south-east, 7 south-west.
    static const int8_t CODE[3][3] = {{5, 4, 7}, {0, 0, 1}, {3, 2, 6}};
    // Only the sign of each difference counts, so tiles further apart are linked by the nearest of
    // the eight directions: (0, 0) to (10, 3) gives south-east.
    int dx = std::clamp(x2 - x1, -1, 1), dy = std::clamp(y2 - y1, -1, 1);
    uint16_t bits = (uint16_t)(CODE[dx + 1][dy + 1] << 3);
    for (uint16_t *w : {a, b})
      if (w) *w |= bits;
  }
  for (uint16_t *w : {a, b})
    if (w) *w |= 0x0007;
}

// Draws up to 100 points in the square around the start, on its level, and takes the first with a
// clear footprint in the start's walk group. A half of 1 asks for 3 by 3 standable tiles. On
// failure out_x is -30000 while out_y and out_z are still filled in, so callers have to test
// out_x.
void find_clear_spot_near(worldst &world, int16_t &out_x, int16_t &out_y, int16_t &out_z, int16_t x, int16_t y,
                          int16_t z, int16_t spread, int16_t half)
{
  auto clear = [&](int16_t cx, int16_t cy) {
    for (int16_t fx = cx - half; fx <= cx + half; ++fx)
      for (int16_t fy = cy - half; fy <= cy + half; ++fy)
        if (!can_stand_at(world, fx, fy, z, false, 0)) return false;
    return true;
  };
  const uint32_t group = get_walk_group(world, x, y, z);
  out_z = z;
  for (int tries = 0; tries < 100; ++tries) {
    int16_t cx = x, cy = y;
    // A spread of 3 draws 0 to 6 and so gives x - 3 to x + 3. With spread 0 no numbers are drawn
    // and the start is the only candidate.
    if (spread > 0) {
      cx = (int16_t)(x - spread + (int16_t)random_below((uint32_t)(2 * spread + 1)));
      cy = (int16_t)(y - spread + (int16_t)random_below((uint32_t)(2 * spread + 1)));
    }
    if (clear(cx, cy) && get_walk_group(world, cx, cy, z) == group) {
      out_x = cx;
      out_y = cy;
      return;
    }
  }
  out_x = x;
  out_y = y;
  // The point itself is no answer when its footprint is not clear, whatever
  // its size: a caller must not place a wagon on a wall.
  if (!clear(x, y)) out_x = -30000;
}

// Looks for a tile of the same walk group up to a few steps away. A point on the map's edge slides
// only along that edge, so the result is still on it. After 100 misses the point itself is
// returned, with no sign that the search failed.
void find_connected_spot_near(worldst &world, int16_t &out_x, int16_t &out_y, int16_t &out_z, int16_t x, int16_t y,
                              int16_t z)
{
  out_z = z;
  if (world.walk_groups_dirty) rebuild_walk_groups(world);
  const uint32_t group = get_walk_group(world, x, y, z);
  const int16_t last_x = (int16_t)(world.map_size_x - 1), last_y = (int16_t)(world.map_size_y - 1);
  // Normally v - 5 to v + 5. A result off the map is drawn again from the border inwards: with
  // last 47 and v 45, a draw of 9 gives 49, and a second draw of 4 then gives 43.
  auto place = [&](int16_t v, int16_t last) {
    int16_t r = (int16_t)(v - 5 + spot_offset());
    if (r < 0) r = spot_offset();
    if (r > last) r = (int16_t)(last - spot_offset());
    return r;
  };
  for (int tries = 0; tries < 100; ++tries) {
    bool x_edge = x == 0 || x == last_x, y_edge = y == 0 || y == last_y;
    bool x_moves = !x_edge, y_moves = !y_edge;
    // In a corner both coordinates are on an edge; one is freed by a coin toss at each try, so
    // both edges get searched.
    if (x_edge && y_edge) {
      if (random_below(2)) x_moves = true;
      else y_moves = true;
    }
    int16_t nx = x_moves ? place(x, last_x) : x;
    int16_t ny = y_moves ? place(y, last_y) : y;
    if (world.walk_groups_dirty) rebuild_walk_groups(world);
    if (get_walk_group(world, nx, ny, z) == group) {
      out_x = nx;
      out_y = ny;
      return;
    }
  }
  out_x = x;
  out_y = y;
}

namespace {

// A tile that lets its neighbours be seen: on the map, with a block, open to
// the surface and holding no liquid.
bool designation_is_open_and_dry(uint32_t d) { return !(d & DESIG_SUBTERRANEAN) && (d & DESIG_LIQUID_DEPTH) == 0; }

bool tile_is_open_and_dry(const map_blockst *block, int32_t lx, int32_t ly)
{
  return designation_is_open_and_dry(block->designation[lx][ly]);
}

bool neighbour_is_open_and_dry(worldst &world, const map_blockst *block, int32_t x, int32_t y, int32_t z)
{
  const int32_t bx = block->map_pos.x, by = block->map_pos.y;
  // Most neighbours lie in the tile's own block.
  if (z == block->map_pos.z && x >= bx && x < bx + 16 && y >= by && y < by + 16)
    return tile_is_open_and_dry(block, x - bx, y - by);
  // Beyond the map, or where there is no block, nothing is open, so the border itself reveals no
  // tile.
  if (x < 0 || y < 0 || z < 0 || x >= world.map_size_x || y >= world.map_size_y || z >= world.map_size_z) return false;
  const map_blockst *other = world.get_map_block(int16_t(x), int16_t(y), int16_t(z));
  return other && tile_is_open_and_dry(other, x & 15, y & 15);
}

}  // namespace

// Sets or clears DESIG_HIDDEN on every tile of the map's blocks. The first pass marks the blocks
// with an open, dry tile; the second settles whole blocks where it can and looks at single tiles
// elsewhere, queueing the seen ones that sight passes through for reveal_flood.
void reveal_from_surface(worldst &world)
{
  if (gametype == 0)
    for (feature_initst *feature : world.map_features.features)
      if (feature) feature->flags.clear_flag(4);
  flood_queuest &q = flood_queue;
  q.reset("");
  // Which blocks hold a tile open to the sky and dry: a block with none
  // around it, beside, above or below, is hidden whole without a look at
  // its tiles' neighbours. Most of a deep map is such rock. The grid is kept
  // between calls, so that a reveal allocates nothing once it has run.
  static std::vector<uint8_t> open_blocks;
  // Rounded up to whole blocks of 16 tiles: 48 tiles make 3 blocks, 50 make 4. A block is one
  // level deep, so z is not divided.
  const int32_t nbx = (world.map_size_x + 15) >> 4, nby = (world.map_size_y + 15) >> 4, nbz = world.map_size_z;
  // Clears the marks of the last call as well as sizing the grid; the lower bound keeps a negative
  // product from turning into a huge size.
  open_blocks.assign(size_t(std::max(0, nbx * nby * nbz)), 0);
  auto grid_index = [&](int32_t bx, int32_t by, int32_t bz) { return size_t(bx + nbx * (by + nby * bz)); };
  // Both passes over the blocks wait on memory more than they compute: the
  // blocks a few places ahead are asked for early.
  constexpr size_t AHEAD = 4;
  auto prefetch_block = [&](size_t i) {
    if (i < world.map_blocks.size()) {
      const map_blockst *b = world.map_blocks[i];
      __builtin_prefetch(&b->map_pos);
      __builtin_prefetch(&b->designation[0][0]);
    }
  };
  for (size_t i = 0; i < world.map_blocks.size(); ++i) {
    prefetch_block(i + AHEAD);
    const map_blockst *block = world.map_blocks[i];
    const int32_t bx = block->map_pos.x >> 4, by = block->map_pos.y >> 4, bz = block->map_pos.z;
    if (bx < 0 || by < 0 || bz < 0 || bx >= nbx || by >= nby || bz >= nbz) continue;
    uint8_t any = 0;
    for (int32_t lx = 0; lx < 16 && !any; ++lx)
      for (int32_t ly = 0; ly < 16; ++ly)
        if (tile_is_open_and_dry(block, lx, ly)) {
          any = 1;
          break;
        }
    open_blocks[grid_index(bx, by, bz)] = any;
  }
  // Covers every block a tile's sight test can reach: the nine on its level and those straight
  // above and below, since sight between levels stays in one column. A block outside the grid has
  // no mark and gets the full look.
  auto open_around = [&](const map_blockst *block) {
    const int32_t bx = block->map_pos.x >> 4, by = block->map_pos.y >> 4, bz = block->map_pos.z;
    if (bx < 0 || by < 0 || bz < 0 || bx >= nbx || by >= nby || bz >= nbz) return true;
    for (int32_t dx = -1; dx <= 1; ++dx)
      for (int32_t dy = -1; dy <= 1; ++dy) {
        const int32_t x = bx + dx, y = by + dy;
        if (x >= 0 && y >= 0 && x < nbx && y < nby && open_blocks[grid_index(x, y, bz)]) return true;
      }
    return (bz > 0 && open_blocks[grid_index(bx, by, bz - 1)]) || (bz + 1 < nbz && open_blocks[grid_index(bx, by, bz + 1)]);
  };
  int32_t queued = 0;
  // Starts only when the grid is complete, because a block's neighbours may come anywhere in the
  // list. The blocks' own order does not matter, as this pass changes only the hidden bit and the
  // openness test does not read it.
  for (size_t i = world.map_blocks.size(); i-- > 0;) {
    if (i >= AHEAD) prefetch_block(i - AHEAD);
    map_blockst *block = world.map_blocks[i];
    if (!open_around(block)) {
      for (auto &column : block->designation)
        for (uint32_t &d : column) d |= DESIG_HIDDEN;
      continue;
    }
    // A block open to the sky throughout is seen whole: the common case
    // above ground, settled without a look at any neighbour.
    bool all_open = true;
    for (const auto &column : block->designation)
      for (const uint32_t d : column) all_open &= designation_is_open_and_dry(d);
    if (all_open) {
      for (auto &column : block->designation)
        for (uint32_t &d : column) d &= ~DESIG_HIDDEN;
      continue;
    }
    const int32_t z = block->map_pos.z;
    map_blockst *above = world.get_map_block(block->map_pos.x, block->map_pos.y, int16_t(z + 1));
    map_blockst *below = world.get_map_block(block->map_pos.x, block->map_pos.y, int16_t(z - 1));
    for (int32_t lx = 0; lx < 16; ++lx)
      for (int32_t ly = 0; ly < 16; ++ly) {
        uint32_t &d = block->designation[lx][ly];
        if (tile_is_open_and_dry(block, lx, ly)) {
          d &= ~DESIG_HIDDEN;
          continue;
        }
        const int32_t x = block->map_pos.x + lx, y = block->map_pos.y + ly;
        bool seen = false;
        for (int32_t dx = -1; dx <= 1 && !seen; ++dx)
          for (int32_t dy = -1; dy <= 1 && !seen; ++dy)
            if ((dx || dy) && neighbour_is_open_and_dry(world, block, x + dx, y + dy, z)) seen = true;
        // What separates two levels belongs to the upper tile: looking down, this tile's type must
        // let sight through; looking up, the type of the tile above must.
        if (!seen && below && block->tiletype_lets_through(int16_t(lx), int16_t(ly), true, true, false, 0))
          seen = tile_is_open_and_dry(below, lx, ly);
        if (!seen && above && above->tiletype_lets_through(int16_t(lx), int16_t(ly), true, true, false, 0))
          seen = tile_is_open_and_dry(above, lx, ly);
        if (!seen) {
          d |= DESIG_HIDDEN;
          continue;
        }
        d &= ~DESIG_HIDDEN;
        // Only tiles the queue accepted are counted. Open tiles never get here, so the seeds are
        // the covered or wet tiles at the rim of the open area.
        if (tile_passes_reveal(block->tiletype[lx][ly]) && q.push_current(int16_t(x), int16_t(y), int16_t(z)))
          ++queued;
      }
  }
  // Without seeds there is nothing to spread from; otherwise reveal_flood goes on from the queue's
  // current layer.
  if (queued == 0) return;
  reveal_flood(world, false, gametype == 8 ? 10000 : 60);
}

#include "world/path_landmarks.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <queue>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "world/map_block.h"
#include "world/path_moves.h"
#include "world/standing.h"
#include "world/tiletype.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr int32_t LANDMARKS = 8;
constexpr size_t LEVEL_LINK_LIMIT = 64;
// The least a step between levels costs on the looser map.
constexpr int32_t LINK_COST = 256;
constexpr int64_t ESTIMATE_LIMIT = 100000000;
constexpr uint32_t UNREACHED = 0xFFFFFFFFu;
// A tile the search expands asks far more than one of the making's floods
// does (every neighbour's moves and standing), so plain work is weighed up.
constexpr int64_t PLAIN_WORK_WEIGHT = 4;

struct landmark_storest {
  // `valid`: the distances made so far answer for the map as it is;
  // `making`: fewer than all landmarks are made yet, `next` the next one.
  bool valid = false, making = false;
  map_posst next{-1, -1, -1};
  const worldst *world = nullptr;
  int32_t bx = 0, by = 0, bz = 0;
  size_t blocks = 0;
  // Per block of the map index: its slot in `dist`, -1 without walkable tiles.
  std::vector<int32_t> slot;
  // By slot, tile (x * 16 + y) and landmark.
  std::vector<uint32_t> dist;
  int32_t count = 0;
  int64_t tiles = 0;
  // Work of the searches since the last change or the last landmark made.
  int64_t plain_work = 0;

  // The links between levels by level: each link's tile on the level and
  // its other end one level up or down. A level with more than
  // LEVEL_LINK_LIMIT links keeps none (`crowded`): there a bound over every
  // link would cost more than it saves.
  struct linkst {
    map_posst here, there;
  };
  std::vector<std::vector<linkst>> links;
  std::vector<uint8_t> crowded;

  // The running search's use.
  bool active = false;
  uint32_t target[LANDMARKS] = {};
  int32_t scale = 1;
  map_posst start;
  // By level, for the running search: the least cost from the start to each
  // link's far end plus the link itself, made when the level is first asked
  // (`level_search` equal to `search`).
  std::vector<std::vector<int32_t>> to_link;
  std::vector<uint32_t> level_search;
  uint32_t search = 0;
  // The start's own level's links priced the other way: the start to the
  // link's tile plus the link, to be added to the far end's estimate.
  std::vector<int32_t> from_start;
};

landmark_storest store;

size_t block_index(const landmark_storest &s, int32_t x, int32_t y, int32_t z)
{
  return ((size_t)(x >> 4) * (size_t)s.by + (size_t)(y >> 4)) * (size_t)s.bz + (size_t)z;
}

// The tile's landmark distances, null where the set has none.
const uint32_t *distances_at(const landmark_storest &s, int32_t x, int32_t y, int32_t z)
{
  if (x < 0 || y < 0 || z < 0 || x >= s.bx * 16 || y >= s.by * 16 || z >= s.bz) return nullptr;
  const int32_t sl = s.slot[block_index(s, x, y, z)];
  if (sl < 0) return nullptr;
  return &s.dist[((size_t)sl * 256 + (size_t)((x & 15) * 16 + (y & 15))) * LANDMARKS];
}

bool landmark_goes_up(uint16_t t) { return tiletype_is_up_stair(t) || tiletype_is_up_down_stair(t); }
bool landmark_goes_down(uint16_t t) { return tiletype_is_down_stair(t) || tiletype_is_up_down_stair(t); }

// The looser map's link between `lower` and `upper` one level above it: a
// stair going up under one going down, or a ramp with open space over it
// below a tile whose own ground beside the ramp is solid. The floors'
// openings are not asked, so every walker's link between levels is one.
bool links_levels(const worldst &world, const map_posst &lower, const map_posst &upper)
{
  const uint16_t low = world.get_tiletype(lower.x, lower.y, lower.z);
  if (lower.x == upper.x && lower.y == upper.y) return landmark_goes_up(low) && landmark_goes_down(world.get_tiletype(upper.x, upper.y, upper.z));
  return is_tiletype_family_e(low) && tiletype_is_open_space(world.get_tiletype(lower.x, lower.y, upper.z)) &&
         tiletype_is_solid(world.get_tiletype(upper.x, upper.y, lower.z));
}

struct landmark_makerst {
  worldst &world;
  landmark_storest &s;

  bool node(int32_t x, int32_t y, int32_t z) const { return distances_at(s, x, y, z) != nullptr && grouped(x, y, z); }
  bool grouped(int32_t x, int32_t y, int32_t z) const
  {
    const map_blockst *b = world.get_map_block((int16_t)x, (int16_t)y, (int16_t)z);
    return b && b->walk_group[x & 15][y & 15] > 0;
  }

  uint32_t index_of(int32_t x, int32_t y, int32_t z) const
  {
    return (uint32_t)(block_index(s, x, y, z) * 256 + (size_t)((x & 15) * 16 + (y & 15)));
  }
  map_posst pos_of(uint32_t index) const
  {
    const size_t b = index / 256, t = index % 256;
    const int32_t z = (int32_t)(b % (size_t)s.bz), by = (int32_t)(b / (size_t)s.bz % (size_t)s.by),
                  bx = (int32_t)(b / (size_t)s.bz / (size_t)s.by);
    return {(int16_t)(bx * 16 + (int32_t)(t / 16)), (int16_t)(by * 16 + (int32_t)(t % 16)), (int16_t)z};
  }

  // The cheapest looser-map cost from `from` to every tile, into landmark k.
  void flood(const map_posst &from, int32_t k)
  {
    using entry = uint64_t;  // cost above, tile index below
    std::priority_queue<entry, std::vector<entry>, std::greater<entry>> open;
    auto at = [&](const map_posst &p) -> uint32_t & {
      return const_cast<uint32_t *>(distances_at(s, p.x, p.y, p.z))[k];
    };
    at(from) = 0;
    open.push((uint64_t)index_of(from.x, from.y, from.z));
    while (!open.empty()) {
      const entry e = open.top();
      open.pop();
      const uint32_t cost = (uint32_t)(e >> 32);
      const map_posst a = pos_of((uint32_t)e);
      if (at(a) != cost) continue;
      // The levels around are looked at only where the tile's own type (and
      // the ground under it) lets a link start: up from a stair going up or
      // a ramp, down from a stair going down or onto a ramp beside the solid
      // ground under the tile.
      const uint16_t type = world.get_tiletype(a.x, a.y, a.z);
      const bool ramp = is_tiletype_family_e(type);
      const bool up = ramp || landmark_goes_up(type);
      const bool down_straight = landmark_goes_down(type);
      const bool down_ramps = tiletype_is_solid(world.get_tiletype(a.x, a.y, (int16_t)(a.z - 1)));
      for (int32_t dz = -1; dz <= 1; ++dz)
        for (int32_t dx = -1; dx <= 1; ++dx)
          for (int32_t dy = -1; dy <= 1; ++dy) {
            if (!dx && !dy && !dz) continue;
            if (dz > 0 && !up) continue;
            if (dz < 0 && !(dx || dy ? down_ramps : down_straight)) continue;
            const map_posst b{(int16_t)(a.x + dx), (int16_t)(a.y + dy), (int16_t)(a.z + dz)};
            if (!node(b.x, b.y, b.z)) continue;
            if (dz > 0 && !links_levels(world, a, b)) continue;
            if (dz < 0 && !links_levels(world, b, a)) continue;
            const uint32_t next = cost + ((dx && dy) ? 362u : 256u);
            uint32_t &known = at(b);
            if (next < known) {
              known = next;
              open.push(((uint64_t)next << 32) | index_of(b.x, b.y, b.z));
            }
          }
    }
  }

  void collect_links()
  {
    s.links.assign((size_t)s.bz, {});
    s.crowded.assign((size_t)s.bz, 0);
    for (map_blockst *b : world.map_blocks) {
      const int32_t z = b->map_pos.z;
      if (z + 1 >= s.bz) continue;
      for (int lx = 0; lx < 16; ++lx)
        for (int ly = 0; ly < 16; ++ly) {
          if (!b->walk_group[lx][ly]) continue;
          const map_posst a{(int16_t)(b->map_pos.x + lx), (int16_t)(b->map_pos.y + ly), (int16_t)z};
          for (int32_t dx = -1; dx <= 1; ++dx)
            for (int32_t dy = -1; dy <= 1; ++dy) {
              const map_posst up{(int16_t)(a.x + dx), (int16_t)(a.y + dy), (int16_t)(z + 1)};
              if (!node(up.x, up.y, up.z) || !links_levels(world, a, up)) continue;
              for (const auto &[level, here, there] : {std::tuple{z, a, up}, std::tuple{z + 1, up, a}}) {
                if (s.crowded[(size_t)level]) continue;
                std::vector<landmark_storest::linkst> &list = s.links[(size_t)level];
                list.push_back({here, there});
                if (list.size() > LEVEL_LINK_LIMIT) {
                  list.clear();
                  list.shrink_to_fit();
                  s.crowded[(size_t)level] = 1;
                }
              }
            }
        }
    }
  }

  // Lays out the distances for the map and finds the first landmark, in the
  // largest walk group.
  void start()
  {
    s.world = &world;
    s.bx = world.block_count_x;
    s.by = world.block_count_y;
    s.bz = world.block_count_z;
    s.blocks = world.map_blocks.size();
    s.slot.assign((size_t)s.bx * (size_t)s.by * (size_t)s.bz, -1);
    s.tiles = 0;
    std::unordered_map<uint32_t, int64_t> sizes;
    int32_t slots = 0;
    for (map_blockst *b : world.map_blocks) {
      bool any = false;
      for (int lx = 0; lx < 16; ++lx)
        for (int ly = 0; ly < 16; ++ly)
          if (const uint32_t g = b->walk_group[lx][ly]) {
            any = true;
            ++sizes[g];
            ++s.tiles;
          }
      if (any) s.slot[block_index(s, b->map_pos.x, b->map_pos.y, b->map_pos.z)] = slots++;
    }
    s.dist.assign((size_t)slots * 256 * LANDMARKS, UNREACHED);
    s.count = 0;
    collect_links();
    s.valid = true;
    s.making = false;
    uint32_t largest = 0;
    int64_t largest_size = 0;
    for (const auto &[g, n] : sizes)
      if (n > largest_size || (n == largest_size && g < largest)) largest = g, largest_size = n;
    if (!largest) return;
    s.next = {-1, -1, -1};
    for (map_blockst *b : world.map_blocks) {
      for (int lx = 0; lx < 16 && s.next.x < 0; ++lx)
        for (int ly = 0; ly < 16 && s.next.x < 0; ++ly)
          if (b->walk_group[lx][ly] == largest)
            s.next = {(int16_t)(b->map_pos.x + lx), (int16_t)(b->map_pos.y + ly), b->map_pos.z};
      if (s.next.x >= 0) break;
    }
    s.making = s.next.x >= 0;
  }

  // Makes the next landmark's distances and picks the one after it: the
  // tile farthest from all those made.
  void step()
  {
    if (!s.making) return;
    const int32_t k = s.count;
    flood(s.next, k);
    s.count = k + 1;
    uint32_t farthest = 0;
    map_posst pick{-1, -1, -1};
    for (map_blockst *b : world.map_blocks) {
      const uint32_t *d0 = distances_at(s, b->map_pos.x, b->map_pos.y, b->map_pos.z);
      if (!d0) continue;
      for (int t = 0; t < 256; ++t) {
        const uint32_t *d = d0 + (size_t)t * LANDMARKS;
        uint32_t nearest = UNREACHED;
        for (int32_t j = 0; j <= k; ++j) nearest = std::min(nearest, d[j]);
        if (nearest != UNREACHED && nearest > farthest) {
          farthest = nearest;
          pick = {(int16_t)(b->map_pos.x + t / 16), (int16_t)(b->map_pos.y + t % 16), b->map_pos.z};
        }
      }
    }
    s.next = pick;
    s.making = pick.x >= 0 && s.count < LANDMARKS;
  }
};

bool matches_map(const landmark_storest &s, const worldst &world)
{
  return s.world == &world && s.bx == world.block_count_x && s.by == world.block_count_y &&
         s.bz == world.block_count_z && s.blocks == world.map_blocks.size();
}

}  // namespace

void path_landmarks_invalidate()
{
  // The work that counts toward making them again is the work since the
  // last change.
  store.valid = store.making = false;
  store.count = 0;
  store.plain_work = 0;
}

void prepare_path_landmarks(worldst &world)
{
  get_walk_group(world, 0, 0, 0);  // any due relabelling first
  landmark_makerst maker{world, store};
  maker.start();
  while (store.making) maker.step();
  store.plain_work = 0;
}

bool path_landmarks_apply(uint32_t flags, bool leap, bool climb, int32_t node_limit)
{
  // Walkers that may stand off the walk groups, or change level by other
  // means than stairs and ramps, may take links the looser map lacks. A
  // search bounded by tiles keeps the plain estimate, so that where the bound
  // stops it stays as it was.
  constexpr uint32_t BEYOND = MOVE_LEVEL_CHANGING | MOVE_ANYWHERE | MOVE_SKIP_WALK_GROUP | MOVE_FLOOR_SKIPS_WALK_GROUP;
  return !(flags & BEYOND) && !leap && !climb && node_limit <= 0;
}

bool path_landmarks_begin(worldst &world, const map_posst &target, uint32_t flags)
{
  store.active = false;
  if (world.walk_groups_dirty) return false;
  if (store.valid && !matches_map(store, world)) path_landmarks_invalidate();
  // One landmark at a time, each once the searches since the last have done
  // about the work of its flood, so that no single search carries the whole
  // making.
  if (!store.valid || store.making) {
    const int64_t flood_cost = store.valid ? store.tiles : (int64_t)world.map_blocks.size() * 64;
    if (store.plain_work * PLAIN_WORK_WEIGHT >= flood_cost) {
      landmark_makerst maker{world, store};
      if (!store.valid) maker.start();
      maker.step();
      store.plain_work = 0;
    }
  }
  if (!store.valid || store.count == 0) return false;
  const uint32_t *d = distances_at(store, target.x, target.y, target.z);
  const map_blockst *b = world.get_map_block(target.x, target.y, target.z);
  if (!d || !b || b->walk_group[target.x & 15][target.y & 15] == 0) return false;
  // The looser map prices steps without traffic: with traffic counted, every
  // step costs at least the cheapest traffic cost times that.
  int32_t scale = 1;
  if (flags & MOVE_COUNTS_TRAFFIC) {
    scale = least_traffic_cost();
    if (scale <= 0) return false;
  }
  for (int32_t k = 0; k < LANDMARKS; ++k) store.target[k] = d[k];
  store.scale = scale;
  store.start = target;
  store.to_link.resize(store.links.size());
  store.level_search.resize(store.links.size(), 0);
  if (++store.search == 0) {
    std::fill(store.level_search.begin(), store.level_search.end(), 0);
    store.search = 1;
  }
  store.from_start.clear();
  for (const landmark_storest::linkst &l : store.links[(size_t)target.z])
    store.from_start.push_back(path_estimate(target, l.here) + LINK_COST);
  store.active = true;
  return true;
}

void path_landmarks_end(int32_t expanded)
{
  store.active = false;
  if (!store.valid || store.making) store.plain_work += expanded;
}

bool path_landmarks_active() { return store.active; }

int32_t path_landmark_estimate(const map_posst &tile)
{
  if (!store.active) return 0;
  const uint32_t *d = distances_at(store, tile.x, tile.y, tile.z);
  if (!d) return 0;
  uint32_t best = 0;
  for (int32_t k = 0; k < store.count; ++k) {
    const uint32_t a = d[k], b = store.target[k];
    if (a == UNREACHED || b == UNREACHED) continue;
    best = std::max(best, a > b ? a - b : b - a);
  }
  // A route between levels leaves the start's level by one of its links and
  // reaches the tile's level by one of that level's: either way it costs at
  // least the dearest of the two bounds over the links.
  const map_posst &start = store.start;
  if (tile.z != start.z) {
    const size_t z = (size_t)tile.z;
    if (!store.crowded[z]) {
      const std::vector<landmark_storest::linkst> &links = store.links[z];
      std::vector<int32_t> &costs = store.to_link[z];
      if (store.level_search[z] != store.search) {
        store.level_search[z] = store.search;
        costs.clear();
        for (const landmark_storest::linkst &l : links) costs.push_back(path_estimate(start, l.there) + LINK_COST);
      }
      int64_t least = INT32_MAX;
      for (size_t i = 0; i < links.size(); ++i)
        least = std::min<int64_t>(least, costs[i] + path_estimate(links[i].here, tile));
      // No link at all proves the tile out of reach; it is left to the
      // search to find that out.
      if (least != INT32_MAX) best = (uint32_t)std::max<int64_t>(best, least);
    }
    if (!store.crowded[(size_t)start.z]) {
      const std::vector<landmark_storest::linkst> &links = store.links[(size_t)start.z];
      int64_t least = INT32_MAX;
      for (size_t i = 0; i < links.size(); ++i)
        least = std::min<int64_t>(least, store.from_start[i] + path_estimate(links[i].there, tile));
      if (least != INT32_MAX) best = (uint32_t)std::max<int64_t>(best, least);
    }
  }
  const int64_t scaled = (int64_t)best * store.scale;
  // Route costs sit on the cost generation in 32 bits: the estimate stays
  // well inside what the open list's keys can add.
  return (int32_t)std::min<int64_t>(scaled, ESTIMATE_LIMIT);
}

int32_t path_landmark_count() { return store.valid ? store.count : 0; }
int64_t path_landmark_tiles() { return store.valid ? store.tiles : 0; }

// Step 10 of an embark tile build: the minerals of each level's layer, one
// large cluster, one to three veins and ten small clusters or single tiles,
// with minerals nested inside veins and clusters. A mineral tile becomes wall
// 436 and each touched block gets a mineral event naming the inorganic.
#include <cmath>
#include <cstring>
#include <vector>

#include "core/random.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/world.h"
#include "worldgen/local_map/course_routines.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/world_geography.h"

namespace {

// Replaces wall tiles with mineral, level by level. place_minerals gathers the 3 by 3 blocks of a
// level and asks place_mineral_veins for a large cluster, then veins, then small deposits. Such a
// call draws one of the layer's deposits by weight, marks its tiles through a mineral_placementst,
// and records them as block events before it calls itself for minerals hosted by the one just
// placed. Both orders matter: clusters take only plain walls while veins may cross mineral, and a
// nested vein looks for its host among the events already recorded.
constexpr uint32_t VEIN_FLAG_CLUSTER = 2, VEIN_FLAG_VEIN = 4, VEIN_FLAG_SMALL = 8, VEIN_FLAG_ONE = 16;

// Walls that a vein or small deposit may replace. It includes 436, already mineral, which is what
// lets a nested deposit take over tiles of its host; the cluster test below leaves 436 out.
bool is_vein_wall(uint16_t t) { return t == 215 || t == 261 || t == 327 || t == 331 || t == 436; }
bool is_cluster_wall(uint16_t t) { return t == 215 || t == 261 || t == 327 || t == 331; }
uint32_t draw() { return random_draw(); }
// True for about half of the draws, with draws below 2^31.
bool coin_skips() { return draw() >= 1073741824u; }

// Gathers one deposit's tiles over the 3 by 3 blocks. The blocks are borrowed and may be null.
// make_mineral changes the tiles and fills mask, and add_events has to come last, as it turns the
// finished mask into events.
struct mineral_placementst {
  worldst &world;
  const world_geo_layerst &layer;
  map_blockst *(&blocks)[3][3];
  int32_t local_z;
  int32_t x0, y0, x1, y1;
  // One 16-bit row for each y of a block, with bit x for the tile: local x 5, y 3 sets 32 in row
  // 3.
  uint16_t mask[3][3][16] = {};

  mineral_placementst(worldst &w, const world_geo_layerst &l, map_blockst *(&b)[3][3], int32_t z)
      : world(w), layer(l), blocks(b), local_z(z)
  {
    const map_blockst *first = nullptr;
    for (auto &column : blocks)
      for (map_blockst *block : column)
        if (block && !first) first = block;
    x0 = y0 = 0;
    if (blocks[0][0]) x0 = blocks[0][0]->map_pos.x, y0 = blocks[0][0]->map_pos.y;
    else if (first) x0 = first->map_pos.x & ~15, y0 = first->map_pos.y & ~15;
    x1 = x0 + 48, y1 = y0 + 48;
  }

  map_blockst *block_at(int32_t x, int32_t y, int32_t &bi, int32_t &bj) const
  {
    if (x < x0 || y < y0 || x >= x1 || y >= y1) return nullptr;
    bi = (x - x0) >> 4, bj = (y - y0) >> 4;
    return blocks[bi][bj];
  }

  // Answers true only if the tile was converted. It refuses positions off the blocks, walls of the
  // wrong sort and, where a host event is given, tiles the host does not cover; a null host sets
  // no limit.
  bool make_mineral(int32_t x, int32_t y, bool cluster, const block_square_event_mineralst *const (&parents)[3][3])
  {
    int32_t bi = 0, bj = 0;
    map_blockst *block = block_at(x, y, bi, bj);
    if (!block) return false;
    uint16_t &t = block->tiletype[x & 15][y & 15];
    if (cluster ? !is_cluster_wall(t) : !is_vein_wall(t)) return false;
    if (const block_square_event_mineralst *p = parents[bi][bj])
      if (!p->covers(int16_t(x & 15), int16_t(y & 15))) return false;
    t = 436;
    mask[bi][bj][y & 15] |= uint16_t(1u << (x & 15));
    return true;
  }

  void add_events(int32_t inorganic, uint32_t flag)
  {
    for (int32_t i = 0; i < 3; ++i)
      for (int32_t j = 0; j < 3; ++j) {
        if (!blocks[i][j]) continue;
        bool any = false;
        for (uint16_t row : mask[i][j]) any = any || row != 0;
        if (!any) continue;
        auto *ev = new block_square_event_mineralst();
        ev->inorganic = inorganic;
        std::memcpy(ev->rows, mask[i][j], sizeof(ev->rows));
        ev->vein_flags = flag;
        blocks[i][j]->block_events.push_back(ev);
      }
  }
};

}  // namespace

bool place_mineral_veins(worldst &world, const world_geo_layerst &layer, map_blockst *(&blocks)[3][3], int32_t parent,
                         int32_t start_x, int32_t start_y, int32_t local_z, int32_t kind)
{
  const size_t count = std::min({layer.vein_material.size(), layer.vein_host.size(), layer.vein_type.size(),
                                  layer.vein_depth_factor.size()});
  std::vector<int32_t> candidates, sums;
  int32_t sum = 0;
  for (size_t i = 0; i < count; ++i) {
    const int32_t type = layer.vein_type[i];
    // kind is the request and type the deposit: 0 asks for large clusters (2), 1 for veins (1), 2
    // for small clusters or single tiles (3, 4) and 3 for single tiles only (4). The host must
    // match too, with -1 for the layer itself.
    const bool allowed = (kind == 0 && type == 2) || (kind == 1 && type == 1) || (kind == 2 && (type == 3 || type == 4)) ||
                         (kind == 3 && type == 4);
    if (!allowed || layer.vein_host[i] != parent) continue;
    sum += layer.vein_depth_factor[i];
    candidates.push_back(int32_t(i));
    sums.push_back(sum);
  }
  if (sum == 0) return false;
  // Nesting follows the parent links; a damaged layer whose links loop must
  // not recurse without end.
  static thread_local int32_t nesting = 0;
  // Tested before the guard exists, so a refused call leaves the counter alone; past this point
  // the guard lowers it again on every return.
  if (nesting >= 8) return false;
  struct nesting_guardst {
    nesting_guardst() { ++nesting; }
    ~nesting_guardst() { --nesting; }
  } guard;
  // Weighted pick over running sums: weights 5, 3 and 2 give sums 5, 8 and 10, and k = 6 passes 5
  // and stops at 8, the second candidate. k stays below the last sum, so the loop ends in range.
  const int32_t k = int32_t(random_below(uint32_t(sum)));
  size_t pick = 0;
  while (sums[pick] <= k) ++pick;
  const int32_t chosen = candidates[pick];
  const int32_t inorganic = layer.vein_material[size_t(chosen)];
  mineral_placementst m(world, layer, blocks, local_z);
  const block_square_event_mineralst *no_parents[3][3] = {};
  auto drawn_start = [&](int32_t &x, int32_t &y) {
    x = m.x0 + 1 + int32_t(random_below(uint32_t(m.x1 - m.x0 - 2)));
    y = m.y0 + 1 + int32_t(random_below(uint32_t(m.y1 - m.y0 - 2)));
  };
  std::vector<int16_t> line_x, line_y;
  std::vector<std::pair<int32_t, int32_t>> nested;
  switch (layer.vein_type[size_t(chosen)]) {
  case 1: {
    int32_t x = start_x, y = start_y;
    if (start_x == -30000) drawn_start(x, y);
    int32_t dx = 0, dy = 0;
    const uint32_t q = draw() / 536870912u;
    const int32_t r3 = int32_t(draw() / 715827883u) - 1;
    if (q == 0) dx = 1, dy = r3;
    else if (q == 1) dx = -1, dy = r3;
    else if (q == 2) dy = 1, dx = r3;
    else dy = -1, dx = r3;
    const block_square_event_mineralst *parents[3][3] = {};
    if (parent != -1)
      for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j)
          if (blocks[i][j])
            for (block_square_eventst *ev : blocks[i][j]->block_events)
              if (auto *mineral = block_event_as<block_square_event_mineralst>(ev)) {
                parents[i][j] = mineral;
                break;
              }
    static const int32_t around[5][2] = {{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}};
    for (int32_t segment = 0; segment < 10; ++segment) {
      // A segment moves 2 to 6 tiles along its heading: with dx = 1 that is 4 - 2 plus 0 to 4.
      // Crossing the margin pulls the end back and turns the heading inward.
      int32_t nx = x + 4 * dx - 2 + int32_t(draw() / 429496730u);
      int32_t ny = y + 4 * dy - 2 + int32_t(draw() / 429496730u);
      if (nx < m.x0 + 1) nx = m.x0 + 1, dx = 1;
      if (nx > m.x1 - 2) nx = m.x1 - 2, dx = -1;
      if (ny < m.y0 + 1) ny = m.y0 + 1, dy = 1;
      if (ny > m.y1 - 2) ny = m.y1 - 2, dy = -1;
      straight_line_points(nullptr, line_x, line_y, int16_t(x), int16_t(y), int16_t(nx), int16_t(ny));
      for (size_t i = 0; i < line_x.size(); ++i)
        for (const auto &o : around) {
          if ((o[0] != 0 || o[1] != 0) && coin_skips()) continue;
          const int32_t tx = line_x[i] + o[0], ty = line_y[i] + o[1];
          if (m.make_mineral(tx, ty, false, parents) && draw() <= 21474836u) nested.emplace_back(tx, ty);
        }
      x = nx, y = ny;
    }
    m.add_events(inorganic, VEIN_FLAG_VEIN);
    for (const auto &n : nested) place_mineral_veins(world, layer, blocks, chosen, n.first, n.second, local_z, 2);
    break;
  }
  case 2: {
    // Half-widths of a circle of radius 24, halved again: 12 at the middle, 10 at k2 = 12 (20 / 2)
    // and 0 at k2 = 0, so the cluster narrows towards both ends.
    int32_t half[48];
    for (int32_t k2 = 0; k2 < 48; ++k2)
      half[k2] = int32_t(std::floor(std::sqrt(double(576 - (k2 - 24) * (k2 - 24))))) / 2;
    const bool north_south = draw() < 1073741824u;
    const uint32_t r1 = draw(), r2 = draw(), r3 = draw(), r4 = draw();
    // The lens along its main axis a, across it b.
    const int32_t a0 = north_south ? m.y0 : m.x0, a1 = north_south ? m.y1 : m.x1;
    const int32_t b0 = north_south ? m.x0 : m.y0;
    const int32_t as = a0 + int32_t(r1 / 536870912u), ae = a1 - int32_t(r2 / 536870912u);
    // The axis starts and ends 12 to 35 tiles across. With a half-width of at most 12 the lens
    // reaches from 0 to 46 at the widest and stays on the blocks.
    const int32_t bs = b0 + 12 + int32_t(r4 / 89478486u), be = b0 + 12 + int32_t(r3 / 89478486u);
    if (north_south)
      straight_line_points(nullptr, line_x, line_y, int16_t(bs), int16_t(as), int16_t(be), int16_t(ae));
    else
      straight_line_points(nullptr, line_x, line_y, int16_t(as), int16_t(bs), int16_t(ae), int16_t(be));
    for (int32_t a = as; a < ae; ++a) {
      int32_t c = bs;
      for (size_t i = 0; i < line_x.size(); ++i)
        if ((north_south ? line_y[i] : line_x[i]) == a) {
          c = north_south ? line_x[i] : line_y[i];
          break;
        }
      const int32_t w = half[std::clamp(a - a0, 0, 47)];
      for (int32_t b = c - w; b <= c + w - 1; ++b) {
        // Both edge tiles, and the first and last three rows along the axis, lose about half their
        // tiles, which roughens the outline.
        if (b == c - w) {
          if (coin_skips()) continue;
        } else if (b == c + w - 1) {
          if (coin_skips()) continue;
        } else if (a <= as + 2) {
          if (coin_skips()) continue;
        } else if (a >= ae - 3) {
          if (coin_skips()) continue;
        }
        const int32_t tx = north_south ? b : a, ty = north_south ? a : b;
        if (m.make_mineral(tx, ty, true, no_parents) && draw() <= 10737418u) nested.emplace_back(tx, ty);
      }
    }
    m.add_events(inorganic, VEIN_FLAG_CLUSTER);
    for (const auto &n : nested) place_mineral_veins(world, layer, blocks, chosen, n.first, n.second, local_z, 2);
    // One vein hosted by the cluster is asked for in the middle block, at offset 16 to 31 on each
    // axis.
    const int32_t cy = m.y0 + 16 + int32_t(draw() / 134217728u);
    const int32_t cx = m.x0 + 16 + int32_t(draw() / 134217728u);
    place_mineral_veins(world, layer, blocks, chosen, cx, cy, local_z, 1);
    break;
  }
  case 3: {
    int32_t x = start_x, y = start_y;
    if (start_x == -30000) drawn_start(x, y);
    x = std::clamp(x, m.x0 + 1, m.x1 - 2);
    y = std::clamp(y, m.y0 + 1, m.y1 - 2);
    for (int32_t tx = x - 1; tx <= x + 1; ++tx)
      for (int32_t ty = y - 1; ty <= y + 1; ++ty) {
        const bool corner = tx != x && ty != y, centre = tx == x && ty == y;
        // Corners are tried about one time in three, sides two in three and the centre every time,
        // for about 5 tiles on average.
        if (corner && draw() >= 715827883u) continue;
        if (!corner && !centre && draw() < 715827883u) continue;
        m.make_mineral(tx, ty, false, no_parents);
      }
    m.add_events(inorganic, VEIN_FLAG_SMALL);
    place_mineral_veins(world, layer, blocks, chosen, x, y, local_z, 3);
    break;
  }
  default: {
    int32_t x = start_x, y = start_y;
    if (start_x == -30000) drawn_start(x, y);
    if (m.make_mineral(x, y, false, no_parents)) m.add_events(inorganic, VEIN_FLAG_ONE);
    break;
  }
  }
  // True means a deposit was drawn, even if no wall could take it.
  return true;
}

void place_minerals(embark_buildst &build)
{
  const embark_surveyst &sv = build.survey;
  if (!sv.centre_stack || build.layers.met_underworld || sv.centre_stack->layers.empty()) return;
  const embark_neighbourst &own = sv.neighbours[4];
  for (int32_t z = build.extent.z_low; z <= build.extent.z_high && z <= own.elevation; ++z) {
    const int32_t lz = z - build.world.region_z;
    map_blockst *blocks[3][3] = {};
    for (int32_t i = 0; i < 3; ++i)
      for (int32_t j = 0; j < 3; ++j)
        blocks[i][j] = build.world.get_map_block(int16_t(sv.origin_x + 16 * i), int16_t(sv.origin_y + 16 * j), int16_t(lz));
    int32_t l = int32_t(sv.centre_stack->layers.size()) - 1;
    for (int32_t k = 0; k < own.layer_count; ++k)
      if (z >= own.layer_bottom[k]) {
        l = k;
        break;
      }
    if (l < 0 || size_t(l) >= sv.centre_stack->layers.size()) continue;
    const world_geo_layerst &layer = *sv.centre_stack->layers[size_t(l)];
    place_mineral_veins(build.world, layer, blocks, -1, -30000, -30000, lz, 0);
    // The second draw overrides the first, giving about 66 percent three veins, 33 percent two and
    // 1 percent one.
    int32_t veins = 3;
    if (random_below(3) == 0) veins = 2;
    if (random_below(100) == 0) veins = 1;
    for (int32_t v = 0; v < veins; ++v) place_mineral_veins(build.world, layer, blocks, -1, -30000, -30000, lz, 1);
    for (int32_t s = 0; s < 10; ++s) place_mineral_veins(build.world, layer, blocks, -1, -30000, -30000, lz, 2);
  }
}

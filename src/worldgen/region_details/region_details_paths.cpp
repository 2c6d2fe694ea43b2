// Laying a world construction across one square's mid-level tiles: a
// breadth-first flood from the start, the reached end tile nearest the aimed
// line, and a random walk back that only steps nearer the start.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/random.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

struct tile_pointst {
  int16_t x = 0, y = 0;
};

struct path_searchst {
  const world_datast &data;
  region_detailsst &r;
  int32_t sx, sy, strictness;
  bool tunnel;
  const int16_t *cost_map;

  bool is_start(int32_t x, int32_t y) const { return x == sx && y == sy; }

  // cost_map holds 256 entries indexed x * 16 + y, and a null map counts as cost 0. The dearer of
  // the map and the river class wins, so the map can add cost but never cancel a crossing.
  int32_t cost(int32_t x, int32_t y) const
  {
    const int32_t given = cost_map ? cost_map[x * 16 + y] : 0;
    return std::max<int32_t>(given, river_crossing_class(r, x, y, tunnel));
  }

  bool wet(int32_t x, int32_t y) const
  {
    int16_t bx = 0, by = 0;
    get_midmap_effective_coords(data, r, bx, by, x, y);
    const int32_t biome = data.get_biome_type(bx, by);
    return tunnel ? biome != 0 : biome >= 27 && biome <= 47;
  }

  // Strictness 0 takes only tiles of cost 0. Strictness 1 and 2 take a tile of cost 1, but not two
  // costed tiles in a row: 0 to 1 passes, 1 to 1 is refused. From 3 on, cost refuses nothing.
  bool refused_by_cost(int32_t here, int32_t there) const
  {
    if (strictness == 0) return there > 0;
    if (strictness == 1 || strictness == 2) return there > 1 || (here > 0 && there > 0);
    return false;
  }
};

}  // namespace

// Returns 0 for a free tile, 1 where a river runs straight through, and 2 for a site tile, bend,
// fork or river end. Tunnel mode ignores rivers but still sees sites.
int16_t river_crossing_class(const region_detailsst &d, int32_t x, int32_t y, bool tunnel_mode)
{
  if (d.tile_flags[x][y] & MID_TILE_IN_SITE) return 2;
  if (tunnel_mode) return 0;
  const bool n = d.river_y_start[x][y] != -30000, s = d.river_y_start[x][y + 1] != -30000;
  const bool w = d.river_x_start[x][y] != -30000, e = d.river_x_start[x + 1][y] != -30000;
  if (!n && !s && !w && !e) return 0;
  if ((n && s && !w && !e) || (w && e && !n && !s)) return 1;
  return 2;
}

// Needs path_marks set beforehand, with -1 on the wanted end tiles and 0 on the others, and uses
// those marks up. The path is appended end tile first and start last; on failure the output
// vectors keep their old contents.
void find_mid_tile_path(const world_datast &data, region_detailsst &details, int32_t start_x, int32_t start_y,
                        std::vector<int16_t> &out_x, std::vector<int16_t> &out_y, int32_t strictness, int32_t aim_x,
                        int32_t aim_y, bool tunnel_mode, const int16_t *cost_map)
{
  path_searchst p{data, details, start_x, start_y, strictness, tunnel_mode, cost_map};
  int32_t (&marks)[16][16] = details.path_marks;
  // The aim: the last point of the line from the start through the aim point
  // that is still inside the square.
  int32_t tx = start_x, ty = start_y;
  if (aim_x != start_x || aim_y != start_y) {
    const int32_t dx = aim_x - start_x, dy = aim_y - start_y;
    const int32_t ax = std::abs(dx), ay = std::abs(dy), stepx = dx < 0 ? -1 : 1, stepy = dy < 0 ? -1 : 1;
    int32_t x = start_x, y = start_y, error = 0;
    const bool x_major = ax >= ay;
    const int32_t major = x_major ? ax : ay, minor = x_major ? ay : ax;
    // The longer axis moves on each pass, so the line must leave the square. From (8,8) through
    // (10,9) it passes (12,10) and (14,11), and the aim becomes (15,11).
    while (x >= 0 && x < 16 && y >= 0 && y < 16) {
      tx = x, ty = y;
      error += minor;
      if (x_major) {
        x += stepx;
        if (2 * error > major) y += stepy, error -= major;
      } else {
        y += stepy;
        if (2 * error > major) x += stepx, error -= major;
      }
    }
  }
  if (marks[start_x][start_y] == -1) {
    out_x.push_back(int16_t(start_x));
    out_y.push_back(int16_t(start_y));
    return;
  }
  // The start gets 1 because 0 means not reached and the walk back accepts only marks of 1 or
  // more.
  marks[start_x][start_y] = 1;
  std::vector<tile_pointst> wave{{int16_t(start_x), int16_t(start_y)}}, next, ends;
  static const int32_t offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (int32_t w = 2; !wave.empty(); ++w) {
    next.clear();
    for (const tile_pointst &at : wave) {
      const int32_t here = p.is_start(at.x, at.y) ? 0 : p.cost(at.x, at.y);
      const bool wet_here = p.wet(at.x, at.y);
      for (const auto &o : offsets) {
        const int32_t qx = at.x + o[0], qy = at.y + o[1];
        if (qx < 0 || qx > 15 || qy < 0 || qy > 15) continue;
        const int32_t there = p.cost(qx, qy);
        if (p.refused_by_cost(here, there)) continue;
        // Below strictness 3 the flood may not go from dry to wet, except onto an end tile. Once
        // in water it may go on through it.
        if (!wet_here && strictness < 3 && marks[qx][qy] != -1 && p.wet(qx, qy)) continue;
        // An end tile is marked but not put into the next wave, so the flood does not spread on
        // from it. Losing its -1 also keeps it from being listed twice.
        if (marks[qx][qy] == -1) {
          ends.push_back({int16_t(qx), int16_t(qy)});
          marks[qx][qy] = w;
        } else if (marks[qx][qy] == 0) {
          marks[qx][qy] = w;
          next.push_back({int16_t(qx), int16_t(qy)});
        }
      }
    }
    wave.swap(next);
  }
  if (ends.empty()) return;
  int32_t best = -1;
  std::vector<tile_pointst> ties;
  for (const tile_pointst &e : ends) {
    const int32_t d = (e.x - tx) * (e.x - tx) + (e.y - ty) * (e.y - ty);
    if (best == -1 || d < best) best = d, ties.clear();
    if (d == best) ties.push_back(e);
  }
  tile_pointst k = ties.size() == 1 ? ties[0] : ties[random_below(uint32_t(ties.size()))];
  // A failed trace takes back only what this call appended.
  const size_t kept = out_x.size();
  out_x.push_back(k.x);
  out_y.push_back(k.y);
  int32_t steps = 0;
  bool failed = false;
  while (!p.is_start(k.x, k.y)) {
    if (steps >= 100) {
      failed = true;
      break;
    }
    const int32_t mark_here = marks[k.x][k.y];
    const int32_t here = p.cost(k.x, k.y);
    tile_pointst candidates[4];
    int32_t weights[4], count = 0, sum = 0;
    for (int32_t i = 0; i < 4; ++i) {
      const int32_t nx = k.x + offsets[i][0], ny = k.y + offsets[i][1];
      if (nx < 0 || nx > 15 || ny < 0 || ny > 15) continue;
      const int32_t there = p.is_start(nx, ny) ? 0 : p.cost(nx, ny);
      if (p.refused_by_cost(here, there)) continue;
      // Marks of 0 and -1 were not reached. Asking for a strictly smaller mark makes a loop
      // impossible.
      if (marks[nx][ny] < 1 || marks[nx][ny] >= mark_here) continue;
      // The axis with farther to go is favoured. At (12,9) with the start at (8,8), a step along x
      // weighs 5 and one along y weighs 2; the added 1 keeps weights above zero.
      const int32_t weight = i < 2 ? std::abs(k.x - start_x) + 1 : std::abs(k.y - start_y) + 1;
      candidates[count] = {int16_t(nx), int16_t(ny)};
      weights[count++] = weight;
      sum += weight;
    }
    if (count == 0) {
      failed = true;
      break;
    }
    int32_t r = sum > 1 ? int32_t(random_below(uint32_t(sum))) : 0;
    int32_t chosen = 0;
    while (chosen < count - 1 && weights[chosen] <= r) r -= weights[chosen++];
    k = candidates[chosen];
    out_x.push_back(k.x);
    out_y.push_back(k.y);
    ++steps;
  }
  // The second test also drops a walk that reaches the start on exactly its 100th step, so a kept
  // path has at most 99 steps.
  if (failed || steps >= 100) {
    out_x.resize(kept);
    out_y.resize(kept);
  }
}

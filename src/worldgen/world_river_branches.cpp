// River branches: rivers grow uphill into wet, moderately high land, either
// above their heads or as new rivers flowing into the square they grew
// from; then dry heads are cut back.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include "core/random.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"
#include "worldgen/world_names.h"
#include "worldgen/world_river_network.h"

namespace {

constexpr int32_t BRANCH_DX[4] = {-1, 1, 0, 0};  // west, east, north, south
constexpr int32_t BRANCH_DY[4] = {0, 0, -1, 1};

// Clears only this square's own links; the neighbours' links back to it must be cleared
// separately.
void clear_river_links(world_squarest &sq)
{
  for (int32_t bit : {WORLD_SQUARE_RIVER_NORTH, WORLD_SQUARE_RIVER_SOUTH, WORLD_SQUARE_RIVER_EAST,
                      WORLD_SQUARE_RIVER_WEST})
    sq.flags.clear_flag(bit);
}

}  // namespace

// A binary indexed tree over n entries, all present at first. Passing each finished sum on to the
// next covering node builds it in one sweep: for n = 4 the nodes hold 1, 2, 1 and 4.
river_branch_pickst::river_branch_pickst(int32_t n) : tree(size_t(n) + 1, 0), alive(n)
{
  for (int32_t i = 1; i <= n; ++i) {
    tree[size_t(i)] += 1;
    const int32_t up = i + (i & -i);
    if (up <= n) tree[size_t(up)] += tree[size_t(i)];
  }
}

// Finds the entry with k present entries before it, so k must be at least 0 and below alive.
// Blocks holding no more than k entries are skipped in halving steps. With four entries and
// position 1 removed, find(1) returns 2.
int32_t river_branch_pickst::find(int32_t k) const
{
  int32_t at = 0, step = 1;
  while (step * 2 < int32_t(tree.size())) step *= 2;
  for (; step > 0; step /= 2)
    if (at + step < int32_t(tree.size()) && tree[size_t(at + step)] <= k) {
      at += step;
      k -= tree[size_t(at)];
    }
  return at;  // 0-based position
}

// The position must still be present; removing it twice would spoil the sums.
void river_branch_pickst::remove(int32_t position)
{
  for (int32_t i = position + 1; i < int32_t(tree.size()); i += i & -i) --tree[size_t(i)];
  --alive;
}

// Lists the river squares from the last river to the first and from mouth to head. Random draws
// are positions in this list, so another order would give other branches from the same draws.
// Squares of branches grown later are not added.
river_branch_buildst::river_branch_buildst(const world_datast &data) : taken(names_in_use(data))
{
  const std::vector<world_riverst *> &rivers = data.rivers;
  for (int32_t i = int32_t(rivers.size()) - 1; i >= 0; --i) {
    const world_riverst &river = *rivers[size_t(i)];
    for (int32_t k = int32_t(river.path_x.size()) - 1; k >= 0; --k) {
      cx.push_back(river.path_x[size_t(k)]);
      cy.push_back(river.path_y[size_t(k)]);
    }
  }
  listed = river_branch_pickst(int32_t(cx.size()));
  // The index of the chunks, when there is one, answers instead.
  scan = data.chunk_index.empty();
  if (!scan) return;
  const size_t h = size_t(data.height);
  // These tables stand in for a search through the paths; -1 marks a square without a river.
  first_river.assign(size_t(data.width) * h, -1);
  first_place.assign(first_river.size(), 0);
  gained_then.assign(first_river.size(), 0);
  gained.assign(rivers.size(), 0);
  for (size_t i = 0; i < rivers.size(); ++i)
    for (size_t k = 0; k < rivers[i]->path_x.size(); ++k) {
      const size_t at = size_t(rivers[i]->path_x[k]) * h + size_t(rivers[i]->path_y[k]);
      // Where rivers share a square, the lowest river index and its earliest place win.
      if (first_river[at] >= 0) continue;
      first_river[at] = int32_t(i);
      first_place[at] = int32_t(k);
    }
}

// Records squares that now open the river's path. The river's gained entry must be up to date
// beforehand, as it becomes the base for later shifts.
void river_branch_buildst::note(int32_t river, int32_t height, const std::vector<int16_t> &px,
                                const std::vector<int16_t> &py)
{
  for (size_t k = 0; k < px.size(); ++k) {
    const size_t at = size_t(px[k]) * size_t(height) + size_t(py[k]);
    first_river[at] = river;
    first_place[at] = int32_t(k);
    gained_then[at] = gained[size_t(river)];
  }
}

world_riverst *river_branch_buildst::river_of_square(const world_datast &data, int32_t x, int32_t y,
                                                     int16_t &place) const
{
  if (!scan) return data.find_river_of_square(x, y, place);
  const size_t at = size_t(x) * size_t(data.height) + size_t(y);
  const int32_t i = first_river[at];
  if (i < 0) return nullptr;
  // Squares put in front of the head push the older ones back without rewriting their entries: a
  // square noted at place 4 before the river gained 3 is now at place 7.
  place = int16_t(first_place[at] + gained[size_t(i)] - gained_then[at]);
  return data.rivers[size_t(i)];
}

// The map test comes first because the others read the square. Refusing river squares stops a
// branch from joining a river or crossing itself, and the threshold keeps it from entering lower
// surroundings.
bool world_datast::can_branch_into(int32_t x, int32_t y, int32_t threshold) const
{
  if (!in_map(x, y) || min_elevation_around(x, y) < threshold || flag(x, y, WORLD_SQUARE_HAS_RIVER)) return false;
  const int32_t e = value(x, y, WORLD_SQUARE_ELEVATION);
  return e >= 100 && e <= 215 && value(x, y, WORLD_SQUARE_RAINFALL) >= 10;
}

// Picks the highest allowed neighbour and draws among equals: 120, 130 and 130 leave two choices.
// The coordinates change only on success, and a draw is made even for a single choice.
bool world_datast::step_branch_uphill(int32_t &x, int32_t &y, int32_t threshold) const
{
  int32_t choices_x[4], choices_y[4], n = 0, record = -1;
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t nx = x + BRANCH_DX[k], ny = y + BRANCH_DY[k];
    if (!can_branch_into(nx, ny, threshold)) continue;
    const int32_t e = value(nx, ny, WORLD_SQUARE_ELEVATION);
    if (e > record) {
      n = 0;
      record = e;
    }
    choices_x[n] = nx;
    choices_y[n] = ny;
    ++n;
  }
  if (n == 0) return false;
  const uint32_t pick = random_below(uint32_t(n));
  x = choices_x[pick];
  y = choices_y[pick];
  return true;
}

// A slice of 0 means no time limit, so one call finishes the work.
void world_datast::grow_river_branches()
{
  river_branch_buildst work(*this);
  continue_river_branches(*this, work, 0);
}

// Returns false when the time slice is used up; call it again with the same data and work until it
// returns true. Dry heads are cut only in the finishing call.
bool continue_river_branches(world_datast &data, river_branch_buildst &work, int32_t slice_ms)
{
  std::vector<world_riverst *> &rivers = data.rivers;
  const std::vector<int16_t> &cx = work.cx, &cy = work.cy;
  river_branch_pickst &listed = work.listed;
  std::vector<int16_t> &branch_x = work.branch_x, &branch_y = work.branch_y;
  const bool scan = work.scan;
  const size_t h = size_t(data.height);
  const auto began = std::chrono::steady_clock::now();
  // A branch is grown whole; the time is read between branches.
  for (int32_t grown = 0; listed.alive > 0; ++grown) {
    // The clock is read on every 16th round, so a call gets through at least 15 picks however
    // short the slice.
    if (slice_ms > 0 && (grown & 15) == 15 &&
        std::chrono::steady_clock::now() - began >= std::chrono::milliseconds(slice_ms))
      return false;
    // A square stays listed after a branch and may sprout again; it is removed once no uphill step
    // is left. Growth ends because branches use up free squares.
    const int32_t entry = listed.find(int32_t(random_below(uint32_t(listed.alive))));
    const int32_t x = cx[size_t(entry)], y = cy[size_t(entry)];
    int32_t links = 0;
    // Counted before growing, since linking the branch changes this square's links.
    for (int32_t bit : {WORLD_SQUARE_RIVER_NORTH, WORLD_SQUARE_RIVER_SOUTH, WORLD_SQUARE_RIVER_EAST,
                        WORLD_SQUARE_RIVER_WEST})
      links += data.flag(x, y, bit);
    int32_t threshold = data.min_elevation_around(x, y);
    int32_t bx = x, by = y;
    if (!data.step_branch_uphill(bx, by, threshold)) {
      listed.remove(entry);
      continue;
    }
    branch_x.clear();
    branch_y.clear();
    int32_t from_x = x, from_y = y;
    do {
      world_squarest &sq = data.square(bx, by);
      // Marked before the next step is sought, so the branch cannot turn back onto itself.
      sq.flags.set_flag(WORLD_SQUARE_HAS_RIVER);
      sq.flags.set_flag(WORLD_SQUARE_RIVER_BRANCH);
      data.link_river_squares(from_x, from_y, bx, by);
      branch_x.push_back(int16_t(bx));
      branch_y.push_back(int16_t(by));
      // The threshold only rises, so the surroundings of the branch do not fall again.
      threshold = std::max(threshold, data.min_elevation_around(bx, by));
      from_x = bx;
      from_y = by;
    } while (data.step_branch_uphill(bx, by, threshold));

    int16_t at = -1;
    // One link means an end of a river, and place 0 means its head. Only there is the river
    // lengthened; elsewhere a new river is made.
    world_riverst *river = links == 1 ? work.river_of_square(data, x, y, at) : nullptr;
    const size_t m = branch_x.size();
    if (river && at == 0) {
      // The branch grew upward from the river, but paths run from head to mouth, so it is
      // reversed.
      std::vector<int16_t> px(branch_x.rbegin(), branch_x.rend()), py(branch_y.rbegin(), branch_y.rend());
      std::vector<int16_t> crossing;
      for (size_t k = 0; k < m; ++k) {
        // The last new square crosses into the old head, which must be read before the insertion
        // below moves it.
        const int32_t nx = k + 1 < m ? px[k + 1] : river->path_x[0], ny = k + 1 < m ? py[k + 1] : river->path_y[0];
        crossing.push_back(data.river_crossing_offset(px[k], py[k], nx, ny));
      }
      river->path_x.insert(river->path_x.begin(), px.begin(), px.end());
      river->path_y.insert(river->path_y.begin(), py.begin(), py.end());
      river->flow.insert(river->flow.begin(), m, 0);
      river->crossing.insert(river->crossing.begin(), crossing.begin(), crossing.end());
      // Paths, flow, crossings and any water levels share one index and must grow together.
      if (!river->water_level.empty()) river->water_level.insert(river->water_level.begin(), m, 0);
      if (scan) {
        const int32_t i = work.first_river[size_t(x) * h + size_t(y)];
        // Raised before the note, so the new squares get places 0 to m - 1 while the older ones
        // shift by m.
        work.gained[size_t(i)] += int32_t(m);
        work.note(i, data.height, px, py);
      }
      continue;
    }
    auto *branch = new world_riverst();
    branch->path_x.assign(branch_x.rbegin(), branch_x.rend());
    branch->path_y.assign(branch_y.rbegin(), branch_y.rend());
    branch->flow.assign(m, 0);
    // The square it grew from is the river's end and not part of its path.
    branch->end_x = int16_t(x);
    branch->end_y = int16_t(y);
    name_generated_river(branch->name, work.taken);
    for (size_t k = 0; k < m; ++k) {
      const int32_t nx = k + 1 < m ? branch->path_x[k + 1] : x, ny = k + 1 < m ? branch->path_y[k + 1] : y;
      branch->crossing.push_back(data.river_crossing_offset(branch->path_x[k], branch->path_y[k], nx, ny));
    }
    rivers.push_back(branch);
    if (scan) {
      // The new river needs its gained entry first, because note reads it.
      work.gained.push_back(0);
      work.note(int32_t(rivers.size()) - 1, data.height, branch->path_x, branch->path_y);
    }
  }

  // For a neighbour in BRANCH_DX order, the link pointing back at the head: the western
  // neighbour's east link, and so on. Both orders must match.
  static constexpr int32_t INTO_HEAD[4] = {WORLD_SQUARE_RIVER_EAST, WORLD_SQUARE_RIVER_WEST, WORLD_SQUARE_RIVER_SOUTH,
                                           WORLD_SQUARE_RIVER_NORTH};
  // Going backward lets rivers be erased without skipping one. It also trims later branches before
  // the older rivers they feed, whose heads may then be unfed.
  for (int32_t i = int32_t(rivers.size()) - 1; i >= 0; --i) {
    world_riverst *river = rivers[size_t(i)];
    while (!river->path_x.empty()) {
      const int32_t hx = river->path_x[0], hy = river->path_y[0];
      bool fed = false;
      for (int32_t k = 0; k < 4 && river->path_x.size() > 1; ++k) {
        const int32_t nx = hx + BRANCH_DX[k], ny = hy + BRANCH_DY[k];
        // The next square of the path lies downstream and is no feeder.
        if (nx == river->path_x[1] && ny == river->path_y[1]) continue;
        if (data.in_map(nx, ny) && data.flag(nx, ny, INTO_HEAD[k])) fed = true;
      }
      // A head stays if another river feeds it, its flow exceeds 99 or its rainfall is at least
      // 10; otherwise the next square becomes the head and is tested in turn.
      if (fed || river->flow[0] > 99 || data.value(hx, hy, WORLD_SQUARE_RAINFALL) >= 10) break;
      river->path_x.erase(river->path_x.begin());
      river->path_y.erase(river->path_y.begin());
      river->flow.erase(river->flow.begin());
      if (!river->crossing.empty()) river->crossing.erase(river->crossing.begin());
      if (!river->water_level.empty()) river->water_level.erase(river->water_level.begin());
      world_squarest &sq = data.square(hx, hy);
      sq.flags.clear_flag(WORLD_SQUARE_TRACE_MARK);
      sq.flags.clear_flag(WORLD_SQUARE_HAS_RIVER);
      clear_river_links(sq);
      for (int32_t k = 0; k < 4; ++k) {
        const int32_t nx = hx + BRANCH_DX[k], ny = hy + BRANCH_DY[k];
        // Without this, a neighbour's link would still point at a square that has no river.
        if (data.in_map(nx, ny)) data.square(nx, ny).flags.clear_flag(INTO_HEAD[k]);
      }
    }
    if (river->path_x.empty()) {
      delete river;
      // Erasing shifts the river indices that work's tables hold, so this must wait until growth
      // is finished.
      rivers.erase(rivers.begin() + i);
    }
  }
  return true;
}

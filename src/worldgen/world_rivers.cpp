// River courses run down the elevation field: the tracer that wears the land
// in the erosion cycles and draws the rivers in the last one, and the lakes
// flooded from the places where a river could sink no further.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "core/random.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

constexpr int32_t SIDE_DX[4] = {-1, 1, 0, 0};  // west, east, north, south
constexpr int32_t SIDE_DY[4] = {0, 0, -1, 1};

struct square_posst {
  int32_t x, y;
};

}  // namespace

void world_datast::link_river_squares(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
  world_squarest &a = square(ax, ay), &b = square(bx, by);
  if (bx == ax + 1) {
    a.flags.set_flag(WORLD_SQUARE_RIVER_EAST);
    b.flags.set_flag(WORLD_SQUARE_RIVER_WEST);
  } else if (bx == ax - 1) {
    a.flags.set_flag(WORLD_SQUARE_RIVER_WEST);
    b.flags.set_flag(WORLD_SQUARE_RIVER_EAST);
  } else if (by == ay + 1) {
    a.flags.set_flag(WORLD_SQUARE_RIVER_SOUTH);
    b.flags.set_flag(WORLD_SQUARE_RIVER_NORTH);
  } else if (by == ay - 1) {
    a.flags.set_flag(WORLD_SQUARE_RIVER_NORTH);
    b.flags.set_flag(WORLD_SQUARE_RIVER_SOUTH);
  }
}

void world_datast::trace_river(int32_t x, int32_t y, river_trace_mode mode)
{
  if (!in_map(x, y)) return;
  int32_t e = value(x, y, WORLD_SQUARE_ELEVATION);
  if (e < 100) return;
  const bool drawing = mode == river_trace_mode::river;
  std::vector<square_posst> path;
  square_posst candidates[4];
  for (;;) {
    world_squarest &here = square(x, y);
    if (here.values[WORLD_SQUARE_ELEVATION] > 100) {
      const uint32_t r = random_draw();
      if (!drawing && r < 4294968u && !here.flags.is_set(WORLD_SQUARE_IS_PEAK)) {
        --here.values[WORLD_SQUARE_ELEVATION];
        --e;
      }
    }
    here.flags.set_flag(WORLD_SQUARE_TRACE_MARK);
    path.push_back({x, y});
    if (on_edge(x, y)) break;

    int32_t count = 0, fallback_height = 250;
    square_posst fallback{-1, -1};
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t nx = x + SIDE_DX[k], ny = y + SIDE_DY[k];
      const world_squarest &n = square(nx, ny);
      const int32_t ne = n.values[WORLD_SQUARE_ELEVATION];
      const bool peak = n.flags.is_set(WORLD_SQUARE_IS_PEAK);
      if (ne < e && !peak) {
        candidates[count++] = {nx, ny};
      } else if (ne < fallback_height && !n.flags.is_set(WORLD_SQUARE_TRACE_MARK) && !peak) {
        fallback = {nx, ny};
        fallback_height = ne;
      }
    }
    if (count > 0) {
      const square_posst pick = candidates[random_below(uint32_t(count))];
      const world_squarest &p = square(pick.x, pick.y);
      if (p.flags.is_set(WORLD_SQUARE_HAS_RIVER) || p.flags.is_set(WORLD_SQUARE_TRACE_MARK)) {
        if (drawing && p.flags.is_set(WORLD_SQUARE_HAS_RIVER)) link_river_squares(x, y, pick.x, pick.y);
        break;
      }
      x = pick.x;
      y = pick.y;
      e = p.values[WORLD_SQUARE_ELEVATION];
      if (e < 100) break;  // the river reached water
      continue;
    }
    if (fallback.x < 0) break;
    int16_t &fe = value(fallback.x, fallback.y, WORLD_SQUARE_ELEVATION);
    if (e - 1 < 100) {
      fe = 100;
      if (drawing) square(fallback.x, fallback.y).flags.set_flag(WORLD_SQUARE_LAKE_SEED);
      break;
    }
    fe = int16_t(e - 1);
    x = fallback.x;
    y = fallback.y;
    e = e - 1;
  }
  for (int32_t j = int32_t(path.size()) - 1; j >= 0; --j) {
    world_squarest &sq = square(path[size_t(j)].x, path[size_t(j)].y);
    sq.flags.clear_flag(WORLD_SQUARE_TRACE_MARK);
    if (!drawing) continue;
    sq.flags.set_flag(WORLD_SQUARE_HAS_RIVER);
    if (j > 0) link_river_squares(path[size_t(j)].x, path[size_t(j)].y, path[size_t(j - 1)].x, path[size_t(j - 1)].y);
  }
}

namespace {

// Over the eight squares around (x, y): those counting as lake, and the
// others carrying a river.
void count_lake_and_river_around(const world_datast &data, int32_t x, int32_t y, bool marks_count, int32_t &lake,
                                 int32_t &river)
{
  lake = river = 0;
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy) {
      if ((dx == 0 && dy == 0) || !data.in_map(x + dx, y + dy)) continue;
      const world_squarest &n = data.square(x + dx, y + dy);
      if (n.flags.is_set(WORLD_SQUARE_IS_LAKE) || (marks_count && n.flags.is_set(WORLD_SQUARE_TRACE_MARK))) ++lake;
      else if (n.flags.is_set(WORLD_SQUARE_HAS_RIVER)) ++river;
    }
}

}  // namespace

bool world_datast::absorb_river_into_fill(int32_t x, int32_t y)
{
  int32_t a = 0, r = 0;
  count_lake_and_river_around(*this, x, y, true, a, r);
  if (r >= a) return false;
  world_squarest &sq = square(x, y);
  sq.flags.clear_flag(WORLD_SQUARE_LAKE_SEED);
  sq.flags.clear_flag(WORLD_SQUARE_HAS_RIVER);
  sq.flags.set_flag(WORLD_SQUARE_TRACE_MARK);
  return true;
}

bool world_datast::convert_river_to_lake(int32_t x, int32_t y)
{
  int32_t a = 0, r = 0;
  count_lake_and_river_around(*this, x, y, false, a, r);
  if (r >= a) return false;
  world_squarest &sq = square(x, y);
  sq.flags.set_flag(WORLD_SQUARE_IS_LAKE);
  sq.flags.clear_flag(WORLD_SQUARE_LAKE_SEED);
  sq.flags.clear_flag(WORLD_SQUARE_HAS_RIVER);
  return true;
}

bool world_datast::can_trim_lake_square(int32_t x, int32_t y) const
{
  if (on_edge(x, y)) return false;
  for (int32_t k = 0; k < 4; ++k) {
    const world_squarest &n = square(x + SIDE_DX[k], y + SIDE_DY[k]);
    const int32_t e = n.values[WORLD_SQUARE_ELEVATION];
    if (n.flags.is_set(WORLD_SQUARE_HAS_RIVER) || e < 100 || e >= 150 || n.flags.is_set(WORLD_SQUARE_IS_LAKE))
      return false;
  }
  // The ring of eight around the square, in order round it; side squares at
  // even places. Marked side neighbours must join through marked ring squares.
  static constexpr int32_t RING_DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static constexpr int32_t RING_DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  bool marked[8];
  int32_t sides = 0;
  for (int32_t k = 0; k < 8; ++k) {
    marked[k] = flag(x + RING_DX[k], y + RING_DY[k], WORLD_SQUARE_TRACE_MARK);
    if (k % 2 == 0 && marked[k]) ++sides;
  }
  if (sides <= 1) return true;
  // Walk round the ring from the first marked side square while the ring
  // stays marked, both ways; every marked side square must be reached.
  int32_t first = -1;
  for (int32_t k = 0; k < 8; k += 2)
    if (marked[k]) {
      first = k;
      break;
    }
  bool reached[8] = {};
  reached[first] = true;
  for (int32_t step : {1, 7}) {
    for (int32_t k = (first + step) % 8; k != first && marked[k]; k = (k + step) % 8) reached[k] = true;
  }
  for (int32_t k = 0; k < 8; k += 2)
    if (marked[k] && !reached[k]) return false;
  return true;
}

void world_datast::fill_lake(int32_t x, int32_t y)
{
  if (!in_map(x, y)) return;
  world_squarest &seed = square(x, y);
  seed.flags.clear_flag(WORLD_SQUARE_LAKE_SEED);
  seed.flags.set_flag(WORLD_SQUARE_TRACE_MARK);
  int32_t m = 1, d = seed.values[WORLD_SQUARE_RAINFALL] < 10 ? 1 : 0;
  // The box around the marked squares: the trace marks are this fill's alone.
  int32_t box_x1 = x, box_x2 = x, box_y1 = y, box_y2 = y;
  auto cover = [&](int32_t cx, int32_t cy) {
    box_x1 = std::min(box_x1, cx);
    box_x2 = std::max(box_x2, cx);
    box_y1 = std::min(box_y1, cy);
    box_y2 = std::max(box_y2, cy);
  };

  // Each square enters the frontier at most once. The fill stops as soon as
  // the frontier touches open water or another lake; otherwise it takes the
  // lowest square that is no peak, the earliest entered among equals. What
  // decides both never changes while the square waits, so each is judged as
  // it enters.
  std::vector<square_posst> frontier;
  std::vector<uint8_t> entered(size_t(width) * size_t(height), 0);
  std::priority_queue<std::pair<int32_t, int32_t>, std::vector<std::pair<int32_t, int32_t>>, std::greater<>>
      lowest_first;  // elevation, place in the frontier
  bool outlet = false;
  auto enter = [&](int32_t nx, int32_t ny) {
    entered[size_t(nx) * size_t(height) + size_t(ny)] = 1;
    frontier.push_back({nx, ny});
    const world_squarest &f = square(nx, ny);
    const int32_t fe = f.values[WORLD_SQUARE_ELEVATION];
    if ((fe < 100 || f.flags.is_set(WORLD_SQUARE_IS_LAKE)) && !f.flags.is_set(WORLD_SQUARE_LAKE_SEED) &&
        !f.flags.is_set(WORLD_SQUARE_TRACE_MARK))
      outlet = true;
    else if (!f.flags.is_set(WORLD_SQUARE_IS_PEAK))
      lowest_first.emplace(fe, int32_t(frontier.size()) - 1);
  };
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t nx = x + SIDE_DX[k], ny = y + SIDE_DY[k];
    if (in_map(nx, ny)) enter(nx, ny);
  }
  while (!outlet && !lowest_first.empty()) {
    const square_posst won = frontier[size_t(lowest_first.top().second)];
    lowest_first.pop();
    world_squarest &sq = square(won.x, won.y);
    sq.flags.clear_flag(WORLD_SQUARE_LAKE_SEED);
    sq.flags.clear_flag(WORLD_SQUARE_HAS_RIVER);
    sq.flags.set_flag(WORLD_SQUARE_TRACE_MARK);
    ++m;
    if (sq.values[WORLD_SQUARE_RAINFALL] < 10) ++d;
    cover(won.x, won.y);
    if (on_edge(won.x, won.y)) break;
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t nx = won.x + SIDE_DX[k], ny = won.y + SIDE_DY[k];
      if (in_map(nx, ny) && !flag(nx, ny, WORLD_SQUARE_TRACE_MARK) && !entered[size_t(nx) * size_t(height) + size_t(ny)])
        enter(nx, ny);
    }
  }

  // Rivers hemmed in by the fill and the lakes join it. Joining only adds
  // fill beside the squares around, so the squares that join are the same in
  // any order: each is looked at once, and again when a neighbour joined.
  std::vector<square_posst> again;
  auto absorb = [&](int32_t sx, int32_t sy) {
    if (!flag(sx, sy, WORLD_SQUARE_HAS_RIVER) || !absorb_river_into_fill(sx, sy)) return;
    ++m;
    if (value(sx, sy, WORLD_SQUARE_RAINFALL) < 10) ++d;
    cover(sx, sy);
    for (int32_t dx = -1; dx <= 1; ++dx)
      for (int32_t dy = -1; dy <= 1; ++dy)
        if ((dx || dy) && in_map(sx + dx, sy + dy)) again.push_back({sx + dx, sy + dy});
  };
  for (int32_t sx = 0; sx < width; ++sx)
    for (int32_t sy = 0; sy < height; ++sy) absorb(sx, sy);
  while (!again.empty()) {
    const square_posst p = again.back();
    again.pop_back();
    absorb(p.x, p.y);
  }
  const int32_t full = m;

  // The fill's interior squares in column order; trimming only unmarks, so
  // the scans need look at nothing else. No square outside the box is marked.
  std::vector<square_posst> fill;
  for (int32_t sx = std::max(box_x1, 1); sx <= std::min(box_x2, width - 2); ++sx)
    for (int32_t sy = std::max(box_y1, 1); sy <= std::min(box_y2, height - 2); ++sy)
      if (flag(sx, sy, WORLD_SQUARE_TRACE_MARK)) fill.push_back({sx, sy});
  // Each round trims the highest-scoring square that may go (the first in
  // column order among equals, never a score of 0 or less). The scores do not
  // change, so the squares are taken in score order and the first that may
  // go is the one.
  std::vector<int32_t> score(fill.size());
  std::vector<size_t> by_score;
  for (size_t i = 0; i < fill.size(); ++i) {
    const square_posst &p = fill[i];
    score[i] = 2 * value(p.x, p.y, WORLD_SQUARE_ELEVATION) - value(p.x, p.y, WORLD_SQUARE_RAINFALL);
    if (score[i] > 0) by_score.push_back(i);
  }
  std::stable_sort(by_score.begin(), by_score.end(), [&](size_t a, size_t b) { return score[a] > score[b]; });
  // A trimmed square leaves the order at once: a list through the places.
  const size_t none = by_score.size();
  std::vector<size_t> next(by_score.size());
  for (size_t k = 0; k < next.size(); ++k) next[k] = k + 1;
  size_t head = 0;
  for (;;) {
    int32_t best_x = -1, best_y = -1;
    size_t previous = none;
    for (size_t k = head; k < none; previous = k, k = next[k]) {
      const square_posst &p = fill[by_score[k]];
      if (flag(p.x, p.y, WORLD_SQUARE_TRACE_MARK) && can_trim_lake_square(p.x, p.y)) {
        best_x = p.x;
        best_y = p.y;
        if (previous == none) head = next[k];
        else next[previous] = next[k];
        break;
      }
    }
    if (best_x < 0) break;
    square(best_x, best_y).flags.clear_flag(WORLD_SQUARE_TRACE_MARK);
    --m;
    if (m < (full >> 1) - (d >> 1)) break;
  }

  auto is_free = [&](int32_t fx, int32_t fy) { return !in_map(fx, fy) || !flag(fx, fy, WORLD_SQUARE_TRACE_MARK); };
  for (int32_t sx = box_x1; sx <= box_x2; ++sx)
    for (int32_t sy = box_y1; sy <= box_y2; ++sy) {
      world_squarest &sq = square(sx, sy);
      if (!sq.flags.is_set(WORLD_SQUARE_TRACE_MARK)) continue;
      const bool w = is_free(sx - 1, sy), e = is_free(sx + 1, sy), n = is_free(sx, sy - 1), s = is_free(sx, sy + 1);
      const bool narrow = !on_edge(sx, sy) &&
                          ((w && e) || (n && s) || (n && w && is_free(sx + 1, sy + 1)) ||
                           (n && e && is_free(sx - 1, sy + 1)) || (s && w && is_free(sx + 1, sy - 1)) ||
                           (s && e && is_free(sx - 1, sy - 1)));
      if (narrow) {
        sq.flags.clear_flag(WORLD_SQUARE_IS_LAKE);
        for (int32_t bit : {WORLD_SQUARE_RIVER_NORTH, WORLD_SQUARE_RIVER_SOUTH, WORLD_SQUARE_RIVER_EAST,
                            WORLD_SQUARE_RIVER_WEST})
          sq.flags.clear_flag(bit);
        sq.flags.set_flag(WORLD_SQUARE_HAS_RIVER);
        static constexpr int32_t LINK[4] = {WORLD_SQUARE_RIVER_WEST, WORLD_SQUARE_RIVER_EAST, WORLD_SQUARE_RIVER_NORTH,
                                            WORLD_SQUARE_RIVER_SOUTH};
        for (int32_t k = 0; k < 4; ++k) {
          const int32_t nx = sx + SIDE_DX[k], ny = sy + SIDE_DY[k];
          if (!in_map(nx, ny)) continue;
          const world_squarest &nb = square(nx, ny);
          if (nb.flags.is_set(WORLD_SQUARE_TRACE_MARK) || nb.flags.is_set(WORLD_SQUARE_HAS_RIVER) ||
              nb.values[WORLD_SQUARE_ELEVATION] < 100 || nb.flags.is_set(WORLD_SQUARE_IS_LAKE))
            sq.flags.set_flag(LINK[k]);
        }
      } else if (sq.values[WORLD_SQUARE_TEMPERATURE] >= 0) {
        sq.flags.set_flag(WORLD_SQUARE_IS_LAKE);
        sq.flags.clear_flag(WORLD_SQUARE_LAKE_SEED);
        sq.flags.clear_flag(WORLD_SQUARE_HAS_RIVER);
      }
      sq.flags.clear_flag(WORLD_SQUARE_TRACE_MARK);
    }
}

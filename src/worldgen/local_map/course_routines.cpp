// Straight courses with random corners, random monotone paths, straight
// lines and quarter-ellipse arcs over the shared line buffer.
#include "worldgen/local_map/course_routines.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/random.h"
#include "world/line_of_sight.h"
#include "world/open_list.h"
#include "world/world.h"

namespace {

const point_bufferst &laid_line(int16_t x0, int16_t y0, int16_t x1, int16_t y1)
{
  compute_line_3d(world, x0, y0, 0, x1, y1, 0);
  return world.path_state.points();
}

// The sines and cosines of the arc's angles, each angle reached by the same
// running sum the walk takes, so that a lookup gives exactly the value the
// walk would work out; the walk asks them by the thousand for every arc.
struct arc_anglest {
  std::vector<double> sine, cosine;
  arc_anglest()
  {
    for (double a = 0.0; a <= M_PI; a += 0.001) {
      sine.push_back(std::sin(a));
      cosine.push_back(std::cos(a));
    }
  }
};

const arc_anglest &arc_angles()
{
  static const arc_anglest angles;
  return angles;
}

}  // namespace

void trace_straight_course(const world_datast *, std::vector<int16_t> &xs, std::vector<int16_t> &ys, int16_t x0,
                           int16_t y0, int16_t x1, int16_t y1)
{
  xs.clear();
  ys.clear();
  const point_bufferst &line = laid_line(x0, y0, x1, y1);
  const int32_t count = line.count[0];
  for (int32_t i = 0; i < count; ++i) {
    const auto &p = line.entries[0][i];
    xs.push_back(p.x);
    ys.push_back(p.y);
    if (i + 1 < count) {
      const auto &q = line.entries[0][i + 1];
      if (p.x != q.x && p.y != q.y) {
        if (random_draw() < 1073741824u) {
          xs.push_back(p.x), ys.push_back(q.y);
        } else {
          xs.push_back(q.x), ys.push_back(p.y);
        }
      }
    }
  }
  xs.push_back(x1);
  ys.push_back(y1);
}

void random_monotone_path(const world_datast *, std::vector<int16_t> &xs, std::vector<int16_t> &ys, int16_t x0,
                          int16_t y0, int16_t x1, int16_t y1)
{
  int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int32_t sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
  // Every step moves one cell closer, so the path has exactly dx + dy + 1
  // cells: the lists grow once and the cells are written in place.
  const size_t start = xs.size(), steps = size_t(dx + dy);
  xs.resize(start + steps + 1);
  ys.resize(start + steps + 1);
  int16_t *px = xs.data() + start, *py = ys.data() + start;
  int32_t x = x0, y = y0;
  for (size_t i = 0; i < steps; ++i) {
    px[i] = int16_t(x);
    py[i] = int16_t(y);
    if (dx == 0) {
      y += sy, --dy;
    } else if (dy == 0) {
      x += sx, --dx;
    } else {
      // r < 100 * shorter / total in whole numbers, without the division.
      const int32_t r = int32_t(random_below(100));
      const int32_t total = dx + dy;
      if (dx < dy) {
        if ((r + 1) * total <= 100 * dx)
          x += sx, --dx;
        else
          y += sy, --dy;
      } else {
        if ((r + 1) * total <= 100 * dy)
          y += sy, --dy;
        else
          x += sx, --dx;
      }
    }
  }
  px[steps] = x1;
  py[steps] = y1;
}

void straight_line_points(const world_datast *, std::vector<int16_t> &xs, std::vector<int16_t> &ys, int16_t x0,
                          int16_t y0, int16_t x1, int16_t y1)
{
  xs.clear();
  ys.clear();
  const point_bufferst &line = laid_line(x0, y0, x1, y1);
  for (int32_t i = 0; i < line.count[0]; ++i) {
    xs.push_back(line.entries[0][i].x);
    ys.push_back(line.entries[0][i].y);
  }
}

void quarter_ellipse_points(const world_datast *data, std::vector<int16_t> &xs, std::vector<int16_t> &ys, int16_t x0,
                            int16_t y0, int16_t x1, int16_t y1, bool southern)
{
  if (x0 == x1 || y0 == y1) {
    straight_line_points(data, xs, ys, x0, y0, x1, y1);
    return;
  }
  xs.clear();
  ys.clear();
  const bool forward = x0 < x1;
  const int32_t xa = forward ? x0 : x1, ya = forward ? y0 : y1;
  const int32_t xb = forward ? x1 : x0, yb = forward ? y1 : y0;
  const double dx = xb - xa, dy = yb - ya;
  const bool from_west_side = (ya < yb) == southern;
  xs.push_back(int16_t(xa));
  ys.push_back(int16_t(ya));
  // The arc reaches its end by a quarter turn; the angle is stopped once it
  // passes a half turn so that rounding can never keep the walk going.
  const arc_anglest &angles = arc_angles();
  const size_t steps = angles.sine.size();
  for (size_t k = 0; xs.back() != xb || ys.back() != yb; ++k) {
    int32_t px = 0, py = 0;
    if (k >= steps) {
      px = xb, py = yb;
    } else if (from_west_side) {
      px = int32_t(xa + angles.sine[k] * (dx + 0.5));
      py = int32_t(yb - angles.cosine[k] * dy);
    } else {
      px = int32_t(xb - angles.cosine[k] * dx);
      py = int32_t(ya + angles.sine[k] * (dy + 0.5));
    }
    if (px != xs.back() || py != ys.back()) {
      xs.push_back(int16_t(px));
      ys.push_back(int16_t(py));
    }
  }
  if (!forward) {
    std::reverse(xs.begin(), xs.end());
    std::reverse(ys.begin(), ys.end());
  }
}

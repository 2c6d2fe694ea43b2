// The fractal fill of the raw fields: recursive midpoint displacement over a
// rectangle of world squares, computing only the entries still unset.

#include <cstddef>

#include "core/random.h"
#include "worldgen/world_data.h"

namespace {

// An entry holding any other value counts as given and is kept, so the squares to fill must carry
// this mark beforehand.
constexpr int16_t FRACTAL_UNSET = -30000;
// The entries the fill computes: the first eight but vegetation.
constexpr int32_t FRACTAL_ENTRIES[] = {0, 1, 3, 4, 5, 6, 7};

// A variance of 3 asks for random_below(7) and shifts the result down by 3, giving -3 to 3. Zero
// or less returns 0 without using up a random number.
int32_t fractal_displacement(int16_t variance)
{
  const int32_t v = variance;
  if (v <= 0) return 0;
  return int32_t(random_below(uint32_t(2 * v + 1))) - v;
}

// A computed value thrown back into [lo, hi] by a random part of its overshoot.
int16_t fractal_reflect(int32_t value, int16_t lo, int16_t hi)
{
  // Thrown back from one bound, a value can overshoot the other in a narrow range, hence the loop.
  // With bounds 0 and 100, 130 becomes 100 minus a draw below 30. lo must not exceed hi, or the
  // loop cannot end.
  for (;;) {
    bool changed = false;
    if (value < lo) {
      value = lo + int32_t(random_below(uint32_t(lo - value)));
      changed = true;
    }
    if (value > hi) {
      value = hi - int32_t(random_below(uint32_t(value - hi)));
      continue;
    }
    if (!changed) return int16_t(value);
  }
}

struct fractal_fillst {
  world_datast &data;
  const int16_t *minimum;
  const int16_t *maximum;

  int16_t &at(int32_t x, int32_t y, int32_t e) { return data.squares[size_t(x)][size_t(y)].values[e]; }

  void edge_point(int32_t x, int32_t y, int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t e, int16_t v)
  {
    int16_t &target = at(x, y, e);
    if (target != FRACTAL_UNSET) return;
    const int32_t d = fractal_displacement(v);
    // Either 0 or 1, so an odd sum is rounded down or up at random: 3 halves to 1 or 2.
    const int32_t bit = int32_t((mt_genrand() % 2147483647u) >> 30);
    const int32_t value = int16_t(d + ((int32_t(at(ax, ay, e)) + at(bx, by, e) + bit) >> 1));
    target = fractal_reflect(value, minimum[e], maximum[e]);
  }

  // The four corners must already hold values. Midpoints set here become the corners of the child
  // rectangles, and neighbours sharing an edge agree because a set entry is left alone.
  void fill(int32_t x1, int32_t x2, int32_t y1, int32_t y2, const int16_t *variance)
  {
    const int32_t xm = (x1 + x2) >> 1, ym = (y1 + y2) >> 1;
    int16_t child[24] = {};
    for (int32_t e : FRACTAL_ENTRIES) {
      child[e] = int16_t(variance[e] >> 1);
      // Halving stops at 1, so the finest levels still vary: 5, 2, 1, 1.
      if (child[e] == 0) child[e] = 1;
    }
    const bool mid_x = xm != x1 && xm != x2, mid_y = ym != y1 && ym != y2;
    if (mid_x)
      for (int32_t e : FRACTAL_ENTRIES) {
        edge_point(xm, y1, x1, y1, x2, y1, e, variance[e]);
        edge_point(xm, y2, x1, y2, x2, y2, e, variance[e]);
      }
    if (mid_y)
      for (int32_t e : FRACTAL_ENTRIES) {
        edge_point(x1, ym, x1, y1, x1, y2, e, variance[e]);
        edge_point(x2, ym, x2, y1, x2, y2, e, variance[e]);
      }
    if (mid_x && mid_y)
      for (int32_t e : FRACTAL_ENTRIES) {
        int16_t &target = at(xm, ym, e);
        if (target != FRACTAL_UNSET) continue;
        const int32_t d = fractal_displacement(variance[e]);
        // Ranges from 0 to 3, the random rounding for a division by four.
        const int32_t q = int32_t((mt_genrand() % 2147483647u) >> 29);
        const int32_t sum = int32_t(at(x1, y1, e)) + at(x2, y1, e) + at(x1, y2, e) + at(x2, y2, e);
        target = fractal_reflect(int16_t(d + ((sum + q) >> 2)), minimum[e], maximum[e]);
      }
    // A quarter is entered while either of its sides spans more than one step, since only then is
    // a midpoint left inside.
    if (x1 < xm - 1 || y1 < ym - 1) fill(x1, xm, y1, ym, child);
    if (x1 < xm - 1 || y2 > ym + 1) fill(x1, xm, ym, y2, child);
    if (x2 > xm + 1 || y1 < ym - 1) fill(xm, x2, y1, ym, child);
    if (x2 > xm + 1 || y2 > ym + 1) fill(xm, x2, ym, y2, child);
  }
};

}  // namespace

void world_datast::fill_fractal_rectangle(int32_t x1, int32_t x2, int32_t y1, int32_t y2, const int16_t *minimum,
                                          const int16_t *maximum, const int16_t *variance)
{
  if (!in_map(x1, y1) || !in_map(x2, y2) || x1 > x2 || y1 > y2) return;
  fractal_fillst fill{*this, minimum, maximum};
  fill.fill(x1, x2, y1, y2, variance);
}

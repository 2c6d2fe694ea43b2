/*
 * Turns the grid size, the interface percentage and the lengths of the lists into column and row
 * numbers. A frame is worked out first, and each page's layout is then derived from it, so a page
 * never measures the grid itself. The results depend on the arguments alone, except in the
 * embark_frame without arguments, which reads the current grid and setting. Where a list outgrows
 * its page, its right edge moves left by two columns.
 */
#include "screens/embark_preparation_layout.h"

#include <algorithm>

#include "core/init.h"
#include "render/screen.h"

void embark_content_columns(int32_t W, int32_t percent, int32_t &L, int32_t &R)
{
  const int32_t R0 = W - 2;
  // The product is taken in 64 bits so it can't overflow. W = 200 at 75 percent gives width 150,
  // margin 24 and columns 25 to 174; W = 100 can't hold the minimum of 114 and gets 1 to 98.
  const int32_t width = std::max<int32_t>(114, int32_t(int64_t(W) * percent / 100));
  if (width < R0) {
    const int32_t m = (R0 - width) / 2;
    L = R0 - width - m + 1;
    R = R0 - m;
  } else {
    L = 1;
    R = W - 2;
  }
}

int32_t embark_bar_slot_width(int32_t d)
{
  if (d > 168) return 28;
  // For d = 100 this stops at 16, since 6 * 16 = 96; for d = 50 it stops at the floor of 10.
  int32_t n = 27;
  while (n > 10 && 6 * n >= d) --n;
  return n;
}

embark_framest embark_frame(int32_t W, int32_t H, int32_t percent)
{
  embark_framest f;
  f.W = W;
  f.H = H;
  embark_content_columns(W, percent, f.L, f.R);
  f.decorated = W > 119;
  f.n = embark_bar_slot_width(f.R - f.L - 11);
  f.B = (f.R + f.L - 6 * f.n - 5) / 2 + 4;
  return f;
}

embark_framest embark_frame() { return embark_frame(gps.columns, gps.rows, init.max_interface_percentage); }

int32_t embark_first_shown(int32_t scroll, int32_t n, int32_t page)
{
  // The outer max must come last: 3 entries on a page of 5 make n - page negative.
  return std::max(0, std::min(scroll, n - page));
}

embark_start_layoutst embark_start_layout(const embark_framest &f, int32_t profiles)
{
  embark_start_layoutst s;
  s.r1 = profiles > 0 ? 5 : f.H / 3 - 6;
  s.r2 = profiles > 0 ? 13 : f.H / 3 + 4;
  s.V = (f.H - 31) / 3;
  s.E = profiles > s.V ? f.L + 69 : f.L + 71;
  const int32_t S = std::max(0, f.R - f.L - 100);
  s.K = S / 2 + f.L + 75;
  s.custom_shown = S > 8;
  return s;
}

embark_custom_layoutst embark_custom_layout(const embark_framest &f, int32_t entries)
{
  embark_custom_layoutst c;
  c.V = (f.H - 14) / 3;
  c.E = entries > c.V ? f.R - 6 : f.R - 4;
  static constexpr int32_t from_left[8] = {64, 66, 67, 93, 94, 96, 97, 99};
  static constexpr int32_t from_edge[8] = {36, 34, 33, 7, 6, 4, 3, 1};
  // Both tables give the same columns at E = L + 100, so nothing jumps when a narrower page
  // switches to measuring from its right edge.
  for (int32_t k = 0; k < 8; ++k) c.c[k] = c.E <= f.L + 99 ? c.E - from_edge[k] : f.L + from_left[k];
  return c;
}

embark_citizen_layoutst embark_citizen_layout(const embark_framest &f, int32_t skills_in_tab)
{
  embark_citizen_layoutst c;
  c.M = f.M();
  c.A = f.decorated ? f.L + 6 : f.L + 3;
  const int32_t Q = f.decorated ? f.R - 3 : f.R;
  c.K = skills_in_tab > f.V() ? Q - 5 : Q - 3;
  c.T = c.K - (c.M + 6) + 1;
  c.wide_tabs = c.T >= 64;
  static constexpr int32_t wide[4][2] = {{7, 22}, {23, 38}, {39, 54}, {55, 70}};
  static constexpr int32_t narrow[4][2] = {{7, 18}, {19, 28}, {29, 39}, {40, 49}};
  for (int32_t k = 0; k < 4; ++k) {
    c.tab_left[k] = c.M + (c.wide_tabs ? wide[k][0] : narrow[k][0]);
    c.tab_right[k] = c.M + (c.wide_tabs ? wide[k][1] : narrow[k][1]);
  }
  return c;
}

namespace {

// The columns of the three item lists while the excess width is taken back.
struct item_columnsst {
  int32_t a, b, c, d, e, f, g;
  int32_t excess;
  int32_t items() const { return b - a + 1; }
  int32_t categories() const { return e - d + 1; }
  int32_t options() const { return g - f + 1; }
  void shift_from_b()
  {
    --b, --c, --d, --e, --f, --g;
    --excess;
  }
  // One pass of narrowing the wider lists to `limit`; false when neither was
  // wider (or the excess is gone).
  bool narrow_pass(int32_t limit)
  {
    bool moved = false;
    // The options give way before the items, so a single excess column comes off the options when
    // both are too wide.
    if (excess > 0 && options() > limit) {
      --g;
      --excess;
      moved = true;
    }
    if (excess > 0 && items() > limit) {
      shift_from_b();
      moved = true;
    }
    return moved;
  }
};

}  // namespace

embark_item_layoutst embark_item_layout(const embark_framest &fr, int32_t item_rows, int32_t categories,
                                        int32_t options)
{
  const int32_t M = fr.M(), s = fr.decorated ? fr.L + 3 : fr.L;
  const int32_t wl = std::max(40, M - fr.L - 23), wr = std::max(40, fr.R - M - 35);
  item_columnsst k{};
  k.a = s + 3;
  k.b = s + 2 + wl;
  k.c = k.b + 3;
  k.d = k.b + 9;
  k.e = k.b + 43;
  k.f = k.b + 48;
  k.g = fr.decorated ? k.f + wr - 1 : k.f + wr + 2;
  k.excess = k.items() + k.categories() + k.options() + 2 * fr.L + 24 - fr.W;
  while (k.excess > 0 && k.narrow_pass(60)) {
  }
  // Categories shrink to 24 columns at the least, and only after the other two lists are down to
  // 60.
  while (k.excess > 0 && k.categories() >= 25) {
    --k.e, --k.f, --k.g;
    --k.excess;
  }
  while (k.excess > 0 && k.narrow_pass(40)) {
  }
  for (int32_t round = 0; round < 2 && k.excess > 0; ++round) {
    k.a -= 1, k.b -= 1, k.c -= 2, k.d -= 3, k.e -= 3, k.f -= 4, k.g -= 4;
    // The round closes gaps and shifts the lists without narrowing them, worth 5 columns. With an
    // excess of 3, g moves left by 4 and gets 2 back.
    if (k.excess < 5) k.g += 5 - k.excess;
    k.excess = std::max(0, k.excess - 5);
  }
  embark_item_layoutst out;
  out.a = k.a, out.b = k.b, out.c = k.c, out.d = k.d, out.e = k.e, out.f = k.f, out.g = k.g;
  const int32_t V = fr.V();
  out.b2 = item_rows > fr.H - 17 ? k.b - 2 : k.b;
  out.e2 = categories > V ? k.e - 2 : k.e;
  // This list holds one entry fewer: at V = 10, ten options need the scroll bar but ten categories
  // don't.
  out.g2 = options > V - 1 ? k.g - 2 : k.g;
  return out;
}

embark_animal_layoutst embark_animal_layout(const embark_framest &f, int32_t rows, int32_t options)
{
  embark_animal_layoutst a;
  const int32_t M = f.M(), V = f.V();
  a.s = f.decorated ? f.L + 6 : f.L + 3;
  a.t = rows > V ? M - 5 : M - 3;
  a.u = M + 6;
  a.v = (f.decorated ? f.R - 6 : f.R - 3) - (options > V ? 2 : 0);
  return a;
}

std::string embark_cut_text(std::string_view in, int32_t S, int32_t limit)
{
  std::string out(in);
  const int32_t keep = S - limit - 1;
  if (int32_t(out.size()) >= S - limit) {
    // A negative keep cast to size_t would ask for a huge string. With S = 30 and limit = 10, a
    // text of 20 characters becomes 16 and three dots.
    out.resize(size_t(std::max(0, keep)));
    if (keep > 3)
      for (size_t i = out.size() - 3; i < out.size(); ++i) out[i] = '.';
  }
  return out;
}

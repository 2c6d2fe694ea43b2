// Step 3 of an embark tile build: which of the nine mid-level tiles owns each
// local point, and the ground surface there. Borders come from the owner
// codes and splits that neighbouring tiles share and from position-only
// rules, so two adjacent tiles draw the same border; only the interior is
// random, drawn from the tile seed's generator, the same in every band.
#include <algorithm>
#include <cstring>

#include "core/random.h"
#include "worldgen/local_map/embark_build.h"

namespace {

constexpr uint8_t OWNER_UNSET = 255;
constexpr int16_t SURFACE_UNSET = -1;

bool grid_coin() { return random_draw() < 1073741824u; }
int32_t grid_pick() { return int32_t(random_draw() / 536870912u); }

constexpr bool stop(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t &mx, int32_t &my)
{
  mx = (x0 + x1) >> 1, my = (y0 + y1) >> 1;
  return (mx == x0 || mx == x1) && (my == y0 || my == y1);
}

// Code indexes, i * 3 + j with i west to east and j north to south.
constexpr int32_t CODE_NW = 0, CODE_W = 1, CODE_SW = 2, CODE_N = 3, CODE_S = 5, CODE_NE = 6, CODE_E = 7, CODE_SE = 8;

uint8_t corner_owner(int32_t cx, int32_t cy, uint8_t code) { return uint8_t((cx + code % 2) + 3 * (cy + code / 2)); }

// Whether a part can still be halved along one side; a part that cannot is
// not entered at all (most parts are of that kind, so the test is made before
// the call).
constexpr bool divisible(int32_t x0, int32_t x1, int32_t y0, int32_t y1) { return x1 - x0 > 1 || y1 - y0 > 1; }

// The interior of both grids is filled by halving the tile into quarters
// down to single steps. Which points a part visits, in which order and from
// which corners, depends on positions alone, so the walk is laid out once as
// a flat list of steps and each build only runs down it: the recursion,
// the stop tests and the quarter bookkeeping cost more than the draws.
// A point is an index x * 49 + y into a 49 x 49 grid.
struct fill_stepst {
  uint16_t point;
  uint16_t from[4];  // a midpoint's two ends (first the east or south one), or a centre's four sides
  bool centre;
};

constexpr uint16_t grid_point(int32_t x, int32_t y) { return uint16_t(x * 49 + y); }

// Records every visit of the halving walk; `first_only` keeps a point's
// first visit alone, for a grid whose points are never unset once written.
template <size_t N>
struct fill_walkst {
  fill_stepst steps[N > 0 ? N : 1] = {};
  size_t count = 0;
  bool seen[49 * 49] = {};
  bool first_only = false;

  constexpr void visit(fill_stepst step)
  {
    if (first_only) {
      if (seen[step.point]) return;
      seen[step.point] = true;
    }
    if (N > 0) steps[count] = step;
    ++count;
  }
  constexpr void walk(int32_t x0, int32_t x1, int32_t y0, int32_t y1)
  {
    int32_t mx = 0, my = 0;
    if (stop(x0, x1, y0, y1, mx, my)) return;
    const bool hx = x0 < mx && mx < x1, hy = y0 < my && my < y1;
    if (hx) {
      visit({grid_point(mx, y0), {grid_point(x1, y0), grid_point(x0, y0), 0, 0}, false});
      visit({grid_point(mx, y1), {grid_point(x1, y1), grid_point(x0, y1), 0, 0}, false});
    }
    if (hy) {
      visit({grid_point(x0, my), {grid_point(x0, y1), grid_point(x0, y0), 0, 0}, false});
      visit({grid_point(x1, my), {grid_point(x1, y1), grid_point(x1, y0), 0, 0}, false});
    }
    if (hx && hy)
      visit({grid_point(mx, my), {grid_point(x0, my), grid_point(x1, my), grid_point(mx, y0), grid_point(mx, y1)},
             true});
    // The quarters north-west, north-east, south-west, south-east. A side
    // that does not halve (a line along the border) would give each quarter
    // twice; the copy changes nothing and draws nothing, so it is left out.
    const bool flat_x = x0 == x1, flat_y = y0 == y1;
    if (divisible(x0, mx, y0, my)) walk(x0, mx, y0, my);
    if (!flat_x && divisible(mx, x1, y0, my)) walk(mx, x1, y0, my);
    if (!flat_y && divisible(x0, mx, my, y1)) walk(x0, mx, my, y1);
    if (!flat_x && !flat_y && divisible(mx, x1, my, y1)) walk(mx, x1, my, y1);
  }
  // The owner grid starts with its whole border and its centre written.
  constexpr void mark_owner_start()
  {
    first_only = true;
    for (int32_t k = 0; k <= 48; ++k)
      seen[grid_point(k, 0)] = seen[grid_point(k, 48)] = seen[grid_point(0, k)] = seen[grid_point(48, k)] = true;
    seen[grid_point(24, 24)] = true;
  }
};

template <size_t N>
constexpr fill_walkst<N> lay_out_walk(bool owner)
{
  fill_walkst<N> w;
  if (owner) w.mark_owner_start();
  w.walk(0, 48, 0, 48);
  return w;
}

// Every computed owner is one of the nine tile numbers and the border is
// whole before the walk, so an owner point is unset exactly until its first
// visit: the later visits are dropped. A surface point may be computed as the
// unset value itself, so every surface visit stays and tests the point.
constexpr size_t OWNER_STEP_COUNT = lay_out_walk<0>(true).count;
constexpr size_t SURFACE_STEP_COUNT = lay_out_walk<0>(false).count;
constexpr auto OWNER_WALK = lay_out_walk<OWNER_STEP_COUNT>(true);
constexpr auto SURFACE_WALK = lay_out_walk<SURFACE_STEP_COUNT>(false);

void fill_owner_grid_interior(uint8_t (&grid)[49][49])
{
  uint8_t *g = &grid[0][0];
  for (size_t n = 0; n < OWNER_STEP_COUNT; ++n) {
    const fill_stepst &s = OWNER_WALK.steps[n];
    if (s.centre) {
      g[s.point] = g[s.from[grid_pick()]];
    } else {
      // One coin: the east or south end when it falls below half; indexed
      // rather than branched on, as the coin cannot be foreseen.
      g[s.point] = g[s.from[grid_coin() ? 0 : 1]];
    }
  }
}

// The spread a surface point may take is halved at every level from zero at
// the top, so it stays zero: each point is the rounded-at-random mean of its
// ends or sides and draws only that rounding.
void fill_surface_grid_interior(int16_t (&grid)[49][49])
{
  int16_t *g = &grid[0][0];
  for (size_t n = 0; n < SURFACE_STEP_COUNT; ++n) {
    const fill_stepst &s = SURFACE_WALK.steps[n];
    if (g[s.point] != SURFACE_UNSET) continue;
    if (s.centre) {
      const int32_t q = grid_pick();
      g[s.point] = int16_t((q + g[s.from[1]] + g[s.from[2]] + g[s.from[0]] + g[s.from[3]]) >> 2);
    } else {
      const int32_t c = int32_t(random_draw() >> 30);
      g[s.point] = int16_t((c + g[s.from[0]] + g[s.from[1]]) >> 1);
    }
  }
}

int32_t edge_bias(int32_t m)
{
  if (m % 24 == 0) return 1;
  if (m % 12 == 0) return 0;
  if (m % 6 == 0) return 1;
  if (m % 3 == 0) return 0;
  return m % 3 == 1 ? 1 : 0;
}

void fill_surface_grid_edge(int16_t (&g)[49][49], int32_t x0, int32_t x1, int32_t y0, int32_t y1)
{
  int32_t mx = 0, my = 0;
  if (stop(x0, x1, y0, y1, mx, my)) return;
  if (x0 < mx && mx < x1) {
    if (g[mx][y0] == SURFACE_UNSET) g[mx][y0] = int16_t((g[x0][y0] + g[x1][y0] + edge_bias(mx)) >> 1);
    if (g[mx][y1] == SURFACE_UNSET) g[mx][y1] = int16_t((g[x0][y1] + g[x1][y1] + edge_bias(mx)) >> 1);
  }
  if (y0 < my && my < y1) {
    if (g[x0][my] == SURFACE_UNSET) g[x0][my] = int16_t((g[x0][y0] + g[x0][y1] + edge_bias(my)) >> 1);
    if (g[x1][my] == SURFACE_UNSET) g[x1][my] = int16_t((g[x1][y0] + g[x1][y1] + edge_bias(my)) >> 1);
  }
  // Along a border line one side never halves: only its two halves remain.
  if (x0 == x1) {
    if (divisible(x0, x1, y0, my)) fill_surface_grid_edge(g, x0, x1, y0, my);
    if (divisible(x0, x1, my, y1)) fill_surface_grid_edge(g, x0, x1, my, y1);
  } else {
    if (divisible(x0, mx, y0, y1)) fill_surface_grid_edge(g, x0, mx, y0, y1);
    if (divisible(mx, x1, y0, y1)) fill_surface_grid_edge(g, mx, x1, y0, y1);
  }
}

template <class T>
void copy_last_rows(T (&g)[49][49])
{
  for (int32_t k = 1; k <= 47; ++k) g[k][47] = g[k][48];
  for (int32_t k = 1; k <= 47; ++k) g[47][k] = g[48][k];
}

}  // namespace

int32_t boundary_biome_class(int32_t biome)
{
  if (biome >= 27 && biome <= 47) return 0;
  return biome == 0 ? 1 : 2;
}

void fix_boundary_owner_codes(uint8_t (&codes)[9], const int32_t (&biome)[9])
{
  auto cls = [&](int32_t n) { return boundary_biome_class(biome[n]); };
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j < 3; ++j) {
      if (i == 1 && j == 1) continue;
      uint8_t &code = codes[i * 3 + j];
      if (i != 1 && j != 1) {
        const int32_t t = i / 2 + 3 * (j / 2);
        const int32_t tiles[4] = {t, t + 1, t + 3, t + 4};
        int32_t c = tiles[code & 3];
        for (int32_t k = 0; k < 4; ++k)
          if (cls(tiles[k]) > cls(c)) code = uint8_t(k), c = tiles[k];
        continue;
      }
      int32_t other = 0;
      bool outward_is_zero = true;  // the code naming the tile other than 4
      if (i == 0) other = 3;                             // west
      else if (j == 0) other = 1;                        // north
      else if (i == 2) other = 5, outward_is_zero = false;  // east
      else other = 7, outward_is_zero = false;           // south
      if (cls(other) > cls(4)) code = outward_is_zero ? 0 : 1;
      else if (cls(other) < cls(4)) code = outward_is_zero ? 1 : 0;
    }
}

void build_owner_grid(uint8_t (&g)[49][49], const uint8_t (&codes)[9], const embark_tile_requestst &request)
{
  std::memset(g, OWNER_UNSET, sizeof(g));
  g[24][24] = 4;
  const uint8_t nw = corner_owner(0, 0, codes[CODE_NW]), ne = corner_owner(1, 0, codes[CODE_NE]);
  const uint8_t sw = corner_owner(0, 1, codes[CODE_SW]), se = corner_owner(1, 1, codes[CODE_SE]);
  const uint8_t north = codes[CODE_N] ? 4 : 1, south = codes[CODE_S] ? 7 : 4;
  const uint8_t west = codes[CODE_W] ? 4 : 3, east = codes[CODE_E] ? 5 : 4;
  auto line = [&](const int16_t (&split)[2], uint8_t start, uint8_t edge, uint8_t end, auto &&point) {
    const int32_t first = split[0] == 0 ? 1 : split[0], second = split[1] == 48 ? 47 : split[1];
    for (int32_t p = 0; p < first && p <= 48; ++p) point(p) = start;
    for (int32_t p = std::max(first, 0); p <= second && p <= 48; ++p) point(p) = edge;
    for (int32_t p = std::max(second, 0); p <= 48; ++p) point(p) = end;
  };
  line(request.north_split, nw, north, ne, [&](int32_t p) -> uint8_t & { return g[p][0]; });
  line(request.south_split, sw, south, se, [&](int32_t p) -> uint8_t & { return g[p][48]; });
  line(request.west_split, nw, west, sw, [&](int32_t p) -> uint8_t & { return g[0][p]; });
  line(request.east_split, ne, east, se, [&](int32_t p) -> uint8_t & { return g[48][p]; });
  fill_owner_grid_interior(g);
  for (int32_t x = 1; x <= 47; ++x) g[x][1] = g[x][0], g[x][47] = g[x][48];
  for (int32_t y = 1; y <= 47; ++y) g[1][y] = g[0][y], g[47][y] = g[48][y];
}

void build_surface_grid(const uint8_t (&owner)[49][49], int16_t (&g)[49][49], const int16_t (&elevation)[9],
                        const int16_t (&shore_water_level)[9], const int16_t (&own_water_level)[9])
{
  for (auto &column : g) std::fill(std::begin(column), std::end(column), SURFACE_UNSET);
  auto owner_of = [&](int32_t x, int32_t y) { return owner[x][y] < 9 ? owner[x][y] : 4; };
  for (const auto &p : {std::pair{0, 0}, std::pair{48, 0}, std::pair{0, 48}, std::pair{48, 48}, std::pair{24, 24}})
    g[p.first][p.second] = elevation[owner_of(p.first, p.second)];
  fill_surface_grid_edge(g, 0, 48, 0, 0);
  fill_surface_grid_edge(g, 0, 48, 48, 48);
  fill_surface_grid_edge(g, 0, 0, 0, 48);
  fill_surface_grid_edge(g, 48, 48, 0, 48);
  fill_surface_grid_interior(g);
  for (int32_t x = 0; x <= 48; ++x)
    for (int32_t y = 0; y <= 48; ++y) {
      const int32_t o = owner_of(x, y);
      if (shore_water_level[o] != -30000 && g[x][y] < shore_water_level[o]) g[x][y] = shore_water_level[o];
      if (own_water_level[o] != -30000 && own_water_level[o] < g[x][y]) g[x][y] = own_water_level[o];
    }
}

void build_owner_and_surface_grids(embark_buildst &build)
{
  embark_gridsst &grids = build.grids;
  std::memcpy(grids.owner_codes, build.request.owner_codes, sizeof(grids.owner_codes));
  int32_t biome[9];
  int16_t elevation[9], shore[9], own[9];
  for (int32_t n = 0; n < 9; ++n) {
    const embark_neighbourst &nb = build.survey.neighbours[n];
    biome[n] = nb.biome;
    elevation[n] = nb.elevation;
    shore[n] = nb.shore_water_level;
    own[n] = nb.own_water_level;
  }
  fix_boundary_owner_codes(grids.owner_codes, biome);
  build_owner_grid(grids.owner, grids.owner_codes, build.request);
  build_surface_grid(grids.owner, grids.surface, elevation, shore, own);
  copy_last_rows(grids.surface);
  copy_last_rows(grids.owner);
}

// Boundary owners, the owner grid and the surface grid of an embark tile.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "core/random.h"
#include "worldgen/local_map/embark_build.h"

namespace {

// Each case changes one code and reads it back after the fix. Codes are indexed by 3x + y, unlike
// the neighbours' x + 3y, so 3 is the north edge and 7 the east edge. A code picks among the tiles
// that meet there in neighbour order: on the north edge 0 is the tile to the north and 1 the tile
// itself, on the east edge 0 is the tile itself and 1 the one beyond. For the north-west corner,
// codes 0 to 3 stand for neighbours 0, 1, 3 and 4, so code 2 is the land at neighbour 3.
TEST(EmbarkGrids, BoundaryCodesFollowTheBiomeClasses)
{
  struct casest {
    const char *name;
    int32_t biome[9];
    int32_t index;
    uint8_t before, after;
  };
  // Neighbour n = x + 3y; 28 an ocean, 0 mountain, 10 other land.
  const casest cases[] = {
      {"land south of the sea takes the north edge", {10, 28, 10, 10, 10, 10, 10, 10, 10}, 3, 0, 1},
      {"the sea never takes it from land", {10, 10, 10, 10, 28, 10, 10, 10, 10}, 3, 1, 0},
      {"equal classes keep the code", {10, 10, 10, 10, 10, 10, 10, 10, 10}, 3, 0, 0},
      {"east edge to the land beyond", {10, 10, 10, 10, 28, 10, 10, 10, 10}, 7, 0, 1},
      {"water, mountain and land: the first land tile", {28, 0, 10, 10, 10, 10, 10, 10, 10}, 0, 1, 2},
      {"a land tile drawn already stays", {28, 0, 10, 10, 10, 10, 10, 10, 10}, 0, 3, 3},
  };
  for (const casest &c : cases) {
    uint8_t codes[9] = {};
    codes[c.index] = c.before;
    fix_boundary_owner_codes(codes, c.biome);
    EXPECT_EQ(codes[c.index], c.after) << c.name;
  }
}

// The splits cut an edge into three runs: the first corner's owner, the edge's owner and the
// second corner's owner. The north edge gets the extreme pair 0 and 48, to show that each corner
// still keeps at least its end point and the middle run is never squeezed against the border.
TEST(EmbarkGrids, OwnerGridBordersAndSplits)
{
  embark_tile_requestst request;
  const int16_t wide[2] = {0, 48}, normal[2] = {10, 35};
  std::memcpy(request.north_split, wide, sizeof(wide));
  std::memcpy(request.south_split, normal, sizeof(normal));
  std::memcpy(request.west_split, normal, sizeof(normal));
  std::memcpy(request.east_split, normal, sizeof(normal));
  uint8_t codes[9] = {};
  codes[0] = 3;  // north-west corner to the tile itself
  codes[3] = 0;  // north edge to the tile to the north
  codes[6] = 1;  // north-east corner to its north-east tile: 2
  uint8_t owner[49][49];
  push_random_seed(9);
  build_owner_grid(owner, codes, request);
  pop_random_generator();
  EXPECT_EQ(owner[0][0], 4);
  EXPECT_EQ(owner[1][0], 1) << "a split of 0 is read as 1";
  EXPECT_EQ(owner[46][0], 1);
  EXPECT_EQ(owner[47][0], 2) << "a split of 48 is read as 47, which the corner takes";
  EXPECT_EQ(owner[48][0], 2);
  EXPECT_EQ(owner[24][24], 4);
  // Every point must carry one of the nine neighbour numbers, so none may be left unfilled.
  for (int32_t x = 0; x <= 48; ++x)
    for (int32_t y = 0; y <= 48; ++y) ASSERT_LT(owner[x][y], 9);
}

TEST(EmbarkGrids, SurfaceGrid)
{
  uint8_t owner[49][49];
  std::memset(owner, 4, sizeof(owner));
  for (int32_t y = 0; y <= 48; ++y) owner[0][y] = 3;
  const int16_t flat[9] = {120, 120, 120, 120, 120, 120, 120, 120, 120};
  // The level -30000 means that a neighbour sets no limit, so these arrays leave the heights as
  // the halving made them.
  const int16_t none[9] = {-30000, -30000, -30000, -30000, -30000, -30000, -30000, -30000, -30000};
  int16_t surface[49][49], again[49][49];
  push_random_seed(10);
  build_surface_grid(owner, surface, flat, none, none);
  pop_random_generator();
  // Rounding must not lift level ground. Between two points at 120 the sum is 240 plus at most 1,
  // which halves to 120; in a centre it is 480 plus at most 3, and a quarter of that is 120 too.
  for (int32_t x = 0; x <= 48; ++x)
    for (int32_t y = 0; y <= 48; ++y) ASSERT_EQ(surface[x][y], 120) << x << ' ' << y;

  int16_t shore[9], own[9];
  std::memcpy(shore, none, sizeof(shore));
  std::memcpy(own, none, sizeof(own));
  shore[4] = 125;  // the land tile beside a lake at 125
  own[3] = 99;     // the sea to the west
  // The raw heights contradict both limits on purpose. The western owner stands at 130 but is held
  // to 99 at most, and the tile itself stands at 110 but is lifted to 125 at least, so the checks
  // below can pass only if each limit is applied by the owner of the point.
  const int16_t slope[9] = {110, 110, 110, 130, 110, 110, 110, 110, 110};
  push_random_seed(11);
  build_surface_grid(owner, surface, slope, shore, own);
  pop_random_generator();
  push_random_seed(11);
  build_surface_grid(owner, again, slope, shore, own);
  pop_random_generator();
  EXPECT_EQ(std::memcmp(surface, again, sizeof(surface)), 0) << "the same seed gives the same grid";
  for (int32_t y = 0; y <= 48; ++y) EXPECT_LE(surface[0][y], 99);
  for (int32_t x = 1; x <= 48; ++x)
    for (int32_t y = 0; y <= 48; ++y) ASSERT_GE(surface[x][y], 125);
}

// The halving rule written plainly, recursing part by part, to hold the
// built grids to: the builder lays the walk out ahead and must draw and
// write exactly what this does.
namespace reference {

// Gives the midpoint of a box and tells whether the halving ends. It ends only when neither
// direction has a point strictly inside: a side from 0 to 1 has its midpoint at 0, which is its
// own end. A box that is flat in one direction goes on as long as the other can be halved, which
// is how one edge alone is walked.
bool stop(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t &mx, int32_t &my)
{
  mx = (x0 + x1) >> 1, my = (y0 + y1) >> 1;
  return (mx == x0 || mx == x1) && (my == y0 || my == y1);
}

// The order of the quarters is part of the rule. Each is finished before the next begins, and
// neighbouring quarters share a side whose points the first one already filled, so another order
// would spend the draws on other points.
template <class Fill>
void quarters(int32_t x0, int32_t mx, int32_t x1, int32_t y0, int32_t my, int32_t y1, Fill &&fill)
{
  fill(x0, mx, y0, my);
  fill(mx, x1, y0, my);
  fill(x0, mx, my, y1);
  fill(mx, x1, my, y1);
}

// Fills points that still hold 255 from the corners of their box: four side midpoints first, then
// the centre, which may copy any of those four. A point that already has an owner takes no draw,
// so both the order and the skipping decide which random number reaches which point.
void owner_interior(uint8_t (&g)[49][49], int32_t x0, int32_t x1, int32_t y0, int32_t y1)
{
  int32_t mx = 0, my = 0;
  if (stop(x0, x1, y0, y1, mx, my)) return;
  // Draws run below 2 to the power 31, so this limit of 2 to the power 30 is an even chance. In
  // the same way, dividing by 536870912, a quarter of the range, gives an index from 0 to 3.
  auto coin = [&](uint8_t heads, uint8_t tails) { return random_draw() < 1073741824u ? heads : tails; };
  const bool hx = x0 < mx && mx < x1, hy = y0 < my && my < y1;
  if (hx && g[mx][y0] == 255) g[mx][y0] = coin(g[x1][y0], g[x0][y0]);
  if (hx && g[mx][y1] == 255) g[mx][y1] = coin(g[x1][y1], g[x0][y1]);
  if (hy && g[x0][my] == 255) g[x0][my] = coin(g[x0][y1], g[x0][y0]);
  if (hy && g[x1][my] == 255) g[x1][my] = coin(g[x1][y1], g[x1][y0]);
  if (hx && hy && g[mx][my] == 255) {
    const uint8_t choices[4] = {g[x0][my], g[x1][my], g[mx][y0], g[mx][y1]};
    g[mx][my] = choices[random_draw() / 536870912u];
  }
  quarters(x0, mx, x1, y0, my, y1, [&](int32_t a, int32_t b, int32_t c, int32_t d) { owner_interior(g, a, b, c, d); });
}

// The same walk for heights, with -1 for a point not yet set. The random part only decides the
// rounding: between 110 and 113 the sum 223 plus 0 or 1 gives 111 or 112, while between 110 and
// 112 the result is 111 either way.
void surface_interior(int16_t (&g)[49][49], int32_t x0, int32_t x1, int32_t y0, int32_t y1)
{
  int32_t mx = 0, my = 0;
  if (stop(x0, x1, y0, y1, mx, my)) return;
  auto two = [&](int16_t &point, int32_t va, int32_t vb) {
    if (point == -1) point = int16_t((int32_t(random_draw() >> 30) + va + vb) >> 1);
  };
  const bool hx = x0 < mx && mx < x1, hy = y0 < my && my < y1;
  if (hx) two(g[mx][y0], g[x1][y0], g[x0][y0]), two(g[mx][y1], g[x1][y1], g[x0][y1]);
  if (hy) two(g[x0][my], g[x0][y1], g[x0][y0]), two(g[x1][my], g[x1][y1], g[x1][y0]);
  if (hx && hy && g[mx][my] == -1) {
    // Adding 0 to 3 before dividing by four rounds in proportion to the remainder: a sum of 441
    // becomes 111 only for a draw of 3, one time in four, and 110 otherwise.
    const int32_t q = int32_t(random_draw() / 536870912u);
    g[mx][my] = int16_t((q + g[x1][my] + g[mx][y0] + g[x0][my] + g[mx][y1]) >> 2);
  }
  quarters(x0, mx, x1, y0, my, y1, [&](int32_t a, int32_t b, int32_t c, int32_t d) { surface_interior(g, a, b, c, d); });
}

// Rounding for points on the tile's border, taken from the position alone, so an edge depends on
// its end heights and not on any seed. The tests run from the coarsest halving to the finest: 24
// gives 1, 12 and 36 give 0, 6 gives 1, 3 gives 0, and of the last two points 1 gives 1 and 2
// gives 0.
int32_t edge_bias(int32_t m)
{
  if (m % 24 == 0) return 1;
  if (m % 12 == 0) return 0;
  if (m % 6 == 0) return 1;
  if (m % 3 == 0) return 0;
  return m % 3 == 1 ? 1 : 0;
}

// Called with a box that is flat in one direction. Both calls on a line then name the same point,
// and the repeated quarters walk the same half again; a point already set is left as it is, and
// one that came out as -1 is computed again to the same value.
void surface_edge(int16_t (&g)[49][49], int32_t x0, int32_t x1, int32_t y0, int32_t y1)
{
  int32_t mx = 0, my = 0;
  if (stop(x0, x1, y0, y1, mx, my)) return;
  auto mean = [&](int16_t &point, int32_t va, int32_t vb, int32_t m) {
    if (point == -1) point = int16_t((va + vb + edge_bias(m)) >> 1);
  };
  if (x0 < mx && mx < x1) mean(g[mx][y0], g[x0][y0], g[x1][y0], mx), mean(g[mx][y1], g[x0][y1], g[x1][y1], mx);
  if (y0 < my && my < y1) mean(g[x0][my], g[x0][y0], g[x0][y1], my), mean(g[x1][my], g[x1][y0], g[x1][y1], my);
  quarters(x0, mx, x1, y0, my, y1, [&](int32_t a, int32_t b, int32_t c, int32_t d) { surface_edge(g, a, b, c, d); });
}

}  // namespace reference

// Grids built from the same border and seed as the plain rule, over seeds,
// borders and elevations near the unset value -1 (a point computed as -1 is
// visited again and redrawn).
TEST(EmbarkGrids, InteriorFillsMatchThePlainHalvingRule)
{
  const int16_t levels[][9] = {
      {110, 130, 95, 140, 120, 100, 150, 99, 125},
      {0, -1, -2, 1, 0, -1, -3, 2, 0},
      {-1, -1, -1, -1, -1, -1, -1, -1, -1},
  };
  const int16_t none[9] = {-30000, -30000, -30000, -30000, -30000, -30000, -30000, -30000, -30000};
  for (uint32_t seed = 1; seed <= 6; ++seed)
    for (const auto &elevation : levels) {
      embark_tile_requestst request;
      // Two of the pairs reach or pass the ends of the edge. The pairs rotate with the seed, and
      // six seeds cover all four remainders, so each edge meets each pair.
      const int16_t splits[4][2] = {{int16_t(seed * 5), 40}, {0, 48}, {12, int16_t(30 + seed)}, {-3, 60}};
      std::memcpy(request.north_split, splits[seed % 4], sizeof(request.north_split));
      std::memcpy(request.south_split, splits[(seed + 1) % 4], sizeof(request.south_split));
      std::memcpy(request.west_split, splits[(seed + 2) % 4], sizeof(request.west_split));
      std::memcpy(request.east_split, splits[(seed + 3) % 4], sizeof(request.east_split));
      uint8_t codes[9];
      // Corners have four tiles to choose from and take codes 0 to 3; the edges and the unused
      // centre are limited to 0 and 1.
      for (int32_t n = 0; n < 9; ++n) codes[n] = uint8_t((seed + n) % 4 % (n % 3 == 1 || n / 3 == 1 ? 2 : 4));

      uint8_t owner[49][49], expected_owner[49][49];
      push_random_seed(seed);
      build_owner_grid(owner, codes, request);
      pop_random_generator();
      // The same border, then the plain interior.
      push_random_seed(seed);
      build_owner_grid(expected_owner, codes, request);
      pop_random_generator();
      // Building with the same seed gave the same border, so only the inside is wiped back to 255.
      // The seed is then pushed anew for the plain fill, which therefore also requires that the
      // builder draws nothing before its interior.
      for (int32_t x = 1; x <= 47; ++x)
        for (int32_t y = 1; y <= 47; ++y) expected_owner[x][y] = 255;
      expected_owner[24][24] = 4;
      push_random_seed(seed);
      reference::owner_interior(expected_owner, 0, 48, 0, 48);
      pop_random_generator();
      // The ring next to the border copies the border once the halving is done. The rows go first
      // and the columns second, so the point (1, 1) ends with the owner at (0, 1), not the one at
      // (1, 0).
      for (int32_t x = 1; x <= 47; ++x) expected_owner[x][1] = expected_owner[x][0], expected_owner[x][47] = expected_owner[x][48];
      for (int32_t y = 1; y <= 47; ++y) expected_owner[1][y] = expected_owner[0][y], expected_owner[47][y] = expected_owner[48][y];
      ASSERT_EQ(std::memcmp(owner, expected_owner, sizeof(owner)), 0) << "owner, seed " << seed;

      int16_t surface[49][49], expected[49][49];
      push_random_seed(seed + 100);
      build_surface_grid(owner, surface, elevation, none, none);
      // One more draw after the build. If the plain rule took the same number of draws, its next
      // one is equal.
      const uint32_t after = random_draw();
      pop_random_generator();
      for (auto &column : expected)
        for (int16_t &point : column) point = -1;
      // The four corners and the centre start at the elevation of their owners; everything else is
      // derived from them. The edges must follow before the interior, which would otherwise find
      // them unset and spend draws on them.
      for (const auto &[x, y] : {std::pair{0, 0}, std::pair{48, 0}, std::pair{0, 48}, std::pair{48, 48}, std::pair{24, 24}})
        expected[x][y] = elevation[owner[x][y]];
      reference::surface_edge(expected, 0, 48, 0, 0);
      reference::surface_edge(expected, 0, 48, 48, 48);
      reference::surface_edge(expected, 0, 0, 0, 48);
      reference::surface_edge(expected, 48, 48, 0, 48);
      push_random_seed(seed + 100);
      reference::surface_interior(expected, 0, 48, 0, 48);
      EXPECT_EQ(random_draw(), after) << "the same number of draws, seed " << seed;
      pop_random_generator();
      ASSERT_EQ(std::memcmp(surface, expected, sizeof(surface)), 0) << "surface, seed " << seed;
    }
}

}  // namespace

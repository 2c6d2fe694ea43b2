// The openings, outline, interior and ceilings of one underground layer of a
// new embark tile, on the frame's grids alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

#include "core/random.h"
#include "world/world.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/local_map/underground_layers.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_features.h"

namespace {

// This value marks a column that nothing has been carved into. SetUp writes it over both grids,
// and set() reads any other floor as drawn.
constexpr int16_t NONE = -30000;

// Only the feature number and the two levels are given here. Every other field keeps its default,
// so a test that depends on liquid, links, depths or opening positions has to set them itself.
feature_layer_entryst layer_entry(int16_t z_bottom, int16_t z_top)
{
  feature_layer_entryst e;
  e.global_feature = 0;
  e.z_bottom = z_bottom, e.z_top = z_top;
  return e;
}

// The first pair goes into the entry as percentages, the second is the low and high level expected
// on the north edge.
struct opening_caset {
  int16_t depth_from, depth_to, low, high;
};

TEST(LayerOpenings, TheDepthPercentagesCutTheSharedRange)
{
  // The ranges 8..14 and 10..20 share 10..14, which is five levels counted from 10 up to 15. At
  // 0/100 the whole span stays, 10 to 15. At 25/75, 25% of 5 rounds down to 1 and 75% to 3, giving
  // 11 and 13.
  for (const opening_caset &c : {opening_caset{0, 100, 10, 15}, opening_caset{25, 75, 11, 13}}) {
    feature_layer_entryst e = layer_entry(8, 14), n = layer_entry(10, 20);
    e.depth_n_from = c.depth_from, e.depth_n_to = c.depth_to;
    layer_openingsst o;
    o.neighbour[LAYER_EDGE_NORTH] = &n;
    compute_layer_openings(e, FEATURE_SUBTERRANEAN_FROM_LAYER, 0, -1, o);
    EXPECT_EQ(o.low[LAYER_EDGE_NORTH], c.low) << c.depth_from << "/" << c.depth_to;
    EXPECT_EQ(o.high[LAYER_EDGE_NORTH], c.high) << c.depth_from << "/" << c.depth_to;
    EXPECT_EQ(o.low[LAYER_EDGE_SOUTH], 8) << "no neighbour: the entry's own range";
    // Without a neighbour the top is the entry's z_top itself, whereas the shared range on the
    // north ends one above its top level.
    EXPECT_EQ(o.high[LAYER_EDGE_SOUTH], 14);
  }
}

TEST(LayerOpenings, LiquidAndTheNeighboursSurfaceShapeTheOpeningsAndDryEdges)
{
  feature_layer_entryst e = layer_entry(10, 14), n = layer_entry(10, 14), s = layer_entry(10, 20);
  e.liquid_z = 8;
  e.links.set_flag(LAYER_EDGE_NORTH);  // the liquid goes on north
  layer_openingsst o;
  o.neighbour[LAYER_EDGE_NORTH] = &n;
  compute_layer_openings(e, FEATURE_SUBTERRANEAN_FROM_LAYER, 0, -1, o);
  // Both floors are at 10, so the 8 can only come from the linked liquid surface, which pulls the
  // opening down to itself.
  EXPECT_EQ(o.low[LAYER_EDGE_NORTH], 8);

  // Not linked: a surface at 12 below the neighbour's top raises the opening
  // over it; one at or over its top keeps the edge dry.
  e = layer_entry(10, 14);
  e.liquid_z = 12;
  layer_openingsst raised;
  raised.neighbour[LAYER_EDGE_SOUTH] = &s;
  compute_layer_openings(e, FEATURE_SUBTERRANEAN_FROM_LAYER, 0, -1, raised);
  // The shared range 10..14 would open from 10 to 15. The surface at 12 moves the low end to 12 +
  // 1 = 13 and leaves the high end alone.
  EXPECT_EQ(raised.low[LAYER_EDGE_SOUTH], 13);
  EXPECT_EQ(raised.high[LAYER_EDGE_SOUTH], 15);
  EXPECT_FALSE(raised.dry[LAYER_EDGE_SOUTH]);
  s.z_top = 12;
  layer_openingsst dried;
  dried.neighbour[LAYER_EDGE_SOUTH] = &s;
  compute_layer_openings(e, FEATURE_SUBTERRANEAN_FROM_LAYER, 0, -1, dried);
  EXPECT_TRUE(dried.dry[LAYER_EDGE_SOUTH]);
  // The magma sea keeps no dry edge.
  layer_openingsst sea;
  // Entry and neighbour are the same pair that just gave a dry edge; only the feature type and the
  // layer number differ.
  sea.neighbour[LAYER_EDGE_SOUTH] = &s;
  compute_layer_openings(e, FEATURE_MAGMA_CORE_FROM_LAYER, 3, -1, sea);
  EXPECT_FALSE(sea.dry[LAYER_EDGE_SOUTH]);
  // The layer over a portal whose upper layer is 2 is dry all round.
  layer_openingsst over_portal;
  // This entry has neither liquid nor neighbours, so the dry edges follow from the last two
  // arguments, layer 1 directly above upper layer 2.
  compute_layer_openings(layer_entry(10, 14), FEATURE_SUBTERRANEAN_FROM_LAYER, 1, 2, over_portal);
  for (bool d : over_portal.dry) EXPECT_TRUE(d);
}

// Works on layer 0 only. A test sets the opening positions in entry, picks neighbours or dry
// edges, then calls draw once. The opening heights are fixed by SetUp, so compute_layer_openings
// plays no part here.
class layer_outline_test : public ::testing::Test {
protected:
  std::unique_ptr<embark_layer_gridsst> grids = std::make_unique<embark_layer_gridsst>();
  uint8_t dry[48][48] = {};
  feature_layer_entryst entry = layer_entry(10, 20);
  feature_layer_entryst neighbour = layer_entry(10, 20);
  layer_openingsst openings;

  void SetUp() override
  {
    // SetUp is also called by hand to start over within a test. It resets layer 0 of both grids
    // and the opening heights, but not the dry mask, the entry or the chosen neighbours.
    std::fill(&grids->layer_floor_grid[0][0][0], &grids->layer_floor_grid[0][0][0] + 48 * 48, NONE);
    std::fill(&grids->layer_ceiling_grid[0][0][0], &grids->layer_ceiling_grid[0][0][0] + 48 * 48, NONE);
    for (int32_t d = 0; d < 4; ++d) openings.low[d] = 12, openings.high[d] = 16;
  }

  void meet(std::initializer_list<layer_edge> edges)
  {
    // All edges share one neighbour record. openings keeps a bare pointer to it, which stays valid
    // because both are members of the fixture.
    for (layer_edge d : edges) openings.neighbour[d] = &neighbour;
  }
  void draw(uint32_t seed)
  {
    // The pushed seed makes the wandering walls repeatable, and the pop puts the previous
    // generator back for whatever runs next.
    push_random_seed(seed);
    draw_layer_outline(world, *grids, 0, dry, entry, openings);
    pop_random_generator();
  }
  bool set(int32_t x, int32_t y) const { return grids->layer_floor_grid[0][x][y] != NONE; }
};

TEST_F(layer_outline_test, NorthAndSouthNeighboursGiveTheTwoStraightWallsOnly)
{
  // One wall joins the west ends of the openings, x 10 to 30, the other the east ends, x 14 to 34.
  // Nothing may therefore be drawn left of 10 or right of 34.
  entry.open_n_from = 10, entry.open_n_to = 14, entry.open_s_from = 30, entry.open_s_to = 34;
  meet({LAYER_EDGE_NORTH, LAYER_EDGE_SOUTH});
  draw(3);
  for (int32_t y = 0; y < 48; ++y) {
    bool row = false;
    for (int32_t x = 0; x < 48; ++x) {
      row = row || set(x, y);
      if (x < 10 || x > 34) {
        EXPECT_FALSE(set(x, y)) << x << "," << y;
      }
    }
    EXPECT_TRUE(row) << "the walls cross every row, " << y;
  }
  // Column 12 lies in the north opening and column 32 in the south one, so these cells carry the
  // opening heights 12 and 16, not the entry's 10 and 20.
  EXPECT_EQ(grids->layer_floor_grid[0][12][0], 12);
  EXPECT_EQ(grids->layer_ceiling_grid[0][32][47], 16);
}

TEST_F(layer_outline_test, FourNeighboursGiveTheFourCornerWallsAndNoStraightOne)
{
  entry.open_n_from = 20, entry.open_n_to = 24, entry.open_s_from = 20, entry.open_s_to = 24;
  entry.open_w_from = 20, entry.open_w_to = 24, entry.open_e_from = 20, entry.open_e_to = 24;
  meet({LAYER_EDGE_NORTH, LAYER_EDGE_SOUTH, LAYER_EDGE_WEST, LAYER_EDGE_EAST});
  draw(3);
  for (int32_t x = 21; x <= 23; ++x)
    for (int32_t y = 21; y <= 23; ++y) EXPECT_FALSE(set(x, y)) << x << "," << y;
  // The west opening starts at row 20; a row to either side is accepted because the wall may
  // wander.
  EXPECT_TRUE(set(1, 20) || set(1, 19) || set(1, 21)) << "the north-west wall reaches the west opening";
}

TEST_F(layer_outline_test, ADryNorthWestAndEastDrawTheShoreAndDryEverythingBehindIt)
{
  // A seed whose first two draws below 5 are both 0: the shore's corner at
  // (22, 42).
  uint32_t seed = 1;
  // This rehearses the two draws that draw() will make from the same seed, so it holds only while
  // the shore's corner is the first thing drawn. The pop comes before the break, which keeps the
  // generator stack balanced on the last round too. About one seed in 25 fits.
  for (;; ++seed) {
    push_random_seed(seed);
    const uint32_t a = random_below(5), b = random_below(5);
    pop_random_generator();
    if (a == 0 && b == 0) break;
  }
  entry.liquid_z = 5;
  openings.dry[LAYER_EDGE_NORTH] = openings.dry[LAYER_EDGE_WEST] = openings.dry[LAYER_EDGE_EAST] = true;
  draw(seed);
  // Floor and ceiling are both 6, one above the liquid at 5, so the shore has no height. The
  // points follow it from the south-west up to the corner and down to the south-east.
  for (auto [x, y] : {std::pair{1, 46}, std::pair{21, 42}, std::pair{22, 42}, std::pair{46, 46}}) {
    EXPECT_EQ(grids->layer_floor_grid[0][x][y], 6) << x << "," << y;
    EXPECT_EQ(grids->layer_ceiling_grid[0][x][y], 6) << x << "," << y;
  }
  for (int32_t x = 1; x <= 46; ++x) EXPECT_EQ(dry[x][0], 1) << x;
  EXPECT_EQ(dry[22][42], 1);
  EXPECT_EQ(dry[0][0], 0) << "the edge columns are left to the openings";
  EXPECT_EQ(dry[47][0], 0);
  EXPECT_EQ(dry[22][47], 0) << "nothing south of the shore dries";
}

TEST_F(layer_outline_test, WithoutADryEdgeTheMaskStaysEmpty)
{
  entry.open_n_from = 10, entry.open_n_to = 14, entry.open_s_from = 30, entry.open_s_to = 34;
  meet({LAYER_EDGE_NORTH, LAYER_EDGE_SOUTH});
  draw(9);
  EXPECT_TRUE(std::all_of(&dry[0][0], &dry[0][0] + 48 * 48, [](uint8_t v) { return v == 0; }));
}

// Replaces the random outline with a hand-made ring of uniform height, so the result of the fill
// can be stated exactly.
class layer_interior_test : public layer_outline_test {
protected:
  // A closed ring of wall at floor 20, ceiling 25, around 10..30 x 10..30.
  void ring()
  {
    // Each step sets one cell on all four sides; the corners are written twice with the same
    // values.
    for (int32_t i = 10; i <= 30; ++i)
      for (auto [x, y] : {std::pair{i, 10}, std::pair{i, 30}, std::pair{10, i}, std::pair{30, i}})
        grids->layer_floor_grid[0][x][y] = 20, grids->layer_ceiling_grid[0][x][y] = 25;
  }
  void fill(uint32_t seed, int16_t range_a, int16_t range_b)
  {
    entry.range_a = range_a, entry.range_b = range_b;
    push_random_seed(seed);
    fill_layer_interior(world, *grids, 0, entry);
    // The position has to be read before the pop, while the seeded generator is still the current
    // one.
    after = mt_index[mt_cur_buffer];
    pop_random_generator();
  }
  // Two fills from one seed that end at the same position made the same number of draws.
  int32_t after = 0;
};

TEST_F(layer_interior_test, TheGrowthFillsTheOutlineWithItsHeights)
{
  ring();
  fill(4, 100, 100);
  for (int32_t x = 11; x < 30; ++x)
    for (int32_t y = 11; y < 30; ++y) {
      EXPECT_EQ(grids->layer_floor_grid[0][x][y], 20) << x << "," << y;
      EXPECT_EQ(grids->layer_ceiling_grid[0][x][y], 25) << x << "," << y;
    }
  for (int32_t i = 0; i < 48; ++i) {
    EXPECT_EQ(grids->layer_floor_grid[0][i][0], NONE) << "the border never joins by chance";
    EXPECT_EQ(grids->layer_floor_grid[0][0][i], NONE);
  }
}

TEST_F(layer_interior_test, PillarsOnlyWhenTheRangesAllowAndTheirDrawsOnlyThen)
{
  ring();
  fill(4, 100, 100);
  // A full copy is needed because the later fills reuse the same grids.
  const auto baseline = std::make_unique<embark_layer_gridsst>(*grids);
  const int32_t baseline_after = after;
  struct caset {
    int16_t range_a, range_b;
  };
  // With range_b at 100 it is range_a that decides: 95 gives no pillars here, while 0 does further
  // down. The pair 50/0 gives none either.
  for (const caset c : {caset{95, 100}, caset{50, 0}}) {
    // Without this reset the baseline's filled cells would still be there and the comparison would
    // prove little.
    SetUp();
    ring();
    fill(4, c.range_a, c.range_b);
    EXPECT_EQ(after, baseline_after) << c.range_a << "/" << c.range_b;
    EXPECT_TRUE(std::equal(&grids->layer_floor_grid[0][0][0], &grids->layer_floor_grid[0][0][0] + 48 * 48,
                           &baseline->layer_floor_grid[0][0][0]));
  }
  SetUp();
  ring();
  fill(4, 0, 100);
  // The baseline used the same seed and ring and left no cell empty, so an empty cell here is a
  // pillar. Only their presence is checked, not their places.
  int32_t holes = 0;
  for (int32_t x = 11; x < 30; ++x)
    for (int32_t y = 11; y < 30; ++y) holes += grids->layer_floor_grid[0][x][y] == NONE;
  EXPECT_GT(holes, 0) << "pillars of rock inside the cavity";
}

TEST_F(layer_interior_test, ACeilingRisesToEachNeighbourFloorOneAboveItInEitherOrder)
{
  // The ceiling at 20 rises to 21 for the floor at 21, and only then is the floor at 22 one above
  // it. A single look at the neighbours that met 22 first would stop at 21, so both arrangements
  // must end at 22.
  for (const bool reversed : {false, true}) {
    SetUp();
    grids->layer_floor_grid[0][5][5] = 18, grids->layer_ceiling_grid[0][5][5] = 20;
    grids->layer_floor_grid[0][reversed ? 6 : 4][5] = 21;
    grids->layer_floor_grid[0][reversed ? 4 : 6][5] = 22;
    // The floor of 21 beside it would raise this ceiling too if the border were not left out.
    grids->layer_ceiling_grid[0][0][5] = 20;  // on the border
    grids->layer_floor_grid[0][1][5] = 21;
    raise_layer_ceilings(*grids, 0);
    EXPECT_EQ(grids->layer_ceiling_grid[0][5][5], 22) << reversed;
    EXPECT_EQ(grids->layer_ceiling_grid[0][0][5], 20) << "the border is never raised";
  }
}

}  // namespace

// Region types, the travel test, biome regions and landmasses, the square
// index, river traces and lakes, and the region checks of the generator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random.h"
#include "defs/geology_vocab.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_gen_steps.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// A map drawn from characters, one string per row: '~' ocean (50), '.' land
// (120), '^' mountain (170), 'L' lake land (120 with is_lake).
void draw_map(world_datast &data, const std::vector<std::string> &rows)
{
  // The width comes from the first row, so `rows` must not be empty and no row may be shorter than
  // the first, or the lookup below runs past its end.
  const int32_t h = int32_t(rows.size()), w = int32_t(rows[0].size());
  data.allocate(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // Every square gets the same rainfall 50, temperature 40 and drainage 20. Later tests lean
      // on these numbers: a river's flow of 50 per square and the marsh of the initial field check
      // both follow from them.
      int16_t *v = data.square(x, y).values;
      v[WORLD_SQUARE_RAINFALL] = 50;
      v[WORLD_SQUARE_TEMPERATURE] = 40;
      v[WORLD_SQUARE_DRAINAGE] = 20;
      const char c = rows[size_t(y)][size_t(x)];
      v[WORLD_SQUARE_ELEVATION] = c == '~' ? 50 : c == '^' ? 170 : 120;
      if (c == 'L') data.square(x, y).flags.set_flag(WORLD_SQUARE_IS_LAKE);
    }
}

TEST(RegionTypes, BiomesMapToTheirRegionTypes)
{
  struct casest {
    int32_t biome, drainage;
    bool grouping;
    int32_t type;
  };
  // Biome 18 is split by drainage: 50 gives hills, 49 grassland. Biome 36 is a lake by itself but
  // counts as ocean when `grouping` is set, which fits the later test where a lake beside the sea
  // ends up in one region with it.
  const casest cases[] = {
      {0, 0, false, REGION_TYPE_MOUNTAINS},  {1, 0, false, REGION_TYPE_GLACIER},
      {2, 0, false, REGION_TYPE_TUNDRA},     {3, 0, false, REGION_TYPE_SWAMP},
      {11, 0, false, REGION_TYPE_SWAMP},     {12, 0, false, REGION_TYPE_FOREST},
      {18, 50, false, REGION_TYPE_HILLS},    {18, 49, false, REGION_TYPE_GRASSLAND},
      {24, 0, false, REGION_TYPE_DESERT},    {28, 0, false, REGION_TYPE_OCEAN},
      {36, 0, false, REGION_TYPE_LAKE},      {36, 0, true, REGION_TYPE_OCEAN},
      {31, 0, false, REGION_TYPE_MOUNTAINS}, {42, 0, false, REGION_TYPE_MOUNTAINS},
  };
  for (const casest &c : cases)
    EXPECT_EQ(region_type_of_biome(c.biome, c.drainage, c.grouping), c.type) << c.biome << ' ' << c.drainage;
}

TEST(RegionTypes, TravelTestAndLowlandNeighbours)
{
  world_datast data;
  draw_map(data, {"^.~", "L.."});
  // The square is now both a mountain and a site. Mode 0 refuses it, and either of the two bits is
  // enough by itself to open it, so the site bit overrides the mountain.
  data.square(0, 0).flags.set_flag(WORLD_SQUARE_HAS_SITE);
  EXPECT_FALSE(data.is_world_square_passable(0, 0, 0)) << "a mountain with a site, mode 0";
  EXPECT_TRUE(data.is_world_square_passable(0, 0, WORLD_PASS_SITES));
  EXPECT_TRUE(data.is_world_square_passable(0, 0, WORLD_PASS_MOUNTAINS));
  EXPECT_FALSE(data.is_world_square_passable(2, 0, 0));
  EXPECT_TRUE(data.is_world_square_passable(2, 0, WORLD_PASS_WATER));
  EXPECT_FALSE(data.is_world_square_passable(0, 1, 0)) << "lake";
  EXPECT_TRUE(data.is_world_square_passable(1, 1, 0));
  // Column 3 is one past the width of 3. Mode 7 sets the three lowest bits, and the bounds test
  // still has to win over them.
  EXPECT_FALSE(data.is_world_square_passable(3, 0, 7)) << "outside the map";
  EXPECT_TRUE(data.has_lowland_neighbour(0, 0));
  world_datast lonely;
  draw_map(lonely, {"~~", "L."});
  // The three neighbours of (1, 1) are two ocean squares and a lake, and the only lowland on the
  // map is the square itself.
  EXPECT_FALSE(lonely.has_lowland_neighbour(1, 1)) << "the square itself does not count, the lake not either";
}

TEST(Regions, AllOceanMapHasOneRegionAndNoLandmass)
{
  world_datast data;
  draw_map(data, {"~~~", "~~~", "~~~"});
  // Fills both data.regions and data.landmasses and stores their indices in the squares. With
  // nothing but sea the index of the landmass stays -1.
  data.build_regions();
  ASSERT_EQ(data.regions.size(), 1u);
  EXPECT_EQ(data.regions[0]->type, REGION_TYPE_OCEAN);
  EXPECT_EQ(data.regions[0]->totalnum, 9);
  EXPECT_TRUE(data.landmasses.empty());
  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 3; ++y) EXPECT_EQ(data.square(x, y).landmass_index, -1);
}

TEST(Regions, CornersJoinLandmassesButNotRegions)
{
  world_datast data;
  // The land squares touch only at corners: one landmass of area 3, but three regions. The sea on
  // either side of the diagonal is parted for the same reason, so the map has five regions in all.
  draw_map(data, {".~~", "~.~", "~~."});
  data.build_regions();
  EXPECT_EQ(data.landmasses.size(), 1u);
  EXPECT_EQ(data.landmasses[0]->area, 3);
  int32_t land_regions = 0;
  // The comparison gives 0 or 1, so this sum counts the regions that are not ocean.
  for (const world_regionst *r : data.regions) land_regions += r->type != REGION_TYPE_OCEAN;
  EXPECT_EQ(land_regions, 3) << "regions join only through sides";
  // Ordered by their top-most, then left-most square: the first land square
  // (0, 0) is region 0.
  EXPECT_EQ(data.square(0, 0).region_index, 0);
  for (size_t i = 0; i < data.regions.size(); ++i) EXPECT_EQ(data.regions[i]->id, int32_t(i));
}

TEST(Regions, LakeNextToTheSeaJoinsItAndTakesTheFirstSquaresType)
{
  world_datast data;
  draw_map(data, {"L~", "L~"});
  data.build_regions();
  ASSERT_EQ(data.regions.size(), 1u);
  EXPECT_EQ(data.regions[0]->type, REGION_TYPE_LAKE) << "the lake's square comes first column by column";
  // Squares are listed column by column, x outermost. The square (0, 0) is therefore met first,
  // and its lake type names the whole region although half of it is sea.
  EXPECT_EQ(data.regions[0]->square_x, (std::vector<int16_t>{0, 0, 1, 1}));
  EXPECT_EQ(data.regions[0]->square_y, (std::vector<int16_t>{0, 1, 0, 1}));
}

TEST(Regions, SquareIndexFindsTheLowestRiverWithOrWithoutTheIndex)
{
  world_datast data;
  draw_map(data, {"....", "...."});
  // All eight rivers end at (2, 1), and rivers i and i + 4 start on the same square of row 0. The
  // two path points need not touch, since only the lookup by square is tested. Every lookup with
  // several candidates must give the river of the lowest index.
  for (int i = 0; i < 8; ++i) {
    auto *river = new world_riverst();
    river->path_x = {int16_t(i % 4), 2};
    river->path_y = {0, 1};
    data.rivers.push_back(river);
  }
  // `at` receives the position on the river's path, here 1 for the second point. It is put back to
  // -1 before the lookup through the index, so a value left from the first lookup can't pass the
  // check.
  int16_t at = -1;
  EXPECT_EQ(data.find_river_of_square(2, 1, at), data.rivers[0]);
  EXPECT_EQ(at, 1);
  data.rebuild_square_index(false);
  at = -1;
  EXPECT_EQ(data.find_river_of_square(2, 1, at), data.rivers[0]);
  EXPECT_EQ(at, 1);
  // Rivers 3 and 7 both start at (3, 0), and the lower one wins. A square without a river and one
  // off the map both give a null pointer.
  EXPECT_EQ(data.find_river_of_square(3, 0, at), data.rivers[3]);
  EXPECT_EQ(data.find_river_of_square(3, 1, at), nullptr);
  EXPECT_EQ(data.find_river_of_square(9, 9, at), nullptr);
}

TEST(Rivers, TraceRunsDownhillAndLinksItsCourse)
{
  world_datast data;
  draw_map(data, {"~~~~~", "~...~", "~...~", "~~~~~"});
  // Indexed by x first and then y, so each inner group is a column of the map and the table reads
  // turned on its side against the rows above. Value 0 is used as the elevation.
  const int16_t heights[5][4] = {{50, 50, 50, 50}, {50, 140, 130, 50}, {50, 120, 110, 50}, {50, 130, 125, 50}, {50, 50, 50, 50}};
  for (int32_t x = 0; x < 5; ++x)
    for (int32_t y = 0; y < 4; ++y) data.value(x, y, 0) = heights[x][y];
  push_random_seed(3);
  // The start at height 140 has the sea to its west and north, so a course may be very short; the
  // count below asks for no more than one river square.
  data.trace_river(1, 1, river_trace_mode::river);
  pop_random_generator();
  EXPECT_TRUE(data.flag(1, 1, WORLD_SQUARE_HAS_RIVER));
  int32_t marked = 0;
  for (int32_t x = 0; x < 5; ++x)
    for (int32_t y = 0; y < 4; ++y) {
      // The trace mark is scratch state of a single trace. A mark left behind would still be on
      // the map when the next trace runs.
      EXPECT_FALSE(data.flag(x, y, WORLD_SQUARE_TRACE_MARK));
      marked += data.flag(x, y, WORLD_SQUARE_HAS_RIVER);
    }
  EXPECT_GE(marked, 1);

  world_datast low;
  draw_map(low, {"~~~", "~~~"});
  EXPECT_EQ(
      [&] {
        // The number drawn after the trace is compared with the first number of a new generator of
        // the same seed. They agree when the trace drew none. Each push has its own pop, so the
        // generator stack ends as it began.
        push_random_seed(3);
        low.trace_river(1, 1, river_trace_mode::river);
        const uint32_t next = mt_genrand();
        pop_random_generator();
        push_random_seed(3);
        const uint32_t first = mt_genrand();
        pop_random_generator();
        return next == first;
      }(),
      true)
      << "a start below 100 makes no path and draws nothing";
  EXPECT_FALSE(low.flag(1, 1, WORLD_SQUARE_HAS_RIVER));

  world_datast edge;
  draw_map(edge, {"..", ".."});
  edge.trace_river(0, 0, river_trace_mode::river);
  EXPECT_TRUE(edge.flag(0, 0, WORLD_SQUARE_HAS_RIVER)) << "a start on the edge is a one-square river";
  // The river bit is set without a link to the east neighbour, as a river of one square has
  // nothing to join.
  EXPECT_FALSE(edge.flag(0, 0, WORLD_SQUARE_RIVER_EAST));
}

TEST(Rivers, DeadEndLeavesALakeSeedThatFloodsIntoALake)
{
  world_datast data;
  // A basin at 100 ringed by higher land, the sea beyond.
  draw_map(data, {"~~~~~~~", "~.....~", "~.....~", "~.....~", "~.....~", "~.....~", "~~~~~~~"});
  // All land is at 140 except the centre at 100, so the trace starts in a pit whose eight
  // neighbours are all higher and finds no way down.
  for (int32_t x = 1; x <= 5; ++x)
    for (int32_t y = 1; y <= 5; ++y) data.value(x, y, 0) = 140;
  data.value(3, 3, 0) = 100;
  push_random_seed(4);
  data.trace_river(3, 3, river_trace_mode::river);
  pop_random_generator();
  EXPECT_TRUE(data.flag(2, 3, WORLD_SQUARE_LAKE_SEED)) << "the first lowest neighbour, west";
  bool seed = false;
  for (int32_t x = 0; x < 7; ++x)
    for (int32_t y = 0; y < 7; ++y) seed = seed || data.flag(x, y, WORLD_SQUARE_LAKE_SEED);
  ASSERT_TRUE(seed);
  for (int32_t x = 0; x < 7; ++x)
    for (int32_t y = 0; y < 7; ++y)
      if (data.flag(x, y, WORLD_SQUARE_LAKE_SEED)) {
        // The seed square (2, 3) was at 140 before the trace, so the trace must have lowered it to
        // the pit's level of 100. Flooding starts from that height.
        EXPECT_EQ(data.value(x, y, 0), 100);
        // The seed flag is read afresh for each square, so flooding may change the flags of
        // squares this scan has yet to reach. After the whole scan no seed may be left.
        data.fill_lake(x, y);
      }
  int32_t lake = 0;
  for (int32_t x = 0; x < 7; ++x)
    for (int32_t y = 0; y < 7; ++y) {
      EXPECT_FALSE(data.flag(x, y, WORLD_SQUARE_TRACE_MARK));
      EXPECT_FALSE(data.flag(x, y, WORLD_SQUARE_LAKE_SEED));
      // Flooding may leave a square as lake or as river, so either counts.
      lake += data.flag(x, y, WORLD_SQUARE_IS_LAKE) || data.flag(x, y, WORLD_SQUARE_HAS_RIVER);
    }
  EXPECT_GE(lake, 1);
}

TEST(Rivers, ConvertingRiverSquaresSurroundedByLake)
{
  world_datast data;
  draw_map(data, {"LLL", "L.L", "..."});
  // Around (1, 1) there are five lake squares and, below it, one river square. Lake outweighs
  // river, so the square becomes lake and loses its river flag.
  data.square(1, 1).flags.set_flag(WORLD_SQUARE_HAS_RIVER);
  data.square(1, 2).flags.set_flag(WORLD_SQUARE_HAS_RIVER);
  EXPECT_TRUE(data.convert_river_to_lake(1, 1));
  EXPECT_TRUE(data.flag(1, 1, WORLD_SQUARE_IS_LAKE));
  EXPECT_FALSE(data.flag(1, 1, WORLD_SQUARE_HAS_RIVER));
  world_datast rivery;
  draw_map(rivery, {"L..", "...", "..."});
  // Here three river squares in the bottom row stand against one lake square in the corner, so the
  // conversion is refused.
  for (int32_t x = 0; x < 3; ++x) rivery.square(x, 2).flags.set_flag(WORLD_SQUARE_HAS_RIVER);
  rivery.square(1, 1).flags.set_flag(WORLD_SQUARE_HAS_RIVER);
  EXPECT_FALSE(rivery.convert_river_to_lake(1, 1)) << "more river than lake around it";
}

// The checks write their outcome to the global world.worldgen, which outlives a test. Waivers and
// counters are cleared after each one, or a waiver set in one test would let a later check pass.
// last_rejection is not cleared, so it is to be read only straight after a check that failed.
class RegionChecks : public ::testing::Test {
protected:
  void TearDown() override
  {
    for (int32_t code = 0; code < MAP_REJECTION_CODE_COUNT; ++code) {
      world.worldgen.accept_anyway[code] = 0;
      world.worldgen.rejection_counts[code] = 0;
    }
  }
};

TEST_F(RegionChecks, ManyQualifyingRegionsAreCountedInFull)
{
  world_datast data;
  data.allocate(1, 1);
  // 200 regions are more than a signed byte can count, so a counter that narrow would fail the
  // check below.
  for (int i = 0; i < 200; ++i) {
    auto *region = new world_regionst();
    region->type = REGION_TYPE_FOREST;
    region->totalnum = 35;
    data.regions.push_back(region);
  }
  world_gen_param_setst params;
  // With all other minimums at zero, the forests alone decide the result. The minimum is
  // inclusive: 200 regions satisfy 200 and fail 201.
  for (int32_t &minimum : params.pre_region_count_min) minimum = 0;
  params.pre_region_count_min[REGION_TYPE_FOREST] = 200;
  EXPECT_TRUE(check_region_counts_before_erosion(data, world.worldgen, params));
  params.pre_region_count_min[REGION_TYPE_FOREST] = 201;
  EXPECT_FALSE(check_region_counts_before_erosion(data, world.worldgen, params));
  EXPECT_EQ(world.worldgen.last_rejection, 21 + 2);
}

TEST_F(RegionChecks, LowAltitudeTestNeedsAnOceanEdgeMinimum)
{
  world_datast dry;
  draw_map(dry, {"...", "..."});
  world_gen_param_setst params;
  // The map is all land at 120 and so has no low squares, yet a minimum of 3 passes while both
  // ocean edge minimums are zero. Raising one of them to 1 is the only change before the second
  // call, and it brings the rejection.
  params.el_low_min = 3;
  params.el_mid_min = params.el_hi_min = 0;
  params.partial_ocean_edge_min = params.complete_ocean_edge_min = 0;
  EXPECT_TRUE(check_altitudes_after_erosion(dry, world.worldgen, params));
  params.partial_ocean_edge_min = 1;
  EXPECT_FALSE(check_altitudes_after_erosion(dry, world.worldgen, params));
  EXPECT_EQ(world.worldgen.last_rejection, 33);
}

TEST_F(RegionChecks, SubregionMaximumFailsOnEqualCounts)
{
  world_datast data;
  // No two squares of a kind share a side, so each of the six is a region of its own. A maximum of
  // 7 passes and one of 6 fails: the count has to stay below the maximum.
  draw_map(data, {".~.", "~.~"});
  data.build_regions();
  world_gen_param_setst params;
  params.subregion_max = int32_t(data.regions.size()) + 1;
  EXPECT_TRUE(check_subregion_count(data, world.worldgen, params));
  params.subregion_max = int32_t(data.regions.size());
  EXPECT_FALSE(check_subregion_count(data, world.worldgen, params));
  // Entry 31 is the waiver for the code of this check. The same map and the same maximum now pass.
  world.worldgen.accept_anyway[31] = 1;
  EXPECT_TRUE(check_subregion_count(data, world.worldgen, params)) << "waived";
}

TEST_F(RegionChecks, ClimatePresetsSkipTheRegionChecks)
{
  world_datast data;
  draw_map(data, {".~.", "~.~"});
  data.build_regions();
  world_gen_param_setst params;
  // Six regions against a maximum of 1, and 50 hill regions asked of a map without hills: both
  // checks would reject this map if they ran.
  params.subregion_max = 1;
  params.pre_region_count_min[REGION_TYPE_HILLS] = 50;
  params.presets = new world_gen_presetsst();
  params.presets->dim_x = 3;
  params.presets->dim_y = 2;
  // The returned grids are not used. Asking for one is enough to make that field count as preset,
  // as nothing else here fills them in. The fourth one, geology, completes the set that turns the
  // region checks off.
  for (int32_t kind : {WORLD_FIELD_ELEVATION, WORLD_FIELD_RAINFALL, WORLD_FIELD_TEMPERATURE})
    params.presets->grid(kind);
  EXPECT_FALSE(check_subregion_count(data, world.worldgen, params)) << "three presets are not enough";
  params.presets->grid(WORLD_FIELD_GEOLOGY);
  EXPECT_TRUE(check_subregion_count(data, world.worldgen, params));
  EXPECT_TRUE(check_region_counts_before_erosion(data, world.worldgen, params));
}

}  // namespace

namespace {

TEST(Rivers, ALevelOfMoreThanAThousandSquaresIsDrawnInBatches)
{
  world_datast data;
  // 40 x 40 gives 1600 squares at a single elevation of 120, which is also the highest level set
  // in maxfield, so they all fall into the same level.
  data.allocate(40, 40);
  for (int32_t x = 0; x < 40; ++x)
    for (int32_t y = 0; y < 40; ++y) data.value(x, y, WORLD_SQUARE_ELEVATION) = 120;
  world_gen_param_setst params;
  params.maxfield[WORLD_FIELD_ELEVATION] = 120;
  world_gen_statest &state = world.worldgen;
  push_random_seed(11);
  draw_rivers_by_level(data, state, params);
  pop_random_generator();
  int32_t starts = 0;
  for (int32_t x = 0; x < 40; ++x)
    for (int32_t y = 0; y < 40; ++y) {
      // Squares no longer at 120 are passed over: tracing can change an elevation, and the rule
      // holds for those still on the level.
      if (data.value(x, y, WORLD_SQUARE_ELEVATION) == 120) {
        EXPECT_TRUE(data.flag(x, y, WORLD_SQUARE_HAS_RIVER)) << x << ',' << y << " left without a river";
      }
      starts += data.flag(x, y, WORLD_SQUARE_RIVER_START);
    }
  EXPECT_GT(starts, 0);
  // The list of squares is part of the global generator state, so it has to be empty again or its
  // entries would reach the next user.
  EXPECT_TRUE(state.mountain_x.empty());
}

}  // namespace

namespace {

struct underground_casest {
  int32_t side, caverns;
  int8_t bottom_1, bottom_2;
  size_t regions;
};

TEST(Underground, LevelsGrowFromSeedsSixteenSquaresApart)
{
  // The expected count is seeds times levels. Seeds lie 16 apart from 0 on: side 17 has 0 and 16,
  // so 2 x 2 = 4; side 257 has 0 to 256, so 17 x 17 = 289. Three caverns and both bottom layers
  // make five levels.
  const underground_casest cases[] = {
      {17, 3, 1, 1, 4 * 5},
      {17, 0, 0, 0, 0},
      {17, 0, 0, 1, 4 * 2},  // the underworld brings the magma sea
      {17, 2, 0, 0, 4 * 2},
      {257, 3, 1, 1, 289 * 5},
  };
  for (const underground_casest &c : cases) {
    world_datast data;
    data.allocate(c.side, c.side);
    for (int32_t x = 0; x < c.side; ++x)
      for (int32_t y = 0; y < c.side; ++y) data.value(x, y, WORLD_SQUARE_ELEVATION) = int16_t(100 + (x + y) % 40);
    world_gen_param_setst params;
    params.dim_x = params.dim_y = c.side;
    params.set_defaults();
    params.cavern_layer_count = c.caverns;
    params.have_bottom_layer_1 = c.bottom_1;
    params.have_bottom_layer_2 = c.bottom_2;
    push_random_seed(uint32_t(c.side + c.caverns));
    generate_underground_regions(data, params);
    pop_random_generator();
    ASSERT_EQ(data.underground_regions.size(), c.regions) << c.side << ' ' << c.caverns;
    int32_t squares = 0;
    for (size_t i = 0; i < data.underground_regions.size(); ++i) {
      const world_underground_regionst &r = *data.underground_regions[i];
      EXPECT_EQ(r.id, int32_t(i));
      ASSERT_TRUE(r.feature_init);
      EXPECT_EQ(r.feature_init->get_layer_id(), r.id);
      EXPECT_EQ(r.feature_init->top_layer_depth, r.depth);
      EXPECT_NE(r.feature_init->get_feature(), nullptr);
      // Regions are stored level by level with depth growing, and the lookups by index further
      // down depend on that order.
      if (i > 0) {
        EXPECT_GE(r.depth, data.underground_regions[i - 1]->depth) << "cavern layer 0 first";
      }
      // The highest and lowest z of every square of a region must lie at least 4 apart.
      for (size_t k = 0; k < r.square_x.size(); ++k) EXPECT_GE(r.square_max_z[k] - r.square_min_z[k], 4);
      squares += int32_t(r.square_x.size());
    }
    // The first bottom layer counts when either flag is set, since the second brings it along.
    // With no caverns and only bottom_2 this gives 0 + 1 + 1 = 2 levels.
    int32_t levels = (c.caverns) + (c.bottom_1 || c.bottom_2) + (c.bottom_2 != 0);
    EXPECT_EQ(squares, levels * c.side * c.side) << "every square of every level claimed";
    if (c.side == 17 && c.caverns == 3) {
      // The four seeds are the corners.
      for (int32_t i = 0; i < 4; ++i) {
        const world_underground_regionst &r = *data.underground_regions[size_t(i)];
        EXPECT_EQ(r.type, UNDERGROUND_CAVERN);
        // Only columns 0 and 16 hold corner seeds, so the list of a region has to begin in one of
        // them.
        EXPECT_TRUE((r.square_x[0] == 0 || r.square_x[0] == 16)) << "first square met is a corner region's";
      }
      EXPECT_EQ(data.underground_regions[0]->creature_depth_max, 1);
      // With four regions to a level, index 8 is the first region of the third cavern layer.
      EXPECT_EQ(data.underground_regions[8]->creature_depth_max, 3) << "the deepest cavern layer";
    }
    if (c.caverns == 2) {
      // Index 4 is the second layer, here also the last. It reaches 3 and not 2, so the deepest
      // cavern layer goes to 3 however many layers there are.
      EXPECT_EQ(data.underground_regions[4]->creature_depth_max, 3);
    }
  }
}

}  // namespace

namespace {

// Links a course of side-neighbouring squares as the tracer leaves it.
void lay_course(world_datast &data, const std::vector<std::pair<int, int>> &course)
{
  // The order of the course matters, as each square is linked with the one before it. A square may
  // appear twice, which is how the ring further down is closed.
  for (size_t k = 0; k < course.size(); ++k) {
    data.square(course[k].first, course[k].second).flags.set_flag(WORLD_SQUARE_HAS_RIVER);
    if (k > 0) data.link_river_squares(course[k - 1].first, course[k - 1].second, course[k].first, course[k].second);
  }
}

// Land off the courses too high for branches to grow into.
void raise_land_off_courses(world_datast &data)
{
  // Call this after lay_course, or the courses are raised too. Water below 100 is left alone, and
  // 220 is above the 215 that branches climb to.
  for (int32_t x = 0; x < data.width; ++x)
    for (int32_t y = 0; y < data.height; ++y)
      if (!data.flag(x, y, WORLD_SQUARE_HAS_RIVER) && data.value(x, y, WORLD_SQUARE_ELEVATION) >= 100)
        data.value(x, y, WORLD_SQUARE_ELEVATION) = 220;
}

TEST(RiverNetwork, AHeadOnTheEdgeIsAOneSquareRiverEndingOffTheMap)
{
  world_datast data;
  draw_map(data, {"...", "...", "..."});
  lay_course(data, {{1, 1}, {1, 0}});
  raise_land_off_courses(data);
  data.value(1, 1, WORLD_SQUARE_RAINFALL) = 5;  // too dry to branch into once left
  // The flagged start square is not part of the river: the walk begins at the linked neighbour (1,
  // 0). That is on the north edge, so the path has one square and its end lies at y = -1.
  data.square(1, 1).flags.set_flag(WORLD_SQUARE_RIVER_START);
  push_random_seed(1);
  data.build_river_network();
  pop_random_generator();
  ASSERT_EQ(data.rivers.size(), 1u);
  const world_riverst &river = *data.rivers[0];
  EXPECT_EQ(river.path_x, (std::vector<int16_t>{1}));
  EXPECT_EQ(river.path_y, (std::vector<int16_t>{0}));
  EXPECT_EQ(river.end_y, -1) << "off the north edge";
  // One square adds its rainfall of 50.
  EXPECT_EQ(river.flow, (std::vector<int32_t>{50}));
  EXPECT_EQ(river.crossing.size(), 1u);
  EXPECT_FALSE(data.flag(1, 1, WORLD_SQUARE_HAS_RIVER)) << "no walk used the start square";
}

TEST(RiverNetwork, RiversRunToTheSeaWithSummedFlow)
{
  world_datast data;
  draw_map(data, {".......", ".......", ".......", ".......", ".......", ".......", "~~~~~~~"});
  lay_course(data, {{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}});
  raise_land_off_courses(data);
  // The start flag is on (3, 0), so the path's head is (3, 1). Each of the five squares adds its
  // rainfall of 50 to what comes from upstream, from 50 at the head to 250 at the mouth.
  data.square(3, 0).flags.set_flag(WORLD_SQUARE_RIVER_START);
  push_random_seed(2);
  data.build_river_network();
  pop_random_generator();
  ASSERT_EQ(data.rivers.size(), 1u);
  const world_riverst &river = *data.rivers[0];
  EXPECT_EQ(river.path_y, (std::vector<int16_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(river.flow, (std::vector<int32_t>{50, 100, 150, 200, 250}));
  EXPECT_EQ(river.end_x, 3);
  EXPECT_EQ(river.end_y, 6) << "the sea square it flows into";
  // lay_course stopped at (3, 5) without a link to the sea, so the south link must come from
  // building the network.
  EXPECT_TRUE(data.flag(3, 5, WORLD_SQUARE_RIVER_SOUTH));
  for (int32_t x = 0; x < 7; ++x)
    for (int32_t y = 0; y < 7; ++y) EXPECT_FALSE(data.flag(x, y, WORLD_SQUARE_TRACE_MARK));
}

TEST(RiverNetwork, ALakeNobodyFeedsDriesUp)
{
  world_datast data;
  draw_map(data, {"....", ".LL.", "...."});
  // No square has a river start, so no walk reaches the two lake squares and they become plain
  // land again.
  push_random_seed(3);
  data.build_river_network();
  pop_random_generator();
  EXPECT_TRUE(data.rivers.empty());
  EXPECT_FALSE(data.flag(1, 1, WORLD_SQUARE_IS_LAKE));
  EXPECT_FALSE(data.flag(1, 1, WORLD_SQUARE_HAS_RIVER));
}

TEST(RiverNetwork, ALoopIsErasedFromTheWalk)
{
  // A head (2, 1) into a ring (2,2)-(3,2)-(3,3)-(2,3) with a tail from
  // (3, 3) toward the sea.
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    world_datast data;
    draw_map(data, {"........", "........", "........", "........", "........", "........", "~~~~~~~~"});
    // The repeated (2, 2) closes the ring. From there the walk can turn to (3, 2) or to (2, 3),
    // and it may come round to (2, 2) again before it leaves at (3, 3). Ten seeds vary these
    // turns.
    lay_course(data, {{2, 1}, {2, 2}, {3, 2}, {3, 3}, {2, 3}, {2, 2}});
    lay_course(data, {{3, 3}, {3, 4}, {3, 5}});
    raise_land_off_courses(data);
    data.square(2, 0).flags.set_flag(WORLD_SQUARE_RIVER_START);
    push_random_seed(seed);
    data.build_river_network();
    pop_random_generator();
    ASSERT_GE(data.rivers.size(), 1u) << "the main river first, branches after it";
    const world_riverst &river = *data.rivers[0];
    // Compares each pair of path squares: whichever way the walk took, the part between two visits
    // to a square has to be gone. The path still has to reach the last land square, (3, 5).
    for (size_t a = 0; a < river.path_x.size(); ++a)
      for (size_t b = a + 1; b < river.path_x.size(); ++b)
        EXPECT_FALSE(river.path_x[a] == river.path_x[b] && river.path_y[a] == river.path_y[b])
            << "a square twice on the path, seed " << seed;
    EXPECT_EQ(river.path_x.back(), 3);
    EXPECT_EQ(river.path_y.back(), 5);
  }
}

}  // namespace

namespace {

TEST_F(RegionChecks, InitialBiomeSquaresCountOnTheEarlyElevationScale)
{
  world_datast data;
  draw_map(data, {"...", "..."});
  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 2; ++y) data.value(x, y, WORLD_SQUARE_ELEVATION) = 250;  // below 300: not yet mountain
  world_gen_param_setst params;
  // All other minimums are set to zero so that one region type at a time decides the outcome.
  for (int32_t &minimum : params.initial_reg_square_min) minimum = 0;
  params.rain_low_min = params.rain_mid_min = params.rain_hi_min = 0;
  params.geo_low_min = params.geo_mid_min = params.geo_hi_min = 0;
  params.sav_low_min = params.sav_mid_min = params.sav_hi_min = 0;
  params.vol_low_min = params.vol_mid_min = params.vol_hi_min = 0;
  // All six squares are marsh, and exactly six are asked for, so reaching the minimum is enough.
  // Elevation 250 would be mountain on the later scale, where 150 is already high ground, but not
  // on this early one.
  params.initial_reg_square_min[REGION_TYPE_SWAMP] = 6;  // drainage 20, moisture 50: marsh
  EXPECT_TRUE(check_initial_fields(data, world.worldgen, params));
  params.initial_reg_square_min[REGION_TYPE_MOUNTAINS] = 1;
  EXPECT_FALSE(check_initial_fields(data, world.worldgen, params));
  EXPECT_EQ(world.worldgen.last_rejection, 14);
  // The check also fills in the vegetation, which here equals the rainfall of 50 from draw_map.
  EXPECT_EQ(data.value(0, 0, WORLD_SQUARE_VEGETATION), 50) << "vegetation from moisture first";
}

}  // namespace

namespace {

TEST(Slopes, LowlandIsPulledIntoItsBand)
{
  struct casest {
    const char *what;
    std::vector<std::string> rows;
    int32_t x, y;
    int16_t before;
    int16_t low, high;
  };
  // '~' water, '^' mountain, '.' lowland.
  const casest cases[] = {
      {"water and mountain beside: a = b = 1, 125 +- 17", {"~.^"}, 1, 0, 100, 108, 142},
      {"water and mountain beside, high start", {"~.^"}, 1, 0, 149, 108, 142},
      {"water distance 3, no mountain: 100 to 104", {"~...."}, 3, 0, 149, 100, 104},
  };
  for (const casest &c : cases) {
    world_datast data;
    draw_map(data, c.rows);
    data.value(c.x, c.y, WORLD_SQUARE_ELEVATION) = c.before;
    data.shape_mountain_slopes(false);
    EXPECT_GE(data.value(c.x, c.y, WORLD_SQUARE_ELEVATION), c.low) << c.what;
    EXPECT_LE(data.value(c.x, c.y, WORLD_SQUARE_ELEVATION), c.high) << c.what;
    EXPECT_EQ(data.value(0, 0, WORLD_SQUARE_ELEVATION), 50) << "water never changes";
    world_datast painted;
    draw_map(painted, c.rows);
    painted.value(c.x, c.y, WORLD_SQUARE_ELEVATION) = c.before;
    // With `true` the elevations are taken as given by presets, and the same start value has to
    // stay as it was.
    painted.shape_mountain_slopes(true);
    EXPECT_EQ(painted.value(c.x, c.y, WORLD_SQUARE_ELEVATION), c.before) << "presets: unchanged";
  }
}

TEST(Slopes, LakesTakeTheirLowestShore)
{
  world_datast data;
  draw_map(data, {"^^^^", "^LL^", "^^^^"});
  // The lake is levelled only after build_regions has grouped its squares. All shores are at 170
  // here, and the level is held at 149, one below where mountain begins.
  data.build_regions();
  data.level_lakes(false);
  EXPECT_EQ(data.value(1, 1, WORLD_SQUARE_ELEVATION), 149) << "all shores 150 or higher";
  world_datast low;
  draw_map(low, {"~...", ".LL.", "...."});
  // The shores are now 130 and 120, with one sea square at 50 that touches (1, 1) only by its
  // corner. That corner counts as shore, and the level is lifted from 50 to the floor of 100.
  for (int32_t x = 1; x < 4; ++x) low.value(x, 0, WORLD_SQUARE_ELEVATION) = 130;
  low.build_regions();
  low.level_lakes(false);
  EXPECT_EQ(low.value(1, 1, WORLD_SQUARE_ELEVATION), 100) << "a shore below 100 gives 100";
}

TEST(Slopes, WaterLevelsNeverRiseDownstream)
{
  world_datast data;
  draw_map(data, {"..........", "..........", "..........", ".........."});
  // Path minima 120, 130, 110: the 3 x 3 block of each path square.
  for (int32_t x = 0; x < 10; ++x)
    for (int32_t y = 0; y < 4; ++y) data.value(x, y, WORLD_SQUARE_ELEVATION) = 140;
  auto *river = new world_riverst();
  // The path squares are three apart, so their 3 x 3 blocks cover columns 0 to 2, 3 to 5 and 6 to
  // 8 and don't overlap. One lowered corner in each block sets its minimum.
  river->path_x = {1, 4, 7};
  river->path_y = {1, 1, 1};
  river->flow = {1, 2, 3};
  data.rivers.push_back(river);
  data.value(0, 0, WORLD_SQUARE_ELEVATION) = 120;
  data.value(3, 0, WORLD_SQUARE_ELEVATION) = 130;
  data.value(6, 0, WORLD_SQUARE_ELEVATION) = 110;
  world_gen_param_setst params;
  data.build_regions();
  set_river_water_levels(data, world.worldgen, params);
  // The second block's 130 is held at 120, the level upstream; the third may drop to 110.
  EXPECT_EQ(river->water_level, (std::vector<int16_t>{120, 120, 110}));
}

}  // namespace

namespace {

TEST(Geology, EverySquareGetsABiomeOfItsOwnKind)
{
  world_datast data;
  std::vector<std::string> rows(17, std::string(17, '.'));
  for (int32_t y = 0; y < 17; ++y) rows[size_t(y)][0] = '~';
  draw_map(data, rows);
  // A sand desert strip (rain 5, drainage 20) beside grassland (rain 15).
  for (int32_t x = 1; x < 17; ++x)
    for (int32_t y = 0; y < 17; ++y) data.value(x, y, WORLD_SQUARE_RAINFALL) = x < 8 ? 5 : 15;
  data.build_regions();
  world_gen_statest &state = world.worldgen;
  // This counter lives in the global generator state and may hold a value from an earlier run, so
  // it has to start from zero. One call does one unit and raises it to 1.
  state.feature_done = 0;
  push_random_seed(21);
  generate_geology_unit(data, state);
  pop_random_generator();
  EXPECT_EQ(state.feature_done, 1);
  ASSERT_FALSE(data.geo_biomes.empty());
  for (int32_t x = 0; x < 17; ++x)
    for (int32_t y = 0; y < 17; ++y) {
      const int16_t index = data.square(x, y).geo_biome_index;
      ASSERT_GE(index, 0) << x << ',' << y;
      ASSERT_LT(size_t(index), data.geo_biomes.size());
      EXPECT_EQ(data.geo_biomes[size_t(index)]->kind, get_geo_biome_kind(data, x, y)) << x << ',' << y;
    }
  EXPECT_EQ(get_geo_biome_kind(data, 3, 3), 6) << "sand desert";
  EXPECT_EQ(get_geo_biome_kind(data, 12, 3), 0) << "grassland";
  // Columns 7 and 8 are neighbours on either side of the rainfall border. Their kinds are 6 and 0,
  // so they can't share a geology biome.
  EXPECT_NE(data.square(7, 3).geo_biome_index, data.square(8, 3).geo_biome_index);

  // A land column: four soils at 0 to -3, eleven body layers 3 to 7 levels
  // thick one below the other, one igneous intrusive bottom.
  const world_geo_biomest *land = data.geo_biomes[size_t(data.square(12, 3).geo_biome_index)];
  // Four soils, eleven body layers and one bottom layer make 16.
  ASSERT_EQ(land->layers.size(), 16u);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(land->layers[size_t(i)]->type, 0);
    EXPECT_EQ(land->layers[size_t(i)]->top, -i);
  }
  for (size_t i = 4; i < 15; ++i) {
    // Top and bottom both belong to the layer, so a difference of 2 to 6 means 3 to 7 levels.
    const int32_t thickness = land->layers[i]->top - land->layers[i]->bottom;
    EXPECT_GE(thickness, 2);
    EXPECT_LE(thickness, 6);
    // Depths fall below zero, so the next layer begins one under the bottom of the one before: no
    // gap and no overlap.
    EXPECT_EQ(land->layers[i]->top, land->layers[i - 1]->bottom - 1);
  }
  EXPECT_EQ(land->layers.back()->type, 4);
}

}  // namespace

namespace {

TEST(InitialWeather, UpslopeSidesAndTheFirstAirMasses)
{
  struct casest {
    const char *what;
    int16_t centre;
    int32_t high_x, high_y;  // the highest neighbour, -1 none
    int16_t bits;
  };
  // A low square (100) takes its bits from the low end and a high one (130) from the high end,
  // while 110 gets none even with higher ground beside it. A highest neighbour at a corner sets
  // two bits, one for each axis.
  const casest cases[] = {
      {"low square, higher ground north", 100, 1, 0, 0x01},
      {"low square, higher ground south-east (both axes)", 100, 2, 2, 0x02 | 0x04},
      {"high square, higher ground west", 130, 0, 1, 0x80},
      {"middle square: no bits", 110, 0, 1, 0},
      {"high square, nothing higher", 130, -1, -1, 0},
  };
  for (const casest &c : cases) {
    world_datast data;
    draw_map(data, {"...", "...", "..."});
    // All neighbours start at 90, below every centre used, so the one raised to 200 is the only
    // higher ground. With high_x at -1 nothing is raised.
    for (int32_t x = 0; x < 3; ++x)
      for (int32_t y = 0; y < 3; ++y) data.value(x, y, WORLD_SQUARE_ELEVATION) = 90;
    data.value(1, 1, WORLD_SQUARE_ELEVATION) = c.centre;
    if (c.high_x >= 0) data.value(c.high_x, c.high_y, WORLD_SQUARE_ELEVATION) = 200;
    push_random_seed(8);
    data.init_weather_state();
    pop_random_generator();
    EXPECT_EQ(data.value(1, 1, WORLD_SQUARE_WEATHER_SOURCES), c.bits) << c.what;
    EXPECT_EQ(data.value(1, 1, WORLD_SQUARE_AIR_MASS), 3);
    for (int band = 0; band < 3; ++band) {
      EXPECT_GE(data.weather_band_strength[band], 1);
      EXPECT_LE(data.weather_band_strength[band], 5);
      // The countdown covers 500 values, 250 to 749, and the strength 1 to 5, both ends included.
      EXPECT_GE(data.weather_band_countdown[band], 250);
      EXPECT_LE(data.weather_band_countdown[band], 749);
    }
  }
  world_datast cold;
  draw_map(cold, {"."});
  cold.value(0, 0, WORLD_SQUARE_TEMPERATURE) = -20;
  cold.value(0, 0, WORLD_SQUARE_RAINFALL) = 150;
  cold.init_weather_state();
  EXPECT_EQ(cold.value(0, 0, WORLD_SQUARE_SNOW_COVER), 5000) << "snow on frozen ground, capped";
}

}  // namespace

namespace {

TEST(RiverBranches, BranchesClimbOnlyIntoWetModerateLand)
{
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    world_datast data;
    std::vector<std::string> rows(9, std::string(9, '.'));
    rows[8] = std::string(9, '~');
    draw_map(data, rows);
    for (int32_t x = 0; x < 9; ++x)
      for (int32_t y = 0; y < 8; ++y) {
        // Rising toward the north; a dry column, a too-high column.
        data.value(x, y, WORLD_SQUARE_ELEVATION) = int16_t(100 + (8 - y) * 15);
        if (x == 2) data.value(x, y, WORLD_SQUARE_RAINFALL) = 5;
        if (x == 6 && y < 4) data.value(x, y, WORLD_SQUARE_ELEVATION) = 230;
      }
    auto *river = new world_riverst();
    river->path_x = {4, 4, 4};
    river->path_y = {5, 6, 7};
    river->flow = {200, 250, 300};
    river->crossing = {5, 5, 5};
    river->end_x = 4;
    river->end_y = 8;
    data.rivers.push_back(river);
    // The river is built by hand, so its squares need the same flags and links on the map as its
    // path has. The last link leads into the sea square (4, 8), the river's end.
    lay_course(data, {{4, 5}, {4, 6}, {4, 7}, {4, 8}});
    push_random_seed(seed);
    data.grow_river_branches();
    pop_random_generator();
    for (const world_riverst *r : data.rivers) {
      // Path, flow and crossing are parallel lists, and growth has to lengthen all of them
      // together.
      ASSERT_EQ(r->path_x.size(), r->flow.size());
      ASSERT_EQ(r->path_x.size(), r->crossing.size());
      for (size_t k = 0; k < r->path_x.size(); ++k) {
        const int32_t x = r->path_x[k], y = r->path_y[k];
        // Only squares added as branches are bound by the limits on height and rainfall; the
        // river's own three squares are passed over.
        if (!data.flag(x, y, WORLD_SQUARE_RIVER_BRANCH)) continue;
        EXPECT_GE(data.value(x, y, WORLD_SQUARE_ELEVATION), 100);
        EXPECT_LE(data.value(x, y, WORLD_SQUARE_ELEVATION), 215);
        EXPECT_GE(data.value(x, y, WORLD_SQUARE_RAINFALL), 10);
        EXPECT_EQ(r->flow[k], 0) << "branch squares start dry";
      }
    }
    // Growth at the head lengthens the existing river's path beyond its three squares and does not
    // start a new river there.
    EXPECT_GT(data.rivers[0]->path_x.size(), 3u) << "the head grew upstream, seed " << seed;
  }
}

}  // namespace

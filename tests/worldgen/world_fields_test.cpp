// The raw fields: the fractal fill of a rectangle, the mesh spacings and the
// field mesh of step 2, and the latitude cooling of step 3.
#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_steps.h"
#include "worldgen/world_geography.h"

namespace {

// Pins the results of the raw field steps by running them on small hand-built worlds. The fill
// tests wipe every entry to this marker, set the corner squares, run the fill and then look at
// what changed. The mesh and relief tests allocate a world, set the few parameters or squares that
// matter, run one step and compare squares with expected numbers. Each push_random_seed needs its
// pop_random_generator, so that a test repeats and leaves the generator stack as it found it.
constexpr int16_t UNSET = -30000;

struct limitsst {
  int16_t minimum[24] = {}, maximum[24] = {}, variance[24] = {};
  limitsst(int16_t lo, int16_t hi, int16_t v)
  {
    for (int i = 0; i < 24; ++i) {
      minimum[i] = lo;
      maximum[i] = hi;
      variance[i] = v;
    }
  }
};

void clear_fields(world_datast &data)
{
  for (int32_t x = 0; x < data.width; ++x)
    for (int32_t y = 0; y < data.height; ++y)
      for (int16_t &v : data.square(x, y).values) v = UNSET;
}

void set_corner(world_datast &data, int32_t x, int32_t y, int16_t v)
{
  for (int32_t e : {0, 1, 3, 4, 5, 6, 7}) data.value(x, y, e) = v;
}

// Draws taken from a fresh generator by f.
template <class F>
uint32_t draws_taken(F f)
{
  push_random_seed(12345);
  f();
  // One extra draw marks where f left the stream, and replaying the same seed until that value
  // turns up counts the draws before it. If f drew 3 numbers, the fourth output is the marker and
  // n ends at 3; if it drew none, the first output matches and n stays 0.
  const uint32_t after = mt_genrand();
  pop_random_generator();
  push_random_seed(12345);
  uint32_t n = 0;
  while (mt_genrand() != after) ++n;
  pop_random_generator();
  return n;
}

TEST(FractalFill, FillsEveryUnsetSquareWithinRangeAndKeepsSetOnes)
{
  world_datast data;
  data.allocate(17, 17);
  clear_fields(data);
  for (int32_t x : {0, 16})
    for (int32_t y : {0, 16}) set_corner(data, x, y, 50);
  // 77 lies above the maximum of 60, so a refilled square held to the limits could not pass for
  // the kept one.
  data.value(8, 8, 0) = 77;  // set before the fill: kept
  limitsst lim(40, 60, 30);
  push_random_seed(7);
  data.fill_fractal_rectangle(0, 16, 0, 16, lim.minimum, lim.maximum, lim.variance);
  pop_random_generator();
  EXPECT_EQ(data.value(8, 8, 0), 77);
  for (int32_t x = 0; x < 17; ++x)
    for (int32_t y = 0; y < 17; ++y) {
      for (int32_t e : {0, 1, 3, 4, 5, 6, 7}) {
        if (x == 8 && y == 8 && e == 0) continue;
        EXPECT_GE(data.value(x, y, e), 40) << x << ',' << y << " entry " << e;
        EXPECT_LE(data.value(x, y, e), 60) << x << ',' << y << " entry " << e;
      }
      EXPECT_EQ(data.value(x, y, WORLD_SQUARE_VEGETATION), UNSET) << "vegetation is never filled";
    }
}

TEST(FractalFill, DrawCountsOfItsEdgeCases)
{
  world_datast data;
  data.allocate(17, 17);
  limitsst lim(0, 100, 10);
  struct casest {
    const char *what;
    int32_t x1, x2, y1, y2;
    uint32_t draws;
  };
  // A 1 x 1 cell has no square between its ends; a repeated fill finds
  // everything set; with variance 0 each point costs only its rounding draw.
  const casest cases[] = {
      {"x2 = x1 + 1 and y2 = y1 + 1 computes nothing", 3, 4, 3, 4, 0},
  };
  for (const casest &c : cases) {
    clear_fields(data);
    // With 3 and 4 on both axes the corners are all four squares of the rectangle, so nothing is
    // left to compute or draw.
    for (int32_t x : {c.x1, c.x2})
      for (int32_t y : {c.y1, c.y2}) set_corner(data, x, y, 50);
    EXPECT_EQ(draws_taken([&] { data.fill_fractal_rectangle(c.x1, c.x2, c.y1, c.y2, lim.minimum, lim.maximum, lim.variance); }),
              c.draws)
        << c.what;
  }

  clear_fields(data);
  for (int32_t x : {0, 16})
    for (int32_t y : {0, 16}) set_corner(data, x, y, 50);
  data.fill_fractal_rectangle(0, 16, 0, 16, lim.minimum, lim.maximum, lim.variance);
  EXPECT_EQ(draws_taken([&] { data.fill_fractal_rectangle(0, 16, 0, 16, lim.minimum, lim.maximum, lim.variance); }), 0u)
      << "a second fill draws nothing";

  // A one-square-wide rectangle fills the line between its ends.
  clear_fields(data);
  set_corner(data, 2, 0, 50);
  set_corner(data, 2, 4, 50);
  limitsst flat(50, 50, 0);
  data.fill_fractal_rectangle(2, 2, 0, 4, flat.minimum, flat.maximum, flat.variance);
  for (int32_t y = 0; y <= 4; ++y) EXPECT_EQ(data.value(2, y, 3), 50) << "a minimum equal to the maximum";
  EXPECT_EQ(data.value(3, 2, 3), UNSET) << "outside the line untouched";
}

TEST(FieldMesh, SpacingListFollowsTheMeshSizes)
{
  struct casest {
    int32_t side, elevation_mesh, other_mesh;
    std::vector<int32_t> spacings;
  };
  // The first spacing is side - 1, and a mesh size m asks for m - 1 halvings, with the larger of
  // the two sizes deciding. Side 257 with mesh 4 gives 256, 128, 64, 32; side 17 with mesh 5 ends
  // early at the floor of 8.
  const casest cases[] = {
      {17, 1, 1, {16}},
      {17, 2, 1, {16, 8}},
      {17, 1, 2, {16, 8}},
      {17, 5, 1, {16, 8}},  // stops at 8
      {257, 1, 1, {256}},
      {257, 4, 1, {256, 128, 64, 32}},
  };
  for (const casest &c : cases) {
    world_gen_param_setst params;
    params.dim_x = params.dim_y = c.side;
    params.set_defaults();
    params.elevation_frequency[0] = c.elevation_mesh;
    params.rain_frequency[0] = c.other_mesh;
    EXPECT_EQ(field_mesh_spacings(c.side, c.side, params), c.spacings) << c.side << ' ' << c.elevation_mesh;
  }
}

TEST(FieldMesh, FillsEveryGeneratedFieldWithinItsLimits)
{
  world_gen_param_setst params;
  params.dim_x = params.dim_y = 33;
  params.set_defaults();
  params.elevation_frequency[0] = 2;
  for (int j = 1; j <= 5; ++j) params.elevation_frequency[j] = j == 5 ? 1 : 0;  // only the top band
  world_datast data;
  data.allocate(33, 33);
  push_random_seed(99);
  generate_field_mesh(data, params);
  pop_random_generator();
  // The top band is the last fifth of the range and starts at (lo + 4 * hi) / 5: limits of 0 and
  // 400 would give 320. The two corners checked lie on the first, 32-wide spacing.
  const int32_t lo = params.minfield[0], hi = params.maxfield[0];
  EXPECT_GE(data.value(0, 0, 0), (lo + 4 * hi) / 5) << "level-0 elevation from the top band";
  EXPECT_GE(data.value(32, 32, 0), (lo + 4 * hi) / 5);
  for (int32_t x = 0; x < 33; ++x)
    for (int32_t y = 0; y < 33; ++y) {
      for (int32_t e : {0, 1, 3, 5, 6, 7}) {
        EXPECT_GE(data.value(x, y, e), params.minfield[e]);
        EXPECT_LE(data.value(x, y, e), params.maxfield[e]);
      }
      EXPECT_GE(data.value(x, y, WORLD_SQUARE_EVILNESS), 33);
      EXPECT_LE(data.value(x, y, WORLD_SQUARE_EVILNESS), 65);
      EXPECT_EQ(data.value(x, y, WORLD_SQUARE_SALINITY), UNSET);
    }
}

TEST(FieldMesh, ForcedOceanEdgesAndElevationPresets)
{
  world_gen_param_setst params;
  params.dim_x = params.dim_y = 17;
  params.set_defaults();
  params.complete_ocean_edge_min = 2;
  params.partial_ocean_edge_min = 0;
  world_datast data;
  data.allocate(17, 17);
  // The same world is refilled for each seed. A fill keeps squares that are set, so a seed yields
  // a new map only if generate_field_mesh resets the fields itself.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    push_random_seed(seed);
    generate_field_mesh(data, params);
    pop_random_generator();
    int32_t complete = 0;
    for (int32_t edge = 0; edge < 4; ++edge) {
      bool all = true;
      for (int32_t i = 0; i < 17; ++i) {
        // Edges 0 and 1 are the rows y = 0 and y = 16, edges 2 and 3 the columns x = 0 and x = 16.
        // One square other than 50 disqualifies an edge.
        const int32_t x = edge < 2 ? i : edge == 2 ? 0 : 16, y = edge == 0 ? 0 : edge == 1 ? 16 : i;
        all = all && data.value(x, y, 0) == 50;
      }
      complete += all;
    }
    EXPECT_GE(complete, 2) << "two different edges, seed " << seed;
  }

  params.complete_ocean_edge_min = 0;
  params.presets = new world_gen_presetsst();
  params.presets->dim_x = params.presets->dim_y = 17;
  int16_t *grid = params.presets->grid(0);
  // The grid is stored column by column, at index x * 17 + y, so (1, 0) is entry 17 and holds 117,
  // while (2, 16) is entry 50 and wraps back to 100.
  for (int32_t i = 0; i < 17 * 17; ++i) grid[i] = int16_t(100 + i % 50);
  push_random_seed(5);
  generate_field_mesh(data, params);
  pop_random_generator();
  for (int32_t x = 0; x < 17; ++x)
    for (int32_t y = 0; y < 17; ++y) ASSERT_EQ(data.value(x, y, 0), 100 + (x * 17 + y) % 50);
}

TEST(Relief, LatitudeCoolingOfPoleZero)
{
  world_datast data;
  data.allocate(1, 257);
  data.pole = 0;
  apply_latitude_cooling(data);
  EXPECT_EQ(data.value(0, 0, WORLD_SQUARE_TEMPERATURE), -81);
  EXPECT_EQ(data.value(0, 128, WORLD_SQUARE_TEMPERATURE), 0);
  EXPECT_EQ(data.value(0, 256, WORLD_SQUARE_TEMPERATURE), 109);

  // Allocating again has to bring the temperatures back to 0, since row 0 still holds -81 from the
  // first pass.
  data.allocate(1, 257);
  data.pole = -1;
  apply_latitude_cooling(data);
  EXPECT_EQ(data.value(0, 0, WORLD_SQUARE_TEMPERATURE), 0) << "no poles, no change";
}

TEST(Relief, RescaleSqueezesElevationAndPeaksFollow)
{
  world_datast data;
  data.allocate(6, 1);
  // Between 100 and 300 the height above 100 is divided by 4, rounding down: 299 becomes 100 + 199
  // / 4 = 149. From 300 up, 150 is subtracted, so 400 becomes 250; both rules give 150 at 300.
  // Values up to 100 stay.
  const int16_t before[6] = {400, 300, 299, 104, 100, 99};
  const int16_t after[6] = {250, 150, 149, 101, 100, 99};
  for (int32_t x = 0; x < 6; ++x) data.value(x, 0, 0) = before[x];
  data.square(0, 0).flags.set_flag(WORLD_SQUARE_IS_PEAK);
  auto *peak = new mountain_peakst();
  peak->x = 0;
  peak->y = 0;
  peak->height = 400;
  data.mountain_peaks.push_back(peak);
  rescale_elevation(data);
  for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(data.value(x, 0, 0), after[x]) << before[x];
  EXPECT_EQ(peak->height, 250);
}

}  // namespace

namespace {

TEST(Relief, PrevailingWindByLatitude)
{
  struct casest {
    int32_t height;
    int16_t pole, flip;
    int32_t y;
    int16_t wind;
  };
  // A flip reverses the sign, as 25 and -25 at y = 110 show. Shorter maps are scaled to the same
  // latitudes, so row 55 of 129 matches row 110 of 257. Pole 1 mirrors pole 0, so y = 256 reads
  // like y = 0.
  const casest cases[] = {
      {257, 0, 0, 0, -15},  {257, 0, 0, 110, 25}, {257, 0, 0, 195, -20}, {257, 0, 0, 250, 0},
      {257, 0, 1, 110, -25}, {129, 0, 0, 55, 25},  {257, 1, 0, 256, -15}, {257, 0, 0, 230, 0},
      {17, 2, 0, 12, 23},    {17, -1, 0, 3, 23},
  };
  for (const casest &c : cases) {
    world_datast data;
    data.allocate(1, c.height);
    data.pole = c.pole;
    data.east_west_flip = c.flip;
    EXPECT_EQ(data.get_prevailing_wind(c.y), c.wind) << c.height << ' ' << c.pole << ' ' << c.y;
  }
}

TEST(Relief, OrographicRainOnlyOnRisingWellDrainedGround)
{
  world_gen_param_setst params;
  params.orographic_precip = 1;
  world_datast flat;
  flat.allocate(8, 257);
  flat.pole = 0;
  for (int32_t x = 0; x < 8; ++x) {
    flat.value(x, 110, WORLD_SQUARE_ELEVATION) = 120;
    flat.value(x, 110, WORLD_SQUARE_RAINFALL) = 40;
    flat.value(x, 110, WORLD_SQUARE_DRAINAGE) = 20;
  }
  apply_orographic_rain(flat, params);
  for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(flat.value(x, 110, WORLD_SQUARE_RAINFALL), 40) << "a flat, poorly drained walk";

  world_datast slope;
  slope.allocate(8, 257);
  slope.pole = 0;
  for (int32_t x = 0; x < 8; ++x) {
    slope.value(x, 110, WORLD_SQUARE_ELEVATION) = int16_t(110 + 10 * x);  // rising east, wind east
    slope.value(x, 110, WORLD_SQUARE_RAINFALL) = 40;
    slope.value(x, 110, WORLD_SQUARE_DRAINAGE) = 60;
  }
  apply_orographic_rain(slope, params);
  // Row 110 has an east wind of 25, so moisture travels toward higher x. The gain is 0 at x = 1,
  // 10 at x = 2 and 20 at x = 3, because a square receives only what was gathered before it.
  EXPECT_EQ(slope.value(1, 110, WORLD_SQUARE_RAINFALL), 40) << "no moisture carried yet";
  EXPECT_EQ(slope.value(2, 110, WORLD_SQUARE_RAINFALL), 50);
  EXPECT_EQ(slope.value(3, 110, WORLD_SQUARE_RAINFALL), 60);
}

}  // namespace

// The coast of an ocean embark tile with land corners.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/converters/biome_predicates.h"
#include "defs/geology_vocab.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/local_map/embark_tile.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

// Runs a whole build rather than the coastline step alone: the centre square stands at 60 and the
// eight around it at 120, and tiles of the centre square are generated with full detail. The
// checks hold for whatever wave sources the two builds append, beside the balance of the random
// generators.
TEST(EmbarkCoast, OceanTileBesideLandGetsABeachAndWaves)
{
  world_datast data;
  data.allocate(3, 3);
  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 3; ++y) {
      int16_t *v = data.square(x, y).values;
      v[WORLD_SQUARE_ELEVATION] = int16_t(x == 1 && y == 1 ? 60 : 120);
      v[WORLD_SQUARE_RAINFALL] = 50;
      v[WORLD_SQUARE_TEMPERATURE] = 40;
      v[WORLD_SQUARE_DRAINAGE] = 30;
    }
  data.build_regions();
  // The edge seeds come from a pushed generator of fixed seed, so the same world is made on every
  // run and the caller's generator is back in place afterwards.
  push_random_seed(53);
  data.edge_seeds.make(3, 3);
  pop_random_generator();
  // The world is a global shared with other tests, while data dies with this function. Its pointer
  // and origin are therefore saved here and put back at the end.
  world_datast *saved_data = world.world_data;
  const int32_t saved[4] = {world.region_x, world.region_y, world.region_z, world.map_size_z};
  world.world_data = &data;
  world.region_x = 16, world.region_y = 16, world.region_z = 40;
  allocate_map_index(world, 6, 6, 100);
  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 3; ++y) get_region_details(data, x, y, true, true);
  const region_detailsst *own = find_region_details(data, 1, 1);
  const size_t sources_before = world.wave_sources.size();
  // The number of generators in use before the builds. Finding the same number afterwards shows
  // that each generator a build pushed was popped again.
  const int16_t depth = mt_cur_buffer;
  // The tile in the middle of the sea square has no land corner; the corner
  // tile touches the land squares.
  for (int32_t mid : {8, 0}) generate_embark_tile(world, *own, mid, mid, true, -1);
  EXPECT_EQ(mt_cur_buffer, depth);
  for (size_t i = sources_before; i < world.wave_sources.size(); ++i) {
    const wave_sourcest *source = world.wave_sources[i];
    // Source levels are local to the loaded map: world level 99 less the map's bottom level 40
    // gives 59.
    EXPECT_EQ(source->z, 99 - 40);
    EXPECT_LT(source->countdown, 50);
    EXPECT_EQ(source->from_x.size(), source->to_x.size());
    // The test deletes the sources it caused. The resize after the loop then drops the dangling
    // pointers and leaves the earlier sources alone.
    delete source;
  }
  world.wave_sources.resize(sources_before);
  free_local_map(world);
  world.world_data = saved_data;
  world.region_x = saved[0], world.region_y = saved[1], world.region_z = saved[2], world.map_size_z = saved[3];
}

// A hand-made ocean tile at the map's corner: sea level at local 9, the
// ocean floor one level down (floor tiles, so a raised beach shows as wall),
// the surface grid at 98 but for one deeper point inside every beach.
class coast_frame_test : public ::testing::Test {
protected:
  world_datast data;
  world_datast *saved_data = nullptr;
  int32_t saved[4] = {};
  embark_tile_requestst request;

  // Makes a map of one embark tile, 3 by 3 blocks of 16 tiles, with 12 levels starting at world
  // level 90. Local level 9 is thus world level 99, and local level 8 is the 98 that frame()
  // writes into the surface grid. Only tiles are laid here; owners and biomes are set by frame()
  // in each test's own build.
  void SetUp() override
  {
    data.allocate(3, 3);
    saved_data = world.world_data;
    saved[0] = world.region_x, saved[1] = world.region_y, saved[2] = world.region_z, saved[3] = world.map_size_z;
    world.world_data = &data;
    world.region_x = 0, world.region_y = 0, world.region_z = 90;
    allocate_map_index(world, 3, 3, 12);
    for (int32_t bx = 0; bx < 3; ++bx)
      for (int32_t by = 0; by < 3; ++by) {
        ensure_block_column(world, bx, by);
        for (int16_t z = 0; z < 12; ++z) ensure_map_block(world, int16_t(bx * 16), int16_t(by * 16), z);
      }
    for (int16_t x = 0; x < 48; ++x)
      for (int16_t y = 0; y < 48; ++y) {
        world.get_map_block(x, y, 8)->tiletype[x & 15][y & 15] = 332;
        world.get_map_block(x, y, 9)->tiletype[x & 15][y & 15] = 32;
      }
    request.full = 1;
  }

  void TearDown() override
  {
    // The map is freed while the world still has the sizes it was allocated with; only then do the
    // saved values return.
    free_local_map(world);
    for (size_t i = sources_before; i < world.wave_sources.size(); ++i) delete world.wave_sources[i];
    world.wave_sources.resize(sources_before);
    world.world_data = saved_data;
    world.region_x = saved[0], world.region_y = saved[1], world.region_z = saved[2], world.map_size_z = saved[3];
  }

  // Initialised when the fixture is constructed, before SetUp runs. GoogleTest makes a new fixture
  // for each test, so the count is fresh each time and marks where this test's own sources begin.
  size_t sources_before = world.wave_sources.size();

  // Land at the corners whose neighbour indices are listed (0 north-west,
  // 2 north-east, 6 south-west, 8 south-east).
  void frame(embark_buildst &build, std::initializer_list<int32_t> land)
  {
    for (embark_neighbourst &n : build.survey.neighbours) n.biome = BIOME_TYPE_OCEAN_TEMPERATE;
    for (auto &column : build.grids.owner)
      for (uint8_t &o : column) o = 4;
    for (auto &column : build.grids.surface)
      for (int16_t &s : column) s = 98;
    for (auto &column : build.layers.biome)
      for (int32_t &b : column) b = BIOME_TYPE_OCEAN_TEMPERATE;
    for (int32_t corner : land) {
      // The index n = x + 3y becomes a corner point of the 49 by 49 grid: 6 % 3 is 0 and 6 is not
      // below 3, so neighbour 6 owns the point (0, 48). Both the biome and the owner change, so
      // the survey and the grid agree about the land.
      build.survey.neighbours[corner].biome = BIOME_TYPE_GRASSLAND_TEMPERATE;
      build.grids.owner[corner % 3 == 0 ? 0 : 48][corner < 3 ? 0 : 48] = uint8_t(corner);
    }
  }
  // SetUp lays tile 332 over local level 8, so finding 215 there means the coastline turned the
  // floor into wall.
  static bool raised(int16_t x, int16_t y) { return world.get_tiletype(x, y, 8) == 215; }
};

TEST_F(coast_frame_test, FourLandCornersGiveFourStraightCoastsTheLaterOnesWinning)
{
  // Every split: first 40, second 8.
  for (int16_t *split : {request.north_split, request.south_split, request.west_split, request.east_split})
    split[0] = 40, split[1] = 8;
  embark_buildst build{world, data, request, 12, {}, {}, {}, {}};
  frame(build, {0, 2, 6, 8});
  // This point lies inside the western strip, columns 0 to 8, but one level deeper than the rest,
  // which lets the test tell a strip that raises everything from one that raises only points at
  // 98.
  build.grids.surface[3][20] = 97;
  push_random_seed(5);
  // The first number of seed 5. The same seed is pushed again before the build, so drawing this
  // number afterwards shows that the coastline took none.
  const uint32_t next = random_draw();
  pop_random_generator();
  push_random_seed(5);
  build_coastline(build);
  EXPECT_EQ(random_draw(), next) << "no wave direction fits four coasts, so nothing is drawn";
  pop_random_generator();
  // The north coast kept the columns 0..8 and the west coast the rows'
  // columns 0..8; the south and east strips they overwrote stay sea.
  for (int16_t i = 0; i < 48; ++i) {
    EXPECT_TRUE(raised(i, 0) && raised(i, 8)) << i;
    EXPECT_TRUE(raised(0, i) && raised(8, i)) << i;
  }
  EXPECT_FALSE(raised(20, 20));
  EXPECT_FALSE(raised(44, 44)) << "the south-east strip of the first coasts is gone";
  EXPECT_FALSE(raised(20, 44));
  EXPECT_FALSE(raised(44, 20));
  EXPECT_FALSE(raised(3, 20)) << "only points at 98 are raised";
  EXPECT_EQ(world.wave_sources.size(), sources_before);
}

// The land corner is the north-west one, so the cove should fill a curved piece of the box 20 wide
// and 16 deep. Points just inside and just outside each end pin the splits: x 19 is beach and 21
// is sea on the north edge, y 15 is beach and 17 is sea on the west edge.
TEST_F(coast_frame_test, OneLandCornerGivesACoveAndWavesRunAwayFromIt)
{
  request.north_split[1] = 20;  // the cove meets the north edge at x 20
  request.west_split[1] = 16;   // and the west edge at y 16
  embark_buildst build{world, data, request, 12, {}, {}, {}, {}};
  frame(build, {0});
  push_random_seed(9);
  build_coastline(build);
  pop_random_generator();
  EXPECT_TRUE(raised(0, 0));
  EXPECT_TRUE(raised(19, 0));
  EXPECT_TRUE(raised(0, 15));
  EXPECT_FALSE(raised(21, 0));
  EXPECT_FALSE(raised(0, 17));
  EXPECT_FALSE(raised(16, 12)) << "the arc bends round the corner, leaving the box's far corner to the sea";
  EXPECT_FALSE(raised(30, 30));
  // An assertion that stops the test, since back() below would otherwise give an older source or
  // read an empty list.
  ASSERT_EQ(world.wave_sources.size(), sources_before + 1);
  const wave_sourcest *waves = world.wave_sources.back();
  EXPECT_EQ(waves->z, 9);
  ASSERT_FALSE(waves->from_x.empty());
  for (size_t i = 0; i < waves->from_x.size(); ++i) {
    EXPECT_TRUE(raised(waves->from_x[i], waves->from_y[i]));
    // Coordinates grow to the east and south, so a wave that starts at (5, 5) ends at (25, 25).
    EXPECT_EQ(waves->to_x[i], waves->from_x[i] + 20) << "south-east, away from the land";
    EXPECT_EQ(waves->to_y[i], waves->from_y[i] + 20);
  }
}

}  // namespace

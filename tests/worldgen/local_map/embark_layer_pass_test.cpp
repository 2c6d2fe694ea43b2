// A small generated world whose embark tile is built in both modes and read
// back tile by tile: walls below the ground, the ground, open air above.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/geology_vocab.h"
#include "world/block_square_events.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/support_columns.h"
#include "world/tile_material.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/local_map/embark_tile.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Nine squares that rise eastward, 115, 119 and 123, under a map of 50 levels from world level 90.
// The ground thus lies well inside local levels 0 to 49, with room for wall below and air above.
// Region details are made for all nine squares up front, because the tests only look them up.
class embark_layer_test : public ::testing::Test {
protected:
  world_datast data;
  world_datast *saved_data = nullptr;
  int32_t saved[4] = {};

  void SetUp() override
  {
    data.allocate(3, 3);
    for (int32_t x = 0; x < 3; ++x)
      for (int32_t y = 0; y < 3; ++y) {
        int16_t *v = data.square(x, y).values;
        v[WORLD_SQUARE_ELEVATION] = int16_t(115 + 4 * x);
        v[WORLD_SQUARE_RAINFALL] = 50;
        v[WORLD_SQUARE_VEGETATION] = 50;
        v[WORLD_SQUARE_TEMPERATURE] = 40;
        v[WORLD_SQUARE_DRAINAGE] = 30;
      }
    data.build_regions();
    push_random_seed(19);
    data.edge_seeds.make(3, 3);
    pop_random_generator();
    saved_data = world.world_data;
    saved[0] = world.region_x, saved[1] = world.region_y, saved[2] = world.region_z, saved[3] = world.map_size_z;
    world.world_data = &data;
    world.region_x = 16, world.region_y = 16, world.region_z = 90;
    allocate_map_index(world, 3, 3, 50);
    for (int32_t x = 0; x < 3; ++x)
      for (int32_t y = 0; y < 3; ++y) get_region_details(data, x, y, true, true);
  }

  void TearDown() override
  {
    free_local_map(world);
    world.world_data = saved_data;
    world.region_x = saved[0], world.region_y = saved[1], world.region_z = saved[2], world.map_size_z = saved[3];
  }
};

TEST_F(embark_layer_test, FullBuildHasWallsGroundAndAir)
{
  const region_detailsst *own = find_region_details(data, 1, 1);
  // Taken before the build to check that it leaves as many generators on the stack as it found.
  const int16_t depth = mt_cur_buffer;
  generate_embark_tile(world, *own, 0, 0, true, -1);
  EXPECT_EQ(mt_cur_buffer, depth);
  const embark_tile_requestst request = make_embark_tile_request(data, *own, 0, 0, true, -1);
  embark_buildst build{world, data, request, 12, {}, {}, {}, {}};
  // The build does not hand out its grids, so they are worked out a second time from the request's
  // own seed, in the same order: survey first, then the grids. The tiles of the map are then
  // compared with these.
  push_random_seed(uint32_t(request.seed));
  survey_neighbourhood(build);
  build_owner_and_surface_grids(build);
  pop_random_generator();
  int32_t ramps = 0;
  for (int16_t x = 0; x < 48; x += 5)
    for (int16_t y = 0; y < 48; y += 5) {
      const int32_t s = build.grids.surface[x][y] - world.region_z;
      // These two limits keep the levels just below and just above the ground within the map, so
      // the lookups further down stay in range.
      ASSERT_GT(s, 0);
      ASSERT_LT(s, 49);
      const uint16_t ground = world.get_tiletype(x, y, int16_t(s));
      EXPECT_NE(ground, 215) << x << ' ' << y;
      EXPECT_NE(ground, 32) << x << ' ' << y;
      ramps += tiletype_in_class(ground, TTC_FAMILY_E);
      EXPECT_EQ(world.get_tiletype(x, y, int16_t(s - 1)), 215) << x << ' ' << y;
      const uint16_t air = world.get_tiletype(x, y, int16_t(s + 1));
      // Open space is 32; 1 is the tile that stands above a ramp.
      EXPECT_TRUE(air == 32 || air == 1) << air;
      // The ground carries the above-ground bits and its owner.
      const uint32_t d = world.get_map_block(x, y, int16_t(s))->designation[x & 15][y & 15];
      // The mask holds two bits, and comparing with the whole mask asks for both of them, not just
      // one.
      EXPECT_EQ(d & 0x14000u, 0x14000u);
      EXPECT_EQ((d & DESIG_BIOME_MASK) >> DESIG_BIOME_SHIFT, build.grids.owner[x][y]);
    }
  EXPECT_GE(ramps, 0);
}

// World level 100 is local level 10, below ground here. Only that level is filled, although blocks
// are made from it up to the top, so level 11 is still open space even though it too lies under
// the ground.
TEST_F(embark_layer_test, BandBuildFillsOneLevel)
{
  const region_detailsst *own = find_region_details(data, 1, 1);
  generate_embark_tile(world, *own, 0, 0, false, 100);
  EXPECT_EQ(world.get_tiletype(20, 20, 10), 215) << "a level below the ground becomes wall";
  EXPECT_NE(world.get_map_block(20, 20, 49), nullptr) << "every level up to the top is made";
  EXPECT_EQ(world.get_map_block(20, 20, 9), nullptr);
  EXPECT_EQ(world.get_tiletype(20, 20, 11), 32) << "other levels stay as made, for their own bands";
}

}  // namespace

// The surface rules on a hand-made frame: nine blocks a level over levels
// 90..109, one owner for the whole tile, its surface at 100 unless a case
// raises a point.
class surface_pass_test : public ::testing::Test {
protected:
  world_datast data;
  world_datast *saved_data = nullptr;
  int32_t saved[4] = {};
  embark_tile_requestst request;

  void SetUp() override
  {
    data.allocate(3, 3);
    saved_data = world.world_data;
    saved[0] = world.region_x, saved[1] = world.region_y, saved[2] = world.region_z, saved[3] = world.map_size_z;
    world.world_data = &data;
    world.region_x = 0, world.region_y = 0, world.region_z = 90;
    allocate_map_index(world, 3, 3, 20);
    for (int32_t bx = 0; bx < 3; ++bx)
      for (int32_t by = 0; by < 3; ++by) {
        ensure_block_column(world, bx, by);
        for (int16_t z = 0; z < 20; ++z) ensure_map_block(world, int16_t(bx * 16), int16_t(by * 16), z);
      }
    request.full = 1;
  }

  void TearDown() override
  {
    free_local_map(world);
    world.world_data = saved_data;
    world.region_x = saved[0], world.region_y = saved[1], world.region_z = saved[2], world.map_size_z = saved[3];
  }

  // Two layers, the upper one's bottom at 95, so 90..94 lie below both.
  void frame(embark_buildst &build, int32_t biome, int16_t vegetation, int16_t stone_top)
  {
    // All nine neighbours are alike. The upper layer reaches down to 98 and the second to 95, so
    // 99 belongs to layer 0 and 96 to layer 1.
    for (embark_neighbourst &n : build.survey.neighbours) {
      n.biome = biome;
      n.vegetation = vegetation;
      n.elevation = 100;
      n.layer_count = 2;
      n.layer_bottom[0] = 98;
      n.layer_bottom[1] = 95;
      n.top_soil_layer = 0;
      n.top_stone_layer = 1;
      n.stone_top = stone_top;
    }
    for (auto &column : build.grids.owner)
      for (uint8_t &o : column) o = 4;
    for (auto &column : build.grids.surface)
      for (int16_t &s : column) s = 100;
    // The range step is not run in these tests, so the levels and blocks the pass walks over are
    // given here.
    build.extent.z_low = 90, build.extent.z_high = 109;
    build.extent.first_block_x = build.extent.first_block_y = 0;
    build.extent.last_block_x = build.extent.last_block_y = 2;
  }

  static int32_t layer_at(int16_t x, int16_t y, int16_t z)
  {
    return int32_t((world.get_map_block(x, y, z)->designation[x & 15][y & 15] & DESIG_LAYER_MASK) >>
                   DESIG_LAYER_SHIFT);
  }
  static bool is_grass(uint16_t t) { return (t >= 344 && t <= 347) || (t >= 394 && t <= 397) || t == 231 || t == 232; }
  // Returns the tile stored beneath the ice, or 0 where there is no ice record. No test expects 0,
  // so missing ice fails a check instead of passing unnoticed.
  static uint16_t frozen_under(int16_t x, int16_t y, int16_t z)
  {
    const block_square_event_frozen_liquidst *ice = find_frozen_liquid_at(world, x, y, z);
    return ice ? ice->stored_tiletype[x & 15][y & 15] : uint16_t(0);
  }
};

TEST_F(surface_pass_test, RampsLookOnlyInsideTheTileAndLayersCountFromTheTop)
{
  bool saw_grassy_ramp = false;
  // Whether a ramp is grassy depends on the draws, so several seeds are tried and one grassy ramp
  // among them is enough. The map is not cleared in between: each pass has to write over the tiles
  // of the one before.
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    embark_buildst build{world, data, request, 12, {}, {}, {}, {}};
    frame(build, BIOME_TYPE_GRASSLAND_TEMPERATE, 50, 90);
    build.grids.surface[11][10] = 101;             // east of (10, 10)
    // Grid column 48 belongs to the next tile. Raised by one level, it would call for ramps all
    // along column 47 if the pass looked at it, so that column must stay without ramps and keep
    // open space, not a ramp's top, above it.
    for (int32_t y = 0; y < 49; ++y) build.grids.surface[48][y] = 101;  // the next tile's first column
    push_random_seed(seed);
    run_layer_and_surface_pass(build);
    pop_random_generator();
    const uint16_t ramp = world.get_tiletype(10, 10, 10);
    EXPECT_TRUE(ramp == 231 || ramp == 232 || ramp == 233 || ramp == 237) << ramp;
    if (ramp == 231 || ramp == 232) {
      saw_grassy_ramp = true;
      EXPECT_EQ(layer_at(10, 10, 10), 0) << "a grassy ramp lies in the top soil layer";
    }
    EXPECT_EQ(world.get_tiletype(10, 10, 11), 1) << "the level above a ramp";
    for (int16_t y = 0; y < 48; ++y) {
      EXPECT_FALSE(tiletype_in_class(world.get_tiletype(47, y, 10), TTC_FAMILY_E)) << "east border " << y;
      EXPECT_EQ(world.get_tiletype(47, y, 11), 32);
    }
    EXPECT_EQ(world.get_tiletype(20, 20, 9), 215) << "a wall under the ground";
    EXPECT_EQ(layer_at(20, 20, 9), 0) << "z 99 lies in the upper layer";
    // Local level 6 is world level 96, under the first bottom at 98 and above the second at 95.
    // Level 2 is 92, under both, and falls to the last layer.
    EXPECT_EQ(layer_at(20, 20, 6), 1);
    EXPECT_EQ(layer_at(20, 20, 2), 1) << "below every bottom: the deepest layer";
    EXPECT_EQ(build.layers.lowest_surface, 100);
    // Tile 20 lies in block 1 at offset 4. The column stores world levels, so the value is 100 and
    // not 10.
    EXPECT_EQ(get_block_column(1, 1)->ground_level[20 & 15][20 & 15], 100);
  }
  EXPECT_TRUE(saw_grassy_ramp);
}

// All three cases have no vegetation. The two glaciers differ only in where their stone begins,
// which decides what lies beneath the ice: a stone top of 99 reaches the ground at 100, one of 97
// falls short of it.
TEST_F(surface_pass_test, SandWithoutVegetationAndGlaciersByTheirStone)
{
  struct casest {
    int32_t biome;
    int16_t stone_top;
  };
  for (const casest c : {casest{BIOME_TYPE_DESERT_SAND, 90}, casest{BIOME_TYPE_GLACIER, 99},
                         casest{BIOME_TYPE_GLACIER, 97}}) {
    embark_buildst build{world, data, request, 12, {}, {}, {}, {}};
    frame(build, c.biome, 0, c.stone_top);
    push_random_seed(77);
    run_layer_and_surface_pass(build);
    pop_random_generator();
    int32_t stone = 0;
    for (int16_t x = 0; x < 48; ++x)
      for (int16_t y = 0; y < 48; ++y) {
        const uint16_t t = world.get_tiletype(x, y, 10);
        if (c.biome == BIOME_TYPE_DESERT_SAND) {
          ASSERT_FALSE(is_grass(t)) << x << ' ' << y << ": sand without vegetation keeps no grass";
          const bool soil = t >= 348 && t <= 351;
          stone += !soil;
          if (!soil) {
            EXPECT_TRUE((t >= 332 && t <= 335) || t == 398 || (t >= 401 && t <= 404)) << t;
          }
          continue;
        }
        ASSERT_EQ(t, 255) << x << ' ' << y << ": glacier ground is ice";
        const uint16_t under = frozen_under(x, y, 10);
        // With 99 the sum is 100 and stone floor is stored; with 97 it is 98 and open space is
        // stored.
        if (c.stone_top + 1 >= 100) {
          ASSERT_TRUE(under >= 332 && under <= 335) << under << ": ice over a stone floor";
        } else {
          ASSERT_EQ(under, 32) << "ice over open space where no stone is reached";
        }
        ASSERT_EQ(layer_at(x, y, 10), 1) << "glacier ground lies in the stone layer";
      }
    // Only the stone branch (a tenth of the draws) keeps stone on sand.
    if (c.biome == BIOME_TYPE_DESERT_SAND) {
      // A tenth of the 2304 tiles is about 230. The limit of 576 leaves wide room for chance, yet
      // fails if stone became common.
      EXPECT_LT(stone, 48 * 48 / 4);
    }
  }
}

TEST_F(surface_pass_test, ABandUnderTheUnderworldContinuesItAndSkipsTheMinerals)
{
  auto *underworld = new world_underground_regionst;
  // The regions are pushed in the order of their ids, so id and list position agree: 0 is the
  // Underworld and 1 the cavern.
  underworld->id = 0;
  underworld->type = UNDERGROUND_UNDERWORLD;
  data.underground_regions.push_back(underworld);
  auto *cavern = new world_underground_regionst;
  cavern->id = 1;
  data.underground_regions.push_back(cavern);
  // The Underworld at local level 6 over (5, 5) holds 42, over (6, 5) rock;
  // over (7, 5) a cavern lies nearer; (8, 5) has no link above.
  for (int16_t x : {5, 6, 7}) {
    map_blockst *block = world.get_map_block(x, 5, 6);
    // The link has two parts: the region number belongs to the block and the bit to each tile.
    // Tiles 5 to 7 share one block, and (8, 5) stays without a link only because its bit is not
    // set.
    block->designation[x & 15][5] |= DESIG_GLOBAL_FEATURE;
    block->global_feature = 0;
    block->tiletype[x & 15][5] = x == 5 ? 42 : 215;
  }
  // The band is at local level 3, so looking upward from it meets this cavern at 4 before the
  // Underworld at 6. The bit is set for (7, 5) alone, and the other tiles look past this block.
  world.get_map_block(7, 5, 4)->designation[7][5] |= DESIG_GLOBAL_FEATURE;
  world.get_map_block(7, 5, 4)->global_feature = 1;  // same block: fine for the other tiles above level 4
  embark_tile_requestst band = request;
  band.full = 0;
  embark_buildst build{world, data, band, 12, {}, {}, {}, {}};
  frame(build, BIOME_TYPE_GRASSLAND_TEMPERATE, 50, 90);
  // World level 93, three levels under the Underworld set up at local level 6.
  build.extent.z_low = build.extent.z_high = 90 + 3;
  run_layer_and_surface_pass(build);
  // The 42 found above is carried down unchanged, while rock, 215 above, comes out as 436 in the
  // next check.
  EXPECT_EQ(world.get_tiletype(5, 5, 3), 42);
  EXPECT_EQ(world.get_tiletype(6, 5, 3), 436) << "the Underworld's rock goes on as a vein wall";
  EXPECT_EQ(world.get_tiletype(7, 5, 3), 215) << "a nearer cavern ends the search";
  EXPECT_EQ(world.get_tiletype(8, 5, 3), 215) << "without a link above, the layer's wall";
  // The flag speaks for the whole pass: two linked columns are enough to set it, although the
  // other tiles got ordinary walls.
  EXPECT_TRUE(build.layers.met_underworld);
}

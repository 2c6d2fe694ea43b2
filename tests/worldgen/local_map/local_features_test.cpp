// Pit shafts, magma pools and volcanoes carved into one embark tile of stone.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <memory>
#include <queue>
#include <utility>

#include "core/random.h"
#include "world/map_block.h"
#include "world/world.h"
#include "worldgen/local_map/deep_features.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/local_map/local_features.h"
#include "worldgen/support/stone_tile_map.h"
#include "worldgen/world_features.h"

namespace {

constexpr uint16_t STONE = 215;
constexpr int32_t LEVELS = 30;
constexpr int16_t NONE = -30000;
constexpr int32_t ZO = 100;  // the region's z origin: local z = absolute - 100

int32_t log_lines_with(const std::string &text)
{
  std::ifstream in("errorlog.txt");
  std::string line;
  int32_t n = 0;
  while (std::getline(in, line)) n += line.find(text) != std::string::npos;
  return n;
}

class local_features_test : public ::testing::Test {
protected:
  deep_feature_sitest site;
  std::unique_ptr<embark_layer_gridsst> layers = std::make_unique<embark_layer_gridsst>();
  int16_t surface[49][49];

  void SetUp() override
  {
    make_stone_tile_map(LEVELS, STONE);
    site.box = {0, 47, 0, 47, 0, LEVELS - 1};
    site.z_origin = ZO;
    site.local_feature = 2;
    for (int32_t n = 0; n < 5; ++n) {
      std::fill(&layers->layer_floor_grid[n][0][0], &layers->layer_floor_grid[n][0][0] + 48 * 48, NONE);
      std::fill(&layers->layer_ceiling_grid[n][0][0], &layers->layer_ceiling_grid[n][0][0] + 48 * 48, NONE);
    }
    for (auto &row : surface) std::fill(std::begin(row), std::end(row), int16_t(ZO + 28));
  }

  void TearDown() override { free_stone_tile_map(); }

  // Layer n open from floor to ceiling (absolute) in every column.
  void open_layer(int32_t n, int16_t z_bottom, int16_t z_top, int16_t floor, int16_t ceiling)
  {
    layers->layer_z_bottom[n] = z_bottom, layers->layer_z_top[n] = z_top;
    std::fill(&layers->layer_floor_grid[n][0][0], &layers->layer_floor_grid[n][0][0] + 48 * 48, floor);
    std::fill(&layers->layer_ceiling_grid[n][0][0], &layers->layer_ceiling_grid[n][0][0] + 48 * 48, ceiling);
  }

  static void loop_of_seed(uint32_t seed, uint8_t (&grid)[48][48])
  {
    int16_t a, b, c, d;
    push_random_seed(seed);
    draw_feature_loop(grid, a, b, c, d);
    pop_random_generator();
  }

  static uint16_t tile(int32_t x, int32_t y, int32_t z) { return world.get_tiletype(int16_t(x), int16_t(y), int16_t(z)); }
  static uint32_t designation(int32_t x, int32_t y, int32_t z)
  {
    const map_blockst *b = world.get_map_block(int16_t(x), int16_t(y), int16_t(z));
    return b ? b->designation[x & 15][y & 15] : 0;
  }
};

TEST_F(local_features_test, TheLoopIsTheSameForASeedAndEncloses)
{
  uint8_t a[48][48], b[48][48];
  loop_of_seed(9, a);
  loop_of_seed(9, b);
  EXPECT_TRUE(std::equal(&a[0][0], &a[0][0] + 48 * 48, &b[0][0]));
  // Every loop cell lies within 4..44 and the loop is 8-connected as one piece.
  int32_t cells = 0, sx = -1, sy = -1;
  for (int32_t x = 0; x < 48; ++x)
    for (int32_t y = 0; y < 48; ++y)
      if (a[x][y]) {
        ++cells, sx = x, sy = y;
        EXPECT_TRUE(x >= 4 && x <= 44 && y >= 4 && y <= 44) << x << "," << y;
      }
  ASSERT_GT(cells, 0);
  std::queue<std::pair<int32_t, int32_t>> open;
  open.push({sx, sy});
  a[sx][sy] = 2;
  int32_t reached = 0;
  while (!open.empty()) {
    auto [x, y] = open.front();
    open.pop();
    ++reached;
    for (int32_t dx = -1; dx <= 1; ++dx)
      for (int32_t dy = -1; dy <= 1; ++dy)
        if (x + dx >= 0 && x + dx < 48 && y + dy >= 0 && y + dy < 48 && a[x + dx][y + dy] == 1) {
          a[x + dx][y + dy] = 2;
          open.push({x + dx, y + dy});
        }
  }
  EXPECT_EQ(reached, cells);
}

TEST_F(local_features_test, APitOpensFromTheLowerCeilingThroughTheUpperFloor)
{
  open_layer(0, ZO + 20, ZO + 24, ZO + 21, ZO + 23);  // upper cavern: floor 21
  open_layer(2, ZO + 5, ZO + 9, ZO + 6, ZO + 8);      // lower cavern: ceiling 8
  // One column of the lower cavern is closed: its shaft starts at the layer's
  // top (9), with a floor there over the stone below.
  const int32_t cx = 24, cy = 24;
  layers->layer_ceiling_grid[2][cx][cy] = NONE;
  // Another has its bottom above its top and is left alone.
  const int32_t bx = 23, by = 24;
  layers->layer_ceiling_grid[2][bx][by] = ZO + 25;
  push_random_seed(31);
  carve_pit_shaft(world, site, *layers, 0, 2);
  pop_random_generator();
  // The bottom over stone is a floor; above it the shaft is open through the
  // upper cavern's floor level.
  const uint16_t bottom = tile(22, 22, 8);
  EXPECT_TRUE(bottom >= 332 && bottom <= 335) << bottom;
  for (int32_t z = 9; z <= 21; ++z) EXPECT_EQ(tile(22, 22, z), 32) << "z " << z;
  EXPECT_EQ(tile(22, 22, 7), STONE);
  EXPECT_EQ(tile(22, 22, 22), STONE);
  EXPECT_TRUE(designation(22, 22, 15) & DESIG_LOCAL_FEATURE);
  const uint16_t start = tile(cx, cy, 9);
  EXPECT_TRUE(start >= 332 && start <= 335) << start;
  EXPECT_EQ(tile(cx, cy, 8), STONE);
  for (int32_t z = 0; z < LEVELS; ++z) EXPECT_EQ(tile(bx, by, z), STONE) << "z " << z;
  // The corners of the tile lie outside every footprint.
  EXPECT_EQ(tile(2, 2, 15), STONE);
  EXPECT_EQ(tile(45, 45, 15), STONE);
}

TEST_F(local_features_test, APitOpenToTheSurfaceHasNothingToRead)
{
  open_layer(2, ZO + 5, ZO + 9, ZO + 6, ZO + 8);
  push_random_seed(31);
  const uint32_t before = mt_index[mt_cur_buffer];
  carve_pit_shaft(world, site, *layers, -1, 2);
  EXPECT_EQ(mt_index[mt_cur_buffer], before);
  pop_random_generator();
  for (int32_t z = 0; z < LEVELS; ++z) EXPECT_EQ(tile(22, 22, z), STONE);
}

TEST_F(local_features_test, AVolcanoFillsToTwoBelowTheLowestGroundItsLoopCrosses)
{
  uint8_t loop[48][48];
  loop_of_seed(12, loop);
  // The loop crosses ground at 140, 141 and once 138; the ground inside is
  // lower still and does not count.
  bool low_placed = false;
  for (int32_t x = 0; x < 48; ++x)
    for (int32_t y = 0; y < 48; ++y) {
      if (loop[x][y]) {
        surface[x][y] = int16_t(low_placed ? ZO + 14 + (x + y) % 2 : ZO + 12);
        low_placed = true;
      } else {
        surface[x][y] = int16_t(ZO + 5);
      }
    }
  open_layer(4, ZO + 1, ZO + 3, ZO + 2, ZO + 3);  // the magma layer
  feature_init_volcanost volcano;
  push_random_seed(12);
  carve_magma_shaft(world, site, *layers, surface, volcano, -1, 4);
  pop_random_generator();
  const int32_t magma_level = 12 - 2;
  ASSERT_EQ(volcano.alterations.size(), 1u);
  ASSERT_EQ(volcano.alterations[0]->get_type(), FEATURE_ALTERATION_NEW_LAVA_FILL_Z);
  EXPECT_EQ(static_cast<feature_alteration_new_lava_fill_zst &>(*volcano.alterations[0]).lava_fill_z,
            magma_level + ZO);
  // Find a shaft cell: inside the loop, in the middle of the tile.
  const int32_t x = 24, y = 24;
  EXPECT_EQ(tile(x, y, magma_level), 32);
  EXPECT_EQ(designation(x, y, magma_level) & (DESIG_LIQUID_DEPTH | DESIG_MAGMA), 7u | DESIG_MAGMA);
  EXPECT_EQ(designation(x, y, magma_level + 1) & DESIG_LIQUID_DEPTH, 0u);
  EXPECT_TRUE(designation(x, y, magma_level + 1) & DESIG_MAGMA);
  EXPECT_EQ(tile(x, y, LEVELS - 1), 32) << "a volcano rises to the top of the map";
  const map_blockst *block = world.get_map_block(int16_t(x), int16_t(y), int16_t(magma_level));
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->flags & 2048);
  EXPECT_FALSE(block->flags & 1024);
}

TEST_F(local_features_test, AMagmaPoolRimIsWallToItsLevelAndFloorJustAboveWhereOpen)
{
  open_layer(4, ZO + 1, ZO + 3, ZO + 2, ZO + 3);  // magma layer, floor 2 within its top
  open_layer(1, ZO + 10, ZO + 16, ZO + 11, ZO + 15);
  // One column's layer floor lies above the layer's top: no floor there.
  const int32_t fx = 24, fy = 24;
  layers->layer_floor_grid[4][fx][fy] = ZO + 7;
  // Open space over the rim where the magma level ends.
  for (int32_t x = 0; x < 48; ++x)
    for (int32_t y = 0; y < 48; ++y) map_set_tiletype(world, int16_t(x), int16_t(y), 11, 32);
  auto live = std::make_unique<featurest>(FEATURE_MAGMA_POOL);
  feature_init_magma_poolst pool;
  pool.feature = std::move(live);
  push_random_seed(40);
  carve_magma_shaft(world, site, *layers, surface, pool, 1, 4);
  pop_random_generator();
  const int32_t magma_level = 10;  // the upper layer's bottom
  EXPECT_EQ(pool.get_feature()->lava_fill_z, magma_level + ZO);
  EXPECT_EQ(tile(fx, fy, 1), 260) << "the shaft bottom at the layer's bottom is a magma flow";
  EXPECT_EQ(designation(fx, fy, 1) & DESIG_LIQUID_DEPTH, 7u);
  EXPECT_EQ(tile(fx, fy, 16), 32) << "a pool ends at the upper layer's top";
  EXPECT_EQ(tile(fx, fy, 17), STONE);
  // A rim cell: outside the filled loop but next to it.
  uint8_t loop[48][48];
  loop_of_seed(40, loop);
  int32_t rx = -1, ry = -1;
  for (int32_t x = 1; x < 47 && rx < 0; ++x)
    for (int32_t y = 1; y < 47; ++y)
      if (!loop[x][y] && loop[x + 1][y] && x < 22) {
        rx = x, ry = y;
        break;
      }
  ASSERT_GE(rx, 0);
  EXPECT_EQ(tile(rx, ry, magma_level), 327);
  const uint16_t above = tile(rx, ry, magma_level + 1);
  EXPECT_TRUE(above >= 336 && above <= 339) << above;
  EXPECT_EQ(tile(rx, ry, magma_level + 2), STONE) << "only the level just above the magma gets a floor";
  const map_blockst *block = world.get_map_block(int16_t(fx), int16_t(fy), int16_t(5));
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->flags & 1024);
  EXPECT_FALSE(block->flags & 2048);
}

TEST_F(local_features_test, DamagedLayerNumbersLeaveTheMapAsItWasWithOneLine)
{
  const int32_t before = log_lines_with("left uncarved");
  feature_init_magma_poolst pool;
  push_random_seed(3);
  carve_magma_shaft(world, site, *layers, surface, pool, 1, 7);
  pop_random_generator();
  EXPECT_TRUE(pool.alterations.empty());
  EXPECT_EQ(log_lines_with("left uncarved"), before + 1);
  for (int32_t z = 0; z < LEVELS; ++z) EXPECT_EQ(tile(24, 24, z), STONE);
}


// ---- Caves ----

class cave_test : public local_features_test {
protected:
  static constexpr int32_t GROUND = 24;  // local level of the ground everywhere

  void SetUp() override
  {
    local_features_test::SetUp();
    for (auto &row : surface) std::fill(std::begin(row), std::end(row), int16_t(ZO + GROUND));
    for (int32_t z = GROUND + 1; z < LEVELS; ++z)
      for (int32_t x = 0; x < 48; ++x)
        for (int32_t y = 0; y < 48; ++y) map_set_tiletype(world, int16_t(x), int16_t(y), int16_t(z), 32);
  }

  void carve(uint32_t seed, int32_t upper, int32_t lower)
  {
    push_random_seed(seed);
    const int16_t depth = mt_cur_buffer;
    carve_cave_passage(world, site, *layers, surface, upper, lower);
    EXPECT_EQ(mt_cur_buffer, depth);
    pop_random_generator();
  }

  static int32_t count(uint16_t t, int32_t z)
  {
    int32_t n = 0;
    for (int32_t x = 0; x < 48; ++x)
      for (int32_t y = 0; y < 48; ++y) n += tile(x, y, z) == t;
    return n;
  }
  static bool level_as_made(int32_t z)
  {
    const uint16_t made = z > GROUND ? 32 : STONE;
    for (int32_t x = 0; x < 48; ++x)
      for (int32_t y = 0; y < 48; ++y)
        if (tile(x, y, z) != made) return false;
    return true;
  }
};

TEST_F(cave_test, NoOpenColumnOfTheLowerLayerInTheMiddleWritesNothing)
{
  open_layer(2, ZO + 3, ZO + 6, ZO + 4, ZO + 6);
  for (int32_t x = 16; x <= 32; ++x)
    for (int32_t y = 16; y <= 32; ++y) layers->layer_floor_grid[2][x][y] = NONE;
  layers->layer_z_top[0] = ZO + 12;
  carve(5, -1, 2);
  for (int32_t z = 0; z < LEVELS; ++z) EXPECT_TRUE(level_as_made(z)) << "level " << z;
}

TEST_F(cave_test, ACaveToTheSurfaceRampsUpOneLevelAStepAndEndsUnderItsMound)
{
  open_layer(2, ZO + 3, ZO + 6, ZO + 4, ZO + 6);
  layers->layer_z_top[0] = ZO + 12;  // the passage climbs to just above the top layer
  carve(5, -1, 2);
  for (int32_t z = 4; z <= 13; ++z) EXPECT_GT(count(233, z), 0) << "a ramp on every level of the climb, " << z;
  // The mound rises four levels over the ground: its columns turn the air
  // there into rock, and its mouth path cuts ramps down to the ground.
  EXPECT_GT(count(STONE, GROUND + 2), 0);
  // Over its top level the mound is floored or tops its outer ramps.
  for (int32_t x = 0; x < 48; ++x)
    for (int32_t y = 0; y < 48; ++y) {
      const uint16_t t = tile(x, y, GROUND + 5);
      EXPECT_TRUE(t == 32 || t == 1 || (t >= 332 && t <= 335)) << t;
    }
  int32_t mouth = 0;
  for (int32_t z = GROUND - 4; z <= GROUND + 4; ++z) mouth += count(1, z);
  EXPECT_GT(mouth, 0);
  for (int32_t z = 0; z < 3; ++z) EXPECT_TRUE(level_as_made(z)) << "level " << z;
}

TEST_F(cave_test, ACaveWithoutALowerLayerStartsTenLevelsUnderTheGround)
{
  carve(8, -1, -1);
  int32_t lowest = -1;
  for (int32_t z = 0; z < LEVELS && lowest < 0; ++z)
    if (count(233, z) > 0) lowest = z;
  EXPECT_GE(lowest, GROUND - 10);
  EXPECT_LE(lowest, GROUND - 8);
  for (int32_t z = 0; z < GROUND - 11; ++z) EXPECT_TRUE(level_as_made(z)) << "level " << z;
}

TEST_F(cave_test, AMoundWithNoLevelsBetweenItsTopAndThePassageGrowsNothing)
{
  for (auto &row : surface) std::fill(std::begin(row), std::end(row), int16_t(ZO + 2));
  open_layer(2, ZO + 3, ZO + 6, ZO + 4, ZO + 6);
  layers->layer_z_top[0] = ZO + 12;
  carve(5, -1, 2);
  EXPECT_GT(count(233, 4), 0);
  for (int32_t z = 15; z < LEVELS; ++z) EXPECT_TRUE(level_as_made(z)) << "level " << z;
}

TEST_F(cave_test, ACaveBetweenLayersRunsLevelCorridorsAboveTheLowerLayerAndJoinsTheUpperFloor)
{
  open_layer(2, ZO + 3, ZO + 6, ZO + 4, ZO + 6);     // z cap 7
  open_layer(0, ZO + 15, ZO + 18, ZO + 16, ZO + 18);  // end z 13, upper floor 16
  carve(21, 0, 2);
  for (int32_t z = 4; z <= 6; ++z) EXPECT_GT(count(233, z), 0) << z;
  int32_t floors = 0;
  for (int32_t x = 0; x < 48; ++x)
    for (int32_t y = 0; y < 48; ++y) floors += tile(x, y, 16) >= 332 && tile(x, y, 16) <= 335;
  EXPECT_GT(floors, 0) << "the corridor joining the upper layer's floor";
  for (int32_t z = 18; z < LEVELS; ++z) EXPECT_TRUE(level_as_made(z)) << "level " << z;
}


// Every seed ends, whatever the layers: the mound's waypoint draws are
// bounded, and nothing is written under the lower layer's floor.
TEST_F(cave_test, EverySeedEndsAndLeavesTheLevelsUnderTheLowerLayer)
{
  open_layer(2, ZO + 3, ZO + 6, ZO + 4, ZO + 6);
  layers->layer_z_top[0] = ZO + 12;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    carve(seed, -1, 2);
    carve(seed + 1000, -1, -1);
  }
  for (int32_t z = 0; z < 3; ++z) EXPECT_TRUE(level_as_made(z)) << "level " << z;
}

}  // namespace

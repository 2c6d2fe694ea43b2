// Boundary owners, the owner grid and the surface grid of an embark tile.
#include <gtest/gtest.h>

#include <cstring>

#include "core/random.h"
#include "worldgen/local_map/embark_build.h"

namespace {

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
  for (int32_t x = 0; x <= 48; ++x)
    for (int32_t y = 0; y <= 48; ++y) ASSERT_LT(owner[x][y], 9);
}

TEST(EmbarkGrids, SurfaceGrid)
{
  uint8_t owner[49][49];
  std::memset(owner, 4, sizeof(owner));
  for (int32_t y = 0; y <= 48; ++y) owner[0][y] = 3;
  const int16_t flat[9] = {120, 120, 120, 120, 120, 120, 120, 120, 120};
  const int16_t none[9] = {-30000, -30000, -30000, -30000, -30000, -30000, -30000, -30000, -30000};
  int16_t surface[49][49], again[49][49];
  push_random_seed(10);
  build_surface_grid(owner, surface, flat, none, none);
  pop_random_generator();
  for (int32_t x = 0; x <= 48; ++x)
    for (int32_t y = 0; y <= 48; ++y) ASSERT_EQ(surface[x][y], 120) << x << ' ' << y;

  int16_t shore[9], own[9];
  std::memcpy(shore, none, sizeof(shore));
  std::memcpy(own, none, sizeof(own));
  shore[4] = 125;  // the land tile beside a lake at 125
  own[3] = 99;     // the sea to the west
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

}  // namespace

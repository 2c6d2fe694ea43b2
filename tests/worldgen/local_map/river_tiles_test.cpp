// River tile kinds: which border point decides, which edges it prefers, and
// the brook and no-direction forms.

#include <gtest/gtest.h>

#include "worldgen/local_map/river_tiles.h"

namespace {

TEST(RiverTiles, DirectionByNearestBorderPoint)
{
  struct tile_case {
    int32_t x, y;
    river_edge_flowsst flows;  // north, south, west, east
    int16_t bed, brook, slope;
  };
  const tile_case cases[] = {
      // The north midpoint follows its own edge whatever the others do.
      {24, 0, {-1, 0, 0, 0}, 361, 369, 465},
      {24, 0, {-1, 1, 1, -1}, 361, 369, 465},
      // The north-west corner: both own edges make a diagonal.
      {0, 0, {-1, 0, -1, 0}, 365, 373, 469},
      // Its own vertical edge before the other horizontal one.
      {0, 0, {-1, 0, 0, -1}, 361, 369, 465},
      // The other vertical edge before the other horizontal one.
      {0, 0, {0, -1, 0, -1}, 361, 369, 465},
      // At a midpoint the side edges come before the opposite edge.
      {24, 0, {0, -1, 0, -1}, 364, 372, 468},
      // (12, 12) ties three points: the north-west corner rule.
      {12, 12, {1, 0, 1, 0}, 368, 376, 472},
      // (36, 36) ties three points: the south midpoint (i = 1 first).
      {36, 36, {0, 1, 0, 1}, 362, 370, 466},
      // (47, 47) is nearest the south-east corner.
      {47, 47, {0, 1, 0, -1}, 367, 375, 471},
      {47, 47, {0, 0, 0, 1}, 363, 371, 467},
      // The east midpoint falls back on north, then south, then west.
      {47, 24, {0, -1, 1, 0}, 361, 369, 465},
      {47, 24, {0, 0, 1, 0}, 363, 371, 467},
      // No edge crossed: the murky pool and its slope, brook or not.
      {10, 30, {0, 0, 0, 0}, 2, 2, 3},
  };
  for (const tile_case &c : cases) {
    EXPECT_EQ(river_bed_tiletype(c.x, c.y, c.flows, false), c.bed) << c.x << "," << c.y;
    EXPECT_EQ(river_bed_tiletype(c.x, c.y, c.flows, true), c.brook) << c.x << "," << c.y;
    EXPECT_EQ(river_slope_tiletype(c.x, c.y, c.flows), c.slope) << c.x << "," << c.y;
  }
}

}  // namespace

// How a tile lets the sky through, and the air and rock of levels whose
// blocks are not built yet, read from the column's recorded ground.
#include <gtest/gtest.h>

#include "world/environment.h"
#include "world/support_columns.h"
#include "world/support/local_map.h"

namespace {

struct sky_class_test : local_map_test {
  // One column of four levels of which only the lowest two are built; the
  // recorded ground lies at level 1.
  sky_class_test()
  {
    allocate_map_index(world, 1, 1, 4);
    for (int16_t z = 0; z < 2; ++z) ensure_map_block(world, 0, 0, z);
    for (map_block_columnst *column : world.column_index)
      if (column)
        for (auto &row : column->ground_level)
          for (uint16_t &g : row) g = 1;
  }
};

struct sky_caset {
  uint16_t tile;
  uint32_t occupancy;
  int32_t sky;
};

TEST_F(sky_class_test, TilesByTheirTypeAndOccupancy)
{
  for (const sky_caset &c : {sky_caset{215, 0, 2}, sky_caset{32, 0, 0}, sky_caset{332, 0, 0},
                             sky_caset{495, 0, 1}, sky_caset{495, 0x10000, 2}, sky_caset{32, 0x20000, 2},
                             sky_caset{370, 0, 0}, sky_caset{7, 0, 3}, sky_caset{94, 0, 0}}) {
    set_tile(3, 3, 1, c.tile);
    block_at(3, 3, 1)->occupancy[3][3] = c.occupancy;
    EXPECT_EQ(classify_tile_for_sky(world, 3, 3, 1), c.sky) << c.tile << " / " << c.occupancy;
  }
  EXPECT_EQ(classify_tile_for_sky(world, -1, 3, 1), 2) << "off the map";
}

TEST_F(sky_class_test, UnbuiltLevelsAreAirAboveTheGroundAndRockBelowIt)
{
  EXPECT_TRUE(tile_is_unbuilt_sky(world, 3, 3, 3));
  EXPECT_FALSE(tile_is_buried(world, 3, 3, 3));
  EXPECT_EQ(classify_tile_for_sky(world, 3, 3, 3), 0);
  EXPECT_FALSE(tile_is_unbuilt_sky(world, 3, 3, 1)) << "a built level is never unbuilt air";
  EXPECT_TRUE(tile_is_buried(world, 3, 3, 1));
  for (auto &row : world.column_index[0]->ground_level)
    for (uint16_t &g : row) g = 3;
  EXPECT_TRUE(tile_is_buried(world, 3, 3, 2)) << "below the recorded ground";
  EXPECT_FALSE(tile_is_unbuilt_sky(world, 3, 3, 2));
  EXPECT_FALSE(tile_is_buried(world, 3, 3, 9)) << "off the map";
}

}  // namespace

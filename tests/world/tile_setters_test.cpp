// The single-tile setters stay inside the map.

#include <gtest/gtest.h>

#include "world/map_block.h"
#include "world/support/local_map.h"

namespace {

// Checks the world's setters for tile type and liquid on one block, where x runs from 0 to 15.
// Each test writes a tile and reads it back, with coordinates on both sides of the edge.
struct TileSetters : local_map_test {
  TileSetters() { make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1); }
};

TEST_F(TileSetters, SettingATileOffTheMapChangesNothing)
{
  world.set_tiletype(-1, 3, 0, TILETYPE_VEIN_WALL);
  world.set_tiletype(16, 3, 0, TILETYPE_VEIN_WALL);  // the map width
  // The whole row is read because a write at -1 or 16 could land on another tile.
  for (int16_t x = 0; x < 16; ++x) EXPECT_EQ(world.get_tiletype(x, 3, 0), TILETYPE_LAYER_FLOOR_1);
  world.set_tiletype(15, 3, 0, TILETYPE_VEIN_WALL);
  EXPECT_EQ(world.get_tiletype(15, 3, 0), TILETYPE_VEIN_WALL);
}

TEST_F(TileSetters, LiquidLevelsAndTheirKind)
{
  world.set_liquid_level(4, 4, 0, 5);
  int32_t depth = -1;
  // Starting at 1 proves that the kind is written, as plain liquid must read back as 0.
  uint32_t magma = 1;
  world.get_liquid(4, 4, 0, depth, magma);
  EXPECT_EQ(depth, 5);
  EXPECT_EQ(magma, 0u);
  set_liquid_at(5, 4, 0, 3, LIQUID_MAGMA);
  world.get_liquid(5, 4, 0, depth, magma);
  EXPECT_EQ(depth, 3);
  EXPECT_EQ(magma, LIQUID_MAGMA);
  world.clear_liquid(5, 4, 0);
  world.get_liquid(5, 4, 0, depth, magma);
  EXPECT_EQ(depth, 0);
  // Off the map the outputs are left alone.
  depth = 9;
  world.get_liquid(-1, 0, 0, depth, magma);
  EXPECT_EQ(depth, 9);
}

}  // namespace

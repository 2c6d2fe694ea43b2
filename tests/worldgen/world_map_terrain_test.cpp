// The textured world map's terrain pick of a square: flavour, family,
// mountain height, the ocean rule, pools drawing nothing, and stable variants.
#include <gtest/gtest.h>

#include "defs/geology_vocab.h"
#include "render/layer_buffers.h"
#include "render/texture_indices.h"
#include "worldgen/world_data.h"
#include "worldgen/world_map_terrain.h"

namespace {

// A world of a single square. Rainfall and drainage are fixed at 50 and 20, so differences between
// tests come from the four constructor values and the arguments of pick.
struct one_square_world {
  world_datast data;
  one_square_world(int32_t elevation, int32_t temperature, int32_t evil, int32_t savagery)
  {
    data.allocate(1, 1);
    data.value(0, 0, WORLD_SQUARE_ELEVATION) = int16_t(elevation);
    data.value(0, 0, WORLD_SQUARE_TEMPERATURE) = int16_t(temperature);
    data.value(0, 0, WORLD_SQUARE_EVILNESS) = int16_t(evil);
    data.value(0, 0, WORLD_SQUARE_SAVAGERY) = int16_t(savagery);
    data.value(0, 0, WORLD_SQUARE_RAINFALL) = 50;
    data.value(0, 0, WORLD_SQUARE_DRAINAGE) = 20;
  }
  // An override of -1 leaves the square's stored elevation in charge; another value stands in for
  // it without changing the world data.
  square_terrain_pickst pick(int32_t override = -1, bool early = false)
  {
    return pick_square_terrain(data, 0, 0, 50, 0, 0, early, override);
  }
};

// A family takes 25 slots in a row, counted from its first; the slot at family + 25 is already
// outside.
bool in_family(int32_t slot, int32_t family) { return slot >= family && slot < family + 25; }

TEST(SquareTerrain, Flavours)
{
  // The second value adds the SAV part only from 66 on, as 65 shows, and on its own gives no
  // flavour: 40 with 90 stays plain.
  EXPECT_EQ(terrain_flavour_of(40, 90), TERRAIN_PLAIN);
  EXPECT_EQ(terrain_flavour_of(66, 66), TERRAIN_EVILSAV);
  EXPECT_EQ(terrain_flavour_of(66, 65), TERRAIN_EVIL);
  EXPECT_EQ(terrain_flavour_of(32, 66), TERRAIN_GOODSAV);
  EXPECT_EQ(terrain_flavour_of(32, 10), TERRAIN_GOOD);
}

TEST(SquareTerrain, MountainHeights)
{
  one_square_world world(300, 20, 40, 90);
  const square_terrain_pickst own = world.pick();
  ASSERT_EQ(own.mountain, MOUNTAIN_HEIGHT_HIGH);
  EXPECT_EQ(own.flavour, TERRAIN_PLAIN);
  EXPECT_TRUE(in_family(own.texture_slot, TS_GRASSLAND_TEMP));
  // Under a mountain the base texture comes from the first five slots of the family, not from all
  // 25.
  EXPECT_LT(own.texture_slot, TS_GRASSLAND_TEMP + 5);
  EXPECT_EQ(own.terrain_class, 3);
  // Passing the stored 300 as an override is not the same as passing nothing: the height rises
  // from high to peak, and early brings it down to low.
  EXPECT_EQ(world.pick(300).mountain, MOUNTAIN_HEIGHT_PEAK);
  EXPECT_EQ(world.pick(300, true).mountain, MOUNTAIN_HEIGHT_LOW);
}

TEST(SquareTerrain, OceanRule)
{
  one_square_world deep(60, 10, 80, 0);
  const square_terrain_pickst d = deep.pick();
  ASSERT_GE(d.texture_slot, 0);
  EXPECT_TRUE(in_family(d.texture_slot, TS_OCEAN_DEEP));
  EXPECT_EQ(d.terrain_class, 36);
  EXPECT_EQ(deep.pick(99).terrain_class, 31);  // an evil beach
  EXPECT_TRUE(in_family(deep.pick(99).texture_slot, TS_BEACH));
  // Same elevation as the deep square, but a temperature below zero changes both the texture
  // family and the class, from 36 to 35.
  one_square_world frozen(60, -1, 50, 0);
  EXPECT_TRUE(in_family(frozen.pick().texture_slot, TS_FROZEN_OCEAN));
  EXPECT_EQ(frozen.pick().terrain_class, 35);
}

TEST(SquareTerrain, DrawsStableTexturesAndClass)
{
  one_square_world world(60, 10, 50, 0);
  world_layer_bufferst buffer;
  buffer.resize_tiles(3, 3);
  buffer.set_cursor(1, 1);
  draw_square_terrain_tiles(buffer, world.data, 0, 0, 50, 7, 9, false, -1);
  // Cursor (1, 1) in a buffer 3 tiles high is index 1 * 3 + 1 = 4, and the terrain class lands
  // there.
  EXPECT_EQ(buffer.scratch[0][1 * 3 + 1], 36);
  EXPECT_EQ(world.pick().texture_slot, pick_square_terrain(world.data, 0, 0, 50, 0, 0, false, -1).texture_slot);
  buffer.set_cursor(5, 5);  // outside: nothing written, nothing breaks
  draw_square_terrain_tiles(buffer, world.data, 0, 0, 50, 7, 9, false, -1);
  // Square (4, 4) lies outside the 1 by 1 world, and the pick answers with slot -1.
  EXPECT_EQ(pick_square_terrain(world.data, 4, 4, 50, 0, 0, false, -1).texture_slot, -1);
}

}  // namespace

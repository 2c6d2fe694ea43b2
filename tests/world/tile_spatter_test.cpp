// The spatter questions asked of a tile through the world.
#include <gtest/gtest.h>

#include "defs/material_vocab.h"
#include "support/local_map.h"
#include "world/tile_spatter.h"

namespace {

struct tile_spatter_test : local_map_test {
  tile_spatter_test() { make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1); }
  static void spatter(int16_t x, int16_t y, int16_t type, int16_t state, int32_t amount)
  {
    block_at(x, y, 0)->add_material_spatter(x, y, type, -1, state, amount, false);
  }
};

}  // namespace

TEST_F(tile_spatter_test, MainSpatterSizeAndDepthGlyph)
{
  struct row {
    int32_t amount, size, glyph;
  };
  for (const row r : {row{57, 1, 126}, row{59, 2, 126}, row{49, 1, 0}, row{50, 1, 126}, row{100, 22, 247}}) {
    free_local_map(world);
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    spatter(3, 3, 7, MATERIAL_STATE_LIQUID, r.amount);
    main_spatterst liquid, solid;
    get_main_liquid_spatter(world, 3, 3, 0, liquid);
    get_main_solid_spatter(world, 3, 3, 0, solid);
    EXPECT_EQ(liquid.mat_type, 7) << r.amount;
    EXPECT_EQ(liquid.size, r.size) << r.amount;
    EXPECT_EQ(solid.mat_type, -1) << r.amount;
    EXPECT_EQ(get_spatter_depth_glyph(world, 3, 3, 0), r.glyph) << r.amount;
  }
  // Solid spatter never counts toward the depth glyph.
  spatter(5, 5, 3, MATERIAL_STATE_SOLID, 200);
  EXPECT_EQ(get_spatter_depth_glyph(world, 5, 5, 0), 0);
  EXPECT_TRUE(tile_has_spatter(world, 5, 5, 0));
  EXPECT_FALSE(tile_has_spatter(world, 6, 5, 0));
  EXPECT_EQ(get_spatter_depth_glyph(world, 500, 5, 0), 0);
  main_spatterst outside;
  outside.mat_type = 9;
  get_main_solid_spatter(world, -1, 5, 0, outside);
  EXPECT_EQ(outside.mat_type, 9) << "left as it was";
}

TEST_F(tile_spatter_test, SoilIsSoilFloorsOrSolidMud)
{
  EXPECT_FALSE(tile_has_soil(world, 2, 2, 0));
  set_tile(2, 2, 0, TILETYPE_FURROWED_SOIL);
  EXPECT_TRUE(tile_has_soil(world, 2, 2, 0));
  spatter(4, 4, 12, MATERIAL_STATE_LIQUID, 30);
  EXPECT_FALSE(tile_has_soil(world, 4, 4, 0)) << "liquid mud is not soil";
  spatter(4, 4, 12, MATERIAL_STATE_SOLID, 30);
  EXPECT_TRUE(tile_has_soil(world, 4, 4, 0));
}

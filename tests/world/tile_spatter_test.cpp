// The spatter questions asked of a tile through the world.
#include <gtest/gtest.h>

#include "defs/material_vocab.h"
#include "support/local_map.h"
#include "world/tile_spatter.h"

namespace {

// Each test starts on a small map of plain layer floor. spatter() adds straight to the block, so
// the world functions under test are used only to read, clean or spread what was put there.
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
  // The amounts sit on either side of the steps: 57 and 59 part size 1 from size 2, 49 and 50 part
  // no glyph from glyph 126, and 100 reaches glyph 247.
  for (const row r : {row{57, 1, 126}, row{59, 2, 126}, row{49, 1, 0}, row{50, 1, 126}, row{100, 22, 247}}) {
    // A fresh map for each row keeps the amount of the row before from still lying on tile 3, 3.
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
  // Set to 9 beforehand so that an output left untouched off the map can be told from one reset to
  // -1.
  outside.mat_type = 9;
  get_main_solid_spatter(world, -1, 5, 0, outside);
  EXPECT_EQ(outside.mat_type, 9) << "left as it was";
}

TEST_F(tile_spatter_test, SoilIsSoilFloorsOrSolidMud)
{
  EXPECT_FALSE(tile_has_soil(world, 2, 2, 0));
  set_tile(2, 2, 0, TILETYPE_FURROWED_SOIL);
  EXPECT_TRUE(tile_has_soil(world, 2, 2, 0));
  // The material is 12 both times, so the state alone turns the answer.
  spatter(4, 4, 12, MATERIAL_STATE_LIQUID, 30);
  EXPECT_FALSE(tile_has_soil(world, 4, 4, 0)) << "liquid mud is not soil";
  spatter(4, 4, 12, MATERIAL_STATE_SOLID, 30);
  EXPECT_TRUE(tile_has_soil(world, 4, 4, 0));
}

TEST_F(tile_spatter_test, CleaningKeepsWhatTheGroundHolds)
{
  constexpr int16_t WATER = 6, MUD = 12, BLOOD = 19, ASH = 9;
  spatter(2, 2, WATER, MATERIAL_STATE_LIQUID, 40);
  spatter(2, 2, MUD, MATERIAL_STATE_SOLID, 40);
  spatter(2, 2, BLOOD, MATERIAL_STATE_LIQUID, 40);
  spatter(2, 2, ASH, MATERIAL_STATE_POWDER, 40);
  clear_powder_spatter(world, 2, 2, 0);
  // A -1 in a query matches everything in that place, as the sum of 80 below shows.
  EXPECT_EQ(sum_spatter(world, 2, 2, 0, ASH, -1, MATERIAL_STATE_POWDER), 0);
  EXPECT_EQ(sum_spatter(world, 2, 2, 0, BLOOD, -1, -1), 40);
  clean_settled_spatter(world, 2, 2, 0);
  EXPECT_EQ(sum_spatter(world, 2, 2, 0, BLOOD, -1, -1), 0);
  // Four lots of 40 were laid down. Ash went in the powder pass and blood in this one, which
  // leaves 40 + 40.
  EXPECT_EQ(sum_spatter(world, 2, 2, 0, -1, -1, -1), 80) << "water and mud stay";

  // Mud alone needs no cleaning on a floor, but does on a tile marked for work.
  spatter(4, 4, MUD, MATERIAL_STATE_SOLID, 40);
  EXPECT_FALSE(tile_needs_cleaning(world, 4, 4, 0));
  spatter(5, 4, MUD, MATERIAL_STATE_SOLID, 40);
  // The mud matches that on 4, 4, so the work mark is the one difference.
  designation(5, 4, 0) |= DESIG_WORK_MARKS;
  EXPECT_TRUE(tile_needs_cleaning(world, 5, 4, 0));
  // The newest spatter evaporates: the look ends there.
  spatter(6, 6, BLOOD, MATERIAL_STATE_LIQUID, 40);
  EXPECT_TRUE(tile_needs_cleaning(world, 6, 6, 0));
  // Material 8 must exist and carry the flag before its spatter is judged. The blood lies beneath
  // it, yet the answer turns false.
  add_builtin(8, 60001, 60001)->flags.set_flag(MATERIAL_FLAG_EVAPORATES);
  spatter(6, 6, 8, MATERIAL_STATE_LIQUID, 40);
  EXPECT_FALSE(tile_needs_cleaning(world, 6, 6, 0));
  clean_tile_for_work(world, 6, 6, 0);
  EXPECT_EQ(sum_spatter(world, 6, 6, 0, BLOOD, -1, -1), 0);
  EXPECT_EQ(sum_spatter(world, 6, 6, 0, 8, -1, -1), 40) << "evaporating spatter is left to go by itself";
}

TEST_F(tile_spatter_test, SpreadingMovesAllOrHalfAndOne)
{
  constexpr int16_t BLOOD = 19;
  int32_t all = 0, half = 0;
  // The split is random, so many rounds are run, each from a new map.
  for (int32_t i = 0; i < 60; ++i) {
    free_local_map(world);
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    spatter(2, 2, BLOOD, MATERIAL_STATE_LIQUID, 40);
    spatter(2, 2, 3, MATERIAL_STATE_SOLID, 40);  // solids stay put
    spread_spatter(world, 2, 2, 0, 3, 2, 0);
    const int32_t moved = sum_spatter(world, 3, 2, 0, BLOOD, -1, -1);
    EXPECT_EQ(moved + sum_spatter(world, 2, 2, 0, BLOOD, -1, -1), 40);
    EXPECT_EQ(sum_spatter(world, 3, 2, 0, 3, -1, -1), 0);
    // Half and one of 40 is 40 / 2 + 1 = 21, and no other amount may move.
    if (moved == 40) ++all;
    else if (moved == 21) ++half;
    else ADD_FAILURE() << moved;
  }
  EXPECT_GT(all, 5);
  // With every round in one of the two counts, this asks for more than 30 halves in 60.
  EXPECT_GT(half, all);

  // A single unit always moves; nothing lands on open space.
  spatter(8, 8, BLOOD, MATERIAL_STATE_LIQUID, 1);
  spread_spatter(world, 8, 8, 0, 9, 8, 0);
  EXPECT_EQ(sum_spatter(world, 9, 8, 0, BLOOD, -1, -1), 1);
  set_tile(10, 8, 0, TILETYPE_OPEN_SPACE);
  spread_spatter(world, 9, 8, 0, 10, 8, 0);
  EXPECT_EQ(sum_spatter(world, 9, 8, 0, BLOOD, -1, -1), 1);
}

// Placeholder surfaces of new ground settling into the floor the tile below
// gives them.
#include <gtest/gtest.h>

#include "support/local_map.h"
#include "world/constructions.h"
#include "world/settle_area.h"

namespace {

// The tile type that settle_placeholder_surface replaces; the tests expect it to leave other types
// as they are.
constexpr uint16_t PLACEHOLDER = 71;

struct settle_area_test : local_map_test {
  // One block on two levels: each test shapes level 0 and then settles level 1 above it.
  settle_area_test() { make_map(1, 1, 2, TILETYPE_OPEN_SPACE); }
  static uint16_t tile(int16_t x, int16_t y, int16_t z) { return block_at(x, y, z)->tiletype[x & 15][y & 15]; }
};

}  // namespace

TEST_F(settle_area_test, APlaceholderTakesTheFloorTheTileBelowGives)
{
  // Each row gets its own x, from 1 to 3, so one result cannot disturb the next. Open space and a
  // shrub both give 32.
  struct row {
    uint16_t below, expected;
  } rows[] = {{TILETYPE_OPEN_SPACE, 32}, {229, 1}, {TILETYPE_SHRUB, 32}};
  int16_t x = 1;
  for (const row &r : rows) {
    set_tile(x, 1, 0, r.below);
    set_tile(x, 1, 1, PLACEHOLDER);
    settle_placeholder_surface(world, x, 1, 1);
    EXPECT_EQ(tile(x, 1, 1), r.expected) << r.below;
    ++x;
  }
  set_tile(8, 1, 0, TILETYPE_LAYER_ROUGH_WALL);
  set_tile(8, 1, 1, PLACEHOLDER);
  settle_placeholder_surface(world, 8, 1, 1);
  // A wall below gives one of four floor variants, so the check accepts the range from the first
  // to the fourth and not a single type.
  EXPECT_TRUE(tile(8, 1, 1) >= TILETYPE_LAYER_FLOOR_1 && tile(8, 1, 1) < TILETYPE_LAYER_FLOOR_1 + 4) << tile(8, 1, 1);

  set_tile(9, 1, 1, TILETYPE_LAYER_FLOOR_1);
  settle_placeholder_surface(world, 9, 1, 1);
  EXPECT_EQ(tile(9, 1, 1), TILETYPE_LAYER_FLOOR_1) << "not a placeholder";
}

TEST_F(settle_area_test, APlaceholderOverAConstructedWallBecomesItsTop)
{
  set_tile(2, 2, 0, 500);  // a constructed wall
  // The wall tile alone is not enough: the top takes its material, 6, from the construction record
  // at the same position.
  constructionst *wall = construction_new();
  wall->x = wall->y = 2;
  wall->z = 0;
  wall->mat_index = 6;
  add_construction(world, wall);
  set_tile(2, 2, 1, PLACEHOLDER);
  settle_placeholder_surface(world, 2, 2, 1);
  EXPECT_EQ(tile(2, 2, 1), TILETYPE_CONSTRUCTED_FLOOR_TOP);
  const constructionst *top = get_construction(world, 2, 2, 1);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->mat_index, 6);
  // The record must remember open space, not the placeholder, as what was there before.
  EXPECT_EQ(top->previous_tiletype, TILETYPE_OPEN_SPACE);
}

namespace {

struct settle_whole_area_test : local_map_test {
  settle_whole_area_test() { make_map(2, 1, 2, TILETYPE_LAYER_FLOOR_1); }
  static uint16_t tile(int16_t x, int16_t y, int16_t z) { return block_at(x, y, z)->tiletype[x & 15][y & 15]; }
};

}  // namespace

TEST_F(settle_whole_area_test, WholeBlocksAreSettled)
{
  // Row 0 touches the block's edge and row 3 does not. Both river tiles get water level 7, but
  // only the inner one keeps occupancy bit 0x40.
  set_tile(3, 0, 1, 361);  // a river tile on the block's north edge
  set_tile(3, 3, 1, 361);
  set_tile(5, 5, 1, 67);
  set_tile(6, 6, 1, PLACEHOLDER);
  set_tile(20, 5, 1, 67);  // in the next block
  // The mark is put on the neighbour, which is not settled itself; the first block is expected to
  // pick up 0x80 from it.
  block_at(20, 5, 1)->flags |= 0x40;
  // A rectangle of one tile settles its whole block.
  settle_area(world, 8, 8, 8, 8, 1, 1, true);
  EXPECT_EQ(world.get_water_level(3, 0, 1), 7);
  EXPECT_EQ(world.get_occupancy(3, 0, 1) & 0x40, 0u) << "its water runs on across the edge";
  EXPECT_EQ(world.get_water_level(3, 3, 1), 7);
  EXPECT_NE(world.get_occupancy(3, 3, 1) & 0x40, 0u);
  // Type 67 turns into one of three types, 238 to 240, so again a range is checked.
  EXPECT_GE(tile(5, 5, 1), 238);
  EXPECT_LE(tile(5, 5, 1), 240);
  EXPECT_EQ(tile(6, 6, 1), 32) << "a floor below holds up no floor";
  EXPECT_EQ(tile(20, 5, 1), 67) << "the next block is not settled";
  EXPECT_TRUE(world.walk_groups_dirty);
  EXPECT_TRUE(block_at(0, 0, 1)->flags & 0x80) << "the mark of the block beside spreads";

  // In adventure mode a tile of type 67 stays.
  gamemode = GAMEMODE_ADVENTURE;
  settle_area(world, -30000, 0, -30000, 0, -30000, 0, false);
  EXPECT_EQ(tile(20, 5, 1), 67);
}

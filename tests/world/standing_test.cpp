// Standing on tiles and the liquid state, with and without a mover.
#include <gtest/gtest.h>

#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "support/buildings.h"
#include "support/local_map.h"
#include "world/standing.h"

namespace {

constexpr uint16_t FLOOR = TILETYPE_LAYER_FLOOR_1;
// A mover that needs no deep liquid and skips the walk-group test.
constexpr uint32_t WALKER = MOVE_OUT_OF_DEEP_LIQUID_A | MOVE_SKIP_WALK_GROUP;

struct standing_test : local_map_test {
  standing_test() { make_map(1, 1, 3, FLOOR); }

};

}  // namespace

TEST_F(standing_test, OutsideTheMapNothingStands)
{
  for (uint32_t flags : {0u, WALKER, (uint32_t)MOVE_ANYWHERE}) {
    EXPECT_FALSE(can_stand_at(world, -1, 3, 0, true, flags));
    EXPECT_FALSE(can_stand_at(world, 16, 3, 0, true, flags));
  }
  // Anywhere in an existing block: open space, wall and magma alike.
  set_tile(3, 3, 1, TILETYPE_OPEN_SPACE);
  set_tile(4, 3, 1, 265);
  set_liquid_at(5, 3, 1, 7, LIQUID_MAGMA);
  for (int16_t x : {3, 4, 5}) EXPECT_TRUE(can_stand_at(world, x, 3, 1, false, MOVE_ANYWHERE));
  EXPECT_FALSE(can_stand_at(world, 3, 3, 1, false, 0));
  EXPECT_TRUE(tile_is_standable(2, 3, 1));
}

TEST_F(standing_test, DeepCoveredAndShallowLiquids)
{
  // Depth 2 over open space above depth 7: deep (effective depth 9).
  set_tile(3, 3, 1, TILETYPE_OPEN_SPACE);
  set_liquid_at(3, 3, 1, 2, LIQUID_WATER);
  set_liquid_at(3, 3, 0, 7, LIQUID_WATER);
  EXPECT_EQ(get_liquid_state(world, 3, 3, 1), (uint32_t)(LIQUID_STATE_WATER | LIQUID_STATE_DEEP_WATER));
  EXPECT_FALSE(can_stand_at(world, 3, 3, 1, false, 0));
  EXPECT_TRUE(can_stand_at(world, 3, 3, 1, true, WALKER | MOVE_IN_WATER | MOVE_IN_DEEP_WATER));
  EXPECT_FALSE(can_stand_at(world, 3, 3, 1, true, WALKER | MOVE_IN_WATER));

  // Depth 7 under a floor is covered; under passable open space it is not,
  // unless the tile above holds 4 or more.
  set_liquid_at(6, 6, 0, 7, LIQUID_WATER);
  EXPECT_TRUE(get_liquid_state(world, 6, 6, 0) & LIQUID_STATE_COVERED_WATER);
  set_tile(6, 6, 1, TILETYPE_OPEN_SPACE);
  EXPECT_FALSE(get_liquid_state(world, 6, 6, 0) & LIQUID_STATE_COVERED_WATER);
  set_liquid_at(6, 6, 1, 4, LIQUID_WATER);
  EXPECT_TRUE(get_liquid_state(world, 6, 6, 0) & LIQUID_STATE_COVERED_WATER);
  // The top level has nothing above it.
  set_liquid_at(8, 8, 2, 7, LIQUID_MAGMA);
  EXPECT_EQ(get_liquid_state(world, 8, 8, 2), (uint32_t)(LIQUID_STATE_MAGMA | LIQUID_STATE_DEEP_MAGMA));

  // Shallow water on a floor: fine without a mover, a mover needs 0x1000.
  set_liquid_at(9, 9, 1, 3, LIQUID_WATER);
  EXPECT_TRUE(can_stand_at(world, 9, 9, 1, false, 0));
  EXPECT_FALSE(can_stand_at(world, 9, 9, 1, true, WALKER));
  EXPECT_TRUE(can_stand_at(world, 9, 9, 1, true, WALKER | MOVE_IN_WATER));
  EXPECT_EQ(get_liquid_state(world, 10, 9, 1), 0u);
}

TEST_F(standing_test, HeatHiddenTilesAndTheWalkGroup)
{
  block_at(2, 2, 1)->temperature[2][2] = 10199;
  EXPECT_TRUE(can_stand_at(world, 2, 2, 1, true, WALKER));
  block_at(2, 2, 1)->temperature[2][2] = 10200;
  EXPECT_FALSE(can_stand_at(world, 2, 2, 1, true, WALKER));
  EXPECT_TRUE(can_stand_at(world, 2, 2, 1, true, WALKER | MOVE_IN_MAGMA));
  EXPECT_TRUE(can_stand_at(world, 2, 2, 1, false, 0)) << "only movers feel the heat";

  designation(4, 4, 1) |= DESIG_HIDDEN;
  EXPECT_TRUE(can_stand_at(world, 4, 4, 1, false, 0));
  EXPECT_FALSE(can_stand_at(world, 4, 4, 1, true, WALKER));
  EXPECT_TRUE(can_stand_at(world, 4, 4, 1, true, WALKER | MOVE_ON_HIDDEN));
  gamemode = GAMEMODE_ADVENTURE;
  EXPECT_TRUE(can_stand_at(world, 4, 4, 1, true, WALKER));
  gamemode = GAMEMODE_KEEPSTEAD;

  // A floor belongs to a walk group; a wall to none.
  EXPECT_TRUE(can_stand_at(world, 7, 7, 1, true, MOVE_OUT_OF_DEEP_LIQUID_A));
  set_tile(7, 7, 1, 265);
  world.walk_groups_dirty = true;
  EXPECT_FALSE(can_stand_at(world, 7, 7, 1, true, MOVE_OUT_OF_DEEP_LIQUID_A | MOVE_ON_NATURAL_SOLID_A));
  EXPECT_TRUE(can_stand_at(world, 7, 7, 1, true, WALKER | MOVE_ON_NATURAL_SOLID_A));
}

TEST_F(standing_test, AMoverOnNaturalSolidStandsOnEveryNaturalWallPillarAndColumn)
{
  struct case_ {
    uint16_t type;
    bool natural;
  };
  // Stone and ice walls, the pillars (ice too), the columns, type 261; the
  // built walls are not natural.
  const case_ cases[] = {{265, true}, {321, true}, {413, true}, {431, true}, {446, true}, {464, true},
                         {79, true},  {83, true},  {215, true}, {327, true}, {331, true}, {360, true},
                         {436, true}, {172, true}, {324, true}, {330, true}, {433, true}, {261, true},
                         {492, false}, {510, false}};
  for (const case_ &c : cases) {
    set_tile(6, 6, 1, c.type);
    world.walk_groups_dirty = true;
    EXPECT_EQ(can_stand_at(world, 6, 6, 1, true, WALKER | MOVE_ON_NATURAL_SOLID_A), c.natural) << "type " << c.type;
    EXPECT_FALSE(can_stand_at(world, 6, 6, 1, true, WALKER)) << "type " << c.type;
  }
}

TEST_F(standing_test, DoorsHatchesAndBlockingBuildings)
{
  auto *door = place_building<building_doorst>(BUILDING_LIST_DOOR, 5, 5, 1);
  block_at(5, 5, 1)->occupancy[5][5] = 3;
  EXPECT_FALSE(can_stand_at(world, 5, 5, 1, false, 0));
  EXPECT_FALSE(can_stand_at(world, 5, 5, 1, true, WALKER));
  EXPECT_TRUE(can_stand_at(world, 5, 5, 1, true, WALKER | MOVE_THROUGH_QUIET_DOORS));
  EXPECT_TRUE(can_stand_at(world, 5, 5, 1, true, WALKER | MOVE_THROUGH_DOORS));
  door->door_flags |= 0x20;  // its closing is heard
  EXPECT_FALSE(can_stand_at(world, 5, 5, 1, true, WALKER | MOVE_THROUGH_QUIET_DOORS));
  EXPECT_TRUE(can_stand_at(world, 5, 5, 1, true, WALKER | MOVE_THROUGH_DOORS));
  EXPECT_FALSE(can_stand_at(world, 5, 5, 1, true, WALKER | MOVE_THROUGH_DOORS | MOVE_NOT_ON_DOORS));
  world.building_handler.clear();
  place_building<building_doorst>(BUILDING_LIST_DOOR, 5, 5, 1, false);
  EXPECT_FALSE(can_stand_at(world, 5, 5, 1, true, WALKER | MOVE_THROUGH_DOORS)) << "no complete door";

  // A closed hatch over open space is a floor; an open one is not.
  set_tile(8, 8, 1, TILETYPE_OPEN_SPACE);
  block_at(8, 8, 1)->occupancy[8][8] = 7;
  auto *hatch = place_building<building_hatchst>(BUILDING_LIST_HATCH, 8, 8, 1);
  EXPECT_TRUE(can_stand_at(world, 8, 8, 1, false, 0));
  hatch->door_flags = 0;
  EXPECT_FALSE(can_stand_at(world, 8, 8, 1, false, 0));
  // Closed vertical bars block unless the mover ignores them.
  set_tile(10, 8, 1, FLOOR);
  block_at(10, 8, 1)->occupancy[10][8] = 7;
  place_building<building_bars_verticalst>(BUILDING_LIST_BARS_VERTICAL, 10, 8, 1);
  EXPECT_FALSE(can_stand_at(world, 10, 8, 1, true, WALKER));
  EXPECT_TRUE(can_stand_at(world, 10, 8, 1, true, WALKER | MOVE_IGNORE_BLOCKING));
  world.building_handler.clear();
}

TEST_F(standing_test, OpenSpaceBesideAFloor)
{
  set_tile(3, 3, 1, TILETYPE_OPEN_SPACE);
  EXPECT_TRUE(open_space_next_to_floor(world, 3, 3, 1));
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) set_tile((int16_t)(3 + dx), (int16_t)(3 + dy), 1, TILETYPE_OPEN_SPACE);
  EXPECT_FALSE(open_space_next_to_floor(world, 3, 3, 1));
  EXPECT_FALSE(open_space_next_to_floor(world, 10, 10, 1)) << "a floor is no open space";
}

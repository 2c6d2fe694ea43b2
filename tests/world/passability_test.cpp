// Passability tests: passing, moving in, webs, wall-likeness, building
// footprints and citizens in the way.
#include <gtest/gtest.h>

#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "support/buildings.h"
#include "support/local_map.h"
#include "units/unit.h"
#include "world/passability.h"

namespace {

constexpr uint16_t FLOOR = TILETYPE_LAYER_FLOOR_1;
constexpr uint16_t NATURAL_WALL = 303;  // family a: layer stone

struct passability_test : local_map_test {
  passability_test() { make_map(2, 2, 1, FLOOR); }

  template <class T>
  static T *building(building_list list, int16_t x, int16_t y)
  {
    return place_building<T>(list, x, y, 0);
  }
  static void occupancy(int16_t x, int16_t y, uint32_t kind) { block_at(x, y, 0)->occupancy[x & 15][y & 15] = kind; }
  ~passability_test() override { world.building_handler.clear(); }
};

}  // namespace

TEST_F(passability_test, FixturesBlockOnlyWhenAskedAndDoorsAlways)
{
  set_tile(3, 3, 0, 65);  // a fortification
  EXPECT_TRUE(tile_is_passable(world, 3, 3, 0, 0, false));
  EXPECT_FALSE(tile_is_passable(world, 3, 3, 0, 0, true));

  occupancy(5, 5, 7);
  building<building_grate_wallst>(BUILDING_LIST_GRATE_WALL, 5, 5);
  EXPECT_TRUE(tile_is_passable(world, 5, 5, 0, 0, false));
  EXPECT_FALSE(tile_is_passable(world, 5, 5, 0, 0, true));

  occupancy(7, 5, 7);
  auto *door = building<building_doorst>(BUILDING_LIST_DOOR, 7, 5);
  EXPECT_FALSE(tile_is_passable(world, 7, 5, 0, 0, false));
  door->door_flags = 0;
  EXPECT_TRUE(tile_is_passable(world, 7, 5, 0, 0, false));
  occupancy(9, 5, 6);
  EXPECT_FALSE(tile_is_passable(world, 9, 5, 0, 0, false));

  // Mode 2 admits only chasms and glowing pits.
  EXPECT_FALSE(tile_is_passable(world, 10, 10, 0, 2, false));
  set_tile(10, 10, 0, TILETYPE_CHASM);
  EXPECT_TRUE(tile_is_passable(world, 10, 10, 0, 2, false));
  set_tile(11, 10, 0, NATURAL_WALL);
  EXPECT_FALSE(tile_is_passable(world, 11, 10, 0, 0, false));
  EXPECT_FALSE(tile_is_passable(world, 32, 10, 0, 0, false));
}

TEST_F(passability_test, ArcheryTargetsStopMovingInNotPassing)
{
  occupancy(4, 4, 7);
  building<building_actualst>(BUILDING_LIST_ARCHERY_TARGET, 4, 4);
  EXPECT_FALSE(tile_is_open_for_move(world, 4, 4, 0));
  EXPECT_TRUE(tile_is_passable(world, 4, 4, 0, 0, true));
  EXPECT_TRUE(tile_is_open_for_move(world, 6, 4, 0));
}

TEST_F(passability_test, WebsAreNotSpunTwiceOrInWater)
{
  EXPECT_TRUE(can_place_web_at(world, 3, 3, 0, 19, 4));
  itemst_for_test web;
  web.id = 1;
  web.flags = ITEM_FLAG_WEB | ITEM_FLAG_ON_GROUND;
  web.pos = {3, 3, 0};
  world.items.all_items.push_back(&web);
  // The test item has no material of its own: a web of none.
  EXPECT_FALSE(can_place_web_at(world, 3, 3, 0, -1, -1));
  EXPECT_TRUE(can_place_web_at(world, 3, 3, 0, 19, 4));
  world.items.all_items.clear();
  set_liquid_at(6, 6, 0, 1, LIQUID_WATER);
  EXPECT_FALSE(can_place_web_at(world, 6, 6, 0, 19, 4));
}

TEST_F(passability_test, WallLikeTiles)
{
  // A constructed wall counts only as hidden ground when hidden counts.
  set_tile(5, 5, 0, 495);
  designation(5, 5, 0) |= DESIG_HIDDEN;
  EXPECT_TRUE(tile_is_wall_like(world, 5, 5, 0, true, false));
  EXPECT_FALSE(tile_is_wall_like(world, 5, 5, 0, false, false));
  // The outermost ring never counts.
  set_tile(0, 5, 0, NATURAL_WALL);
  EXPECT_FALSE(tile_is_wall_like(world, 0, 5, 0, false, false));
  // A natural wall of an undiggable stone does not count; one of no material does.
  auto *stone = new inorganic_rawst();
  stone->material.flags.set_flag(MATERIAL_FLAG_UNDIGGABLE);
  world.raws.inorganics.inorganics.push_back(stone);
  set_tile(6, 6, 0, 172);  // a column of layer stone
  EXPECT_FALSE(tile_is_wall_like(world, 6, 6, 0, false, false));
  set_tile(7, 6, 0, 290);  // feature stone: no material on this map
  EXPECT_TRUE(tile_is_wall_like(world, 7, 6, 0, false, false));
  // The other set: ramps and up stairs.
  set_tile(8, 6, 0, 233);
  EXPECT_TRUE(tile_is_wall_like(world, 8, 6, 0, false, true));
  EXPECT_FALSE(tile_is_wall_like(world, 8, 6, 0, false, false));
}

TEST_F(passability_test, BuildingFootprints)
{
  set_tile(5, 5, 0, NATURAL_WALL);
  occupancy(5, 5, 1);
  auto *door = building<building_doorst>(BUILDING_LIST_DOOR, 5, 5);
  EXPECT_EQ(get_building_footprint_kind(world, 5, 5, 0, true), 2);
  EXPECT_EQ(get_building_footprint_kind(world, 5, 5, 0, false), 1);
  door->construction_stage = 0;
  EXPECT_EQ(get_building_footprint_kind(world, 5, 5, 0, true), 1);
  set_tile(5, 5, 0, FLOOR);
  EXPECT_EQ(get_building_footprint_kind(world, 5, 5, 0, true), 0);
  set_tile(6, 6, 0, TILETYPE_CONSTRUCTED_PILLAR);
  EXPECT_EQ(get_building_footprint_kind(world, 6, 6, 0, false), 1);
  EXPECT_EQ(get_building_footprint_kind(world, 40, 6, 0, false), 0);
}

TEST_F(passability_test, CitizensInTheWay)
{
  const int32_t saved_civ = plotinfo.civ_id;
  plotinfo.civ_id = 3;
  unitst citizen;
  citizen.id = 8;
  citizen.civ_id = 3;
  citizen.pos = {5, 5, 0};
  world.units_active.push_back(&citizen);
  block_at(5, 5, 0)->occupancy[5][5] |= OCC_UNIT;
  EXPECT_FALSE(tile_clear_of_citizens(world, 5, 5, 0, 1));
  EXPECT_TRUE(tile_clear_of_citizens(world, 5, 5, 0, 8)) << "the unit itself";
  // With no walkable tile around there is no way past anyway.
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (dx || dy) set_tile((int16_t)(5 + dx), (int16_t)(5 + dy), 0, NATURAL_WALL);
  world.walk_groups_dirty = true;
  EXPECT_TRUE(tile_clear_of_citizens(world, 5, 5, 0, 1));
  world.units_active.clear();
  plotinfo.civ_id = saved_civ;
}

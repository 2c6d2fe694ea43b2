// Tile queries of a block: walking, liquid entry, bordering hidden ground,
// items on the ground, the vertical passage test with its buildings, and the
// colour of spatter.

#include <array>

#include <gtest/gtest.h>

#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "support/local_map.h"

namespace {

struct block_queries_test : local_map_test {
  map_blockst *b;
  block_queries_test()
  {
    make_map(1, 1, 3, TILETYPE_LAYER_FLOOR_1);
    b = block_at(0, 0, 1);
  }
  template <class T>
  static T *place(building_list list, int32_t x, int32_t y, int32_t z, int32_t id)
  {
    auto *building = new T();
    building->id = id;
    building->x1 = building->x2 = building->centerx = x;
    building->y1 = building->y2 = building->centery = y;
    building->z = z;
    world.building_handler.add(building, list);
    return building;
  }
  // A colour pattern whose first colour shows with foreground f, brightness br.
  static int32_t pattern(uint8_t f, uint8_t br)
  {
    auto &d = world.raws.descriptors;
    auto *colour = new descriptor_color_rawst();
    colour->col_f = f;
    colour->col_br = br;
    d.colors.push_back(colour);
    auto *p = new descriptor_pattern_rawst();
    p->color.push_back((int16_t)(d.colors.size() - 1));
    d.color_patterns.push_back(p);
    return (int32_t)(d.color_patterns.size() - 1);
  }
};

}  // namespace

TEST_F(block_queries_test, WalkingNeedsAFloorOrABuildingToStandOn)
{
  set_tile(2, 2, 1, TILETYPE_OPEN_SPACE);
  EXPECT_FALSE(b->tile_is_walkable(2, 2));
  b->occupancy[2][2] = 5;
  EXPECT_TRUE(b->tile_is_walkable(2, 2)) << "occupancy 5 over open space";
  EXPECT_TRUE(b->tile_is_walkable(3, 3));
  b->designation[3][3] |= DESIG_DEEP_LIQUID;
  EXPECT_FALSE(b->tile_is_walkable(3, 3));

  set_tile(4, 4, 1, 65);  // a fortification lets liquid through but nobody walks it
  EXPECT_TRUE(b->tile_admits_liquid(4, 4));
  EXPECT_FALSE(b->tile_is_walkable(4, 4));
  EXPECT_FALSE(b->tile_admits_liquid(16, 0));

  // A closed hatch over open space is a floor; a closed wall grate blocks.
  set_tile(5, 5, 1, TILETYPE_OPEN_SPACE);
  b->occupancy[5][5] = 7;
  auto *hatch = place<building_hatchst>(BUILDING_LIST_HATCH, 5, 5, 1, 1);
  EXPECT_TRUE(b->tile_is_walkable(5, 5));
  hatch->door_flags = 0;
  EXPECT_FALSE(b->tile_is_walkable(5, 5));
  b->occupancy[6][6] = 7;
  auto *grate = place<building_grate_wallst>(BUILDING_LIST_GRATE_WALL, 6, 6, 1, 2);
  EXPECT_FALSE(b->tile_is_walkable(6, 6));
  grate->gate_flags = 0;
  EXPECT_TRUE(b->tile_is_walkable(6, 6));
  // A closed door keeps liquid out; occupancy 6 always does.
  b->occupancy[7][7] = 7;
  place<building_doorst>(BUILDING_LIST_DOOR, 7, 7, 1, 3);
  EXPECT_FALSE(b->tile_admits_liquid(7, 7));
  b->occupancy[8][8] = 6;
  EXPECT_FALSE(b->tile_admits_liquid(8, 8));
}

TEST_F(block_queries_test, VerticalPassageThroughFloorsStairsAndHatches)
{
  set_tile(1, 1, 1, TILETYPE_OPEN_SPACE);
  EXPECT_TRUE(b->tile_blocked_by_building(1, 1, false, false, false, false, 0));
  set_tile(1, 1, 1, 56);  // a down stair
  EXPECT_FALSE(b->tile_blocked_by_building(1, 1, false, false, false, false, 0));
  EXPECT_TRUE(b->tile_blocked_by_building(1, 1, true, false, false, false, 0));
  set_tile(1, 1, 1, 377);  // a brook surface
  EXPECT_TRUE(b->tile_blocked_by_building(1, 1, false, true, false, false, 0));
  EXPECT_FALSE(b->tile_blocked_by_building(1, 1, false, false, false, false, 0));
  set_tile(1, 1, 1, 475);  // a constructed floor: only for movers with both flags
  EXPECT_TRUE(b->tile_blocked_by_building(1, 1, false, false, false, true, 0x22000000));
  EXPECT_FALSE(b->tile_blocked_by_building(1, 1, false, false, false, true, 0x2000000));

  // Occupancy 3, 5 and 6 close the floor unless a mover ignores buildings.
  set_tile(2, 2, 1, TILETYPE_OPEN_SPACE);
  b->occupancy[2][2] = 5;
  EXPECT_FALSE(b->tile_blocked_by_building(2, 2, true, true, false, false, 0));
  EXPECT_TRUE(b->tile_blocked_by_building(2, 2, true, true, false, true, 0x10));

  // Hatches, floor grates and bars at occupancy 7.
  set_tile(3, 3, 1, TILETYPE_OPEN_SPACE);
  b->occupancy[3][3] = 7;
  auto *grate = place<building_grate_floorst>(BUILDING_LIST_GRATE_FLOOR, 3, 3, 1, 1);
  EXPECT_FALSE(b->tile_blocked_by_building(3, 3, false, false, false, false, 0));
  EXPECT_TRUE(b->tile_blocked_by_building(3, 3, true, true, true, false, 0)) << "liquids ignore grates";
  grate->gate_flags = 0;
  EXPECT_TRUE(b->tile_blocked_by_building(3, 3, false, false, false, false, 0));
  auto *hatch = place<building_hatchst>(BUILDING_LIST_HATCH, 3, 3, 1, 2);
  EXPECT_FALSE(b->tile_blocked_by_building(3, 3, false, false, false, false, 0));
  // The detailed test reads only built hatches.
  hatch->door_flags = DOOR_FLAG_CLOSED | 1;
  hatch->construction_stage = 0;
  EXPECT_TRUE(b->tile_blocked_by_building(3, 3, false, false, false, true, 0));
  hatch->construction_stage = 1;
  EXPECT_FALSE(b->tile_blocked_by_building(3, 3, false, false, false, true, 0));
  EXPECT_TRUE(b->tile_blocked_by_building(3, 3, false, false, false, true, 0x8));
  EXPECT_FALSE(b->tile_blocked_by_building(3, 3, false, false, false, true, 0x88));
}

TEST_F(block_queries_test, HiddenGroundBorders)
{
  b->designation[5][5] |= DESIG_HIDDEN;
  EXPECT_TRUE(b->tile_borders_hidden(4, 4));
  EXPECT_FALSE(b->tile_borders_hidden(5, 5)) << "a hidden tile itself never borders";
  EXPECT_FALSE(b->tile_borders_hidden(9, 9));
  b->occupancy[9][9] |= OCC_BORDERS_HIDDEN;
  EXPECT_TRUE(b->tile_borders_hidden(9, 9));
  // Through an open floor to the level below.
  set_tile(12, 12, 1, TILETYPE_OPEN_SPACE);
  designation(12, 12, 0) |= DESIG_HIDDEN;
  EXPECT_TRUE(b->tile_borders_hidden(12, 12));
}

TEST_F(block_queries_test, ItemsLyingOnTheTile)
{
  auto *item = new itemst_for_test();
  item->id = 4;
  item->pos = {2, 3, 1};
  world.items.all_items.push_back(item);
  b->items.push_back(4);
  b->items.push_back(99);  // an id no item has
  EXPECT_TRUE(b->tile_has_no_ground_item(2, 3)) << "not on the ground";
  item->flags = 1;
  EXPECT_FALSE(b->tile_has_no_ground_item(2, 3));
  EXPECT_TRUE(b->tile_has_no_ground_item(3, 2));
}

TEST_F(block_queries_test, SpatterColourMixesItsMaterials)
{
  materialst *red = add_builtin(12, 60001, 60001);
  materialst *green = add_builtin(13, 60001, 60001);
  materialst *blue = add_builtin(14, 60001, 60001);
  red->state_color[0] = pattern(4, 1);
  green->state_color[0] = pattern(2, 1);
  blue->state_color[0] = pattern(1, 0);

  // A block with no spatter at all answers at once, as the walk would: no
  // colour, the record wiped but for its set mark.
  spatter_color = spatter_colorst{3, 2, 1, 1};
  ASSERT_TRUE(b->block_events.empty());
  EXPECT_FALSE(b->get_spatter_color(1, 1, false, 0, false));
  EXPECT_EQ((std::array{spatter_color.fore, spatter_color.back, spatter_color.bright, spatter_color.set}),
            (std::array<uint8_t, 4>{0, 0, 0, 1}));
  b->add_material_spatter(1, 1, 12, -1, 0, 60, false);
  ASSERT_TRUE(b->get_spatter_color(1, 1, false, 0, false));
  EXPECT_EQ(spatter_color.fore, 4);
  EXPECT_EQ(spatter_color.bright, 1);

  // Two weak colours: brown unless one is white or black.
  b->add_material_spatter(2, 2, 13, -1, 0, 10, false);
  b->add_material_spatter(2, 2, 14, -1, 0, 10, false);
  EXPECT_FALSE(b->get_spatter_color(2, 2, true, 0, false)) << "nothing strong";
  ASSERT_TRUE(b->get_spatter_color(2, 2, false, 0, false));
  EXPECT_EQ(spatter_color.fore, 6);
  EXPECT_EQ(spatter_color.bright, 0);
  // A strong colour drops the weak ones.
  b->add_material_spatter(2, 2, 12, -1, 0, 50, false);
  ASSERT_TRUE(b->get_spatter_color(2, 2, false, 0, false));
  EXPECT_EQ(spatter_color.fore, 4);
  // Solid spatter under liquid is not shown when asked so.
  b->designation[1][1] |= 2;
  EXPECT_FALSE(b->get_spatter_color(1, 1, false, 1, false));
}

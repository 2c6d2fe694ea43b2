// Wall shapes, surface levels, the grass variants and the environment queries
// of a tile.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/world_raws.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "support/buildings.h"
#include "support/local_map.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/support_columns.h"
#include "world/tile_environment.h"
#include "world/wall_shapes.h"

namespace {

constexpr uint16_t FLOOR = TILETYPE_LAYER_FLOOR_1;
constexpr uint16_t WALL = 303;          // layer-stone wall, shape 0
constexpr uint16_t ROUGH = 215;         // solid, but no wall of a family
constexpr uint16_t LAYER_PILLAR = 79;

struct wall_shapes_test : local_map_test {
  wall_shapes_test() { make_map(1, 1, 3, FLOOR); }
  ~wall_shapes_test() override { world.building_handler.clear(); }

  // Sets the four neighbours (west, north, south, east) of (5, 5, 1).
  static void around(uint16_t w, uint16_t n, uint16_t s, uint16_t e)
  {
    set_tile(4, 5, 1, w);
    set_tile(5, 4, 1, n);
    set_tile(5, 6, 1, s);
    set_tile(6, 5, 1, e);
  }
  static uint16_t reshaped(uint16_t tile)
  {
    set_tile(5, 5, 1, tile);
    fix_wall_shape(world, 5, 5, 1);
    return world.get_tiletype(5, 5, 1);
  }
};

}  // namespace

TEST_F(wall_shapes_test, ShapesFromTheFourNeighbours)
{
  struct casest {
    uint16_t w, n, s, e;
    uint16_t expected;
  };
  const casest cases[] = {
      {FLOOR, FLOOR, FLOOR, FLOOR, LAYER_PILLAR},  // alone
      {FLOOR, FLOOR, WALL, ROUGH, WALL + 0},       // south, open west, rock east
      {ROUGH, FLOOR, WALL, FLOOR, WALL + 7},
      {FLOOR, FLOOR, WALL, FLOOR, LAYER_PILLAR},   // flanks alike
      {WALL, WALL, WALL, WALL, WALL + 8},
      {FLOOR, WALL, WALL, WALL, WALL + 9},
      {WALL, FLOOR, FLOOR, WALL, WALL + 18},
      {FLOOR, WALL, WALL, FLOOR, WALL + 17},
  };
  for (const casest &c : cases) {
    around(c.w, c.n, c.s, c.e);
    EXPECT_EQ(reshaped(WALL), c.expected) << c.w << " " << c.n << " " << c.s << " " << c.e;
  }
  around(WALL, WALL, WALL, WALL);
  EXPECT_EQ(reshaped(65), 65) << "a fortification keeps its type";
  EXPECT_EQ(reshaped(447), 446 + 8) << "ice keeps to the ice family";
  EXPECT_EQ(reshaped(495), 492 + 8) << "a built wall keeps to the built family";
  around(FLOOR, FLOOR, FLOOR, FLOOR);
  EXPECT_EQ(reshaped(495), TILETYPE_CONSTRUCTED_PILLAR);
}

TEST_F(wall_shapes_test, DoorsConnectAndTheMapEdgeIsSolid)
{
  around(FLOOR, FLOOR, FLOOR, ROUGH);
  set_tile(5, 6, 1, FLOOR);
  place_building<building_doorst>(BUILDING_LIST_DOOR, 5, 6, 1);
  block_at(5, 6, 1)->occupancy[5][6] = 1;
  EXPECT_EQ(reshaped(WALL), WALL + 0) << "the door to the south connects";
  // The door's own tile is never reshaped.
  set_tile(5, 6, 1, WALL);
  fix_wall_shape(world, 5, 6, 1);
  EXPECT_EQ(world.get_tiletype(5, 6, 1), WALL);

  // At the west edge the outside counts as solid, never as connecting.
  set_tile(0, 5, 1, WALL);
  set_tile(0, 6, 1, WALL);
  set_tile(1, 5, 1, FLOOR);
  fix_wall_shape(world, 0, 5, 1);
  EXPECT_EQ(world.get_tiletype(0, 5, 1), WALL + 7);
  fix_wall_shapes_in_box(world, 3, 2, 0, 15, 0, 2);  // x2 < x1: nothing
}

TEST_F(wall_shapes_test, SurfaceLevels)
{
  // Every level of the column hidden rock: no surface.
  for (int16_t z = 0; z < 3; ++z) {
    set_tile(2, 2, z, WALL);
    designation(2, 2, z) |= DESIG_HIDDEN;
  }
  EXPECT_EQ(find_surface_z(world, 2, 2, false, 0), -30000);
  // Open to the sky on level 1.
  designation(3, 3, 1) |= (1u << 14) | DESIG_OUTSIDE;
  EXPECT_EQ(find_surface_z(world, 3, 3, false, 0), 1);

  world.column_index[0]->ground_level[4][4] = 102;
  world.region_z = 100;
  EXPECT_EQ(get_ground_level(world, 4, 4), 2);
  EXPECT_EQ(get_ground_level(world, 40, 4), -30000);
  EXPECT_EQ(get_biome_surface_level(world, 4, 4), 1) << "half the map's height without region details";

  set_tile(6, 6, 2, TILETYPE_OPEN_SPACE);
  EXPECT_EQ(find_top_floor_z(world, 6, 6), 1);
  set_liquid_at(6, 6, 1, 7, LIQUID_WATER);
  EXPECT_EQ(find_top_surface_z(world, 6, 6), 2);
  EXPECT_EQ(find_dry_top_level(world, 6, 6), 2);
  EXPECT_EQ(find_dry_top_level(world, -1, 6), -30000);
  set_tile(7, 7, 2, 93);  // a tree trunk on top
  EXPECT_EQ(find_top_floor_z(world, 7, 7), -30000);
  EXPECT_TRUE(is_map_edge_tile(world, 15, 3));
  EXPECT_FALSE(is_map_edge_tile(world, 14, 3));
}

TEST_F(wall_shapes_test, GrassVariants)
{
  set_tile(3, 3, 1, 383);
  set_tile(4, 3, 1, 229);
  push_random_seed(5);
  set_cold_wet_variant(world, 3, 3, 1);
  set_cold_wet_variant(world, 4, 3, 1);
  pop_random_generator();
  const uint16_t green = world.get_tiletype(3, 3, 1);
  EXPECT_TRUE(green == 344 || green == 394) << green;
  EXPECT_EQ(world.get_tiletype(4, 3, 1), 231);
  set_warm_dry_variant(world, 3, 3, 1, false);
  set_warm_dry_variant(world, 4, 3, 1, false);
  EXPECT_EQ(world.get_tiletype(3, 3, 1), 383);
  EXPECT_EQ(world.get_tiletype(4, 3, 1), 229);
  // Still shallow water sinks where the biome does not keep it.
  set_liquid_at(6, 6, 1, 1, LIQUID_WATER);
  set_warm_dry_variant(world, 6, 6, 1, true);
  EXPECT_EQ(world.get_water_level(6, 6, 1), 0);
}

TEST_F(wall_shapes_test, EnvironmentQueries)
{
  // A material with no temperature points is stable at any temperature.
  materialst *m = add_builtin(12, TEMPERATURE_NONE, TEMPERATURE_NONE);
  for (uint16_t t : {0, 10000, 59999}) EXPECT_TRUE(material_is_stable_at(world, 12, -1, t));
  m->temp_melting_point = 10500;
  EXPECT_FALSE(material_is_stable_at(world, 12, -1, 10500));
  m->temp_colddam_point = 9000;
  EXPECT_FALSE(material_is_stable_at(world, 12, -1, 9000));
  EXPECT_TRUE(material_is_stable_at(world, 12, -1, 9001));

  // Sight passes a fortification and a window, not a closed door or a wall.
  set_tile(3, 3, 1, 65);
  EXPECT_TRUE(tile_allows_sight(world, 3, 3, 1, 0));
  EXPECT_FALSE(tile_allows_sight(world, 3, 3, 1, 2));
  set_tile(4, 3, 1, WALL);
  EXPECT_FALSE(tile_allows_sight(world, 4, 3, 1, 0));
  block_at(5, 3, 1)->occupancy[5][3] = 6;
  EXPECT_FALSE(tile_allows_sight(world, 5, 3, 1, 0));
  place_building<building_actualst>(BUILDING_LIST_WINDOW, 5, 3, 1);
  EXPECT_TRUE(tile_allows_sight(world, 5, 3, 1, 0));
  block_at(6, 3, 1)->occupancy[6][3] = 7;
  place_building<building_doorst>(BUILDING_LIST_DOOR, 6, 3, 1, false);
  EXPECT_FALSE(tile_allows_sight(world, 6, 3, 1, 0));
  set_liquid_at(7, 3, 1, 7, LIQUID_MAGMA);
  EXPECT_TRUE(tile_allows_sight(world, 7, 3, 1, 0));
  EXPECT_FALSE(tile_allows_sight(world, 7, 3, 1, 1));

  // The base temperature comes back only to a tile that magma heated and
  // that no magma touches any more.
  block_at(9, 9, 1)->ambient_temperature[9][9] = 10030;
  reset_tile_ambient_temperature(world, 9, 9, 1);
  EXPECT_EQ(block_at(9, 9, 1)->ambient_temperature[9][9], 10030);
  block_at(8, 8, 1)->ambient_temperature[8][8] = TEMPERATURE_BESIDE_MAGMA;
  set_liquid_at(8, 9, 1, 3, LIQUID_MAGMA);
  reset_tile_ambient_temperature(world, 8, 8, 1);
  EXPECT_EQ(block_at(8, 8, 1)->ambient_temperature[8][8], TEMPERATURE_BESIDE_MAGMA) << "magma beside it";
  set_liquid_at(8, 9, 1, 0, LIQUID_MAGMA);
  reset_tile_ambient_temperature(world, 8, 8, 1);
  EXPECT_EQ(block_at(8, 8, 1)->ambient_temperature[8][8], TEMPERATURE_OUTSIDE_MAP) << "natural again";
}

TEST_F(wall_shapes_test, StonePicksNeverDrawFromTheRandomSequence)
{
  for (int i = 0; i < 20; ++i) world.raws.inorganics.inorganics.push_back(new inorganic_rawst());
  push_random_seed(31);
  const uint32_t expected = mt_genrand();
  pop_random_generator();
  push_random_seed(31);
  const int32_t first = pick_stone_inorganic_at(world, 3, 4, 1);
  EXPECT_EQ(pick_stone_inorganic_at(world, 3, 4, 1), first);
  EXPECT_EQ(get_biome_type_at(world, 3, 4, 1), -1);
  EXPECT_EQ(mt_genrand(), expected);
  pop_random_generator();
}

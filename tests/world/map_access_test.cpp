// World-level tile accessors: their answers outside the map, the designation
// bits they decode, the world square of a tile and the layer stone.

#include <gtest/gtest.h>

#include <memory>

#include "defs/inorganic_raw.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "support/local_map.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Checks tile lookups, world-square and layer-stone queries, and a few small search helpers,
// against a hand-built map and world. The fixture lays out a small local map in the shared global
// `world` and takes one block out of it; tests then set designation or occupancy bits directly, or
// attach a `world_data`, and ask the accessors what they make of it. Bad coordinates, indexes or
// selectors have to give a neutral or clamped answer. The later plain tests build their own
// objects and do not use the fixture.
struct map_access_test : local_map_test {
  map_access_test()
  {
    // Two by two blocks of 16 tiles on three levels, so x and y run from 0 to 31 and z from 0 to
    // 2.
    make_map(2, 2, 3, TILETYPE_LAYER_FLOOR_1);
    // The block is found through its index entry, so its contents are released before that entry
    // is cleared. The entry is (1 * 2 + 0) * 3 + 1 = 7.
    world.get_map_block(16, 0, 1)->release_contents();
    // A missing block: its index entry is cleared.
    world.map[((size_t)1 * world.block_count_y + 0) * world.block_count_z + 1] = nullptr;
  }
};

}  // namespace

TEST_F(map_access_test, OutsideTheMapOrInAMissingBlockEveryGetterIsNeutral)
{
  // Most of these lie one step past an edge. (16, 0, 1) is inside the map but its index entry was
  // cleared, and 40000 wraps to -25536 as an int16_t, so it counts as a negative x.
  for (auto [x, y, z] : {std::tuple{-1, 0, 0}, {32, 0, 0}, {0, 32, 0}, {0, -1, 0}, {0, 0, 3}, {0, 0, -1},
                         {16, 0, 1}, {(int)(int16_t)40000, 0, 0}}) {
    int16_t X = (int16_t)x, Y = (int16_t)y, Z = (int16_t)z;
    SCOPED_TRACE(testing::Message() << X << "," << Y << "," << Z);
    EXPECT_EQ(world.get_tile_temperature(X, Y, Z), 10050);
    EXPECT_EQ(world.get_map_block(X, Y, Z), nullptr);
    EXPECT_FALSE(map_block_exists_at(world, X, Y, Z));
    EXPECT_EQ(world.get_tiletype(X, Y, Z), 0);
    EXPECT_EQ(get_tile_designation(world, X, Y, Z), 0u);
    EXPECT_EQ(map_get_liquid_depth(world, X, Y, Z), 0);
    EXPECT_EQ(world.get_water_level(X, Y, Z), 0);
    EXPECT_EQ(world.get_magma_level(X, Y, Z), 0);
    EXPECT_EQ(world.get_occupancy(X, Y, Z), 0u);
    EXPECT_EQ(world.get_building_occupancy(X, Y, Z), 0);
    EXPECT_EQ(map_get_tile_stamp(world, X, Y, Z), 0u);
    // Writers do nothing and do not fail.
    map_set_tiletype(world, X, Y, Z, 5);
    // A mask of all ones would change any tile it reached.
    map_clear_designation_bits(world, X, Y, Z, ~0u);
    world.clear_occupancy_bits(X, Y, Z, ~0u);
    map_set_tile_stamp(world, X, Y, Z, 9);
    map_block_update_tile(world, X, Y, Z, 3, LIQUID_WATER);
  }
  // An ordinary tile answers 10000, which keeps it distinct from the 10050 given where there is no
  // tile.
  EXPECT_EQ(world.get_tile_temperature(0, 0, 0), 10000);
}

TEST_F(map_access_test, DesignationBitsDecodeLiquidAndOccupancy)
{
  // One depth serves both liquids and the magma bit says whose it is: 5 with the bit set reads as
  // magma 5 and water 0, while the plain liquid depth is 5 either way.
  designation(3, 4, 0) = DESIG_MAGMA | 5;
  EXPECT_EQ(world.get_water_level(3, 4, 0), 0);
  EXPECT_EQ(world.get_magma_level(3, 4, 0), 5);
  EXPECT_EQ(map_get_liquid_depth(world, 3, 4, 0), 5);
  EXPECT_EQ(block_at(3, 4, 0)->get_water_level(3, 4), 0);

  // 0x86 is 0x80 plus 6. The building part leaves out the 0x80 bit, and clearing that bit later
  // leaves 6 in the whole word.
  block_at(3, 4, 0)->occupancy[3][4] = 0x86;
  EXPECT_EQ(world.get_building_occupancy(3, 4, 0), 6);
  world.clear_occupancy_bits(3, 4, 0, 0x80);
  EXPECT_EQ(world.get_occupancy(3, 4, 0), 6u);
  // With the magma bit gone the same depth of 5 now counts as water.
  map_clear_designation_bits(world, 3, 4, 0, DESIG_MAGMA);
  EXPECT_EQ(world.get_water_level(3, 4, 0), 5);
}

TEST_F(map_access_test, BiomeOffsetsShiftTheWorldSquareWithinTheWorld)
{
  world.world_data = new world_datast();
  world.world_data->allocate(4, 4);
  world.region_x = 16;  // the map's corner lies in world square (1, 0)
  map_blockst *b = block_at(0, 0, 0);
  // Entry i holds the value i, so the selector stored in a tile is also the offset it picks.
  for (int i = 0; i < 9; ++i) b->biome_offsets[i] = (int8_t)i;
  // The old selector is masked out before the new one goes in; otherwise bits would pile up, and 4
  // followed by 8 would read as 12.
  auto square_of = [&](int8_t entry) {
    b->designation[2][2] = (b->designation[2][2] & ~DESIG_BIOME_MASK) | ((uint32_t)entry << DESIG_BIOME_SHIFT);
    int16_t sx, sy;
    get_region_square_of_tile(world, sx, sy, 2, 2, 0);
    return std::pair<int, int>(sx, sy);
  };
  EXPECT_EQ(square_of(0), (std::pair<int, int>(0, 0)));  // (x - 1, y - 1), y clamped at 0
  EXPECT_EQ(square_of(4), (std::pair<int, int>(1, 0)));
  EXPECT_EQ(square_of(8), (std::pair<int, int>(2, 1)));
  // A damaged selector keeps the plain square.
  b->designation[2][2] |= 0xF << DESIG_BIOME_SHIFT;
  // The selector is now 15, past the nine entries, so no shift is applied to square (1, 0).
  int16_t sx, sy;
  get_region_square_of_tile(world, sx, sy, 2, 2, 0);
  EXPECT_EQ(sx, 1);
  EXPECT_EQ(sy, 0);
  // Outside the map the plain square is clamped too.
  get_region_square_of_tile(world, sx, sy, -3000, 5000, 0);
  // The world is 4 by 4, so far-off tiles end at square 0 on the low side and 3 on the high side.
  EXPECT_EQ(sx, 0);
  EXPECT_EQ(sy, 3);

  // Flags count from 0, so eight times the byte count is the first index past the stored bits.
  EXPECT_FALSE(world_region_tile_has_flag(world.world_data, 0, 0, 8 * world.world_data->squares[0][0].flags.byte_count));
  world.world_data->squares[0][0].flags.set_flag(5);
  EXPECT_TRUE(world_region_tile_has_flag(world.world_data, 0, 0, 5));
  EXPECT_FALSE(world_region_tile_has_flag(world.world_data, 0, 0, -1));
  // Column 4 is one past the last column of this world.
  EXPECT_FALSE(world_region_tile_has_flag(world.world_data, 4, 0, 5));
}

TEST_F(map_access_test, LayerStoneComesFromTheGeologyEntry)
{
  world.world_data = new world_datast();
  world.world_data->allocate(1, 1);
  auto *geo = new world_geo_biomest();
  for (int32_t material : {11, 22, 33}) {
    auto *layer = new world_geo_layerst();
    layer->material = material;
    geo->layers.push_back(layer);
  }
  // The squares keep their default geology index, and this is the one entry it can lead to.
  world.world_data->geo_biomes.push_back(geo);
  // Layer selector 2 picks the third layer, whose material is 33.
  designation(5, 5, 0) |= 2 << DESIG_LAYER_SHIFT;
  EXPECT_EQ(map_get_layer_material(world, 5, 5, 0), 33);
}

TEST_F(map_access_test, LayerStoneFallbackIsFixedPerTileAndLeavesTheRandomSequenceAlone)
{
  for (int i = 0; i < 40; ++i) world.raws.inorganics.inorganics.push_back(new inorganic_rawst());
  designation(5, 5, 0) |= 9 << DESIG_LAYER_SHIFT;  // no geology at all

  // Notes the first number that seed 1234 gives. The same seed is pushed again below, so any draw
  // made by the lookups would move the sequence on and the next number would differ.
  push_random_seed(1234);
  uint32_t expected_next = mt_genrand();
  pop_random_generator();

  push_random_seed(1234);
  int32_t first = map_get_layer_material(world, 5, 5, 0);
  std::vector<int32_t> answers;
  for (int16_t x = 0; x < 32; ++x) answers.push_back(map_get_layer_material(world, x, 7, 1));
  answers.push_back(map_get_layer_material(world, -5, 3, 0));  // outside the map
  EXPECT_EQ(mt_genrand(), expected_next) << "the shared generator must not be drawn from";
  pop_random_generator();

  // Asked again after 33 other lookups and a change of generator, the tile still gives its first
  // answer.
  EXPECT_EQ(map_get_layer_material(world, 5, 5, 0), first);
  // The fallback is an index into the 40 inorganics, so 0 to 39 are valid.
  for (int32_t a : answers) {
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 40);
  }
  // Different tiles do not all get the same stand-in.
  EXPECT_NE(std::count(answers.begin(), answers.end(), answers[0]), (long)answers.size());

  // With a single inorganic left, index 0 is the one valid answer, so the choice follows the
  // current list size.
  world.raws.inorganics.clear();
  world.raws.inorganics.inorganics.push_back(new inorganic_rawst());
  EXPECT_EQ(map_get_layer_material(world, 5, 5, 0), 0);
}

TEST(MapHelpers, SplitMixAndStringSearch)
{
  uint64_t state = 0;
  EXPECT_EQ(splitmix64_next(state), 0xE220A8397B1DCDAFull);
  // Each step adds a fixed constant to the state. Starting from 0, the state afterwards is that
  // constant itself.
  EXPECT_EQ(state, 0x9E3779B97F4A7C15ull);

  std::string a = "oak", b = "pine", c = "oak";
  std::vector<std::string *> list{&a, &b, &c};
  // "oak" stands at 0 and 2; searching from the back meets 2 first.
  EXPECT_EQ(find_string_from_back(list, "oak"), 2);
  EXPECT_EQ(find_string_from_back(list, "elm"), -1);
  EXPECT_EQ(find_string_from_back({}, "oak"), -1);
}

TEST_F(map_access_test, PlantDisplayLookups)
{
  auto *plant = new plant_rawst();
  plant->shrub_tile = 5;
  // Only the foreground is set, so the 0 and 1 expected with it are the colour's own defaults.
  plant->dead_sapling_color.fore = 3;
  plant->growths.push_back(new plant_growthst());
  world.raws.plants.plants.push_back(plant);
  EXPECT_EQ(plant_get_shrub_tile(world, 0), 5);
  EXPECT_EQ(plant_get_shrub_tile(world, 1), 0);
  EXPECT_EQ(plant_get_dead_shrub_tile(world, -1), 0);
  // The 9s mark the outputs, so a lookup that writes nothing can be told from one that writes 0.
  uint8_t f = 9, b = 9, br = 9;
  plant_get_dead_sapling_colors(world, 0, f, b, br);
  EXPECT_EQ(std::make_tuple(f, b, br), std::make_tuple(3, 0, 1));
  f = b = br = 9;
  plant_get_shrub_colors(world, 7, f, b, br);
  EXPECT_EQ(std::make_tuple(f, b, br), std::make_tuple(9, 9, 9)) << "a bad index leaves them untouched";
  const auto &plants = world.raws.plants.plants;
  // Each of the three calls after this one changes a single argument, and that is enough to find
  // no growth.
  EXPECT_EQ(plant_get_growth(plants, 0, 419, 0), plant->growths[0]);
  EXPECT_EQ(plant_get_growth(plants, 0, 418, 0), nullptr);
  EXPECT_EQ(plant_get_growth(plants, 1, 419, 0), nullptr);
  EXPECT_EQ(plant_get_growth(plants, 0, 419, 1), nullptr);
}

TEST(WorldObject, StartsEmptyWithItsSearchCountersAtOne)
{
  auto fresh = std::make_unique<worldst>();
  EXPECT_EQ(fresh->world_data, nullptr);
  EXPECT_TRUE(fresh->map.empty());
  EXPECT_TRUE(fresh->map_blocks.empty());
  EXPECT_EQ(fresh->block_count_x + fresh->block_count_y + fresh->block_count_z, 0);
  EXPECT_EQ(fresh->map_size_x + fresh->map_size_y + fresh->map_size_z, 0);
  // A generation of 1 differs from 0, the stamp read where there is no tile.
  EXPECT_EQ(fresh->tile_stamp_generation, 1);
  EXPECT_TRUE(fresh->tile_stamp_reset_pending);
  EXPECT_EQ(fresh->path_search_generation, 1);
  EXPECT_TRUE(fresh->path_search_reset_pending);
  EXPECT_TRUE(fresh->constructions.empty());
  for (materialst *m : fresh->raws.material_registry.builtin_materials) EXPECT_EQ(m, nullptr);
  EXPECT_EQ(fresh->get_tiletype(0, 0, 0), 0);
  EXPECT_EQ(fresh->get_tile_temperature(0, 0, 0), 10050);
}

TEST(RegionSpread, DistanceCountsStepsOfTheLastSpreadOnly)
{
  world_datast data;
  data.allocate(3, 2);
  // Marks count up from the base, so the distance is mark minus base: 2500007 gives 7, while
  // 2499999 lies below the base and gives -1.
  data.spread_base = 2500000;
  data.squares[0][0].spread_mark = 2500000;      // the start square
  data.squares[2][1].spread_mark = 2500007;      // seven steps away
  data.squares[1][1].spread_mark = 2499999;      // left by an earlier spread
  EXPECT_EQ(region_spread_distance(&data, 0, 0), 0);
  EXPECT_EQ(region_spread_distance(&data, 2, 1), 7);
  EXPECT_EQ(region_spread_distance(&data, 1, 1), -1);
  EXPECT_EQ(region_spread_distance(&data, 1, 0), -1);  // never reached
  for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) EXPECT_EQ(region_spread_distance(&data, x, y), -1);
  EXPECT_EQ(region_spread_distance(nullptr, 0, 0), -1);
}

TEST(UndergroundRegions, FoundByIdAndFreedWithTheWorldData)
{
  world_datast data;
  for (int32_t id : {2, 5, 9}) {
    auto *region = new world_underground_regionst();
    region->id = id;
    region->type = UNDERGROUND_MAGMA_SEA;
    data.underground_regions.push_back(region);
  }
  EXPECT_EQ(underground_region_by_id(&data, 5), data.underground_regions[1]);
  EXPECT_EQ(underground_region_by_id(&data, 9)->type, UNDERGROUND_MAGMA_SEA);
  // One id below the list, one in a gap and one above it.
  for (int32_t missing : {-1, 3, 10}) EXPECT_EQ(underground_region_by_id(&data, missing), nullptr);
  EXPECT_EQ(underground_region_by_id(nullptr, 5), nullptr);
  // The regions belong to the world data, which is why the test does not delete them itself.
  data.free_contents();
  EXPECT_TRUE(data.underground_regions.empty());
  EXPECT_EQ(underground_region_by_id(&data, 5), nullptr);
}

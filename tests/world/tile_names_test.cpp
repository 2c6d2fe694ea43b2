// Tile names: ramps, slopes, tracks, floors, walls, grass with its growths and
// the prefixes a tile collects.
#include <gtest/gtest.h>

#include <memory>

#include "defs/material_vocab.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/world_site.h"
#include "support/local_map.h"
#include "world/engravings.h"
#include "world/map_access.h"
#include "world/plant.h"
#include "world/tile_names.h"
#include "world/tile_operations.h"

namespace {

// Checks the complete text a tile is named by. Tests build a tile from its type and what lies on
// or around it, such as spatter, engravings, grass, liquid or a plant, then compare the result of
// name_of. Most work happens on level 1 of three, which leaves level 2 for the open top a ramp
// needs. Granite is the only inorganic, so it is the stone in every stone name.
constexpr uint16_t STONE_FLOOR = TILETYPE_LAYER_FLOOR_1;
// Serves both as the wall being named and as the solid neighbour that makes a ramp usable.
constexpr uint16_t STONE_WALL = 303;

struct tile_names_test : local_map_test {
  tile_names_test()
  {
    make_map(1, 1, 3, STONE_FLOOR);
    auto *stone = new inorganic_rawst();
    stone->material.state_name[MATERIAL_STATE_SOLID] = "granite";
    world.raws.inorganics.inorganics.push_back(stone);
  }
  static std::string name_of(int16_t x, int16_t y, int16_t z, bool growths = false)
  {
    // Text left in the string would show up in every comparison, so this also proves that the name
    // replaces what was there.
    std::string out = "left over";
    get_tile_name(world, out, x, y, z, growths);
    return out;
  }
  static void engrave(int16_t x, int16_t y, int16_t z, int16_t quality)
  {
    auto *e = new engravingst();
    e->x = x;
    e->y = y;
    e->z = z;
    e->quality = quality;
    // Engravings are added, never replaced: (3,2,1) ends up with three, and its name follows each
    // new one.
    world.engravings.push_back(e);
  }
  // A grass plant with one growth shown from tick 300000 through the new year to 100000.
  static plant_rawst *grass_plant()
  {
    auto *plant = new plant_rawst();
    plant->flags.resize(PLANT_FLAG_COUNT);
    plant->name = "meadow-grass";
    plant->adj = "meadow";
    auto *growth = new plant_growthst();
    growth->item_type = 56;
    growth->name_plural = "seed heads";
    // A start later than the end makes the season run across the new year: ticks 350000 and 50000
    // fall inside it, 200000 outside.
    growth->timing_start = 300000;
    growth->timing_end = 100000;
    plant->growths.push_back(growth);
    world.raws.plants.plants.push_back(plant);
    return plant;
  }
  // The tick within the year at which the tile's growths are judged.
  static void set_tile_time(int16_t x, int16_t y, int16_t z, int32_t t)
  {
    // The key must be put together exactly as the naming code does it, or the offsets differ. Tile
    // (5,5,1) gives 100050005.
    uint64_t state = (uint64_t)((int64_t)x + 10000LL * y + 100000000LL * z);
    const int32_t offset = (int32_t)((uint32_t)(splitmix64_next(state) >> 32) % 2000u);
    // A tile's clock runs up to 1999 ticks ahead of the season count, so the offset is taken off
    // again. In C++ the remainder of a negative number is negative; adding a year before the
    // second remainder brings t 100 with offset 500 to 400 ticks before the year's end.
    season_count = ((t - offset) % TICKS_PER_YEAR + TICKS_PER_YEAR) % TICKS_PER_YEAR;
  }
};

}  // namespace

TEST_F(tile_names_test, RampsAndTheSlopesAboveThem)
{
  // A ramp on the map's edge with its open top above is usable.
  set_tile(0, 5, 1, 233);
  set_tile(0, 5, 2, TILETYPE_RAMP_TOP);
  EXPECT_TRUE(ramp_is_usable(world, 0, 5, 1));
  EXPECT_EQ(name_of(0, 5, 1), "granite Upward Slope");
  // Inside the map with no solid tile beside it, it is not.
  set_tile(5, 5, 1, 233);
  set_tile(5, 5, 2, TILETYPE_RAMP_TOP);
  EXPECT_FALSE(ramp_is_usable(world, 5, 5, 1));
  EXPECT_EQ(name_of(5, 5, 1), "Unusable granite Upward Slope");
  // One solid tile beside the ramp is enough to make it usable.
  set_tile(6, 5, 1, STONE_WALL);
  EXPECT_TRUE(ramp_is_usable(world, 5, 5, 1));

  // The open top above ramp-tracks of direction NE.
  set_tile(8, 8, 1, 610);  // a layer-stone ramp-track, NE
  set_tile(8, 8, 2, TILETYPE_RAMP_TOP);
  set_tile(9, 8, 1, STONE_WALL);
  EXPECT_EQ(name_of(8, 8, 2), "granite Downward Track (NE)");
  // Only the lower tile changes, yet both names do, because the open top takes its name from the
  // ramp beneath it.
  set_tile(8, 8, 1, 670);  // an ice ramp-track, NE
  EXPECT_EQ(name_of(8, 8, 2), "Ice Downward Track (NE)");
  EXPECT_EQ(name_of(8, 8, 1), "Ice Upward Track (NE)");
}

TEST_F(tile_names_test, FloorsWallsAndEngravings)
{
  designation(2, 2, 1) |= DESIG_SUBTERRANEAN;
  set_tile(2, 2, 1, 43);
  EXPECT_EQ(name_of(2, 2, 1), "Smooth granite Floor");
  engrave(2, 2, 1, 0);
  // Quality 0 still turns "Smooth" into "Detailed" but adds no marks; from 3 on, a mark stands on
  // both sides of the word. Floors keep "granite" in lower case, walls capitalise it.
  EXPECT_EQ(name_of(2, 2, 1), "Detailed granite Floor");
  set_tile(3, 2, 1, STONE_WALL);
  engrave(3, 2, 1, 3);
  EXPECT_EQ(name_of(3, 2, 1), "*Detailed* Granite Wall");
  engrave(3, 2, 1, 4);
  EXPECT_EQ(name_of(3, 2, 1), std::string("\xf0") + "Detailed\xf0 Granite Wall");
  engrave(3, 2, 1, 5);
  // The literal is split because a hex escape takes in every hex digit that follows, and the D and
  // e of "Detailed" are such digits.
  EXPECT_EQ(name_of(3, 2, 1), "\x0f" "Detailed\x0f Granite Wall");
  set_tile(4, 2, 1, 83);
  EXPECT_EQ(name_of(4, 2, 1), "Ice Pillar");
  set_tile(5, 2, 1, 215);
  EXPECT_EQ(name_of(5, 2, 1), "Rough-hewn Granite Wall");

  // A wall collects warmth, damp, mud and moss in that order.
  set_tile(7, 7, 1, STONE_WALL);
  block_at(7, 7, 1)->temperature[7][7] = 10080;
  // The water stands in the neighbouring tile, not in the wall; that is what makes the wall damp.
  set_liquid_at(8, 7, 1, 2, LIQUID_WATER);
  add_spatter(world, 7, 7, 1, MATERIAL_TYPE_MUD, -1, MATERIAL_STATE_SOLID, 20, false);
  block_at(7, 7, 1)->occupancy[7][7] |= 1u << 7;
  EXPECT_EQ(name_of(7, 7, 1), "Warm Damp Muddy Mossy Smooth Granite Wall");
}

TEST_F(tile_names_test, UnknownCodes)
{
  for (uint16_t t : {0, 24, 228, 264, 480, 488, 695, 2000}) {
    set_tile(4, 4, 1, t);
    EXPECT_EQ(name_of(4, 4, 1), "Unknown") << t;
  }
  EXPECT_EQ(name_of(40, 4, 1), "Unknown") << "outside the map";
}

TEST_F(tile_names_test, GrassWithItsGrowthsInSeason)
{
  grass_plant();
  set_tile(5, 5, 1, 344);
  set_grass_amount(world, 5, 5, 1, 0, 80);
  add_spatter(world, 5, 5, 1, MATERIAL_TYPE_MUD, -1, MATERIAL_STATE_SOLID, 20, false);
  set_tile_time(5, 5, 1, 350000);
  // The season is right here, but growths are listed only when the caller asks for them.
  EXPECT_EQ(name_of(5, 5, 1), "Muddy Dense meadow-grass");
  EXPECT_EQ(name_of(5, 5, 1, true), "Muddy Dense meadow-grass, seed heads");
  set_tile_time(5, 5, 1, 50000);
  EXPECT_EQ(name_of(5, 5, 1, true), "Muddy Dense meadow-grass, seed heads");
  set_tile_time(5, 5, 1, 200000);
  EXPECT_EQ(name_of(5, 5, 1, true), "Muddy Dense meadow-grass");
  // Dead grass lists nothing.
  set_tile(6, 5, 1, 390);
  set_grass_amount(world, 6, 5, 1, 0, 20);
  // The time is inside the season, so the missing seed heads are due to the grass being dead.
  set_tile_time(6, 5, 1, 350000);
  EXPECT_EQ(name_of(6, 5, 1, true), "Sparse Dead meadow-grass");
  set_tile(7, 5, 1, 383);
  EXPECT_EQ(name_of(7, 5, 1), "Dry Grass");
  set_tile(8, 5, 1, 231);
  set_tile(8, 5, 2, TILETYPE_RAMP_TOP);
  set_tile(9, 5, 1, STONE_WALL);
  set_grass_amount(world, 8, 5, 1, 0, 50);
  // Slopes use the plant's adjective "meadow", where flat grass uses its name. An amount of 50
  // adds neither "Dense" nor "Sparse".
  EXPECT_EQ(name_of(8, 5, 1), "meadow Upward Slope");
  EXPECT_EQ(name_of(8, 5, 2), "meadow Downward Slope");
  // The season count is global and would carry over into later tests.
  season_count = 0;
}

TEST_F(tile_names_test, TreeHouseNamesFollowWhatTheTileAlreadySays)
{
  world.world_data = new world_datast();
  auto *site = new world_sitest();
  site->id = 4;
  site->realization = std::make_unique<site_realizationst>();
  auto house = std::make_unique<site_realization_buildingst>();
  house->id = 9;
  house->kind = 17;
  house->name.firstname = "oakhome";
  house->name.has_name = true;
  site->realization->buildings.push_back(std::move(house));
  world.world_data->sites.push_back(site);
  auto *tree = new plantst();
  tree->kind = 0;
  tree->pos = {5, 5, 1};
  // The name is reached from the tree through two ids, first the site and then the building in
  // that site's realization, so both must match the records above.
  tree->site_id = 4;
  tree->site_building_id = 9;
  world.plants.push_back(tree);
  add_plant_to_map(world, *tree);
  set_tile(5, 5, 1, 93);  // a trunk
  add_spatter(world, 5, 5, 1, MATERIAL_TYPE_MUD, -1, MATERIAL_STATE_SOLID, 20, false);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix and
  // leaves the rest of the name open.
  EXPECT_EQ(name_of(5, 5, 1).rfind("Muddy Oakhome, ", 0), 0u) << name_of(5, 5, 1);
  // Without a plant, a tree tile is a tree, and a dead one says so.
  set_tile(6, 5, 1, 131);
  EXPECT_EQ(name_of(6, 5, 1, true), "Dead Tree");
  set_tile(7, 5, 1, 389);
  EXPECT_EQ(name_of(7, 5, 1, true), "Dead Shrub");
  clear_owned_pointer_list(world.plants);
}

// The graphics map's ground: the edge codes neighbouring grass, dirt and rock
// give, the liquid bits of wet neighbours, the grass looks of a plant with a
// soil background, and the variants of the fixed floor groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "defs/item_types.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "render/mapview/graphics_map_ground.h"
#include "render/mapview/graphics_map_tile.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "world/block_square_events.h"
#include "world/support/local_map.h"

namespace {

class graphics_map_ground_test : public local_map_test {
protected:
  std::unique_ptr<texture_index_tablest> saved_ = std::make_unique<texture_index_tablest>(gps.texture_indices);

  graphics_map_ground_test() {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = i;
  }
  ~graphics_map_ground_test() override { gps.texture_indices = *saved_; }

  static graphics_map_tilest choose(int16_t x, int16_t y) {
    return select_graphics_map_tile(world, x, y, 0, 0, 0, 0, 0, nullptr);
  }
  static int32_t slot_of(const char *token) { return find_texture_token(token)->first; }
  // A grass plant growing on the tile.
  static plant_rawst &grow_grass(int16_t x, int16_t y, int32_t edging, bool soil_background) {
    auto *plant = new plant_rawst();
    plant->custom_edging = edging;
    if (soil_background) plant->flags.set_flag(PLANT_SOIL_BACKGROUND);
    world.raws.plants.plants.push_back(plant);
    auto *grass = new block_square_event_grassst();
    grass->plant = int32_t(world.raws.plants.plants.size() - 1);
    grass->amount[x & 15][y & 15] = 100;
    block_at(x, y, 0)->block_events.push_back(grass);
    return *plant;
  }
};

}  // namespace

TEST_F(graphics_map_ground_test, EdgesComeFromTheNeighboursByClass) {
  set_tile(5, 5, 0, 2);    // dirt
  set_tile(4, 5, 0, 344);  // grass to the west, edge index 3
  grow_grass(4, 5, 3, false);
  set_tile(6, 5, 0, 350);  // soil to the east (no sand: class 0)
  const graphics_map_tilest dirt = choose(5, 5);
  const int32_t dirt_looks[4] = {slot_of("DIRT_FLOOR_5"), slot_of("DIRT_FLOOR_5B"), slot_of("DIRT_FLOOR_5C"),
                                 slot_of("DIRT_FLOOR_5D")};
  EXPECT_NE(std::find(std::begin(dirt_looks), std::end(dirt_looks), dirt.base_texture), std::end(dirt_looks));
  EXPECT_EQ((dirt.edge_word >> 8) & 0xff, 13u) << "grass of index 3 bleeds over the west side";
  EXPECT_EQ((dirt.edge_word >> 16) & 0xff, 0u) << "dirt admits no dirt or sand of its own class";
  EXPECT_EQ(dirt.edge_word & 0xff, 0u) << "rock floors give rock edges only where asked";
  EXPECT_EQ(dirt.tile_flags & 1, 1u);

  uint32_t edges = 0, liquid = 0;
  set_liquid_at(5, 4, 0, 1, LIQUID_WATER);
  collect_ground_edges(world, 5, 5, 0, 0x37, -1, edges, liquid);
  EXPECT_EQ(liquid, 0x200u) << "water of depth 1 north, with or without an edge";
  EXPECT_EQ(edges & 0xff, 9u) << "rock floor to the south with the rock flag";
}

TEST_F(graphics_map_ground_test, GrassWithASoilBackgroundAndTheFloorVariants) {
  set_tile(5, 5, 0, 385);  // the third grass variant
  plant_rawst &plant = grow_grass(5, 5, -1, true);
  plant.grass_textures[2] = 4242;
  graphics_map_tilest tile = choose(5, 5);
  EXPECT_EQ(tile.base_texture, 4242);
  EXPECT_EQ((tile.edge_word >> 32) & 7, 5u) << "the dirt underlay of the third variant";

  set_tile(7, 7, 0, 393);  // the fourth grass variant, no plant
  EXPECT_EQ(choose(7, 7).base_texture, slot_of("GRASS_5D"));
  set_tile(8, 8, 0, 403);
  EXPECT_EQ(choose(8, 8).base_texture, slot_of("PEBBLES_FLOOR_5C"));
  set_tile(9, 9, 0, 340);
  EXPECT_EQ(choose(9, 9).base_texture, slot_of("STONE_FLOOR_5"));
  set_tile(10, 10, 0, 53);
  tile = choose(10, 10);
  EXPECT_EQ(tile.base_texture, slot_of("GRASS_STAIR_DOWN"));
  EXPECT_EQ(tile.tile_flags, 0u) << "grass stairs take no edges";
}

// The largest spatter on a tile gives the spatter word: mud in a pool shows
// variant 1, a spilt fruit of the same amount keeps its scattered look.
TEST_F(graphics_map_ground_test, TheLargestSpatterGivesItsKindAndLook) {
  auto *mud = new block_square_event_material_spatterst();
  mud->mat_type = 12;
  mud->mat_state = 0;
  mud->amount[5][5] = 100;
  mud->amount[6][6] = 30;
  auto *fruit = new block_square_event_item_spatterst();
  fruit->item_type = ITEM_TYPE_PLANT_GROWTH;
  fruit->amount[6][6] = 100;
  block_at(5, 5, 0)->block_events.push_back(mud);
  block_at(6, 6, 0)->block_events.push_back(fruit);
  const uint32_t pool = choose(5, 5).spatter_word;
  EXPECT_EQ((pool >> 6) & 31, 12u);
  EXPECT_EQ(pool & 63, 1u);
  const uint32_t spilt = choose(6, 6).spatter_word;
  EXPECT_EQ((spilt >> 6) & 31, 8u) << "a growth of no known plant, drawn as fruit";
  EXPECT_EQ((spilt & 63) % 4, 0u);
  EXPECT_GE(spilt & 63, 24u);
  EXPECT_EQ(choose(7, 7).spatter_word & 0x7ffff, 0u) << "no spatter";
}

// A tile whose four sides lie inside its own block reads them straight from
// it; one on a block's border looks its sides up across blocks. Both must
// give the same codes for the same neighbours, and open sides none at all.
TEST_F(graphics_map_ground_test, EdgesAgreeInsideABlockAndAcrossBlockBorders) {
  make_map(2, 2, 1, TILETYPE_LAYER_FLOOR_1);
  const uint32_t expected_edges = 13u << 8 | 2u << 16 | 43u << 24 | 2u;
  for (const auto &centre : {std::pair<int16_t, int16_t>{5, 5}, {15, 5}, {16, 5}, {5, 15}, {16, 16}}) {
    const int16_t x = centre.first, y = centre.second;
    set_tile(x, y, 0, 2);
    set_tile(int16_t(x - 1), y, 0, 344);  // grass of edge index 3 to the west
    grow_grass(int16_t(x - 1), y, 3, false);
    set_tile(int16_t(x + 1), y, 0, 350);  // soil to the east
    set_tile(x, int16_t(y - 1), 0, 473);  // a built floor to the north
    set_tile(x, int16_t(y + 1), 0, 2);    // wet dirt to the south
    set_liquid_at(x, int16_t(y + 1), 0, 2, LIQUID_WATER);
    uint32_t edges = 0, liquid = 0;
    collect_ground_edges(world, x, y, 0, 0x37, -1, edges, liquid);
    EXPECT_EQ(edges, expected_edges) << "centre " << x << ", " << y;
    EXPECT_EQ(liquid, 0x2000u) << "centre " << x << ", " << y;

    for (const int16_t dx : {-1, 1}) set_tile(int16_t(x + dx), y, 0, TILETYPE_OPEN_SPACE);
    for (const int16_t dy : {-1, 1}) set_tile(x, int16_t(y + dy), 0, TILETYPE_OPEN_SPACE);
    set_liquid_at(x, int16_t(y + 1), 0, 0, LIQUID_WATER);
    collect_ground_edges(world, x, y, 0, 0x37, -1, edges, liquid);
    EXPECT_EQ(edges, 0u) << "open sides, centre " << x << ", " << y;
    EXPECT_EQ(liquid, 0u) << "open sides, centre " << x << ", " << y;
  }
}

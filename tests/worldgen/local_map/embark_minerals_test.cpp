// Mineral veins and clusters in the nine blocks of one level.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/random.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/world.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/world_geography.h"

namespace {

// Fills a 3 by 3 square of blocks with one tile number, runs place_mineral_veins over it and looks
// at what changed, either by counting tiles or by reading the mineral events of the blocks. The
// layer passed in is built by layer_of from short rows of numbers. The placement draws random
// numbers, so a seeded generator is pushed before the calls and popped after them.
struct nine_blockst {
  std::unique_ptr<map_blockst> storage[3][3];
  // Borrowed pointers into storage, in the array shape that place_mineral_veins takes; they are
  // valid only as long as this object lives.
  map_blockst *blocks[3][3] = {};

  explicit nine_blockst(uint16_t tile)
  {
    for (int32_t i = 0; i < 3; ++i)
      for (int32_t j = 0; j < 3; ++j) {
        storage[i][j] = std::make_unique<map_blockst>();
        // The blocks cover x 48 to 95 and y 96 to 143, so a map position becomes a local one by
        // subtracting (48, 96).
        storage[i][j]->map_pos.x = int16_t(48 + 16 * i);
        storage[i][j]->map_pos.y = int16_t(96 + 16 * j);
        for (auto &column : storage[i][j]->tiletype)
          for (uint16_t &t : column) t = tile;
        blocks[i][j] = storage[i][j].get();
      }
  }
  int32_t count(uint16_t tile) const
  {
    int32_t n = 0;
    for (const auto &column : storage)
      for (const auto &block : column)
        for (const auto &c : block->tiletype)
          for (uint16_t t : c) n += t == tile;
    return n;
  }
};

// Each row is material, host, type and depth factor. The host is the index of another row of the
// same layer, or -1 for a mineral that needs no parent; the four vectors must stay equally long.
world_geo_layerst layer_of(std::vector<std::array<int32_t, 4>> minerals)
{
  world_geo_layerst layer;
  for (const auto &m : minerals) {
    layer.vein_material.push_back(m[0]);
    layer.vein_host.push_back(int16_t(m[1]));
    layer.vein_type.push_back(uint8_t(m[2]));
    layer.vein_depth_factor.push_back(uint8_t(m[3]));
  }
  return layer;
}

TEST(EmbarkMinerals, KindsAndParents)
{
  push_random_seed(43);
  {
    nine_blockst nine(215);
    // The only row names a host, so a call for parent -1 finds nothing to place.
    const world_geo_layerst only_nested = layer_of({{7, 0, 1, 50}});
    EXPECT_FALSE(place_mineral_veins(world, only_nested, nine.blocks, -1, -30000, -30000, 5, 1));
    EXPECT_EQ(nine.count(436), 0);
  }
  {
    nine_blockst nine(215);
    const world_geo_layerst veins = layer_of({{7, -1, 1, 50}, {9, 0, 3, 50}});
    EXPECT_TRUE(place_mineral_veins(world, veins, nine.blocks, -1, -30000, -30000, 5, 1));
    EXPECT_GT(nine.count(436), 10);
    int32_t events = 0;
    for (auto &column : nine.storage)
      for (auto &block : column)
        for (block_square_eventst *ev : block->block_events)
          if (auto *m = block_event_as<block_square_event_mineralst>(ev)) {
            ++events;
            EXPECT_TRUE(m->inorganic == 7 || m->inorganic == 9);
          }
    EXPECT_GT(events, 0);
  }
  {
    // A cluster leaves earlier mineral tiles and open tiles alone.
    nine_blockst nine(436);
    nine.storage[1][1]->tiletype[3][3] = 32;
    // Every tile but one is already mineral, so the call returns true without adding a single
    // event.
    const world_geo_layerst cluster = layer_of({{5, -1, 2, 10}});
    EXPECT_TRUE(place_mineral_veins(world, cluster, nine.blocks, -1, -30000, -30000, 5, 0));
    for (auto &column : nine.storage)
      for (auto &block : column)
        for (block_square_eventst *ev : block->block_events) EXPECT_EQ(block_event_as<block_square_event_mineralst>(ev), nullptr);
    EXPECT_EQ(nine.storage[1][1]->tiletype[3][3], 32);
  }
  {
    // A single tile replaces a mineral wall.
    nine_blockst nine(436);
    const world_geo_layerst one = layer_of({{5, -1, 4, 10}});
    // Position (60, 110) less the origin (48, 96) is tile (12, 14) of the first block.
    EXPECT_TRUE(place_mineral_veins(world, one, nine.blocks, -1, 60, 110, 5, 3));
    ASSERT_EQ(nine.storage[0][0]->block_events.size(), 1u);
    auto *m = block_event_as<block_square_event_mineralst>(nine.storage[0][0]->block_events[0]);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->covers(12, 14));
  }
  {
    // Parent links that loop end all the same.
    nine_blockst nine(215);
    // Row 0 is its own host and the call starts at parent 0, so each step down finds the same row
    // again.
    const world_geo_layerst looped = layer_of({{5, 0, 1, 10}});
    EXPECT_TRUE(place_mineral_veins(world, looped, nine.blocks, 0, -30000, -30000, 5, 1));
  }
  pop_random_generator();
}

// A vein started against the west border turns back east when it reaches
// the border, whichever way it first set out; it never leaves the tile.
TEST(EmbarkMinerals, AVeinAtTheBorderTurnsBack)
{
  const world_geo_layerst vein = layer_of({{7, -1, 1, 50}});
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    nine_blockst nine(215);
    push_random_seed(seed);
    // The start x of 49 is column 1, right beside the border at 48.
    ASSERT_TRUE(place_mineral_veins(world, vein, nine.blocks, -1, 49, 120, 5, 1));
    pop_random_generator();
    int32_t east = 0;
    for (int32_t i = 0; i < 3; ++i)
      for (int32_t j = 0; j < 3; ++j)
        for (int32_t x = 0; x < 16; ++x)
          for (int32_t y = 0; y < 16; ++y)
            if (nine.storage[i][j]->tiletype[x][y] == 436) east = std::max(east, 16 * i + x);
    // From column 1, two columns of drift reach column 3 at most, so a value above 4 needs a real
    // turn.
    EXPECT_GT(east, 4) << "held at the border the vein would stay within two columns of it";
  }
}

}  // namespace

// Finding the map feature a tile belongs to.
#include <gtest/gtest.h>

#include <memory>

#include "support/local_map.h"
#include "world/tile_environment.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// Looks up the feature of one tile while its block's feature indices and designation bits change
// step by step. The fixture supplies one local feature, reached through the chunk index, and one
// layer feature, reached through an underground region. It keeps a plain pointer to each, and the
// test compares results with these, every step building on the bits set before.
struct map_features_test : local_map_test {
  feature_initst *cave = nullptr;
  feature_initst *layer = nullptr;

  map_features_test()
  {
    make_map(2, 2, 2);
    world.world_data = new world_datast();
    world.world_data->allocate(20, 20);
    // The map's origin square is (0, 0): its list holds one feature at 1.
    world.world_data->chunk_index.assign(2, std::vector<chunk_index_entryst *>(2, nullptr));
    auto *entry = new chunk_index_entryst();
    entry->block = std::make_unique<feature_blockst>();
    auto &list = entry->block->squares[0][0];
    // Slot 0 stays empty, so the cave is found by local index 1 and not by 0.
    list.push_back(nullptr);
    list.push_back(std::make_unique<feature_initst>());
    cave = list[1].get();
    world.world_data->chunk_index[0][0] = entry;
    auto *region = new world_underground_regionst();
    region->id = 0;
    region->feature_init = std::make_unique<feature_initst>();
    layer = region->feature_init.get();
    world.world_data->underground_regions.push_back(region);
  }
};

}  // namespace

TEST_F(map_features_test, TheSquaresFeatureFirstThenTheLayers)
{
  map_blockst *b = block_at(3, 3, 1);
  EXPECT_EQ(find_feature_at(world, 3, 3, 1), nullptr) << "no feature bits";

  b->global_feature = 0;
  b->designation[3][3] |= DESIG_GLOBAL_FEATURE;
  EXPECT_EQ(find_feature_at(world, 3, 3, 1), layer);

  b->local_feature = 1;
  b->designation[3][3] |= DESIG_LOCAL_FEATURE;
  EXPECT_EQ(find_feature_at(world, 3, 3, 1), cave) << "the local feature wins";

  // The global bit is still set, yet an index past the list gives null instead of falling back to
  // the layer.
  b->local_feature = 5;  // past the square's list
  EXPECT_EQ(find_feature_at(world, 3, 3, 1), nullptr);
  b->local_feature = -1;  // no local index: the layer's
  EXPECT_EQ(find_feature_at(world, 3, 3, 1), layer);
  b->global_feature = 3;  // no such layer
  EXPECT_EQ(find_feature_at(world, 3, 3, 1), nullptr);

  // Two blocks of 16 tiles give x from 0 to 31, so 32 is the first column outside.
  EXPECT_EQ(find_feature_at(world, 32, 3, 1), nullptr) << "outside the map";
  EXPECT_EQ(find_feature_at(world, 3, 3, 5), nullptr) << "no block";
}

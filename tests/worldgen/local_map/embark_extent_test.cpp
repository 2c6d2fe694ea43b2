// The vertical range of a build, the blocks it makes, and the constructions
// and sites over the tile.
#include <gtest/gtest.h>

#include "core/random.h"
#include "core/support/services_fixtures.h"
#include "history/world_site.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/support_columns.h"
#include "world/world.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_constructions.h"
#include "worldgen/feature_blocks.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"

namespace {

// A world of nine equally low squares with an empty map index over it: 80 levels from world level
// 40, so local levels 0 to 79 are world levels 40 to 119. No blocks are made here, which lets the
// tests see exactly which ones the build itself creates.
class embark_extent_test : public ::testing::Test {
protected:
  world_datast data;
  world_datast *saved_data = nullptr;
  int32_t saved[4] = {};

  void SetUp() override
  {
    data.allocate(3, 3);
    for (int32_t x = 0; x < 3; ++x)
      for (int32_t y = 0; y < 3; ++y) {
        int16_t *v = data.square(x, y).values;
        v[WORLD_SQUARE_ELEVATION] = 60;
        v[WORLD_SQUARE_RAINFALL] = 50;
        v[WORLD_SQUARE_TEMPERATURE] = 40;
      }
    data.build_regions();
    push_random_seed(17);
    data.edge_seeds.make(3, 3);
    pop_random_generator();
    data.constructions = std::make_unique<world_constructionsst>();
    data.constructions->make_construction_grid(3, 3);
    saved_data = world.world_data;
    saved[0] = world.region_x, saved[1] = world.region_y, saved[2] = world.region_z, saved[3] = world.map_size_z;
    world.world_data = &data;
    // The loaded area starts at mid-level tile (16, 16): square (1, 1).
    world.region_x = 16, world.region_y = 16, world.region_z = 40;
    allocate_map_index(world, 3, 3, 80);
  }

  void TearDown() override
  {
    free_local_map(world);
    world.world_data = saved_data;
    world.region_x = saved[0], world.region_y = saved[1], world.region_z = saved[2], world.map_size_z = saved[3];
  }

  // Adds a construction and its record in square (1, 1), tied together by the id. The record names
  // the single tile (0, 0), the one the requests in these tests build. Both objects are released
  // from their smart pointers as they are handed to the world's lists.
  void add_construction(int16_t kind, int32_t id)
  {
    auto c = make_world_construction(kind);
    c->id = id;
    data.constructions->insert_world_construction(c.release());
    auto sq = make_world_construction_square(kind);
    sq->x = 1, sq->y = 1, sq->construction_id = id;
    sq->tile_x = {0};
    sq->tile_y = {0};
    data.constructions->cell_of(1, 1)->push_back(sq.release());
  }
};

// The survey comes before the range each time, because the range starts from the heights the
// survey found. A full build spans from the ground or lower up to at least 100, while a band build
// covers just the one world level it was asked for.
TEST_F(embark_extent_test, FullAndBandRanges)
{
  const region_detailsst *own = get_region_details(data, 1, 1, true, true);
  const embark_tile_requestst full = make_embark_tile_request(data, *own, 0, 0, true, -1);
  embark_buildst build{world, data, full, 12, {}, {}, {}, {}};
  survey_neighbourhood(build);
  find_vertical_range(build);
  EXPECT_EQ(build.extent.z_high, 100) << "a sunken neighbourhood still reaches level 100";
  EXPECT_LE(build.extent.z_low, 60);
  EXPECT_EQ(build.extent.first_block_x, 0);
  EXPECT_EQ(build.extent.last_block_y, 2);

  const embark_tile_requestst band = make_embark_tile_request(data, *own, 0, 0, false, 70);
  embark_buildst band_build{world, data, band, 12, {}, {}, {}, {}};
  survey_neighbourhood(band_build);
  find_vertical_range(band_build);
  EXPECT_EQ(band_build.extent.z_low, 70);
  EXPECT_EQ(band_build.extent.z_high, 70);
  allocate_blocks_and_columns(band_build);
  // The band's level 70 is local level 30. Blocks are made from there to the top of the map, not
  // only for the band, and nothing is made below it.
  for (int16_t z = 0; z < 80; ++z)
    EXPECT_EQ(world.get_map_block(40, 40, z) != nullptr, z >= 30) << z;
}

TEST_F(embark_extent_test, ACaveFromTheSquaresFeatureFileLiftsTheTop)
{
  // Both objects are declared first so that they last through the saving and reloading of the
  // group's file.
  scratch_roots roots;
  scratch_working_folder cwd;
  // The fixture's 80 levels end at world level 119, but the expected top of 125 is local level 85,
  // so the map is made again with 150 levels.
  free_local_map(world);
  allocate_map_index(world, 3, 3, 150);
  data.rebuild_square_index(false);
  region_detailsst *own = get_region_details(data, 1, 1, true, true);
  chunk_index_entryst &group = *data.chunk_index[0][0];
  load_feature_file(data, group);
  auto &list = group.block->square_list(1, 1);
  list.push_back(make_feature_init(FEATURE_CAVE));
  auto *entry = new feature_layer_entryst();
  // The entry refers to its feature by position in the square's list, so the index must be taken
  // after the push.
  entry->local_feature = int16_t(list.size() - 1);
  entry->z_bottom = 45;
  own->feature_layers[0][0].push_back(entry);
  // The group's block waits in its file; the range loads it back.
  save_feature_file(group);
  // The block must be gone at this point; otherwise finding it after the range would not show that
  // it was loaded back.
  ASSERT_FALSE(group.block);
  const embark_tile_requestst full = make_embark_tile_request(data, *own, 0, 0, true, -1);
  embark_buildst build{world, data, full, 12, {}, {}, {}, {}};
  survey_neighbourhood(build);
  // Set after the survey, which would otherwise write its own height over it.
  build.survey.z_high = 120;  // the highest ground around
  find_vertical_range(build);
  EXPECT_TRUE(group.block);
  EXPECT_EQ(build.extent.z_low, 45);
  EXPECT_EQ(build.extent.z_high, 125) << "five above the highest ground";
  // A pit lifts nothing.
  group.block->square_list(1, 1).back() = make_feature_init(FEATURE_PIT);
  find_vertical_range(build);
  EXPECT_EQ(build.extent.z_high, 120);
}

TEST_F(embark_extent_test, ColumnsTakeTheTilesLevels)
{
  const region_detailsst *own = get_region_details(data, 1, 1, true, true);
  const embark_tile_requestst full = make_embark_tile_request(data, *own, 0, 0, true, -1);
  embark_buildst build{world, data, full, 12, {}, {}, {}, {}};
  survey_neighbourhood(build);
  build_owner_and_surface_grids(build);
  // One below the limit of 100, so the column must get -30000, the value for no lake. The band
  // build further down uses 104, which is copied as it is.
  build.survey.highest_lake_level = 99;
  find_vertical_range(build);
  allocate_blocks_and_columns(build);
  // Column (1, 2) begins at tile (16, 32), which is why its surface is compared with that point of
  // the grid.
  map_block_columnst *column = get_block_column(1, 2);
  ASSERT_TRUE(column);
  EXPECT_EQ(column->lake_level, -30000) << "no lake of 100 or more";
  EXPECT_EQ(column->sea_value, build.survey.column_sea_value);
  EXPECT_EQ(column->surface_z, build.grids.surface[16][32]);
  EXPECT_EQ(column->scatter_first_level, 40);
  EXPECT_EQ(column->scatter_marks.size(), 80u) << "a per-level record for every level of the map";

  // A band build keeps the surface and takes a lake of 100 or more.
  const embark_tile_requestst band = make_embark_tile_request(data, *own, 0, 0, false, 70);
  embark_buildst band_build{world, data, band, 12, {}, {}, {}, {}};
  survey_neighbourhood(band_build);
  band_build.survey.highest_lake_level = 104;
  find_vertical_range(band_build);
  // A mark that no grid supplied. The band build has no surface grid of its own, so if it wrote
  // the column's surface the 77 would be lost.
  column->surface_z = 77;
  allocate_blocks_and_columns(band_build);
  EXPECT_EQ(column->lake_level, 104);
  EXPECT_EQ(column->surface_z, 77);
}

TEST_F(embark_extent_test, ConstructionsAndSites)
{
  const region_detailsst *own = get_region_details(data, 1, 1, true, true);
  const embark_tile_requestst request = make_embark_tile_request(data, *own, 0, 0, true, -1);
  embark_buildst build{world, data, request, 12, {}, {}, {}, {}};
  add_construction(WORLD_CONSTRUCTION_BRIDGE, 1);
  find_constructions_and_sites(build);
  EXPECT_FALSE(build.extent.has_construction) << "a bridge alone";
  add_construction(WORLD_CONSTRUCTION_ROAD, 2);
  // The search is repeated on one build throughout this test, so every call has to work out the
  // flag afresh: it goes from false to true with the road and back to false under the town.
  find_constructions_and_sites(build);
  EXPECT_TRUE(build.extent.has_construction);
  EXPECT_EQ(build.extent.river_outline.row_first_x[10], -1);
  auto *town = new world_sitest();
  town->id = 5, town->type = 5;
  // The bounds count their last tile: the town ends at x 16, and the tile built here is the global
  // tile (16, 16).
  town->global_x1 = 14, town->global_x2 = 16, town->global_y1 = 16, town->global_y2 = 17;
  auto *camp = new world_sitest();
  camp->id = 3, camp->type = 6;
  // The camp covers the same tile, yet only the town may appear in the list, so lying over the
  // tile is not enough for a site to be kept.
  camp->global_x1 = camp->global_x2 = 16, camp->global_y1 = camp->global_y2 = 16;
  data.sites = {camp, town};
  find_constructions_and_sites(build);
  EXPECT_FALSE(build.extent.has_construction) << "a town covering the tile";
  ASSERT_EQ(build.extent.tile_sites.size(), 1u);
  EXPECT_EQ(build.extent.tile_sites[0], town);
}

}  // namespace

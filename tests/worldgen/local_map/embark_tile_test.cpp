// The embark tile request, the seeds, the band of a missing block and the
// generator stack around a build.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "history/army.h"
#include "history/world_site.h"
#include "defs/creature_flags.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_store.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "world/block_square_events.h"
#include "world/loaded_area.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/loaded_feature_list.h"
#include "world/map_event_lists.h"
#include "world/support_columns.h"
#include "world/world.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/local_map/embark_tile.h"
#include "worldgen/local_map/underground_layers.h"
#include "worldgen/support/stone_tile_map.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

void flat_world(world_datast &data, int32_t w, int32_t h)
{
  data.allocate(w, h);
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) {
      int16_t *v = data.square(x, y).values;
      v[WORLD_SQUARE_ELEVATION] = int16_t(110 + 2 * x + y);
      v[WORLD_SQUARE_RAINFALL] = 50;
      v[WORLD_SQUARE_TEMPERATURE] = 40;
    }
  data.build_regions();
  push_random_seed(13);
  data.edge_seeds.make(w, h);
  pop_random_generator();
}

// The global world's local map for one test, put back afterwards.
class embark_world_test : public ::testing::Test {
protected:
  world_datast data;
  world_datast *saved_data = nullptr;
  int32_t saved_region[3] = {}, saved_size_z = 0;

  void SetUp() override
  {
    flat_world(data, 3, 3);
    saved_data = world.world_data;
    saved_region[0] = world.region_x, saved_region[1] = world.region_y, saved_region[2] = world.region_z;
    saved_size_z = world.map_size_z;
    world.world_data = &data;
    world.region_x = 16, world.region_y = 16, world.region_z = 60;
    allocate_map_index(world, 3, 3, 20);
  }

  void TearDown() override
  {
    free_local_map(world);
    world.world_data = saved_data;
    world.region_x = saved_region[0], world.region_y = saved_region[1], world.region_z = saved_region[2];
    world.map_size_z = saved_size_z;
  }
};

TEST(EmbarkTileRequest, EastBorderTileReadsTheSquareToTheEast)
{
  world_datast data;
  flat_world(data, 3, 3);
  region_detailsst *own = get_region_details(data, 1, 1, true, true);
  embark_tile_requestst alone = make_embark_tile_request(data, *own, 15, 4, false, 70);
  EXPECT_EQ(alone.owner_codes[2 * 3 + 0], 0);
  EXPECT_EQ(alone.owner_codes[2 * 3 + 2], 0);
  EXPECT_EQ(alone.owner_codes[2 * 3 + 1], 0);
  EXPECT_EQ(alone.east_split[0], own->edge_split_x[16][4][0]);
  EXPECT_EQ(alone.east_split[1], own->edge_split_x[16][4][1]);
  EXPECT_EQ(alone.owner_codes[0], own->tile_random_a[15][4]);
  EXPECT_EQ(alone.tile_index, -1);

  const region_detailsst *east = get_region_details(data, 2, 1, true, true);
  embark_tile_requestst joined = make_embark_tile_request(data, *own, 15, 4, true, -1);
  EXPECT_EQ(joined.owner_codes[2 * 3 + 0], east->tile_random_a[0][4]);
  EXPECT_EQ(joined.owner_codes[2 * 3 + 2], east->tile_random_a[0][5]);
  EXPECT_EQ(joined.owner_codes[2 * 3 + 1], east->tile_random_c[0][4]);
  EXPECT_EQ(joined.owner_codes[1 * 3 + 2], own->tile_random_b[15][5]);
  EXPECT_EQ(joined.tile_index, (1 * 16 + 4) * 3 * 16 + 1 * 16 + 15);
  EXPECT_EQ(joined.band_seed, joined.seed);
  EXPECT_EQ(joined.extra_seed, int32_t(8884883u + uint32_t(joined.seed)));
  // The neighbour at (mid x + 1) lies in the east square; its governing
  // square is one of that square's 3 x 3.
  const int16_t nx = joined.neighbour_square_x[2 * 3 + 1];
  EXPECT_GE(nx, 1);
  EXPECT_LE(nx, 2);
}

TEST(EmbarkTileRequest, SeedsWrapIn32Bits)
{
  EXPECT_EQ(embark_band_seed(-1, 5), 12345678 + 5);
  EXPECT_EQ(embark_band_seed(400, 0), int32_t(uint32_t(402) * 12345678u));
  EXPECT_EQ(embark_extra_seed(1000, 7), int32_t(1002u * 8884883u + 7u));
  EXPECT_NE(embark_band_seed(70, 1), embark_band_seed(71, 1));
}

TEST_F(embark_world_test, BandRequestsInsideTheMapOnlyAndTheStackIsKept)
{
  region_detailsst *own = get_region_details(data, 1, 1, true, true);
  const int16_t depth = mt_cur_buffer;
  // z count 20 from origin 60: 80 is outside, 79 inside.
  generate_embark_tile(world, *own, 2, 3, false, 80);
  EXPECT_EQ(embark_generation_status().depth, 0);
  generate_embark_tile(world, *own, 2, 3, false, 79);
  generate_embark_tile(world, *own, 2, 3, true, -1);
  EXPECT_EQ(mt_cur_buffer, depth);
  EXPECT_EQ(embark_generation_status().under_way, 0);
  EXPECT_EQ(embark_generation_status().depth, 0);
}

TEST_F(embark_world_test, ABuildAsksForTheMapsDerivedStateAnew)
{
  region_detailsst *own = get_region_details(data, 1, 1, true, true);
  const bool saved[] = {world.tile_stamp_reset_pending, world.path_search_reset_pending, world.room_sharing_reset,
                        world.walk_groups_dirty, world.map_changed};
  world.tile_stamp_reset_pending = world.path_search_reset_pending = world.room_sharing_reset = false;
  world.walk_groups_dirty = world.map_changed = false;
  generate_embark_tile(world, *own, 2, 3, false, 70);
  EXPECT_TRUE(world.tile_stamp_reset_pending && world.path_search_reset_pending && world.room_sharing_reset);
  EXPECT_TRUE(world.walk_groups_dirty);
  EXPECT_FALSE(world.map_changed) << "a band leaves the map's derived data";
  generate_embark_tile(world, *own, 2, 3, true, -1);
  EXPECT_TRUE(world.map_changed);
  world.tile_stamp_reset_pending = saved[0], world.path_search_reset_pending = saved[1];
  world.room_sharing_reset = saved[2], world.walk_groups_dirty = saved[3], world.map_changed = saved[4];
}

TEST_F(embark_world_test, MissingBlockBand)
{
  struct casest {
    std::vector<int16_t> existing;
    int16_t z, from, to;
  };
  const casest cases[] = {
      {{2, 9}, 5, 3, 8},   // a gap between blocks is filled whole
      {{9}, 5, 5, 8},      // none below: from z up
      {{2}, 5, 3, 5},      // none above: up to z
      {{}, 5, 5, 5},
      {{4, 6}, 5, 5, 5},
  };
  for (const casest &c : cases) {
    free_local_map(world);
    allocate_map_index(world, 3, 3, 20);
    for (int16_t z : c.existing) ensure_map_block(world, 20, 20, z);
    // Making a block fills the gap below it; open the gap again in the index
    // (the blocks stay owned by the world's block list).
    const size_t column = (size_t(20 >> 4) * size_t(world.block_count_y) + size_t(20 >> 4)) * size_t(world.block_count_z);
    for (int16_t z = 0; z < world.map_size_z; ++z)
      if (std::find(c.existing.begin(), c.existing.end(), z) == c.existing.end()) world.map[column + size_t(z)] = nullptr;
    int16_t from = -1, to = -1;
    find_missing_block_band(world, 20, 20, c.z, from, to);
    EXPECT_EQ(from, c.from) << c.existing.size();
    EXPECT_EQ(to, c.to) << c.existing.size();
  }
}

TEST_F(embark_world_test, MissingBandFillBuildsEachLevelOfTheBand)
{
  ensure_map_block(world, 20, 20, 9);
  fill_missing_block_band(world, 20, 20, 5);
  EXPECT_FALSE(world.get_map_block(20, 20, 5)) << "no region details for the square: nothing";
  get_region_details(data, 1, 1, true, true);
  fill_missing_block_band(world, 20, 20, 5);
  for (int16_t z = 0; z < 9; ++z) EXPECT_EQ(world.get_map_block(20, 20, z) != nullptr, z >= 5) << z;
  // Each level of the band was built: the tile holds ground, not empty blocks.
  for (int16_t z = 5; z <= 8; ++z) {
    bool built = false;
    for (int16_t x = 0; x < 48 && !built; ++x)
      for (int16_t y = 0; y < 48 && !built; ++y) built = world.get_tiletype(x, y, z) != 0;
    EXPECT_TRUE(built) << z;
  }
}

}  // namespace

namespace {

// A full build of a tile whose feature list holds two cavern layers a deep
// special tube and a portal between them: the layer loops file the layers'
// ranges and the deep feature loop carves both with their records.
class embark_feature_pass_test : public embark_world_test {
protected:
  embark_tile_requestst request_of(const region_detailsst &details, int32_t mid_x, int32_t mid_y)
  {
    return make_embark_tile_request(data, details, mid_x, mid_y, true, -1);
  }

  void add_layer(int32_t depth, int16_t z_bottom, int16_t z_top, std::vector<feature_layer_entryst *> &entries)
  {
    auto *region = new world_underground_regionst();
    region->id = int32_t(data.underground_regions.size());
    region->depth = int16_t(depth);
    region->feature_init = make_feature_init(FEATURE_MAGMA_CORE_FROM_LAYER);
    data.underground_regions.push_back(region);
    auto *entry = new feature_layer_entryst();
    entry->global_feature = region->id;
    entry->z_bottom = z_bottom, entry->z_top = z_top;
    entry->seed = 100 + depth;
    entries.push_back(entry);
  }

  void add_local_feature(int16_t kind, int16_t upper, int16_t lower, std::vector<feature_layer_entryst *> &entries)
  {
    if (data.chunk_index.empty()) data.chunk_index.assign(1, std::vector<chunk_index_entryst *>(1, nullptr));
    if (!data.chunk_index[0][0]) {
      data.chunk_index[0][0] = new chunk_index_entryst();
      data.chunk_index[0][0]->block = std::make_unique<feature_blockst>();
    }
    auto &list = data.chunk_index[0][0]->block->squares[1][1];
    list.push_back(make_feature_init(kind));
    if (list.back()) list.back()->top_layer_depth = upper, list.back()->bottom_layer_depth = lower;
    auto *entry = new feature_layer_entryst();
    entry->local_feature = int16_t(list.size() - 1);
    entry->seed = 77;
    entries.push_back(entry);
  }
};

TEST_F(embark_feature_pass_test, AFullBuildCarvesTheTubeBetweenItsLayersAndACavernFloorTakesTheMound)
{
  region_detailsst *own = get_region_details(data, 1, 1, true, true);
  std::vector<feature_layer_entryst *> &entries = own->feature_layers[0][0];
  add_layer(0, 72, 74, entries);
  add_layer(2, 62, 64, entries);
  add_local_feature(FEATURE_NONE, -1, -1, entries);  // names nothing: skipped
  add_local_feature(FEATURE_DEEP_SPECIAL_TUBE, 0, 2, entries);
  add_local_feature(FEATURE_DEEP_SURFACE_PORTAL, 0, 2, entries);
  const size_t hollows = world.feature_hollows.size(), landings = world.portal_landings.size();
  const int16_t depth = mt_cur_buffer;
  // The tile at the map's origin.
  generate_embark_tile(world, *own, 0, 0, true, -1);
  EXPECT_EQ(mt_cur_buffer, depth);
  const int16_t x0 = 0, y0 = 0;
  int32_t feature_walls = 0;
  for (int16_t z = 0; z < world.map_size_z; ++z)
    for (int16_t x = x0; x < x0 + 48; ++x)
      for (int16_t y = y0; y < y0 + 48; ++y) feature_walls += world.get_tiletype(x, y, z) == 331;
  EXPECT_GT(feature_walls, 0);
  EXPECT_EQ(world.feature_hollows.size(), hollows + 1);
  // The tube's shaft and floor lie from the lower layer's top (64) up to a
  // level of the upper layer (72..74), in local levels (origin 60).
  for (int16_t z : world.feature_hollows.back()->z) {
    EXPECT_GE(z, 64 - 60);
    EXPECT_LE(z, 74 - 60);
  }
  EXPECT_EQ(world.portal_landings.size(), landings + 1);
  // The guardian post's building and its statue or weapon go before the
  // next test frees items under it.
  world.building_handler.clear();
  free_all_items();
  while (world.portal_landings.size() > landings) world.portal_landings.back()->destroy(world);
  while (world.feature_hollows.size() > hollows) world.feature_hollows.back()->destroy(world);
  while (!world.creature_placements.empty()) world.creature_placements.back()->destroy(world);
  while (!world.item_placements.empty()) world.item_placements.back()->destroy(world);

  // The mound hook of a plain cavern: a cell whose column reaches the layer
  // gets the 3 x 3 of pillars on its floor; a floor outside the entry's
  // range gets none.
  const embark_tile_requestst request = make_embark_tile_request(data, *own, 0, 0, true, -1);
  auto build = std::unique_ptr<embark_buildst>(new embark_buildst{world, data, request, 0, {}, {}, {}, {}, {}});
  build->extent.z_low = 60, build->extent.z_high = 79;
  embark_layer_gridsst &g = build->layer_grids;
  std::fill(&g.layer_floor_grid[1][0][0], &g.layer_floor_grid[1][0][0] + 48 * 48, int16_t(66));
  std::fill(&g.layer_ceiling_grid[1][0][0], &g.layer_ceiling_grid[1][0][0] + 48 * 48, int16_t(68));
  g.layer_z_bottom[1] = 65, g.layer_z_top[1] = 69;
  feature_layer_entryst cavern;
  cavern.z_bottom = 65, cavern.z_top = 69;
  push_random_seed(5);
  int32_t mx = 0, my = 0;
  ASSERT_TRUE(pick_pillar_mound_cell(g, 1, mx, my));
  EXPECT_TRUE(mx >= 2 && mx <= 45 && my >= 2 && my <= 45);
  for (int16_t x = int16_t(mx - 1); x <= mx + 1; ++x)
    for (int16_t y = int16_t(my - 1); y <= my + 1; ++y) map_set_tiletype(world, x, y, 6, 32);
  cavern.z_top = 65;  // the floor at 66 lies above the entry's range
  raise_layer_pillar_mound(*build, cavern, 1, mx, my);
  EXPECT_EQ(world.get_tiletype(int16_t(mx), int16_t(my), 6), 32);
  cavern.z_top = 69;
  raise_layer_pillar_mound(*build, cavern, 1, mx, my);
  pop_random_generator();
  for (int16_t x = int16_t(mx - 1); x <= mx + 1; ++x)
    for (int16_t y = int16_t(my - 1); y <= my + 1; ++y) {
      const uint16_t tile = world.get_tiletype(x, y, 6);
      EXPECT_TRUE(tile == 327 || tile == 436 || (tile >= 336 && tile <= 339)) << tile;
    }
  while (!world.creature_placements.empty()) world.creature_placements.back()->destroy(world);
  while (!world.item_placements.empty()) world.item_placements.back()->destroy(world);
}

// Pits, magma pools and volcanoes come through the same walk as the deep
// features, each under its own entry's generator: the stack is as deep
// afterwards, a volcano from the lowest layer records its magma level and
// marks its blocks, and a pit opens the levels between its two layers.
TEST_F(embark_feature_pass_test, AFullBuildCarvesPitsAndVolcanoesUnderTheirOwnGenerators)
{
  region_detailsst *own = get_region_details(data, 1, 1, true, true);
  std::vector<feature_layer_entryst *> &entries = own->feature_layers[0][0];
  add_layer(0, 72, 74, entries);
  add_layer(2, 62, 64, entries);
  add_local_feature(FEATURE_PIT, 0, 2, entries);
  add_local_feature(FEATURE_VOLCANO, -1, 2, entries);
  const int16_t depth = mt_cur_buffer;
  generate_embark_tile(world, *own, 0, 0, true, -1);
  EXPECT_EQ(mt_cur_buffer, depth);
  auto &list = data.chunk_index[0][0]->block->squares[1][1];
  feature_initst &volcano = *list.back();
  ASSERT_EQ(volcano.alterations.size(), 1u);
  EXPECT_EQ(volcano.alterations[0]->get_type(), FEATURE_ALTERATION_NEW_LAVA_FILL_Z);
  bool volcano_block = false, pool_block = false;
  int32_t magma_tiles = 0;
  for (int16_t z = 0; z < world.map_size_z; ++z)
    for (int16_t x = 0; x < 48; ++x)
      for (int16_t y = 0; y < 48; ++y) {
        const map_blockst *b = world.get_map_block(x, y, z);
        if (!b) continue;
        volcano_block = volcano_block || (b->flags & 2048);
        pool_block = pool_block || (b->flags & 1024);
        const uint32_t d = b->designation[x & 15][y & 15];
        magma_tiles += (d & DESIG_MAGMA) && (d & DESIG_LIQUID_DEPTH) == 7;
      }
  EXPECT_TRUE(volcano_block);
  EXPECT_FALSE(pool_block);
  EXPECT_GT(magma_tiles, 0);
  while (!world.creature_placements.empty()) world.creature_placements.back()->destroy(world);
  while (!world.item_placements.empty()) world.item_placements.back()->destroy(world);
}

// The tiles one layer writes from its finished grids, each case on fresh
// stone: levels 60..79 absolute are local 0..19.
class layer_writing_test : public embark_feature_pass_test {
protected:
  std::unique_ptr<embark_buildst> build;
  embark_tile_requestst request;
  feature_layer_entryst entry;
  uint8_t dry[48][48] = {};

  void SetUp() override
  {
    embark_feature_pass_test::SetUp();
    region_detailsst *own = get_region_details(data, 1, 1, true, true);
    request = make_embark_tile_request(data, *own, 0, 0, true, -1);
    build.reset(new embark_buildst{world, data, request, 0, {}, {}, {}, {}, {}});
    build->extent.z_low = 60, build->extent.z_high = 79;
    entry.global_feature = 0;
    entry.z_bottom = 60, entry.z_top = 70;
    fresh();
  }

  void fresh()
  {
    for (int16_t z = 0; z < 20; ++z)
      for (int16_t bx = 0; bx < 3; ++bx)
        for (int16_t by = 0; by < 3; ++by)
          if (map_blockst *b = ensure_map_block(world, int16_t(bx * 16), int16_t(by * 16), z)) {
            b->flags = 0;
            for (auto &column : b->tiletype) std::fill(std::begin(column), std::end(column), uint16_t(215));
            for (auto &column : b->designation) std::fill(std::begin(column), std::end(column), 0u);
          }
    embark_layer_gridsst &g = build->layer_grids;
    std::fill(&g.layer_floor_grid[1][0][0], &g.layer_floor_grid[1][0][0] + 48 * 48, int16_t(-30000));
    std::fill(&g.layer_ceiling_grid[1][0][0], &g.layer_ceiling_grid[1][0][0] + 48 * 48, int16_t(-30000));
    g.layer_z_bottom[1] = entry.z_bottom, g.layer_z_top[1] = entry.z_top;
    g.has_local_features = true;  // no mound in these cases
  }

  void column(int32_t x, int32_t y, int16_t floor, int16_t ceiling)
  {
    build->layer_grids.layer_floor_grid[1][x][y] = floor;
    build->layer_grids.layer_ceiling_grid[1][x][y] = ceiling;
  }
  void write(int16_t kind, int16_t vegetation)
  {
    push_random_seed(4);
    write_underground_layer(*build, entry, 1, kind, dry, vegetation);
    pop_random_generator();
  }
  static uint16_t tile(int32_t x, int32_t y, int32_t z)
  {
    return world.get_tiletype(int16_t(x), int16_t(y), int16_t(z));
  }
  static bool vegetated_floor(uint16_t t) { return (t >= 344 && t <= 347) || (t >= 394 && t <= 397); }
};

TEST_F(layer_writing_test, ColumnsOpenFromCeilingToFloorWithRampsAtSteps)
{
  column(10, 10, 64, 67);
  column(11, 10, 65, 67);  // one above its neighbour: a step
  column(20, 20, 60, 62);  // floor at the build's lowest level
  column(21, 20, 59, 61);  // opens down to the lowest level
  write(FEATURE_SUBTERRANEAN_FROM_LAYER, 50);
  EXPECT_TRUE(tile(10, 10, 4) == 231 || tile(10, 10, 4) == 232) << tile(10, 10, 4);
  EXPECT_EQ(tile(10, 10, 5), 1) << "the open level over a ramp is its top";
  EXPECT_EQ(tile(10, 10, 7), 32);
  EXPECT_EQ(tile(10, 10, 3), 215);
  EXPECT_TRUE(vegetated_floor(tile(20, 20, 0))) << tile(20, 20, 0);
  EXPECT_EQ(tile(20, 20, 1), 32);
  EXPECT_EQ(tile(21, 20, 0), 42) << "a level at the build's lowest that is no floor";
  EXPECT_EQ(tile(30, 30, 5), 215) << "a column without a ceiling is left alone";
}

TEST_F(layer_writing_test, VegetationGrowsOnlyInItsRangeAndNeverUnderTheLiquid)
{
  struct caset {
    int16_t vegetation;
    bool grows;
  };
  for (const caset c : {caset{9, false}, caset{10, true}, caset{90, true}, caset{91, false}}) {
    fresh();
    column(10, 10, 64, 66);
    write(FEATURE_SUBTERRANEAN_FROM_LAYER, c.vegetation);
    EXPECT_EQ(vegetated_floor(tile(10, 10, 4)), c.grows) << c.vegetation;
  }
  // A floor at the liquid's surface is flooded: bare, muddy in a plain
  // cavern, and under seven of water. (A corner column: no mound is raised
  // there.)
  fresh();
  build->layer_grids.has_local_features = false;
  entry.liquid_z = 64;
  column(0, 0, 64, 66);
  write(FEATURE_SUBTERRANEAN_FROM_LAYER, 50);
  const uint16_t floor = tile(0, 0, 4);
  EXPECT_TRUE(floor >= 332 && floor <= 335) << floor;
  const map_blockst *b = world.get_map_block(0, 0, 4);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->get_material_spatter_amount(0, 0, 12, -1, 0), 100);
  EXPECT_EQ(b->designation[0][0] & DESIG_LIQUID_DEPTH, 7u);
  EXPECT_EQ(world.get_map_block(0, 0, 5)->designation[0][0] & DESIG_LIQUID_DEPTH, 0u);
}

TEST_F(layer_writing_test, TheMagmaSeaFloorsWithMagmaFlowOverRockAndTheUnderworldFillsFirst)
{
  entry.z_bottom = 62;
  fresh();
  column(10, 10, 64, 66);
  column(11, 10, 65, 66);
  write(FEATURE_MAGMA_CORE_FROM_LAYER, 50);
  EXPECT_EQ(tile(10, 10, 4), 260) << "never a ramp, whatever the step";
  EXPECT_EQ(tile(10, 10, 5), 32);
  EXPECT_TRUE(world.get_map_block(10, 10, 4)->flags & 4096);
  for (int32_t z = 0; z < 4; ++z) EXPECT_EQ(tile(10, 10, z), 259) << z;
  EXPECT_EQ(tile(30, 30, 1), 259) << "under the sea's bottom where it has no floor";
  EXPECT_EQ(tile(30, 30, 2), 215);

  entry.z_bottom = 60;
  fresh();
  column(10, 10, 64, 66);
  write(FEATURE_UNDERWORLD_FROM_LAYER, 0);
  EXPECT_EQ(tile(10, 10, 3), 331) << "solid under the cavity";
  EXPECT_EQ(tile(10, 10, 6), 32);
  for (int32_t z = 1; z <= 10; ++z) EXPECT_EQ(tile(30, 30, z), 32) << "open to the lowest level elsewhere, " << z;
  EXPECT_EQ(tile(30, 30, 0), 42);
  EXPECT_EQ(tile(30, 30, 11), 215);
}

// An underworld entry meeting no neighbour: its row is listed and its grids
// reset, but not one tile is written.
TEST_F(embark_feature_pass_test, ALayerMeetingNoNeighbourWritesNothingEvenTheUnderworld)
{
  region_detailsst *own = get_region_details(data, 1, 1, true, true);
  add_layer(4, 60, 66, own->feature_layers[0][0]);
  data.underground_regions.back()->feature_init = make_feature_init(FEATURE_UNDERWORLD_FROM_LAYER);
  const size_t rows = world.loaded_feature_list.size();
  generate_embark_tile(world, *own, 0, 0, true, -1);
  int32_t underworld_tiles = 0;
  for (int16_t z = 0; z < world.map_size_z; ++z)
    for (int16_t x = 0; x < 48; ++x)
      for (int16_t y = 0; y < 48; ++y) underworld_tiles += world.get_tiletype(x, y, z) == 331;
  EXPECT_EQ(underworld_tiles, 0);
  EXPECT_EQ(world.loaded_feature_list.size(), rows + 2) << "the tile's row and the layer's";
}

// A cavern layer meeting the layer of the tile to its east is carved through
// the tile: open space between its levels, floors under it.
TEST_F(embark_feature_pass_test, ACavernMeetingItsNeighbourIsCarvedThroughTheTile)
{
  region_detailsst *own = get_region_details(data, 1, 1, true, true);
  add_layer(0, 64, 70, own->feature_layers[0][0]);
  add_layer(0, 64, 70, own->feature_layers[1][0]);
  feature_layer_entryst &e = *own->feature_layers[0][0].back();
  e.open_e_from = 18, e.open_e_to = 28, e.range_a = 100;
  const int16_t depth = mt_cur_buffer;
  const size_t rows = world.loaded_feature_list.size();
  generate_embark_tile(world, *own, 0, 0, true, -1);
  EXPECT_EQ(mt_cur_buffer, depth);
  // The tile's own row, then the cavern's with its levels.
  const loaded_feature_listst &loaded = world.loaded_feature_list;
  ASSERT_EQ(loaded.size(), rows + 2);
  EXPECT_EQ(loaded.feature[rows], nullptr);
  EXPECT_EQ(loaded.z_low[rows], -30000);
  EXPECT_NE(loaded.feature[rows + 1], nullptr);
  EXPECT_EQ(loaded.z_low[rows + 1], 64 - 60);
  EXPECT_LE(loaded.z_high[rows + 1], 70 - 60);
  EXPECT_EQ(loaded.z_middle[rows + 1], (loaded.z_low[rows + 1] + loaded.z_high[rows + 1]) / 2);
  EXPECT_EQ(loaded.global_feature[rows + 1], e.global_feature);
  int32_t open = 0;
  for (int16_t z = 4; z <= 10; ++z)
    for (int16_t x = 0; x < 48; ++x)
      for (int16_t y = 0; y < 48; ++y) open += world.get_tiletype(x, y, z) == 32;
  EXPECT_GT(open, 0);
  for (int16_t y = 18; y <= 28; ++y) EXPECT_NE(world.get_tiletype(47, y, 10), 0) << y;

  // Of two neighbour entries overlapping the layer the later one is met; one
  // beside the layer's range, a tile past the world's edge and a square not
  // cached meet nothing.
  add_layer(1, 60, 66, own->feature_layers[1][0]);
  add_layer(1, 71, 75, own->feature_layers[1][0]);
  layer_openingsst o;
  find_layer_neighbours(data, request_of(*own, 0, 0), e, o);
  EXPECT_EQ(o.neighbour[LAYER_EDGE_EAST], own->feature_layers[1][0][1]);
  EXPECT_EQ(o.neighbour[LAYER_EDGE_WEST], nullptr) << "square 0,1 is not cached";
  EXPECT_EQ(o.neighbour[LAYER_EDGE_NORTH], nullptr);
}

// The river pass on tile (0, 0) of square (1, 1): stone below local level
// 10, air from it up; a water surface at 70 is local level 10, its bed 9.
class river_pass_test : public embark_feature_pass_test {
protected:
  std::unique_ptr<embark_buildst> build;
  embark_tile_requestst request;
  region_detailsst *own = nullptr;

  void SetUp() override
  {
    embark_feature_pass_test::SetUp();
    reset();
  }

  // A fresh tile for another case of the same test (the fixture's own set-up
  // keeps the world it replaced, so it runs once).
  void reset()
  {
    own = get_region_details(data, 1, 1, true, true);
    for (auto &row : own->river_y_start) std::fill(std::begin(row), std::end(row), int16_t(-30000));
    for (auto &row : own->river_y_end) std::fill(std::begin(row), std::end(row), int16_t(-30000));
    for (auto &row : own->river_x_start) std::fill(std::begin(row), std::end(row), int16_t(-30000));
    for (auto &row : own->river_x_end) std::fill(std::begin(row), std::end(row), int16_t(-30000));
    request = make_embark_tile_request(data, *own, 0, 0, true, -1);
    build.reset(new embark_buildst{world, data, request, 0, {}, {}, {}, {}, {}});
    build->survey.own_details = own;
    build->extent.z_low = 60, build->extent.z_high = 79;
    init_river_outline_record(build->extent.river_outline);
    for (int16_t z = 0; z < 20; ++z)
      for (int16_t bx = 0; bx < 3; ++bx)
        for (int16_t by = 0; by < 3; ++by)
          if (map_blockst *b = ensure_map_block(world, int16_t(bx * 16), int16_t(by * 16), z)) {
            b->flags = 0;
            for (auto &column : b->tiletype) std::fill(std::begin(column), std::end(column), uint16_t(z < 10 ? 215 : 32));
            for (auto &column : b->designation) std::fill(std::begin(column), std::end(column), 0u);
          }
    for (map_block_columnst *column : world.column_index)
      if (column) column->river_bed_z = -30000;
  }

  void cross_north(int16_t from, int16_t to, int16_t dir = 1)
  {
    own->river_y_start[0][0] = from, own->river_y_end[0][0] = to, own->river_y_dir[0][0] = dir;
    own->river_y_level[0][0] = 70;
  }
  void cross_south(int16_t from, int16_t to, int16_t dir = 1)
  {
    own->river_y_start[0][1] = from, own->river_y_end[0][1] = to, own->river_y_dir[0][1] = dir;
    own->river_y_level[0][1] = 70;
  }
  void cross_west(int16_t from, int16_t to, int16_t dir = 1)
  {
    own->river_x_start[0][0] = from, own->river_x_end[0][0] = to, own->river_x_dir[0][0] = dir;
    own->river_x_level[0][0] = 70;
  }
  void run()
  {
    push_random_seed(6);
    run_river_pass(*build);
    pop_random_generator();
  }
  static uint16_t tile(int32_t x, int32_t y, int32_t z) { return world.get_tiletype(int16_t(x), int16_t(y), int16_t(z)); }
  static int32_t count(bool (*test)(uint16_t), int32_t z)
  {
    int32_t n = 0;
    for (int32_t x = 0; x < 48; ++x)
      for (int32_t y = 0; y < 48; ++y) n += test(tile(x, y, z));
    return n;
  }
  static bool untouched()
  {
    for (int32_t z = 0; z < 20; ++z)
      for (int32_t x = 0; x < 48; ++x)
        for (int32_t y = 0; y < 48; ++y)
          if (tile(x, y, z) != (z < 10 ? 215 : 32)) return false;
    return true;
  }
  static int16_t bed_mark(int32_t cx, int32_t cy) { return get_block_column(cx, cy)->river_bed_z; }
  static bool is_bed(uint16_t t) { return t >= 361 && t <= 376; }
  static bool is_slope(uint16_t t) { return t >= 465 && t <= 472; }
  static bool is_source(uint16_t t) { return t == 90; }
};

TEST_F(river_pass_test, NoCrossingWritesNothingInEitherVariant)
{
  for (const bool construction : {false, true}) {
    build->extent.has_construction = construction;
    run();
    EXPECT_TRUE(untouched()) << construction;
    EXPECT_EQ(build->extent.river_z_level, -30000);
    EXPECT_EQ(bed_mark(0, 0), -30000);
  }
}

TEST_F(river_pass_test, AStraightRiverOpensItsChannelWithBedsInsideAndSlopedBanks)
{
  cross_north(10, 14);
  cross_south(30, 34);
  run();
  EXPECT_TRUE(is_bed(tile(12, 0, 9))) << tile(12, 0, 9);
  for (int32_t z = 10; z < 20; ++z) EXPECT_EQ(tile(12, 0, z), 32);
  int32_t slopes = count(is_slope, 9);
  EXPECT_GT(slopes, 0);
  EXPECT_GT(count([](uint16_t t) { return t == 1; }, 10), 0) << "slope tops over the banks";
  EXPECT_EQ(bed_mark(0, 0), 9);
  EXPECT_EQ(bed_mark(2, 0), -30000) << "the channel never reaches the east column in the north rows";
  EXPECT_EQ(build->extent.river_z_level, 9);
  EXPECT_EQ(tile(2, 2, 9), 215);
}

TEST_F(river_pass_test, WideRiversAndBrooksMarkTheirBlocks)
{
  add_local_feature(FEATURE_OUTDOOR_RIVER, -1, -1, own->feature_layers[0][0]);
  struct caset {
    int16_t width;
    uint32_t flag;
  };
  for (const caset c : {caset{20, 0x8000}, caset{19, 0x4000}}) {
    reset();
    add_local_feature(FEATURE_OUTDOOR_RIVER, -1, -1, own->feature_layers[0][0]);
    cross_north(10, int16_t(10 + c.width));
    cross_south(10, int16_t(10 + c.width));
    run();
    const map_blockst *b = world.get_map_block(15, 5, 10);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->flags & c.flag) << c.width;
    EXPECT_FALSE(b->flags & (c.flag ^ 0xC000)) << c.width;
  }
  reset();
  data.square(1, 1).flags.set_flag(WORLD_SQUARE_RIVER_BRANCH);
  cross_north(10, 14);
  cross_south(30, 34);
  run();
  EXPECT_EQ(count(is_slope, 9), 0) << "a brook's rim is bed like its middle";
  int32_t beds = count(is_bed, 9), tops = count([](uint16_t t) { return t >= 377 && t <= 380; }, 10);
  EXPECT_GT(beds, 0);
  EXPECT_EQ(tops, beds) << "a brook surface over every channel tile";
}

TEST_F(river_pass_test, ARiverRisingInsideTheTileComesFromTenSprings)
{
  cross_north(20, 24);
  run();
  EXPECT_GT(count(is_source, 9), 0);
  EXPECT_LE(count(is_source, 9), 10);
  EXPECT_EQ(build->extent.river_z_level, 70 - 60 - 1);
  EXPECT_EQ(bed_mark(1, 0), -30000) << "springs mark no column";
}

TEST_F(river_pass_test, AWestCrossingAloneSealsItsEdgeAndRisesFromSprings)
{
  cross_west(20, 24);
  map_set_tiletype(world, 0, 22, 5, 332);  // open rock under the water level
  run();
  // The floor laid over the sealed tile is open below the water in turn, so
  // the bank is walled up toward the water's surface (where a spring may
  // start its bed).
  for (int32_t z = 5; z <= 8; ++z) EXPECT_EQ(tile(0, 22, z), 215) << z;
  EXPECT_EQ(tile(0, 30, 5), 215) << "rows past the crossing and its neighbours are not sealed";
  EXPECT_EQ(bed_mark(0, 1), 9) << "column 0 of the crossed rows";
  EXPECT_GT(count(is_source, 9), 0);
}

TEST_F(river_pass_test, UnderAConstructionTheBanksAreStraightAndTheSouthRowsMarkEveryColumn)
{
  build->extent.has_construction = true;
  cross_north(0, 4);
  cross_south(43, 47);
  run();
  EXPECT_TRUE(build->extent.river_outline_filled);
  for (int32_t cx = 0; cx < 3; ++cx) EXPECT_EQ(bed_mark(cx, 2), 9) << cx;
  EXPECT_EQ(build->extent.river_z_level, -30000) << "only the plain river hands its level on";

  reset();
  build->extent.has_construction = true;
  cross_north(20, 24, 1);
  run();
  for (int32_t x = 20; x <= 24; ++x) EXPECT_EQ(tile(x, 0, 9), 90) << "springs on the crossed edge's side, " << x;
  EXPECT_TRUE(is_bed(tile(22, 10, 9)));
}

// The closing passes over the same tile of stone under air.
class column_finishing_test : public river_pass_test {
protected:
  static uint32_t designation(int32_t x, int32_t y, int32_t z)
  {
    const map_blockst *b = world.get_map_block(int16_t(x), int16_t(y), int16_t(z));
    return b ? b->designation[x & 15][y & 15] : 0;
  }
  static void set_designation(int32_t x, int32_t y, int32_t z, uint32_t d)
  {
    world.get_map_block(int16_t(x), int16_t(y), int16_t(z))->designation[x & 15][y & 15] = d;
  }
  int32_t saved_mode = gamemode;
  void TearDown() override
  {
    gamemode = saved_mode;
    river_pass_test::TearDown();
  }
};

TEST_F(column_finishing_test, TheSkyReachesTheFirstFloorAndRampsKeepOnlyWhatHoldsThemUp)
{
  map_set_tiletype(world, 5, 5, 9, 332);                     // a floor under open air
  set_designation(6, 6, 5, DESIG_AQUIFER);                   // sealed by a carver
  map_set_tiletype(world, 7, 7, 9, 233);                     // a ramp with open space over it
  map_set_tiletype(world, 20, 20, 9, 233);                   // a ramp with its top, in rock
  map_set_tiletype(world, 20, 20, 10, 1);
  map_set_tiletype(world, 30, 30, 12, 1);                    // a ramp top over nothing
  finish_columns(*build);
  const uint32_t sky = DESIG_LIGHT | DESIG_SUBTERRANEAN | DESIG_OUTSIDE;
  EXPECT_EQ(designation(5, 5, 15) & sky, DESIG_LIGHT | DESIG_OUTSIDE);
  EXPECT_EQ(designation(5, 5, 9) & sky, DESIG_LIGHT | DESIG_OUTSIDE) << "the floor is lit before it covers";
  EXPECT_EQ(designation(5, 5, 8) & sky, DESIG_SUBTERRANEAN);
  EXPECT_EQ(designation(5, 5, 0) & sky, DESIG_SUBTERRANEAN);
  EXPECT_EQ(designation(6, 6, 5) & DESIG_AQUIFER, 0u) << "the sealing mark goes, and no aquifer comes";
  EXPECT_FALSE(world.get_map_block(6, 6, 5)->flags & 0xC0);
  const uint16_t unsupported = tile(7, 7, 9);
  EXPECT_TRUE(unsupported >= 332 && unsupported <= 335) << unsupported;
  EXPECT_EQ(tile(20, 20, 9), 233) << "rock beside it holds the ramp up";
  EXPECT_EQ(tile(20, 20, 10), 1);
  EXPECT_EQ(tile(30, 30, 12), 32);
}

TEST_F(column_finishing_test, AdventureHidesTheWholeTileAndABandHidesOnlyWhatIsShutIn)
{
  gamemode = GAMEMODE_ADVENTURE;
  mark_game_mode_tiles(*build);
  EXPECT_TRUE(designation(24, 24, 5) & DESIG_HIDDEN);
  EXPECT_TRUE(designation(24, 24, 15) & DESIG_HIDDEN);

  gamemode = GAMEMODE_KEEPSTEAD;
  for (int32_t x = 0; x < 48; ++x)
    for (int32_t y = 0; y < 48; ++y) set_designation(x, y, 5, DESIG_SUBTERRANEAN);
  set_designation(30, 31, 5, 0);  // a neighbour that is not covered
  mark_hidden_band(*build);
  EXPECT_TRUE(designation(10, 10, 5) & DESIG_HIDDEN) << "rock shut in by rock";
  EXPECT_TRUE(designation(0, 10, 5) & DESIG_HIDDEN) << "the map's edge counts as shut";
  EXPECT_TRUE(designation(30, 30, 5) & DESIG_HIDDEN) << "a neighbour in a built block keeps it shut";
  EXPECT_FALSE(designation(30, 31, 5) & DESIG_HIDDEN) << "a tile that is not covered is revealed";
}

}  // namespace

namespace {

// The population pass of a full build: in keepstead mode the pending spoor
// waits while the army standing on the tile leaves the world and the people
// of the site over it become units on the tile; in adventure mode the spoor
// is taken in.
TEST_F(embark_world_test, KeepsteadModeLaysNoSpoorButTakesTheArmyAndABandTakesNothing)
{
  // The window reaches down to the tile's ground, so people can stand on it.
  world.region_z = 100;
  region_detailsst *own = get_region_details(data, 1, 1, true, true);
  const int32_t saved_mode = gamemode;
  one_caste_creature people;
  people.caste().caste_flags.resize(200);
  people.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  auto *site = new world_sitest();
  site->id = 3, site->type = 1;
  site->global_x1 = site->global_x2 = 16, site->global_y1 = site->global_y2 = 16;
  site->realization = std::make_unique<site_realizationst>();
  data.sites.push_back(site);
  for (int32_t mode : {GAMEMODE_KEEPSTEAD, GAMEMODE_ADVENTURE}) {
    SCOPED_TRACE(mode);
    gamemode = mode;
    site_unit_groupst people_entry;
    people_entry.count = 2;
    people_entry.link.race = people.race;
    people_entry.x = 49, people_entry.y = 49;
    site->realization->unit_groups.assign(1, people_entry);
    const size_t units = world.units_active.size();
    armyst *army = army_pool_take_slot();
    army->id = 1;
    army->pos_x = 49, army->pos_y = 50;  // inside tile (0, 0) of square (1, 1)
    world.armies.push_back(army);
    world.stored_spoor.events.push_back(new block_square_event_spoorst());
    world.stored_spoor.block_x.push_back(48);
    world.stored_spoor.block_y.push_back(48);
    world.stored_spoor.block_z.push_back(int16_t(world.region_z + 5));
    generate_embark_tile(world, *own, 0, 0, true, -1);
    EXPECT_TRUE(world.armies.empty());
    EXPECT_EQ(world.stored_spoor.events.size(), mode == GAMEMODE_KEEPSTEAD ? 1u : 0u);
    EXPECT_EQ(site->realization->unit_groups[0].count, 0);
    ASSERT_EQ(world.units_active.size(), units + 2);
    for (size_t i = units; i < world.units_active.size(); ++i) {
      const unitst &u = *world.units_active[i];
      EXPECT_TRUE(u.pos.x >= 0 && u.pos.x < 48 && u.pos.y >= 0 && u.pos.y < 48);
      EXPECT_TRUE(u.site_membership && u.site_membership->site_id == 3);
    }
    while (world.units_active.size() > units) unit_pool_release_unit(world.units_active.back());
    world.schedules.clear();
    for (block_square_event_spoorst *e : world.stored_spoor.events) delete e;
    world.stored_spoor = {};
    free_local_map(world);
    allocate_map_index(world, 3, 3, 20);
  }
  // A band request runs no population step: the army stays.
  armyst *army = army_pool_take_slot();
  army->id = 2;
  army->pos_x = 49, army->pos_y = 50;
  world.armies.push_back(army);
  generate_embark_tile(world, *own, 0, 0, false, world.region_z + 3);
  EXPECT_EQ(world.armies.size(), 1u);
  remove_army(*army);
  world.armies.clear();
  data.sites.clear();
  delete site;
  gamemode = saved_mode;
}

}  // namespace

namespace {

// The closing update of a band settles its one level and leaves the walk
// groups alone; a full build settles the whole column and has the walk
// groups rebuilt.
TEST(EmbarkClosingUpdate, ABandSettlesItsLevelAndAFullBuildTheWholeColumn)
{
  constexpr uint16_t PLACEHOLDER = 71;
  const int32_t saved_z = world.region_z;
  const bool saved_dirty = world.walk_groups_dirty;
  world.region_z = 100;
  make_stone_tile_map(4, 32);
  world_datast data;
  embark_tile_requestst request;
  request.full = 0;
  request.z = 102;
  auto build = std::unique_ptr<embark_buildst>(new embark_buildst{world, data, request, 0, {}, {}, {}, {}, {}});
  build->survey.origin_x = 0, build->survey.origin_y = 0;
  for (int16_t z = 1; z <= 3; ++z) map_set_tiletype(world, 5, 5, z, PLACEHOLDER);
  world.walk_groups_dirty = false;
  refresh_tile_area(*build);
  EXPECT_EQ(world.get_tiletype(5, 5, 1), PLACEHOLDER);
  EXPECT_EQ(world.get_tiletype(5, 5, 2), 32);
  EXPECT_EQ(world.get_tiletype(5, 5, 3), PLACEHOLDER);
  EXPECT_FALSE(world.walk_groups_dirty);
  request.full = 1;
  auto full = std::unique_ptr<embark_buildst>(new embark_buildst{world, data, request, 0, {}, {}, {}, {}, {}});
  full->survey.origin_x = 0, full->survey.origin_y = 0;
  refresh_tile_area(*full);
  for (int16_t z = 1; z <= 3; ++z) EXPECT_EQ(world.get_tiletype(5, 5, z), 32) << z;
  EXPECT_TRUE(world.walk_groups_dirty);
  free_stone_tile_map();
  world.walk_groups_dirty = saved_dirty;
  world.region_z = saved_z;
}

}  // namespace

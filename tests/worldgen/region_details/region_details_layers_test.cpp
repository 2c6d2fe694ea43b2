// The underground stage of region details: layer entries by the flags,
// agreement along a shared border, liquids, and the tile marks of sites.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/random.h"
#include "history/world_site.h"
#include "worldgen/feature_blocks.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// A 4 x 3 land map under one cavern layer (depth 0) and one magma sea
// (depth 3), both under every square, with the square index built.
void layered_world(world_datast &data, int16_t water)
{
  data.allocate(4, 3);
  for (int32_t x = 0; x < 4; ++x)
    for (int32_t y = 0; y < 3; ++y) {
      int16_t *v = data.square(x, y).values;
      v[WORLD_SQUARE_ELEVATION] = 120;
      v[WORLD_SQUARE_RAINFALL] = 50;
      v[WORLD_SQUARE_TEMPERATURE] = 40;
    }
  data.build_regions();
  // Seeding before the edge seeds are made keeps the map the same on each run, so the tests can
  // compare separately built worlds. The pop below puts the previous generator back.
  push_random_seed(41);
  data.edge_seeds.make(4, 3);
  // The number of chunks follows from the map size, so this has to come after allocate. One fixed
  // value for them all keeps the worlds alike.
  data.chunk_seeds.assign(size_t(data.chunk_columns() * data.chunk_rows()), 77);
  pop_random_generator();
  const int16_t types[2] = {UNDERGROUND_CAVERN, UNDERGROUND_MAGMA_SEA};
  const int16_t depths[2] = {0, 3};
  for (int32_t k = 0; k < 2; ++k) {
    auto *layer = new world_underground_regionst();
    // The id equals the position in underground_regions, because the layers are pushed in the
    // order of k. The tests rely on it when they expect global_feature 0 for the cavern.
    layer->id = k;
    layer->type = types[k];
    layer->depth = depths[k];
    layer->water = water;
    layer->openness_min = 10, layer->openness_max = 20;
    // The four square_ vectors run in parallel: index i of each describes the same square. Each
    // layer gets 12 entries, with the cavern at 60 to 70 and the magma sea at 20 to 30.
    for (int16_t x = 0; x < 4; ++x)
      for (int16_t y = 0; y < 3; ++y) {
        layer->square_x.push_back(x);
        layer->square_y.push_back(y);
        layer->square_min_z.push_back(int16_t(k == 0 ? 60 : 20));
        layer->square_max_z.push_back(int16_t(k == 0 ? 70 : 30));
      }
    data.underground_regions.push_back(layer);
  }
  // The rebuild comes after both layers are filed, since it can index only what is already in
  // underground_regions.
  data.rebuild_square_index(false);
}

// Adds up the entries of all tiles, so a full record under two layers gives 16 * 16 * 2 = 512.
size_t entry_count(const region_detailsst &r)
{
  size_t n = 0;
  for (auto &column : r.feature_layers)
    for (auto &entries : column) n += entries.size();
  return n;
}

TEST(RegionDetailsLayers, FlagsDecideTheEntries)
{
  struct casest {
    bool with_layers, with_all;
    size_t entries;
  };
  // The first flag alone yields no entries; it takes both to get the 512.
  const casest cases[] = {{false, false, 0}, {true, false, 0}, {true, true, 512}};
  std::vector<const region_detailsst *> records;
  // The worlds are kept past the loop because records points into them. Each case also needs a
  // world of its own, or the record made under the earlier flags could be handed out again.
  std::vector<std::unique_ptr<world_datast>> worlds;
  for (const casest &c : cases) {
    worlds.push_back(std::make_unique<world_datast>());
    layered_world(*worlds.back(), 0);
    const region_detailsst *r = get_region_details(*worlds.back(), 1, 1, c.with_layers, c.with_all);
    EXPECT_EQ(entry_count(*r), c.entries) << c.with_layers << c.with_all;
    records.push_back(r);
  }
  // The flags change only the entries.
  for (const region_detailsst *r : records) {
    EXPECT_EQ(std::memcmp(r->elevation, records[0]->elevation, sizeof(r->elevation)), 0);
    EXPECT_EQ(std::memcmp(r->tile_seed, records[0]->tile_seed, sizeof(r->tile_seed)), 0);
  }
  // Entry 0 of a tile is the cavern and entry 1 the magma sea, in the order of the layers.
  // Whichever square the tile takes its layers from, the heights are the same, as all squares
  // carry the same ranges.
  const feature_layer_entryst *e = records[2]->feature_layers[3][4][0];
  EXPECT_EQ(e->global_feature, 0);
  EXPECT_EQ(e->z_bottom, 60);
  EXPECT_EQ(e->z_top, 70);
  // The bounds are the layer's openness_min and openness_max.
  EXPECT_GE(e->range_a, 10);
  EXPECT_LE(e->range_a, 20);
  // An opening is a span along the tile's edge: it keeps within 2 to 45 and never ends before it
  // starts.
  EXPECT_GE(e->open_w_from, 2);
  EXPECT_LE(e->open_w_from, e->open_w_to);
  EXPECT_LE(e->open_w_to, 45);
  const feature_layer_entryst *magma = records[2]->feature_layers[3][4][1];
  EXPECT_EQ(magma->liquid_kind, 0x200000);
  // The magma stands at the top of its layer, the square_max_z of 30.
  EXPECT_EQ(magma->liquid_z, 30);
  // A magma tile among tiles of the same square of the sea links to all four.
  const auto &layers = records[2]->feature_layers;
  bool linked = false;
  // The search keeps to tiles 1 to 14 so that all four neighbours lie inside the 16 x 16 record.
  // It checks the first tile that fits and then stops.
  for (int32_t x = 1; x < 15 && !linked; ++x)
    for (int32_t y = 1; y < 15 && !linked; ++y) {
      const int32_t square = layers[x][y][1]->global_square;
      if (layers[x - 1][y][1]->global_square != square || layers[x + 1][y][1]->global_square != square ||
          layers[x][y - 1][1]->global_square != square || layers[x][y + 1][1]->global_square != square)
        continue;
      const flagarrayst &links = layers[x][y][1]->links;
      EXPECT_TRUE(links.is_set(0) && links.is_set(1) && links.is_set(2) && links.is_set(3)) << x << ' ' << y;
      linked = true;
    }
  // Without this the test would pass unnoticed if no tile had four neighbours of its own square.
  EXPECT_TRUE(linked);
}

TEST(RegionDetailsLayers, NeighboursShareTheirBorderOpenings)
{
  // Either record may be made first, and the second must arrive at the same openings. A fresh
  // world for each order keeps records of one pass out of the other.
  for (bool west_first : {true, false}) {
    world_datast data;
    layered_world(data, 0);
    const region_detailsst *a = nullptr, *b = nullptr;
    if (west_first) {
      a = get_region_details(data, 1, 1, true, true);
      b = get_region_details(data, 2, 1, true, true);
    } else {
      b = get_region_details(data, 2, 1, true, true);
      a = get_region_details(data, 1, 1, true, true);
    }
    for (int32_t y = 0; y < 16; ++y)
      for (size_t k = 0; k < 2; ++k) {
        // Column 15 of the western square touches column 0 of the eastern one, so the east
        // openings of one are compared with the west openings of the other, layer by layer.
        const feature_layer_entryst *ea = a->feature_layers[15][y][k], *eb = b->feature_layers[0][y][k];
        EXPECT_EQ(ea->global_feature, eb->global_feature);
        EXPECT_EQ(ea->open_e_from, eb->open_w_from) << y;
        EXPECT_EQ(ea->open_e_to, eb->open_w_to) << y;
        EXPECT_EQ(ea->depth_e_from, eb->depth_w_from) << y;
      }
  }
}

TEST(RegionDetailsLayers, WaterFloodsItsShareAndSitesMarkTheirTiles)
{
  world_datast data;
  layered_world(data, 1);
  auto *site = new world_sitest();
  site->type = 8;
  site->pos_x = 1, site->pos_y = 1;
  // Site bounds count mid-level tiles over the whole map, 16 to a square. Square (1, 1) starts at
  // 16, so x 14 to 18 becomes -2 to 2 and is cut to 0 to 2, while y 20 to 21 becomes 4 to 5.
  site->global_x1 = 14, site->global_x2 = 18, site->global_y1 = 20, site->global_y2 = 21;
  data.sites.push_back(site);
  const region_detailsst *r = get_region_details(data, 1, 1, true, true);
  // Only the cavern, entry 0, is counted; -30000 stands for no liquid. One percent of 256 is 2.56,
  // which is cut down to 2.
  int32_t wet = 0;
  for (auto &column : r->feature_layers)
    for (auto &entries : column)
      if (entries[0]->liquid_z != -30000) ++wet;
  EXPECT_EQ(wet, 2) << "256 tiles at 1 percent";
  for (int32_t x = 0; x < 16; ++x)
    for (int32_t y = 0; y < 16; ++y) {
      const bool inside = x <= 2 && y >= 4 && y <= 5;
      EXPECT_EQ((r->tile_flags[x][y] & MID_TILE_IN_SITE) != 0, inside) << x << ' ' << y;
    }
}

}  // namespace

// Puts a third layer into the feature block at one corner and one edge midpoint, then checks that
// the record takes those two tiles from the block while the centre stays with layer 0.
TEST(RegionDetailsLayers, CornersAndMidpointsComeFromTheFeatureBlock)
{
  world_datast data;
  layered_world(data, 0);
  auto *other = new world_underground_regionst();
  other->id = 2;
  other->depth = 0;
  other->square_x = {1};
  other->square_y = {1};
  other->square_min_z = {50};
  other->square_max_z = {55};
  data.underground_regions.push_back(other);
  chunk_index_entryst &group = *data.chunk_index[0][0];
  // The block has to be loaded before it can be edited, and edited before get_region_details,
  // which reads it while making the record.
  load_feature_file(data, group);
  ASSERT_TRUE(group.block);
  // Square (1, 1): its north-west corner and its west midpoint at layer 0;
  // square (2, 1)'s north-west corner is the east end of (1, 1)'s north edge.
  group.block->corner_layers[feature_blockst::layer_index(1, 1, 0)] = {2, 0};
  group.block->x_edge_layers[feature_blockst::layer_index(1, 1, 0)] = {2, 0};
  const region_detailsst *r = get_region_details(data, 1, 1, true, true);
  const feature_layer_entryst *corner = r->feature_layers[0][0][0];
  EXPECT_EQ(corner->global_feature, 2);
  EXPECT_EQ(corner->z_bottom, 50);
  // Tile (0, 8) is halfway down the west edge, where the x_edge_layers entry applies.
  EXPECT_EQ(r->feature_layers[0][8][0]->global_feature, 2);
  EXPECT_EQ(r->feature_layers[8][8][0]->global_feature, 0) << "the centre keeps the square's own layer";
}

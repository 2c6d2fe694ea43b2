// The graphics-mode world map: the window and its shift, the edge blending
// with its shore lines and variant bits, the water refinement, rivers,
// mouths and lakes, roads, site markers and the drawn-style picker.
#include <gtest/gtest.h>

#include <memory>

#include "defs/geology_vocab.h"
#include "history/world_site.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "worldgen/graphic_world_map.h"
#include "worldgen/graphic_world_map_edges.h"
#include "worldgen/graphic_world_map_water.h"
#include "worldgen/map_draw_params.h"
#include "worldgen/world_constructions.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"
#include "worldgen/world_map_area.h"

namespace {

constexpr int32_t GRASS = 3, TUNDRA = 22, WATER = 35, DEEP = 36, GLACIER = 27;

// Every test fills the texture slots it reads with numbers of its own and
// gets the table back as it was.
class GraphicWorldMap : public ::testing::Test {
protected:
  std::unique_ptr<texture_index_tablest> saved = std::make_unique<texture_index_tablest>(gps.texture_indices);
  void TearDown() override { gps.texture_indices = *saved; }

  static int32_t &token(const char *name, int32_t variant = 0)
  {
    const texture_tokenst *t = find_texture_token(name);
    EXPECT_NE(t, nullptr) << name;
    static int32_t none = 0;
    return t ? gps.texture_indices.slot[t->first + variant] : none;
  }
  // Edge textures: 1000 x group + shape, variant 0; the shore lines likewise.
  static void fill_edges()
  {
    for (int32_t group = 0; group < 34; ++group)
      for (int32_t shape = 1; shape <= 37; ++shape)
        gps.texture_indices.slot[edge_tile_slot(group, shape, 0)] = 1000 * group + shape;
  }
  static int32_t edge_texture(int32_t terrain_class, int32_t shape)
  {
    return 1000 * edge_group_of_class(terrain_class) + shape;
  }
};

// A world whose squares' classes are written straight into a buffer of the
// same size, then blended.
struct class_gridst {
  world_datast data;
  world_layer_bufferst buffer;
  class_gridst(int32_t w, int32_t h, int32_t fill)
  {
    data.allocate(w, h);
    buffer.resize_tiles(w, h);
    for (int32_t i = 0; i < w * h; ++i) buffer.scratch[0][i] = fill;
  }
  void set(int32_t x, int32_t y, int32_t cls) { buffer.scratch[0][y * buffer.columns + x] = cls; }
  int32_t edge(int32_t x, int32_t y, int32_t n) const { return buffer.edge[n][y * buffer.columns + x]; }
  int32_t beach(int32_t x, int32_t y, int32_t n) const { return buffer.edge_beach[n][y * buffer.columns + x]; }
  void blend() { blend_world_map_edges(data, buffer, 0, 0); }
};

TEST_F(GraphicWorldMap, EdgeTokensSitInTheTileTable)
{
  // The table is laid out group by group, shape by shape, five variants each.
  const texture_tokenst *tundra = find_texture_token("WORLD_EDGE_TUNDRA_STRAIGHT_N");
  const texture_tokenst *surround = find_texture_token("WORLD_EDGE_GRASS_TEMP_SURROUND");
  const texture_tokenst *line = find_texture_token("WORLD_EDGE_BEACH_LINE_THINNING_E_S");
  ASSERT_TRUE(tundra && surround && line);
  EXPECT_EQ(tundra->first, edge_tile_slot(edge_group_of_class(TUNDRA), 1, 0));
  EXPECT_EQ(surround->first, edge_tile_slot(edge_group_of_class(GRASS), 17, 0));
  EXPECT_EQ(line->first, edge_tile_slot(EDGE_GROUP_BEACH_LINE, 37, 0));
  EXPECT_EQ(find_texture_token("WORLD_EDGE_WATER_GOOD_STRAIGHT_N")->first, edge_tile_slot(edge_group_of_class(33), 1, 0));
  EXPECT_EQ(find_texture_token("WORLD_EDGE_GLACIER_GOODSAV_STRAIGHT_N")->first,
            edge_tile_slot(edge_group_of_class(25), 1, 0));
  EXPECT_EQ(edge_group_of_class(DEEP), -1);
  EXPECT_EQ(edge_group_of_class(28), -1);
}

TEST_F(GraphicWorldMap, LoneGrasslandInTundra)
{
  fill_edges();
  class_gridst g(5, 5, TUNDRA);
  g.set(2, 2, GRASS);
  g.blend();
  EXPECT_EQ(g.edge(2, 1, 0), edge_texture(GRASS, 2));  // STRAIGHT_S above
  EXPECT_EQ(g.edge(2, 3, 0), edge_texture(GRASS, 1));  // STRAIGHT_N below
  EXPECT_EQ(g.edge(1, 2, 0), edge_texture(GRASS, 4));  // STRAIGHT_E to the left
  EXPECT_EQ(g.edge(3, 2, 0), edge_texture(GRASS, 3));  // STRAIGHT_W to the right
  EXPECT_EQ(g.edge(1, 1, 0), edge_texture(GRASS, 12));
  EXPECT_EQ(g.edge(3, 1, 0), edge_texture(GRASS, 11));
  EXPECT_EQ(g.edge(1, 3, 0), edge_texture(GRASS, 10));
  EXPECT_EQ(g.edge(3, 3, 0), edge_texture(GRASS, 9));
  for (int32_t n = 0; n < 8; ++n) EXPECT_EQ(g.edge(2, 2, n), 0);
  EXPECT_EQ(g.edge(2, 1, 1), 0);  // one overlay each
  EXPECT_EQ(g.beach(2, 1, 0), 0);
}

TEST_F(GraphicWorldMap, SurroundAndThickCorner)
{
  fill_edges();
  class_gridst surround(3, 3, GRASS);
  surround.set(1, 1, TUNDRA);
  surround.blend();
  EXPECT_EQ(surround.edge(1, 1, 0), edge_texture(GRASS, 17));
  EXPECT_EQ(surround.edge(1, 1, 1), 0);

  class_gridst corner(3, 3, TUNDRA);
  corner.set(1, 0, GRASS);
  corner.set(0, 1, GRASS);
  corner.blend();
  EXPECT_EQ(corner.buffer.scratch[1][1 * 3 + 1], 5);  // north slot: THICK_CORNER_NW
  EXPECT_EQ(corner.buffer.scratch[3][1 * 3 + 1], 0);  // west slot: nothing
  EXPECT_EQ(corner.edge(1, 1, 0), edge_texture(GRASS, 5));
}

TEST_F(GraphicWorldMap, ShoreLinesUnderWaterOverlays)
{
  fill_edges();
  class_gridst g(3, 1, WATER);
  g.set(0, 0, GRASS);
  g.set(2, 0, GLACIER);
  g.blend();
  // The water cell: grass from the west with its beach line, the glacier from
  // the east without; lower class first.
  EXPECT_EQ(g.edge(1, 0, 0), edge_texture(GRASS, 3));
  EXPECT_EQ(g.beach(1, 0, 0), 1000 * EDGE_GROUP_BEACH_LINE + 3);
  EXPECT_EQ(g.edge(1, 0, 1), edge_texture(GLACIER, 4));
  EXPECT_EQ(g.beach(1, 0, 1), 0);

  class_gridst deep(2, 1, DEEP);
  deep.set(1, 0, WATER);
  deep.blend();
  EXPECT_EQ(deep.edge(0, 0, 0), edge_texture(WATER, 4));
  EXPECT_EQ(deep.beach(0, 0, 0), 0);
  EXPECT_EQ(deep.edge(1, 0, 0), 0);  // deep ocean never spills
}

TEST_F(GraphicWorldMap, VariantBitsAndClipAndWorldEdge)
{
  fill_edges();
  gps.texture_indices.slot[edge_tile_slot(edge_group_of_class(GRASS), 2, 2)] = 77;
  class_gridst g(3, 3, TUNDRA);
  g.set(1, 2, GRASS);
  g.data.square_variants.assign(9, 0);
  g.data.square_variants[1 * 3 + 1] = uint16_t(2 << 6);  // south: variant 2
  g.data.square_variants[0 * 3 + 2] = uint16_t(5 << 12);  // (0, 2) east: none
  g.blend();
  EXPECT_EQ(g.edge(1, 1, 0), 77);
  EXPECT_EQ(g.edge(0, 2, 0), 0);

  // A neighbour past the clip counts as the cell's own class.
  class_gridst clipped(3, 1, TUNDRA);
  clipped.set(0, 0, GRASS);
  clipped.buffer.clip_left = 1;
  clipped.blend();
  EXPECT_EQ(clipped.edge(1, 0, 0), 0);
}

TEST_F(GraphicWorldMap, WaterShoreThinsAtItsCorner)
{
  fill_edges();
  // Land above the first two water cells; the third water cell's north-west
  // corner and the middle cell's straight edge join.
  class_gridst g(3, 2, WATER);
  g.set(0, 0, GRASS);
  g.set(1, 0, GRASS);
  g.blend();
  EXPECT_EQ(g.edge(1, 1, 0), edge_texture(GRASS, 30));  // THINNING_N_W
  EXPECT_EQ(g.edge(2, 1, 0), edge_texture(GRASS, 18));  // THIN_CORNER_TRANSITION_NW_N
}

// A sea world: deep ocean everywhere.
struct sea_worldst {
  world_datast data;
  explicit sea_worldst(int32_t w, int32_t h)
  {
    data.allocate(w, h);
    for (int32_t x = 0; x < w; ++x)
      for (int32_t y = 0; y < h; ++y) {
        data.value(x, y, WORLD_SQUARE_ELEVATION) = 60;
        data.value(x, y, WORLD_SQUARE_TEMPERATURE) = 10;
        data.value(x, y, WORLD_SQUARE_EVILNESS) = 50;
      }
  }
};

TEST_F(GraphicWorldMap, WindowShiftAndWorldEdge)
{
  for (int32_t v = 0; v < 25; ++v) gps.texture_indices.slot[TS_OCEAN_DEEP + v] = 500 + v;
  sea_worldst world(10, 10);
  world_layer_bufferst buffer;
  buffer.resize_tiles(100, 5);
  draw_world_map(world.data, &buffer, 5, 2, WORLD_MAP_VIEW_GENERATING, -1, false, nullptr, 20);
  // x0 = 5 - 50 - 20 = -65: square 5 lands in cell 70, the world spans
  // cells 65 to 74, and the cells beyond stay empty.
  EXPECT_NE(buffer.base[2 * 100 + 70], 0);
  EXPECT_EQ(buffer.scratch[0][2 * 100 + 70], DEEP);
  EXPECT_NE(buffer.base[0 * 100 + 65], 0);
  EXPECT_EQ(buffer.base[2 * 100 + 64], 0);
  EXPECT_EQ(buffer.base[2 * 100 + 75], 0);
  EXPECT_EQ(buffer.scratch[0][2 * 100 + 75], 0);
  const int32_t drawn = buffer.base[2 * 100 + 70];
  draw_world_map(world.data, &buffer, 6, 2, WORLD_MAP_VIEW_GENERATING, -1, false, nullptr, 20);
  EXPECT_EQ(buffer.base[2 * 100 + 69], drawn);  // the pick follows the square, not the cell
  draw_world_map(world.data, nullptr, 5, 2, WORLD_MAP_VIEW_GENERATING, -1, false, nullptr, 20);
}

TEST_F(GraphicWorldMap, DrawnVariantPick)
{
  world_layer_bufferst buffer;
  buffer.resize_tiles(4, 1);
  std::vector<int32_t> &hills = gps.texture_indices.list[int32_t(TL_MAP_DRAWN) + MAP_DRAWN_KIND_HILLS];
  hills = {41};
  buffer.set_cursor(0, 0);
  set_drawn_variant(buffer, MAP_DRAWN_KIND_HILLS, 3, 4);
  EXPECT_EQ(buffer.fixed[WORLD_DRAWN][0], 41);
  hills = {41, 42, 43};
  int32_t first[4] = {};
  for (int32_t x = 0; x < 4; ++x) {
    buffer.set_cursor(0, x);
    set_drawn_variant(buffer, MAP_DRAWN_KIND_HILLS, x, 9);
    first[x] = buffer.fixed[WORLD_DRAWN][x];
    set_drawn_variant(buffer, MAP_DRAWN_KIND_HILLS, x, 9);
    EXPECT_EQ(buffer.fixed[WORLD_DRAWN][x], first[x]);
  }
  gps.texture_indices.list[TL_MAP_DRAWN] = {7};
  buffer.set_cursor(0, 1);
  set_drawn_variant(buffer, MAP_DRAWN_KIND_BACKGROUND, 1, 1);
  EXPECT_EQ(buffer.base[1], 7);
  gps.texture_indices.list[int32_t(TL_MAP_DRAWN) + MAP_DRAWN_KIND_GLACIER].clear();
  set_drawn_variant(buffer, MAP_DRAWN_KIND_GLACIER, 1, 1);
  EXPECT_EQ(buffer.fixed[WORLD_DRAWN][1], first[1]);
  buffer.set_cursor(0, 9);  // outside: nothing written
  set_drawn_variant(buffer, MAP_DRAWN_KIND_HILLS, 1, 1);
}

// Land squares (x, y) with rivers added by path.
struct river_worldst {
  world_datast data;
  river_worldst(int32_t w, int32_t h)
  {
    data.allocate(w, h);
    for (int32_t x = 0; x < w; ++x)
      for (int32_t y = 0; y < h; ++y) {
        data.value(x, y, WORLD_SQUARE_ELEVATION) = 120;
        data.value(x, y, WORLD_SQUARE_TEMPERATURE) = 20;
      }
  }
  void river(std::initializer_list<std::pair<int16_t, int16_t>> path, int32_t flow)
  {
    auto *r = new world_riverst();
    for (auto [x, y] : path) {
      r->path_x.push_back(x);
      r->path_y.push_back(y);
      r->flow.push_back(flow);
      data.square(x, y).flags.set_flag(WORLD_SQUARE_HAS_RIVER);
    }
    data.rivers.push_back(r);
  }
  void link(int32_t x, int32_t y, int32_t bit) { data.square(x, y).flags.set_flag(bit); }
  void lake(int32_t x, int32_t y)
  {
    data.square(x, y).flags.set_flag(WORLD_SQUARE_IS_LAKE);
    data.value(x, y, WORLD_SQUARE_EVILNESS) = 50;
  }
};

TEST_F(GraphicWorldMap, RiverPiecesAndMouths)
{
  token("RIVER_N") = 11;
  token("RIVER_NS", 0) = 12;
  for (int32_t v = 1; v < 5; ++v) token("RIVER_NS", v) = 12;
  token("RIVER_0") = 13;
  token("RIVER_MOUTH_NARROW_N") = 21;
  token("RIVER_MAJOR_MOUTH_NARROW_S") = 22;
  world_layer_bufferst buffer;
  buffer.resize_tiles(1, 1);
  buffer.set_cursor(0, 0);

  // Into a lake to the north, and out of the square to the east into a river
  // too small to show: only the north connection stays.
  river_worldst w(3, 3);
  w.lake(1, 0);
  w.river({{1, 1}}, 1500);
  w.river({{2, 1}}, 800);
  w.link(1, 1, WORLD_SQUARE_RIVER_NORTH);
  w.link(1, 1, WORLD_SQUARE_RIVER_EAST);
  draw_world_river(w.data, buffer, 1, 1, false);
  EXPECT_EQ(buffer.fixed[WORLD_RIVER][0], 11);

  // The whole drawing finds the same piece while the squares have no index.
  world_layer_bufferst window;
  window.resize_tiles(3, 3);
  ASSERT_TRUE(w.data.chunk_index.empty());
  draw_world_map(w.data, &window, 1, 1, WORLD_MAP_VIEW_FINISHED, -1, false, nullptr, 0);
  EXPECT_EQ(window.fixed[WORLD_RIVER][1 * 3 + 1], 11);
  draw_world_map(w.data, &window, 1, 1, WORLD_MAP_VIEW_GENERATING, -1, true, nullptr, 0);
  EXPECT_EQ(window.fixed[WORLD_RIVER][1 * 3 + 1], 0);  // no rivers in the early phase

  river_worldst small(3, 3);
  small.river({{1, 1}}, 999);
  small.link(1, 1, WORLD_SQUARE_RIVER_NORTH);
  buffer.clear();
  draw_world_river(small.data, buffer, 1, 1, false);
  EXPECT_EQ(buffer.fixed[WORLD_RIVER][0], 0);

  // A lake fed from the north and the west alike keeps the north.
  river_worldst fed(3, 3);
  fed.lake(1, 1);
  fed.river({{1, 0}}, 1500);
  fed.river({{0, 1}}, 1500);
  fed.link(1, 0, WORLD_SQUARE_RIVER_SOUTH);
  fed.link(0, 1, WORLD_SQUARE_RIVER_EAST);
  draw_world_river(fed.data, buffer, 1, 1, false);
  EXPECT_EQ(buffer.fixed[WORLD_RIVER][0], 21);

  river_worldst major(3, 3);
  major.lake(1, 1);
  major.river({{1, 2}}, 25000);
  major.link(1, 2, WORLD_SQUARE_RIVER_NORTH);
  draw_world_river(major.data, buffer, 1, 1, false);
  EXPECT_EQ(buffer.fixed[WORLD_RIVER][0], 22);
}

TEST_F(GraphicWorldMap, LakeTilesByFlavour)
{
  for (int32_t v = 0; v < 5; ++v) {
    gps.texture_indices.slot[TS_LAKE_GOODSAV + v] = 60;
    gps.texture_indices.slot[TS_LAKE + v] = 61;
  }
  river_worldst w(1, 1);
  world_layer_bufferst buffer;
  buffer.resize_tiles(1, 1);
  buffer.set_cursor(0, 0);
  buffer.set_sprite_c(99);
  w.data.value(0, 0, WORLD_SQUARE_EVILNESS) = 32;
  w.data.value(0, 0, WORLD_SQUARE_SAVAGERY) = 66;
  draw_world_lake(w.data, buffer, 0, 0, false);
  EXPECT_EQ(buffer.base[0], 60);
  EXPECT_EQ(buffer.scratch[0][0], 33);
  EXPECT_EQ(buffer.fixed[WORLD_SPRITE_C][0], 0);
  w.data.value(0, 0, WORLD_SQUARE_EVILNESS) = 33;
  draw_world_lake(w.data, buffer, 0, 0, false);
  EXPECT_EQ(buffer.base[0], 61);
  EXPECT_EQ(buffer.scratch[0][0], 35);
}

struct road_worldst {
  world_datast data;
  road_worldst()
  {
    data.allocate(5, 5);
    data.constructions = std::make_unique<world_constructionsst>();
    data.constructions->make_construction_grid(5, 5);
  }
  void road(int32_t id, std::initializer_list<std::pair<int16_t, int16_t>> path, int16_t mat_type = -1,
            int32_t mat_index = -1, int16_t kind = WORLD_CONSTRUCTION_ROAD)
  {
    world_constructionst *c = make_world_construction(kind).release();
    c->id = id;
    ASSERT_TRUE(data.constructions->insert_world_construction(c));
    for (auto [x, y] : path) {
      world_construction_squarest *s = make_world_construction_square(kind).release();
      s->x = x;
      s->y = y;
      s->construction_id = id;
      s->mat_type = mat_type;
      s->mat_index = mat_index;
      data.constructions->cell_of(x, y)->push_back(s);
      c->construction_squares.push_back(s);
      c->square_x.push_back(x);
      c->square_y.push_back(y);
    }
  }
  int32_t draw(int32_t x, int32_t y, bool drawn = false)
  {
    world_layer_bufferst buffer;
    buffer.resize_tiles(1, 1);
    buffer.set_cursor(0, 0);
    if (!draw_world_road(data, buffer, x, y, drawn)) return -1;
    return drawn ? buffer.fixed[WORLD_DRAWN][0] : buffer.fixed[WORLD_ROAD][0];
  }
};

TEST_F(GraphicWorldMap, RoadPieces)
{
  token("ROAD_DIRT_NS") = 31;
  token("ROAD_DIRT_0") = 32;
  token("ROAD_DIRT_NSWE") = 33;
  token("ROAD_PAVED_NSWE") = 34;
  gps.texture_indices.list[int32_t(TL_MAP_DRAWN) + MAP_DRAWN_KIND_ROAD_FIRST + 13] = {35};  // ROAD_W

  road_worldst through;
  through.road(1, {{2, 1}, {2, 2}, {2, 3}});
  EXPECT_EQ(through.draw(2, 2), 31);
  EXPECT_EQ(through.draw(2, 1), 32);  // a road end
  EXPECT_EQ(through.draw(0, 0), -1);

  road_worldst end;
  end.road(1, {{1, 2}, {2, 2}});
  EXPECT_EQ(end.draw(2, 2, true), 35);

  road_worldst crossing;
  crossing.road(1, {{2, 1}, {2, 2}, {2, 3}});
  crossing.road(2, {{1, 2}, {2, 2}, {3, 2}}, 0, 5);
  EXPECT_EQ(crossing.draw(2, 2), 34);  // one paved road paves the square

  road_worldst others;
  others.road(1, {{2, 1}, {2, 2}}, -1, -1, WORLD_CONSTRUCTION_TUNNEL);
  others.road(2, {{2, 3}});
  world_construction_squarest *orphan = make_world_construction_square(WORLD_CONSTRUCTION_ROAD).release();
  orphan->x = orphan->y = 2;
  orphan->construction_id = 9;  // no such construction
  others.data.constructions->cell_of(2, 2)->push_back(orphan);
  EXPECT_EQ(others.draw(2, 2), -1);

  EXPECT_EQ(find_xy_index(3, 4, {1, 3, 3}, {2, 4, 4}), 1);
  EXPECT_EQ(find_xy_index(3, 5, {1, 3, 3}, {2, 4, 4}), -1);
}

TEST_F(GraphicWorldMap, TownMarkersByPopulation)
{
  token("SITE_CITY_1") = 51;
  token("SITE_CITY_2") = 52;
  token("SITE_RUIN_CITY") = 53;
  token("ELEVATION_INDICATOR") = 54;
  token("MAP_CURSOR") = 55;
  world_sitest town;
  town.id = 8;
  town.type = 5;
  town.flags = WORLD_SITE_LARGER_FORM;
  town.population_entries.push_back({});
  town.population_entries.back().count = 5000;
  map_population_overridest counts;
  counts.site_ids = {8};
  map_draw_paramst view;
  view.population_override = &counts;
  view.flags = MAP_DRAW_POPULATION_OVERRIDE;
  world_layer_bufferst buffer;
  buffer.resize_tiles(1, 1);
  buffer.set_cursor(0, 0);
  const auto drawn_with = [&](int32_t population) {
    counts.populations = {population};
    draw_site_marker_at_tick(town, buffer, false, -1, 2, &view, 7500);
    return buffer.fixed[WORLD_DRAWN][0];
  };
  EXPECT_EQ(drawn_with(999), 51);
  EXPECT_EQ(drawn_with(1000), 52);
  // No owner: a ruin whatever its people; an override listing the site past
  // its populations changes nothing.
  counts.populations.clear();
  draw_site_marker_at_tick(town, buffer, false, -1, 2, &view, 7500);
  EXPECT_EQ(buffer.fixed[WORLD_DRAWN][0], 53);
  EXPECT_EQ(buffer.fixed[WORLD_MARKER][0], 0);
  view.blink_site_id = 8;
  draw_site_marker_at_tick(town, buffer, false, -1, 2, &view, 7499);
  EXPECT_EQ(buffer.fixed[WORLD_MARKER][0], 55);

  world_sitest location;
  location.type = 6;
  draw_site_marker_at_tick(location, buffer, false, -1, 2, nullptr, 0);
  EXPECT_EQ(buffer.fixed[WORLD_DRAWN][0], 54);
}

TEST_F(GraphicWorldMap, SitesFilteredByTheOverride)
{
  token("SITE_CAMP") = 61;
  for (int32_t v = 0; v < 25; ++v) gps.texture_indices.slot[TS_OCEAN_DEEP + v] = 500 + v;
  sea_worldst world(3, 3);
  auto *camp = new world_sitest();
  camp->id = 4;
  camp->type = 9;
  camp->pos_x = camp->pos_y = 1;
  world.data.sites.push_back(camp);
  world.data.square(1, 1).flags.set_flag(WORLD_SQUARE_HAS_SITE);
  world_layer_bufferst buffer;
  buffer.resize_tiles(3, 3);
  draw_world_map(world.data, &buffer, 1, 1, WORLD_MAP_VIEW_FINISHED, -1, false, nullptr, 0);
  EXPECT_EQ(buffer.fixed[WORLD_DRAWN][4], 61);
  EXPECT_NE(buffer.base[4], 0);
  map_population_overridest others;
  others.site_ids = {5};
  map_draw_paramst view;
  view.population_override = &others;
  view.flags = MAP_DRAW_POPULATION_OVERRIDE;
  draw_world_map(world.data, &buffer, 1, 1, WORLD_MAP_VIEW_FINISHED, -1, false, &view, 0);
  EXPECT_EQ(buffer.fixed[WORLD_DRAWN][4], 0);
  EXPECT_NE(buffer.base[4], 0);  // the square still gets its terrain
}

TEST_F(GraphicWorldMap, PeaksAndVolcanoesOverTheirNeighbours)
{
  // Nine pieces a variant, eight variants a flavour: piece q of every
  // variant of the two pictures gets its own number.
  const auto fill = [](int32_t picture, int32_t base) {
    for (int32_t i = 0; i < 5 * 8 * 9; ++i)
      gps.texture_indices.slot[TS_WORLD_FEATURE_PIECES + picture * 5 * 8 * 9 + i] = base + i;
  };
  fill(0, 10000);  // the mountain peaks
  fill(1, 20000);  // the volcanoes
  river_worldst w(3, 3);
  w.data.value(1, 1, WORLD_SQUARE_EVILNESS) = 70;
  w.data.value(1, 1, WORLD_SQUARE_SAVAGERY) = 80;
  world_layer_bufferst buffer;
  buffer.resize_tiles(3, 3);
  buffer.set_cursor(1, 1);
  draw_world_peak(w.data, buffer, 1, 1, false);
  // The evil and savage peak: pieces come in row order from the north-west.
  const int32_t nw = buffer.fixed[WORLD_SPRITE_NW][0];
  ASSERT_GE(nw, 10000);
  ASSERT_LT(nw, 20000);
  EXPECT_EQ((nw - 10000) / (8 * 9), 2);  // plain, evil, evil and savage
  EXPECT_EQ(buffer.fixed[WORLD_SPRITE_C][4], nw + 4);
  EXPECT_EQ(buffer.fixed[WORLD_SPRITE_SE][8], nw + 8);
  EXPECT_EQ(buffer.cursor_row, 1);
  EXPECT_EQ(buffer.cursor_column, 1);

  for (bool volcano : {false, true}) {
    auto *peak = new mountain_peakst();
    peak->x = peak->y = 1;
    if (volcano) peak->flags.set_flag(0);
    w.data.mountain_peaks.push_back(peak);
  }
  buffer.set_cursor(0, 0);  // the first column and row: the west and north pieces drop
  draw_world_peak(w.data, buffer, 1, 1, false);
  EXPECT_GE(buffer.fixed[WORLD_SPRITE_C][0], 20000);
  EXPECT_GE(buffer.fixed[WORLD_SPRITE_SE][4], 20000);
}

}  // namespace

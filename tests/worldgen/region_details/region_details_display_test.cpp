// The mid-level map of one world square: road and tunnel links, rivers in
// the travel map's mode, what that mode leaves undrawn, and the blinking mark
// of tiles outside the world.

#include <gtest/gtest.h>

#include <memory>

#include "defs/d_init.h"
#include "render/support/screen_fixture.h"
#include "world/world.h"
#include "worldgen/world_gen_params.h"
#include "ui/support/grid_reading.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/region_details/region_details_display.h"
#include "history/world_site.h"
#include "worldgen/world_constructions.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// A 5 x 5 grassland with a river down column 2; the record of square (2, 2)
// has no river crossings until a test adds them.
struct display_world {
  world_datast data;
  region_detailsst details;

  display_world()
  {
    data.allocate(5, 5);
    for (int32_t x = 0; x < 5; ++x)
      for (int32_t y = 0; y < 5; ++y) {
        int16_t *v = data.square(x, y).values;
        v[WORLD_SQUARE_ELEVATION] = 120;
        v[WORLD_SQUARE_RAINFALL] = 40;
        v[WORLD_SQUARE_VEGETATION] = 40;
        v[WORLD_SQUARE_TEMPERATURE] = 20;
        v[WORLD_SQUARE_EVILNESS] = 50;
        v[WORLD_SQUARE_DRAINAGE] = 50;
      }
    auto *river = new world_riverst();
    for (int16_t y = 0; y < 5; ++y) {
      river->path_x.push_back(2);
      river->path_y.push_back(y);
      // path_x, path_y and flow run in parallel, so each step of the river adds one value to all
      // three.
      river->flow.push_back(5000);
      data.square(2, y).flags.set_flag(WORLD_SQUARE_HAS_RIVER);
    }
    river->end_x = 2;
    // The path ends at row 4, and an end of 5 lies one past the last row, so the river runs off
    // the south side of the world.
    river->end_y = 5;
    data.rivers.push_back(river);
    data.rebuild_square_index(false);
    details.pos_x = 2;
    details.pos_y = 2;
    // -30000 stands for an edge no river crosses. A test adds a crossing by writing a real start
    // position over it.
    for (auto &column : details.river_y_start)
      for (int16_t &v : column) v = -30000;
    for (auto &column : details.river_x_start)
      for (int16_t &v : column) v = -30000;
    for (auto &column : details.elevation)
      for (int16_t &v : column) v = 120;
  }

  // A construction square of the kind on this square over the tiles given.
  void add_construction(int16_t kind, std::initializer_list<std::pair<int16_t, int16_t>> tiles)
  {
    // The container and its grid are made on the first call only, so further calls add to the same
    // cell instead of wiping it.
    if (!data.constructions) data.constructions = std::make_unique<world_constructionsst>();
    if (!data.constructions->has_grid()) data.constructions->make_construction_grid(5, 5);
    world_construction_squarest *square = make_world_construction_square(kind).release();
    square->x = 2;
    square->y = 2;
    for (const auto &tile : tiles) {
      square->tile_x.push_back(tile.first);
      square->tile_y.push_back(tile.second);
    }
    // The new square goes to the end of the cell's list, which lets a test reach the one it just
    // added through back().
    data.constructions->cell_of(2, 2)->push_back(square);
  }
};

// Fills the screen with dots so that a tile the drawing skipped can be told from one it drew. A
// scoped_screen must already be in place.
void blank_screen()
{
  gps.clear();
  for (int32_t x = 0; x < 20; ++x)
    for (int32_t y = 0; y < 20; ++y) {
      // The cursor takes the row first, while seen_char takes x first.
      gps.set_cursor(y, x);
      gps.put_char('.', 1);
    }
}

TEST(RegionDetailsDisplay, BoxCharactersFollowTheLinks)
{
  // The links are listed north, south, east, west, with east before west. The codes are code page
  // 437 box characters, double lines first.
  struct link_case {
    bool n, s, e, w;
    uint8_t double_line, single_line;
  };
  // A line needs at least two links. A tile with one link or none gets the dot, 7, in both styles.
  const link_case cases[] = {
      {true, true, true, true, 206, 197}, {true, true, true, false, 204, 195}, {true, true, false, true, 185, 180},
      {true, true, false, false, 186, 179}, {true, false, true, true, 202, 193}, {true, false, true, false, 200, 192},
      {true, false, false, true, 188, 217}, {false, true, true, true, 203, 194}, {false, true, true, false, 201, 218},
      {false, true, false, true, 187, 191}, {false, false, true, true, 205, 196}, {true, false, false, false, 7, 7},
      {false, false, false, false, 7, 7},
  };
  for (const link_case &c : cases) {
    EXPECT_EQ(link_box_character(c.n, c.s, c.e, c.w, true), c.double_line);
    EXPECT_EQ(link_box_character(c.n, c.s, c.e, c.w, false), c.single_line);
  }
}

TEST(RegionDetailsDisplay, RoadsOnTheSurfaceAndTunnelsOnTheFirstLayer)
{
  scoped_screen screen(20, 20);
  // This local hides the global world inside the test; the global has to be written ::world.
  display_world world;
  // Tile (5, 5) comes from the west and goes on to the south.
  world.add_construction(WORLD_CONSTRUCTION_ROAD, {{4, 5}, {5, 5}, {5, 6}});
  // Road and tunnel cover the same tiles, so only the layer viewed can decide which is seen: west
  // and south linked give 191 in single lines for the road and 187 in double lines for the tunnel.
  world.add_construction(WORLD_CONSTRUCTION_TUNNEL, {{4, 5}, {5, 5}, {5, 6}});
  region_tiles_viewst view;
  // With the whole square drawn, tile (x, y) lands on screen cell (x, y), which the checks rely
  // on.
  view.whole_square = true;
  blank_screen();
  draw_region_details_tiles(world.data, world.details, view, nullptr, 0);
  EXPECT_EQ(seen_char(5, 5), 191);
  view.layer = 1;
  blank_screen();
  draw_region_details_tiles(world.data, world.details, view, nullptr, 0);
  EXPECT_EQ(seen_char(5, 5), 187);
}

TEST(RegionDetailsDisplay, RoadsTakeTheirMaterialsColourAndTunnelsShowOnTheWorldMapWhenAsked)
{
  scoped_screen screen(20, 20);
  display_world world;
  world.add_construction(WORLD_CONSTRUCTION_ROAD, {{4, 5}, {5, 5}});
  world.add_construction(WORLD_CONSTRUCTION_ROAD, {{4, 9}, {5, 9}});
  // back() is the second road, the one along row 9; the first keeps its default of no material.
  world.data.constructions->cell_of(2, 2)->back()->mat_type = 0;  // stone, drawn in its display colour
  world.add_construction(WORLD_CONSTRUCTION_TUNNEL, {{7, 8}, {8, 8}, {8, 9}});
  region_tiles_viewst view;
  view.whole_square = true;
  // Packs the three colour parts into one number, so a difference in any of them shows in a single
  // comparison.
  auto rgb = [](int32_t x, int32_t y) {
    const screen_cellst &c = scoped_screen::cell(x, y);
    return c.fg[0] + c.fg[1] * 256 + c.fg[2] * 65536;
  };
  blank_screen();
  draw_region_details_tiles(world.data, world.details, view, nullptr, 0);
  // Both cells are the east end of a two-tile road and have the same links, which leaves the
  // material as the difference.
  EXPECT_NE(rgb(5, 5), rgb(5, 9)) << "a road of no material is yellow";
  EXPECT_NE(seen_char(8, 8), 187) << "tunnels stay off the world map by default";

  // Both settings are global and would leak into later tests. The checks in between are EXPECT,
  // not ASSERT, so a failed one still reaches the lines that restore them.
  const int32_t saved_param = ::world.world_gen_params.show_embark_tunnel, saved_option = d_init.embark_tunnel;
  ::world.world_gen_params.show_embark_tunnel = 2;
  d_init.embark_tunnel = D_INIT_EMBARK_TUNNEL_ALWAYS;
  blank_screen();
  draw_region_details_tiles(world.data, world.details, view, nullptr, 0);
  EXPECT_EQ(seen_char(8, 8), 187);
  // The settings still ask for tunnels; the mode alone now keeps this one off the surface.
  view.mode = 20;
  blank_screen();
  draw_region_details_tiles(world.data, world.details, view, nullptr, 0);
  EXPECT_EQ(seen_char(8, 8), '.') << "only the world map shows them on the surface";
  ::world.world_gen_params.show_embark_tunnel = saved_param;
  d_init.embark_tunnel = saved_option;
}

TEST(RegionDetailsDisplay, ALayerViewDrawsEachTilesOwnEntry)
{
  scoped_screen screen(20, 20);
  display_world world;
  auto *cavern = new world_underground_regionst();
  // The entries added below carry global_feature 0, which is both the id of this region and its
  // place in the list.
  cavern->id = 0;
  cavern->feature_init = make_feature_init(FEATURE_SUBTERRANEAN_FROM_LAYER);
  world.data.underground_regions.push_back(cavern);
  auto entry_at = [&](int32_t x, int32_t y, int16_t layer, int16_t range, int16_t liquid) {
    auto *e = new feature_layer_entryst();
    e->global_feature = 0, e->layer_ref = layer, e->range_a = range, e->liquid_z = liquid;
    world.details.feature_layers[x][y].push_back(e);
  };
  // The three entries on layer 1 differ step by step. A range_a of 20 shows a cross, 197, and 60 a
  // full block, 219. The same 60 with a liquid level shows waves, 247, so liquid takes precedence
  // over the range.
  entry_at(1, 1, 1, 20, -30000);
  entry_at(2, 1, 1, 60, -30000);
  entry_at(3, 1, 1, 60, 0);
  entry_at(4, 1, 2, 60, -30000);  // another layer
  region_tiles_viewst view;
  view.whole_square = true;
  view.layer = 1;
  blank_screen();
  draw_region_details_tiles(world.data, world.details, view, nullptr, 0);
  EXPECT_EQ(seen_char(1, 1), 197);
  EXPECT_EQ(seen_char(2, 1), 219);
  EXPECT_EQ(seen_char(3, 1), 247);
  // The entry belongs to layer 2, so in a view of layer 1 the tile is not drawn at all and keeps
  // its dot.
  EXPECT_EQ(seen_char(4, 1), '.');
}

TEST(RegionDetailsDisplay, TravelModeDrawsRiversByWidthAndNothingElse)
{
  scoped_screen screen(20, 20);
  display_world world;
  // Each edge is stored once and shared by two tiles. The y arrays hold north edges, so this one
  // is also the south edge of (3, 2); the x arrays hold west edges, so the next is the west edge
  // of (4, 3).
  world.details.river_y_start[3][3] = 20;      // north edge of tile (3, 3)
  world.details.river_x_start[4][3] = 20;      // its east edge
  region_tiles_viewst view;
  view.whole_square = true;
  view.mode = 20;
  for (const bool wide : {true, false}) {
    // Value 4 in the tile's flags selects the wide form. North and east linked then give 200 in
    // double lines, otherwise 192 in single ones.
    world.details.tile_flags[3][3] = wide ? 4 : 0;
    blank_screen();
    draw_region_details_tiles(world.data, world.details, view, nullptr, 0);
    EXPECT_EQ(seen_char(3, 3), wide ? 200 : 192);
  }
  // Only the river tiles and their neighbours across the crossed edges are
  // drawn; every other tile keeps what was there.
  for (int32_t x = 0; x < 16; ++x)
    for (int32_t y = 0; y < 16; ++y) {
      // These are (3, 3) itself, (3, 2) across its north edge and (4, 3) across its east edge.
      const bool river = (x == 3 && (y == 3 || y == 2)) || (x == 4 && y == 3);
      if (!river) {
        EXPECT_EQ(seen_char(x, y), '.') << x << "," << y;
      }
    }
}

TEST(RegionDetailsDisplay, TilesOutsideTheWorldBlinkAnX)
{
  scoped_screen screen(20, 20);
  display_world world;
  world.details.pos_x = -1;
  region_tiles_viewst view;
  // Without whole_square the chosen tiles are drawn from the screen's corner, so tiles 2..3 land
  // on cells 0..1 and cell (2, 2) stays untouched.
  view.x_from = 2;
  view.x_to = 3;
  view.y_from = 2;
  view.y_to = 3;
  blank_screen();
  // The last argument drives the blinking. Both calls share the same thousand: 100 into it the X
  // shows, 600 into it nothing is drawn.
  draw_region_details_tiles(world.data, world.details, view, nullptr, 1000 + 100);
  EXPECT_EQ(seen_char(0, 0), 'X');
  EXPECT_EQ(seen_char(1, 1), 'X');
  EXPECT_EQ(seen_char(2, 2), '.') << "only the chosen tiles are drawn";
  blank_screen();
  draw_region_details_tiles(world.data, world.details, view, nullptr, 1000 + 600);
  EXPECT_EQ(seen_char(0, 0), '.');
}

TEST(RegionDetailsDisplay, SiteFootprintsBoxedAndDimmedOutsideTheSelection)
{
  scoped_screen screen(20, 20);
  display_world world;
  // Square (2, 2) starts at mid-level tile (32, 32).
  auto town = std::make_unique<world_sitest>();
  town->type = 5;
  // Footprints are given in world-wide mid-level tiles with both ends included. Taking off 2 * 16
  // = 32 leaves 1..3 each way, a three by three box with a single inner tile at (2, 2).
  town->global_x1 = 32 + 1, town->global_x2 = 32 + 3, town->global_y1 = 32 + 1, town->global_y2 = 32 + 3;
  auto near_spot = std::make_unique<world_sitest>();
  near_spot->type = 6;
  near_spot->global_x1 = near_spot->global_x2 = 32 + 4;
  near_spot->global_y1 = near_spot->global_y2 = 32 + 4;
  auto far_spot = std::make_unique<world_sitest>();
  far_spot->type = 6;
  far_spot->global_x1 = far_spot->global_x2 = 32 + 9;
  far_spot->global_y1 = far_spot->global_y2 = 32 + 9;
  auto odd = std::make_unique<world_sitest>();
  odd->type = 11;
  odd->global_x1 = odd->global_x2 = odd->global_y1 = odd->global_y2 = 32 + 12;
  // The list only borrows the sites. The unique_ptrs above own them and have to outlive both
  // drawings.
  std::vector<world_sitest *> sites = {town.get(), near_spot.get(), far_spot.get(), odd.get()};
  region_tiles_viewst view;
  view.whole_square = true;
  // As the whole square is drawn, this range does not limit what appears. It is the selection that
  // decides the colours: (4, 4) is inside it, (9, 9) is drawn but dimmed.
  view.x_from = 1, view.x_to = 4, view.y_from = 1, view.y_to = 4;
  blank_screen();
  draw_region_details_tiles(world.data, world.details, view, &sites, 0);
  EXPECT_EQ(seen_char(1, 1), 201);
  EXPECT_EQ(seen_char(3, 1), 187);
  EXPECT_EQ(seen_char(1, 3), 200);
  EXPECT_EQ(seen_char(3, 3), 188);
  EXPECT_EQ(seen_char(2, 1), 205);
  EXPECT_EQ(seen_char(1, 2), 186);
  EXPECT_EQ(seen_char(2, 2), 35);
  EXPECT_EQ(seen_char(4, 4), 88);
  EXPECT_EQ(seen_char(9, 9), 88);
  EXPECT_NE(seen_char(12, 12), 7) << "types above 10 are not drawn";
  const screen_cellst &inside = scoped_screen::cell(4, 4), &outside = scoped_screen::cell(9, 9);
  EXPECT_NE(inside.fg[0] + inside.fg[1] * 256 + inside.fg[2] * 65536,
            outside.fg[0] + outside.fg[1] * 256 + outside.fg[2] * 65536)
      << "the site outside the selection takes its dimmed colour";
  // Without the whole square every footprint is dimmed.
  view.whole_square = false;
  // The range now takes in every tile, including (4, 4), so its dimmed colour comes from
  // whole_square being off and not from its position. Starting at 0 also keeps tile and screen
  // coordinates equal.
  view.x_from = 0, view.x_to = 15, view.y_from = 0, view.y_to = 15;
  blank_screen();
  draw_region_details_tiles(world.data, world.details, view, &sites, 0);
  const screen_cellst &dimmed = scoped_screen::cell(4, 4);
  EXPECT_EQ(dimmed.fg[0] + dimmed.fg[1] * 256 + dimmed.fg[2] * 65536,
            outside.fg[0] + outside.fg[1] * 256 + outside.fg[2] * 65536);
}

}  // namespace

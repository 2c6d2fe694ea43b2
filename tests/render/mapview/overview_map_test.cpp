// The overview of one level: the tile colours and pixel blocks of the
// graphics picture with the view outline, the text cells' categories, and the
// panel in both modes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "core/enabler.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/side_menu_columns.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "render/mapview/overview_map.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"
#include "render/textures.h"
#include "world/support/local_map.h"

namespace {

class overview_map_test : public local_map_test {
protected:
  scoped_screen screen_{80, 25, true};
  textures table_;
  ::textures *saved_table_ = enabler.textures;
  std::shared_ptr<renderer> saved_renderer_ = enabler.renderer;
  int32_t saved_scroll_[3] = {scrollx, scrolly, scrollz};
  uint8_t saved_request_ = game.view_refresh_request;
  int8_t saved_position_ = menuposition[1];
  uint8_t saved_paused_ = paused;
  map_layer_bufferst *saved_buffer_ = gps.map_layer_buffer[0];
  overview_mapst overview_;

  overview_map_test() {
    enabler.textures = &table_;
    enabler.renderer = nullptr;
    table_.add_blank_surface(1, 1);  // index 0 means no texture
    gps.map_layer_buffer[0] = nullptr;
    scrollx = scrolly = scrollz = 0;
  }
  ~overview_map_test() override {
    enabler.textures = saved_table_;
    enabler.renderer = saved_renderer_;
    gps.map_layer_buffer[0] = saved_buffer_;
    scrollx = saved_scroll_[0];
    scrolly = saved_scroll_[1];
    scrollz = saved_scroll_[2];
    game.view_refresh_request = saved_request_;
    menuposition[1] = saved_position_;
    paused = saved_paused_;
  }

  overview_colourst pixel(int32_t px, int32_t py) {
    SDL_Surface *s = table_.get_surface(overview_.texture);
    const uint8_t *p = static_cast<const uint8_t *>(s->pixels) + py * s->pitch + px * 4;
    return {p[0], p[1], p[2]};
  }
};

TEST(overview_blocks, BlockSizesFollowTheMapSize) {
  for (int32_t x = 0; x < 48; ++x) EXPECT_EQ(overview_block_size(x, 48), 4) << x;
  for (int32_t x = 0; x < 96; ++x) EXPECT_EQ(overview_block_size(x, 96), 2) << x;
  for (int32_t x = 0; x < 192; ++x) EXPECT_EQ(overview_block_size(x, 192), 1) << x;
  // 144 tiles on 192 pixels: the tiles begin at 0, 1, 2, 4, 5, 6, 8 ...
  const int32_t expected[6] = {1, 1, 2, 1, 1, 2};
  for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(overview_block_size(x, 144), expected[x]) << x;
  for (int32_t x = 0; x < 300; ++x) EXPECT_LE(x * 192 / 300 + overview_block_size(x, 300), 192) << x;
}

TEST_F(overview_map_test, TileColoursTakeTheFirstRuleAndLiquidsOverTheRest) {
  make_map(3, 3, 2, TILETYPE_LAYER_FLOOR_1);
  ASSERT_TRUE(tiletype_is_tree_class(97));
  ASSERT_TRUE(tiletype_is_ice(TILETYPE_PLAIN_ICE_1));
  struct {
    uint16_t type;
    uint32_t designation;
    uint32_t occupancy;
    int8_t water;
    overview_colourst colour;
  } cases[] = {
      {TILETYPE_LAYER_FLOOR_1, 0, 0, 0, {128, 128, 128}},
      {TILETYPE_SOIL_FLOOR_1, 0, 0, 0, {128, 64, 0}},
      {TILETYPE_FURROWED_SOIL, 0, 0, 0, {128, 192, 0}},
      {TILETYPE_OPEN_SPACE, 0, 0, 0, {100, 224, 255}},
      {TILETYPE_LAYER_ROUGH_WALL, 0, 0, 0, {64, 64, 64}},
      {TILETYPE_SHRUB, 0, 0, 0, {50, 128, 0}},
      {TILETYPE_SOIL_FLOOR_1, DESIG_SUBTERRANEAN, 0, 0, {192, 192, 192}},
      {TILETYPE_SOIL_FLOOR_1, 0, 1, 0, {200, 140, 0}},
      // A building on a hidden tile stays grey.
      {TILETYPE_SOIL_FLOOR_1, DESIG_HIDDEN, 1, 0, {128, 128, 128}},
      // Water over a tree, ice even where water lies.
      {97, 0, 0, 3, {0, 24, 192}},
      {TILETYPE_PLAIN_ICE_1, 0, 0, 3, {224, 255, 255}},
  };
  for (const auto &c : cases) {
    set_tile(20, 20, 1, c.type);
    designation(20, 20, 1) = c.designation;
    block_at(20, 20, 1)->occupancy[4][4] = c.occupancy;
    if (c.water) set_liquid_at(20, 20, 1, c.water, 0);
    EXPECT_EQ(overview_tile_colour(20, 20, 1), c.colour) << c.type << " " << c.designation;
  }
}

TEST_F(overview_map_test, PictureFillsBlocksAndSkipsTheOutlineBeyondTheEdge) {
  make_map(3, 3, 1, TILETYPE_SOIL_FLOOR_1);
  set_tile(10, 10, 0, TILETYPE_LAYER_FLOOR_1);
  // The view reaches past the map's right edge.
  scrollx = 30;
  scrolly = 8;
  build_overview_map_texture(overview_, 0);
  ASSERT_NE(overview_.texture, 0);
  EXPECT_EQ(overview_.level, 0);
  for (int32_t i = 0; i < 4; ++i)
    for (int32_t j = 0; j < 4; ++j) EXPECT_EQ(pixel(40 + i, 40 + j), (overview_colourst{128, 128, 128}));
  EXPECT_EQ(pixel(44, 40), (overview_colourst{128, 64, 0}));
  // Outline: the left side at column 30 from row 8 down, the top from column
  // 30 on; nothing wraps from the skipped right side.
  EXPECT_EQ(pixel(120, 40), (overview_colourst{255, 224, 128}));
  EXPECT_EQ(pixel(152, 32), (overview_colourst{255, 224, 128}));
  EXPECT_EQ(pixel(0, 40), (overview_colourst{128, 64, 0}));
  // A second build reuses the same picture.
  const int32_t texture = overview_.texture;
  build_overview_map_texture(overview_, 0);
  EXPECT_EQ(overview_.texture, texture);
}

TEST_F(overview_map_test, TextCellsCountBuildingsAgainstQuartersAndHalves) {
  screen_.set_graphics(false);
  // A 48 x 48 map: cells of 3 x 4 tiles, so 12 tiles each.
  make_map(3, 3, 1, TILETYPE_SOIL_FLOOR_1);
  const auto occupy = [](int32_t cell_x, int32_t count) {
    for (int32_t k = 0; k < count; ++k)
      block_at(int16_t(cell_x * 3 + k % 3), int16_t(4 + k / 3), 0)->occupancy[(cell_x * 3 + k % 3) & 15][4 + k / 3] = 1;
  };
  occupy(2, 3);
  occupy(4, 4);
  occupy(6, 7);
  build_overview_map_texture(overview_, 0);
  EXPECT_EQ(overview_.built, 1);
  EXPECT_EQ(overview_.cells[15 * 2 + 1], 2);  // exactly a quarter
  EXPECT_EQ(overview_.cells[15 * 4 + 1], 1);
  EXPECT_EQ(overview_.cells[15 * 6 + 1], 0);
  // Plain open ground is 11; open sky 13; solid rock 3.
  EXPECT_EQ(overview_.cells[15 * 8 + 5], 11);
  for (int16_t x = 0; x < 3; ++x)
    for (int16_t y = 20; y < 24; ++y) set_tile(x, y, 0, TILETYPE_OPEN_SPACE);
  for (int16_t x = 30; x < 33; ++x)
    for (int16_t y = 20; y < 24; ++y) set_tile(x, y, 0, TILETYPE_LAYER_ROUGH_WALL);
  build_overview_map_texture(overview_, 0);
  EXPECT_EQ(overview_.cells[15 * 0 + 5], 13);
  EXPECT_EQ(overview_.cells[15 * 10 + 5], 3);
}

TEST_F(overview_map_test, PanelDrawsTheCategoriesOrTheTexture) {
  make_map(3, 3, 1, TILETYPE_SOIL_FLOOR_1);
  menuposition[1] = 2;
  // Graphics mode before the first build: an empty panel.
  gps.set_cursor(3, 3);
  render_overview_map(overview_);
  EXPECT_EQ(gps.main_grid.layered_texture[screen_.index(56, 0)], 0);
  // The keepstead frame rebuilds the shared overview on request.
  const overview_mapst saved = overview_map;
  overview_map = overview_mapst{};
  game.view_refresh_request = 1;
  update_overview_panel();
  EXPECT_EQ(game.view_refresh_request, 0);
  ASSERT_NE(overview_map.texture, 0);
  EXPECT_EQ(gps.main_grid.layered_texture[screen_.index(56, 0)], overview_map.texture);
  EXPECT_EQ(gps.main_grid.layered_texture[screen_.index(79, 16)], overview_map.texture);
  overview_map = saved;
  EXPECT_EQ(gps.main_grid.layered_texture[screen_.index(55, 0)], 0);

  screen_.set_graphics(false);
  overview_.cells[15 * 2 + 1] = 0;
  overview_.cells[15 * 3 + 1] = 7;
  overview_.built = 1;
  paused = 0;
  season_count = 1;
  render_overview_map(overview_);
  // 48 tiles in cells of 3 x 4: 17 x 13 cells, centred in the 24 x 15 area.
  const int32_t left = 80 - 24 + (24 - 17) / 2, top = (15 - 13) / 2;
  EXPECT_EQ(screen_.cell(left + 2, top + 1).ch, 233);
  EXPECT_EQ(screen_.cell(left + 3, top + 1).ch, 247);
  EXPECT_EQ(screen_.cell(80 - 24, 0).ch, ' ');
  EXPECT_EQ(overview_.built, 0);
}

// A finished building asks for the overview again, so the next keepstead frame
// shows it on the level's picture.
TEST_F(overview_map_test, AFinishedBuildingAsksForANewOverview) {
  screen_.set_graphics(false);
  make_map(3, 3, 2, TILETYPE_SOIL_FLOOR_1);
  std::unique_ptr<buildingst> bed(building_handlerst_create_building(BUILDING_TYPE_BED));
  bed->x1 = bed->x2 = bed->centerx = 3;
  bed->y1 = bed->y2 = bed->centery = 3;
  bed->z = 1;
  game.view_refresh_request = 0;
  bed->complete_construction(false);
  EXPECT_EQ(game.view_refresh_request, 1);
  const overview_mapst saved = overview_map;
  overview_map = overview_mapst{};
  scrollz = 1;
  update_overview_panel();
  EXPECT_EQ(game.view_refresh_request, 0);
  EXPECT_EQ(overview_map.level, 1);
  overview_map = saved;
}

}  // namespace

// The exports of a finished world: the file-name stem, the map picture as a
// real BMP, the parameter text that reads back as the same set, and the look
// of a square on the map.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/compressed_file.h"
#include "core/enabler.h"
#include "core/init.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"
#include "render/textures.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_appearance.h"
#include "worldgen/world_data.h"
#include "worldgen/world_exports.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_geography.h"
#include "worldgen/world_map_area.h"

namespace {

// The folder is cut to 20 characters; the year is padded to five digits but a longer one is kept
// whole. A month is 3360 timer units and a day 120: in season 1, 3359 is month 3 + 0 + 1 = 4, day
// 27 + 1 = 28, and 3360 is the first day of month 5. A negative timer gives 01-01 even in season
// 3, which would otherwise start at month 10.
TEST(WorldExports, FileStemFromFolderAndCalendar)
{
  struct casest {
    std::string folder;
    int32_t year, season, timer;
    std::string stem;
  };
  const casest cases[] = {
      {"region1", 7, 0, 0, "region1-00007-01-01"},
      {"region1", 123456, 0, 0, "region1-123456-01-01"},
      {"abcdefghijklmnopqrstuvwxy", 7, 0, 0, "abcdefghijklmnopqrst-00007-01-01"},
      {"region2", 250, 1, 3359, "region2-00250-04-28"},
      {"region2", 250, 1, 3360, "region2-00250-05-01"},
      {"region2", 9999, 3, -1, "region2-09999-01-01"},
  };
  for (const casest &c : cases)
    EXPECT_EQ(export_file_stem(c.folder, c.year, c.season, c.timer), c.stem) << c.folder << ' ' << c.timer;
}

// Reading the file back through SDL checks the headers and row layout independently of the writer.
// At three bytes a pixel, 17 pixels take 51 bytes and BMP rows are padded to a multiple of four,
// so a width of 17 also tests the padding.
TEST(WorldExports, MapPictureIsABmpAViewerOpens)
{
  world_datast data;
  data.allocate(17, 17);
  for (int32_t x = 0; x < 17; ++x)
    for (int32_t y = 0; y < 17; ++y) {
      int16_t *v = data.square(x, y).values;
      // Columns 0 to 7 are ocean and the rest land, so the top-left pixel has a known ocean
      // colour.
      v[WORLD_SQUARE_ELEVATION] = int16_t(x < 8 ? 50 : 120);
      v[WORLD_SQUARE_RAINFALL] = 50;
      v[WORLD_SQUARE_VEGETATION] = 50;
      v[WORLD_SQUARE_TEMPERATURE] = 40;
      v[WORLD_SQUARE_EVILNESS] = 50;
    }
  ASSERT_TRUE(write_bmp_file("map.bmp", 17, 17, world_map_picture(data)));
  SDL_Surface *surface = SDL_LoadBMP("map.bmp");
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  EXPECT_EQ(surface->w, 17);
  EXPECT_EQ(surface->h, 17);
  uint8_t r = 0, g = 0, b = 0;
  SDL_LockSurface(surface);
  const auto *row = static_cast<const uint8_t *>(surface->pixels);
  // Four bytes are read at once and the mask drops the highest, which belongs to the next pixel
  // when a pixel is three bytes long. SDL keeps the top row first in memory whichever way the file
  // stores it.
  SDL_GetRGB(*reinterpret_cast<const uint32_t *>(row) & 0xffffff, surface->format, &r, &g, &b);
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 128) << "the top-left square is neutral ocean, dark blue";
}

// The map picture is the map as the screen draws it in the export view,
// block by block of the screen's size, one font tile per square; with no
// font to draw with, there is nothing to render.
TEST(WorldExports, TheMapPictureIsRenderedOffScreenOneTilePerSquare)
{
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  world_datast data;
  data.allocate(5, 4);
  for (int32_t x = 0; x < 5; ++x)
    for (int32_t y = 0; y < 4; ++y) {
      int16_t *v = data.square(x, y).values;
      // Elevation and rainfall vary from square to square, so a block drawn at the wrong place
      // shows up as wrong colours.
      v[WORLD_SQUARE_ELEVATION] = int16_t(x < 2 ? 50 : 120 + 10 * y);
      v[WORLD_SQUARE_RAINFALL] = int16_t(20 * x);
      v[WORLD_SQUARE_VEGETATION] = 50;
      v[WORLD_SQUARE_TEMPERATURE] = 40;
      v[WORLD_SQUARE_EVILNESS] = 50;
    }
  // The blocks start at columns 0 and 3 and rows 0 and 2; those on the right have only two columns
  // left to draw.
  scoped_screen screen(3, 2);  // smaller than the world: four blocks, three cut
  // The font, and below it the texture table, are global settings that the test replaces, so both
  // are saved first. The refusal is checked while the font still has no tile size.
  const init_fontst saved_font = init.font;
  EXPECT_FALSE(render_world_map_picture(data, "none.bmp")) << "no font tile size";
  // Every glyph a solid block, so each tile shows its cell's sign colour.
  textures table;
  ::textures *saved_table = enabler.textures;
  enabler.textures = &table;
  table.add_blank_surface(1, 1);  // index 0 means no texture
  SDL_Surface *solid = SDL_CreateRGBSurfaceWithFormat(0, 2, 3, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(solid, nullptr, SDL_MapRGBA(solid->format, 255, 255, 255, 255));
  const int32_t glyph = table.add_surface(solid);
  init.font.glyph_width = 2;
  init.font.glyph_height = 3;
  // All glyphs share one white texture, so a drawn tile is filled with its cell's foreground
  // colour whatever the character is.
  for (int32_t &t : init.font.glyph_texpos) t = glyph;
  ASSERT_TRUE(render_world_map_picture(data, "map.bmp"));
  SDL_Surface *picture = SDL_LoadBMP("map.bmp");
  ASSERT_NE(picture, nullptr) << SDL_GetError();
  // 5 squares of 2 pixels by 4 squares of 3 pixels.
  EXPECT_EQ(picture->w, 10);
  EXPECT_EQ(picture->h, 12);
  // Converted so that the bytes are red, green, blue and alpha in memory, whatever pixel format
  // the BMP was loaded in.
  SDL_Surface *rgb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgb, nullptr);
  for (int32_t x = 0; x < 5; ++x)
    for (int32_t y = 0; y < 4; ++y) {
      // What the screen shows of the square in its block.
      gps.clear();
      // Draws the block that holds the square, as the picture does. Square (4, 3) is in the block
      // starting at (3, 2), so its cell is (1, 1) and its tile starts at pixel (8, 9).
      draw_world_map_area(data, int16_t(x / 3 * 3), int16_t(y / 2 * 2), 0, 0, 3, 2, true, WORLD_MAP_VIEW_EXPORT, false,
                          nullptr);
      const screen_cellst &shown = scoped_screen::cell(x % 3, y % 2);
      // The first and last pixel of each direction are the four corners of the tile, so a tile
      // shifted by one pixel is noticed.
      for (int32_t px : {0, 1})
        for (int32_t py : {0, 2}) {
          const uint8_t *p = static_cast<const uint8_t *>(rgb->pixels) + (y * 3 + py) * rgb->pitch + (x * 2 + px) * 4;
          EXPECT_EQ(p[0], shown.fg[0]) << x << ',' << y;
          EXPECT_EQ(p[1], shown.fg[1]) << x << ',' << y;
          EXPECT_EQ(p[2], shown.fg[2]) << x << ',' << y;
        }
    }
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(picture);
  init.font = saved_font;
  // table is a local object, so the global pointer has to be put back before the function ends and
  // destroys it.
  enabler.textures = saved_table;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(WorldExports, ParameterTextReadsBackAsTheSameSet)
{
  world_gen_param_setst written;
  written.dim_x = written.dim_y = 65;
  // The size is set before set_defaults(), here as in the other tests that build a parameter set.
  written.set_defaults();
  written.title = "MEDIUM REGION";
  written.seed = "abc";
  written.use_seed = 1;
  written.custom_name = "Named";
  written.pole_type = 4;
  written.pre_region_count_min[3] = 11;
  written.have_bottom_layer_2 = 0;
  written.presets = new world_gen_presetsst();
  written.presets->dim_x = 3;
  written.presets->dim_y = 2;
  int16_t *grid = written.presets->grid(WORLD_FIELD_ELEVATION);
  // The preset grid is stored column by column: with a height of 2, index x * 2 + y gives 100,
  // 102, 104 for the first row and 101, 103, 105 for the second. The text has one line per row.
  for (int i = 0; i < 6; ++i) grid[i] = int16_t(100 + i);
  std::ostringstream text;
  written.write_text(text);
  // rfind() with position 0 can match only at the very start, so this checks how the text begins
  // without a search through the rest.
  EXPECT_EQ(text.str().rfind("[WORLD_GEN]\n\t[TITLE:MEDIUM REGION]\n\t[CUSTOM_NAME:Named]\n\t[SEED:abc]\n\t[DIM:65:65]", 0), 0u)
      << text.str().substr(0, 120);
  EXPECT_NE(text.str().find("\n[PS_EL:100:102:104]\n[PS_EL:101:103:105]\n"), std::string::npos);
  EXPECT_EQ(text.str().find("HISTORY_SEED"), std::string::npos) << "a seed not in use is not written";

  world_gen_param_setst read;
  std::istringstream in(text.str());
  std::string error;
  ASSERT_TRUE(read.read_text(in, error)) << error;
  // The same set writes the same save record, byte for byte.
  compressed_filest a, b;
  // Comparing the save records covers the values the record holds without naming each field here,
  // including those added to it later.
  ASSERT_TRUE(a.open("a.dat", false));
  written.write_file(a);
  a.close();
  ASSERT_TRUE(b.open("b.dat", false));
  read.write_file(b);
  b.close();
  std::ifstream fa("a.dat", std::ios::binary), fb("b.dat", std::ios::binary);
  const std::string ba((std::istreambuf_iterator<char>(fa)), {}), bb((std::istreambuf_iterator<char>(fb)), {});
  // Two empty files would also be equal, so one of them has to be shown to hold something.
  EXPECT_FALSE(ba.empty());
  // A plain comparison keeps the binary records out of the failure message.
  EXPECT_TRUE(ba == bb) << "the text lost a value";

  world_gen_param_setst broken;
  // DIM needs two values, and the error has to name the tag. The text below has no [WORLD_GEN] at
  // all and must fail too, not give a set of defaults.
  std::istringstream damaged("[WORLD_GEN]\n\t[DIM:65]\n");
  EXPECT_FALSE(broken.read_text(damaged, error));
  EXPECT_NE(error.find("DIM"), std::string::npos);
  std::istringstream empty("nothing here\n");
  EXPECT_FALSE(broken.read_text(empty, error));
}

TEST(SquareAppearance, SignsByBiome)
{
  struct casest {
    const char *what;
    int16_t elevation, rainfall, temperature, drainage, evilness, snow;
    int32_t view_mode;
    bool drawn;
    uint8_t character;
    int8_t fg, bright;
  };
  const casest cases[] = {
      {"neutral high mountain with snow", 220, 50, 40, 50, 50, 1, 0, true, 30, 3, 1},
      {"neutral high mountain without snow", 220, 50, 40, 50, 50, 0, 0, true, 30, 7, 0},
      {"snow hidden in the export mode", 220, 50, 40, 50, 50, 1, 18, true, 30, 7, 0},
      {"low mountain", 160, 50, 40, 50, 50, 0, 0, true, 127, 7, 0},
      {"neutral ocean", 50, 50, 40, 50, 50, 0, 0, true, 247, 1, 0},
      {"frozen ocean", 50, 50, -10, 50, 50, 0, 0, true, 177, 3, 1},
      {"very evil ocean", 50, 50, 40, 50, 97, 0, 0, true, 247, 4, 0},
      {"sand desert", 120, 5, 40, 20, 50, 0, 0, true, 126, 6, 1},
      {"hilly grassland", 120, 15, 40, 60, 50, 0, 0, true, 110, 2, 1},
  };
  for (const casest &c : cases) {
    // A new 1 x 1 world for each case, so no value of an earlier case can be carried over.
    world_datast data;
    data.allocate(1, 1);
    int16_t *v = data.square(0, 0).values;
    v[WORLD_SQUARE_ELEVATION] = c.elevation;
    v[WORLD_SQUARE_RAINFALL] = c.rainfall;
    v[WORLD_SQUARE_TEMPERATURE] = c.temperature;
    v[WORLD_SQUARE_DRAINAGE] = c.drainage;
    v[WORLD_SQUARE_EVILNESS] = c.evilness;
    v[WORLD_SQUARE_SNOW_COVER] = c.snow;
    square_appearance_argsst args;
    // Moisture is passed in apart from the square's own values, so it has to be kept in step with
    // the rainfall by hand.
    args.moisture = c.rainfall;
    args.view_mode = c.view_mode;
    const square_appearancest look = get_square_terrain_appearance(data, 0, 0, args);
    EXPECT_EQ(look.drawn, c.drawn) << c.what;
    EXPECT_EQ(look.character, c.character) << c.what;
    EXPECT_EQ(look.foreground, c.fg) << c.what;
    EXPECT_EQ(look.bright, c.bright) << c.what;
  }
  world_datast pool;
  pool.allocate(1, 1);
  pool.value(0, 0, WORLD_SQUARE_ELEVATION) = 120;
  square_appearance_argsst parchment;
  parchment.parchment = true;
  pool.value(0, 0, WORLD_SQUARE_RAINFALL) = 80;
  parchment.moisture = 80;
  pool.value(0, 0, WORLD_SQUARE_DRAINAGE) = 50;
  pool.value(0, 0, WORLD_SQUARE_TEMPERATURE) = 40;
  const square_appearancest forest = get_square_terrain_appearance(pool, 0, 0, parchment);
  EXPECT_EQ(forest.foreground, 0);
  EXPECT_EQ(forest.background, 6);
  EXPECT_EQ(forest.character, 24) << "parchment shows the fall-back sign";
}

// A very evil forest is red in a region that took the second evil look and
// light magenta otherwise; a neutral sand desert without soil in its stone
// column is yellow-brown.
TEST(SquareAppearance, EvilLookOfTheRegionAndSandWithoutSoil)
{
  world_datast data;
  data.allocate(1, 1);
  int16_t *v = data.square(0, 0).values;
  v[WORLD_SQUARE_ELEVATION] = 120;
  v[WORLD_SQUARE_RAINFALL] = v[WORLD_SQUARE_VEGETATION] = 80;
  v[WORLD_SQUARE_DRAINAGE] = 50;
  v[WORLD_SQUARE_TEMPERATURE] = 40;
  v[WORLD_SQUARE_EVILNESS] = 97;
  auto *region = new world_regionst();
  data.regions.push_back(region);
  // The square finds its region by index, so the region pushed first is number 0. Without this
  // link evilgood_pic would have no effect on the square.
  data.square(0, 0).region_index = 0;
  square_appearance_argsst args;
  args.moisture = 80;
  for (uint8_t pic : {uint8_t(0), uint8_t(1)}) {
    region->evilgood_pic = pic;
    const square_appearancest look = get_square_terrain_appearance(data, 0, 0, args);
    EXPECT_EQ(look.foreground, pic ? 4 : 5);
    EXPECT_EQ(look.bright, pic ? 0 : 1);
  }
  // The same square becomes a neutral desert: evilness back to the middle, then rainfall and
  // vegetation down to 5. The region stays linked but its evil look no longer matters.
  v[WORLD_SQUARE_EVILNESS] = 50;
  v[WORLD_SQUARE_RAINFALL] = v[WORLD_SQUARE_VEGETATION] = 5;
  v[WORLD_SQUARE_DRAINAGE] = 20;
  auto *column = new world_geo_biomest();
  auto *stone = new world_geo_layerst();
  stone->type = 1;  // no soil: nothing to colour the sand
  stone->material = 3;
  column->layers.push_back(stone);
  data.geo_biomes.push_back(column);
  // Links the square to the stone column, so the sand's colour is really looked up there and falls
  // back only because no layer is soil.
  data.square(0, 0).geo_biome_index = 0;
  args.moisture = 5;
  const square_appearancest sand = get_square_terrain_appearance(data, 0, 0, args);
  EXPECT_EQ(sand.character, 126);
  EXPECT_EQ(sand.foreground, 6);
  EXPECT_EQ(sand.bright, 1);
}

}  // namespace

/*
 * Builds a small image of one map level and draws it at the top right of the screen.
 * update_overview_panel answers a refresh request through build_overview_map_texture, which fills
 * either a picture or a grid of cell categories, and render_overview_map then draws the one that
 * suits the current mode. Both builds get their tiles from read_tile and read_liquids. The text
 * drawing works out the cell size again with the formula of build_cells, so the two must change
 * together.
 */
#include "render/mapview/overview_map.h"

#include <SDL.h>

#include <algorithm>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "defs/d_init.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/side_menu_columns.h"
#include "render/layer_buffers.h"
#include "render/mapview/map_view_frame.h"
#include "render/renderer.h"
#include "render/screen.h"
#include "render/textures.h"
#include "world/calendar.h"
#include "world/environment.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "worldgen/world_appearance.h"
#include "worldgen/world_data.h"

overview_mapst overview_map;

namespace {

constexpr overview_colourst GREY{128, 128, 128};
constexpr overview_colourst BUILT{200, 140, 0};
constexpr overview_colourst SKY{100, 224, 255};

// A tile without a block keeps type 0, which is not in this list; read_tile reports such open air
// through `sky` instead.
bool is_open_sky_type(uint16_t t) { return t == 1 || t == 32 || t == 35 || t == 42; }
bool is_shrub_type(uint16_t t) { return t == 34 || t == 389; }

// What one tile contributes to the overview, shared by both builds.
struct overview_tilest {
  const map_blockst *block = nullptr;
  uint16_t tiletype = 0;
  uint32_t designation = 0;
  bool built = false;  // building occupancy or a constructed tile
  bool buried = false;  // no block, below the column's ground
  bool sky = false;  // no block, above the column's ground
};

// The low four bits of a coordinate pick the tile inside its 16 x 16 block, so x = 37 reads index
// 5. Without a block the type and designation stay 0, so the tile never counts as hidden, and
// `buried` or `sky` tells what it is.
overview_tilest read_tile(int16_t x, int16_t y, int16_t z) {
  overview_tilest t;
  t.block = world.get_map_block(x, y, z);
  if (t.block) {
    t.tiletype = t.block->tiletype[x & 15][y & 15];
    t.designation = t.block->designation[x & 15][y & 15];
    t.built = (t.block->occupancy[x & 15][y & 15] & 7u) != 0 || tiletype_is_construction(t.tiletype);
  } else {
    t.buried = tile_is_buried(world, x, y, z);
    t.sky = tile_is_unbuilt_sky(world, x, y, z);
  }
  return t;
}

// Water and magma show on the tile, or on the one below when the tile lets
// things through to it; `hidden_below_counts` keeps a hidden tile below out.
void read_liquids(const overview_tilest &t, int16_t x, int16_t y, int16_t z, bool hidden_below_counts, bool &water,
                  bool &magma) {
  const bool through = t.block && t.block->tile_blocked_by_building(int16_t(x & 15), int16_t(y & 15), false, true,
                                                                     false, false, 0);
  // Level 0 has nothing below it, so the z test must come before the lookups at z - 1. The picture
  // counts liquid under a hidden tile below, while the text cells leave it out.
  const bool below = through && z > 0 &&
                     (hidden_below_counts || !(get_tile_designation(world, x, y, int16_t(z - 1)) & DESIG_HIDDEN));
  water = world.get_water_level(x, y, z) > 0 || (below && world.get_water_level(x, y, int16_t(z - 1)) > 0);
  magma = world.get_magma_level(x, y, z) > 0 || (below && world.get_magma_level(x, y, int16_t(z - 1)) > 0);
}

void put_pixel(SDL_Surface *surface, int32_t px, int32_t py, overview_colourst c) {
  // The outline relies on this clipping: the view may be scrolled past the map's edges, which
  // gives positions outside the picture.
  if (px < 0 || py < 0 || px >= OVERVIEW_PIXELS || py >= OVERVIEW_PIXELS) return;
  if (px >= surface->w || py >= surface->h) return;
  // Rows are `pitch` bytes apart, which may be more than 4 x width. The four bytes written are why
  // build_picture accepts only surfaces with 4 bytes per pixel.
  uint8_t *p = static_cast<uint8_t *>(surface->pixels) + py * surface->pitch + px * 4;
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = 255;
}

void build_picture(overview_mapst &overview) {
  if (!enabler.textures) return;
  if (overview.texture == 0) {
    overview.texture = enabler.textures->add_blank_surface(OVERVIEW_PIXELS, OVERVIEW_PIXELS);
  } else if (enabler.renderer) {
    // The picture changes under the same index: the uploaded copy goes.
    enabler.renderer->queue_texture_release(overview.texture, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 5);
  }
  SDL_Surface *surface = enabler.textures->get_surface(overview.texture);
  if (!surface || surface->format->BytesPerPixel != 4) return;
  SDL_LockSurface(surface);
  const int32_t w = world.map_size_x, h = world.map_size_y;
  // Tiles are scaled to 192 pixels by integer division. On a map 768 tiles wide, tiles 0 to 3 all
  // land on pixel 0, and the last one written gives it its colour.
  for (int32_t x = 0; x < w; ++x) {
    const int32_t px = x * OVERVIEW_PIXELS / w, bw = overview_block_size(x, w);
    for (int32_t y = 0; y < h; ++y) {
      const int32_t py = y * OVERVIEW_PIXELS / h, bh = overview_block_size(y, h);
      const overview_colourst c = overview_tile_colour(int16_t(x), int16_t(y), int16_t(overview.level));
      for (int32_t i = 0; i < bw; ++i)
        for (int32_t j = 0; j < bh; ++j) put_pixel(surface, px + i, py + j, c);
    }
  }
  // The view's outline.
  int32_t c = gps.columns, d = gps.rows;
  // The outline follows the size of the first layer buffer when there is one, and the text grid
  // otherwise.
  if (const map_layer_bufferst *buffer = gps.map_layer_buffer[0]) {
    c = buffer->columns;
    d = buffer->rows;
  }
  constexpr overview_colourst OUTLINE{255, 224, 128};
  const auto px = [w](int32_t l) { return l * OVERVIEW_PIXELS / w; };
  const auto py = [h](int32_t m) { return m * OVERVIEW_PIXELS / h; };
  // The outline is painted into the picture itself, so it shows the scroll position of the last
  // build. On a map 192 tiles wide, scrollx 50 with 80 columns spans pixels 50 to 130.
  for (int32_t l = scrollx; l <= scrollx + c; ++l) {
    put_pixel(surface, px(l), py(scrolly), OUTLINE);
    put_pixel(surface, px(l), py(scrolly + d), OUTLINE);
  }
  for (int32_t m = scrolly; m <= scrolly + d; ++m) {
    put_pixel(surface, px(scrollx), py(m), OUTLINE);
    put_pixel(surface, px(scrollx + c), py(m), OUTLINE);
  }
  SDL_UnlockSurface(surface);
}

// The counts of one text cell.
struct cell_countst {
  // A hidden tile adds to `tiles` and `hidden` alone, while a sky tile adds to both `sky` and
  // `open`.
  int32_t tiles = 0, hidden = 0, buildings = 0, marked = 0, sky = 0, open = 0;
  int32_t trees = 0, shrubs = 0, water = 0, magma = 0, ice = 0;
};

// The tests run from strongest to weakest: buildings, plain sky, the share of open tiles, and only
// for a wholly open cell what lies in it. A cell of 70 tiles is category 0 from 36 buildings, 1
// from 18 and 2 from 1. A cell beyond the map has no tiles and comes out as 13.
int32_t cell_category(const cell_countst &k) {
  // About one tile in 29 is enough for a feature to show, and never less than one: 2 tiles in a
  // cell of 70, 1 in a cell of 12.
  const int32_t n = k.tiles, c29 = std::max(n / 29, 1);
  if (k.buildings > n / 2) return 0;
  if (k.buildings > n / 4) return 1;
  if (k.buildings > 0) return 2;
  // Sky over enough water or magma is not plain sky; as its tiles are open too, it goes on to the
  // liquid tests below.
  if (k.sky >= n && k.magma < c29 && k.water < c29) return 13;
  if (k.open == 0) return 3;
  if (k.open <= n / 4) return 4;
  if (k.open <= n / 2) return 5;
  if (k.open < n) return 6;
  if (k.marked >= n) return 14;
  // When several features reach the threshold the first test wins: ice, then magma, water, trees
  // and shrubs.
  if (k.ice >= c29) return 12;
  if (k.magma >= c29) return 8;
  if (k.water >= c29) return 7;
  if (k.trees >= c29) return 9;
  if (k.shrubs >= c29) return 10;
  if (k.hidden >= c29) return 3;
  return 11;
}

void build_cells(overview_mapst &overview) {
  const int32_t w = world.map_size_x, h = world.map_size_y;
  // The added 1 makes the grid cover the whole map: 144 tiles give 144 / 24 + 1 = 7 to a column,
  // and 24 x 7 = 168. Cells at the far edge hold fewer tiles, and the thresholds shrink with them.
  const int32_t dx = w / OVERVIEW_COLUMNS + 1, dy = h / OVERVIEW_ROWS + 1;
  const int16_t z = overview.level;
  for (int32_t a = 0; a < OVERVIEW_COLUMNS; ++a)
    for (int32_t b = 0; b < OVERVIEW_ROWS; ++b) {
      cell_countst k;
      for (int32_t x = a * dx; x < a * dx + dx && x < w; ++x)
        for (int32_t y = b * dy; y < b * dy + dy && y < h; ++y) {
          ++k.tiles;
          const overview_tilest t = read_tile(int16_t(x), int16_t(y), z);
          // Skipping the rest keeps what a hidden tile holds out of the cell; it also lowers the
          // share of open tiles.
          if (t.designation & DESIG_HIDDEN) {
            ++k.hidden;
            continue;
          }
          const bool marked = (t.designation & DESIG_SUBTERRANEAN) != 0;
          if (t.built) ++k.buildings;
          if (marked) ++k.marked;
          if (t.sky || is_open_sky_type(t.tiletype)) {
            ++k.sky;
            ++k.open;
          } else if (!t.buried && !tile_is_wall_like(world, int16_t(x), int16_t(y), z, true, false) &&
                     (!marked || (y > 0 && y < h - 1 && x < w - 1))) {
            ++k.open;
          }
          if (!t.block || !marked) {
            if (tiletype_is_tree_subclass(t.tiletype))
              ++k.trees;
            else if (is_shrub_type(t.tiletype))
              ++k.shrubs;
          }
          bool water = false, magma = false;
          read_liquids(t, int16_t(x), int16_t(y), z, false, water, magma);
          if (water) ++k.water;
          if (magma) ++k.magma;
          if (tiletype_is_ice(t.tiletype)) ++k.ice;
        }
      overview.cells[OVERVIEW_ROWS * a + b] = cell_category(k);
    }
  overview.built = 1;
}

// Categories 9-11: the world map's sign of the cell's world square, drawn
// with a moisture of its own in place of the square's rainfall.
void draw_square_of_cell(int32_t category, int32_t a, int32_t b, int32_t dx, int32_t dy) {
  const world_datast *data = world.world_data;
  if (!data) return;
  int16_t sx = 0, sy = 0;
  // The middle tile of the cell stands for all of it. If there is no world data or no values for
  // the square, nothing is drawn and the cell stays blank.
  get_region_square_of_tile(world, sx, sy, int16_t(a * dx + dx / 2), int16_t(b * dy + dy / 2), int16_t(scrollz));
  const int16_t *values = world_get_tile_environment(data, sx, sy);
  if (!values) return;
  const int32_t t = values[WORLD_SQUARE_TEMPERATURE];
  int32_t m = values[WORLD_SQUARE_RAINFALL];
  // Below -4 the moisture is cut down: rainfall 60 becomes 5, or 0 where drainage is above 74.
  if (t < -4) m = values[WORLD_SQUARE_DRAINAGE] > 74 ? 0 : m / 12;
  square_appearance_argsst args;
  // A moisture of 70 stays 70 for category 9 and becomes 50 for category 10. Category 11 uses
  // vegetation instead, so the cold rule above does not touch it.
  if (category == 9)
    args.moisture = std::min(m, 100);
  else if (category == 10)
    args.moisture = std::min(m, 50);
  else
    args.moisture = std::min<int32_t>(values[WORLD_SQUARE_VEGETATION], 20);
  draw_square_terrain(*data, sx, sy, args);
}

void draw_cell(int32_t category, int32_t a, int32_t b, int32_t dx, int32_t dy) {
  struct lookst {
    uint8_t ch;
    int8_t fore;
    bool bright;
  };
  // Indexed by category. Entries 9 to 11 and 13 are not read, because the branches below draw
  // those categories in other ways.
  static constexpr lookst LOOKS[15] = {{233, 7, false}, {9, 7, false},   {7, 7, false},   {219, 7, false},
                                       {178, 7, false}, {177, 7, false}, {176, 7, false}, {247, 1, false},
                                       {247, 4, true},  {0, 0, false},   {0, 0, false},   {0, 0, false},
                                       {178, 3, true},  {0, 0, false},   {'.', 7, false}};
  if (category >= 9 && category <= 11) {
    draw_square_of_cell(category, a, b, dx, dy);
  } else if (category == 13) {
    gps.set_color(int8_t(d_init.sky.fore), int8_t(d_init.sky.back), d_init.sky.bright != 0);
    gps.put_char(d_init.sky.tile, 1);
  } else if (category >= 0 && category < 15) {
    gps.set_color(LOOKS[category].fore, 0, LOOKS[category].bright);
    gps.put_char(LOOKS[category].ch, 1);
  }
}

}  // namespace

int32_t overview_block_size(int32_t index, int32_t tiles) {
  if (tiles <= 0) return 0;
  // On a map of 144 tiles, tile 1 starts at pixel 1 and tile 2 at pixel 2, so tile 1 is 1 pixel
  // wide; tile 3 starts at 4, so tile 2 must be 2 wide or pixel 3 would stay unpainted.
  const int32_t first = index * OVERVIEW_PIXELS / tiles;
  int32_t size = 1;
  if (tiles <= 48)
    size = 4;
  else if ((index + 1) * OVERVIEW_PIXELS / tiles - first > 1)
    size = 2;
  // The last tile of 48 starts at pixel 188 and has exactly 4 left. An index past the end gives 0
  // rather than a negative size.
  return std::max(0, std::min(size, OVERVIEW_PIXELS - first));
}

overview_colourst overview_tile_colour(int16_t x, int16_t y, int16_t z) {
  const overview_tilest t = read_tile(x, y, z);
  // This comes first so that a building or liquid on a hidden tile does not change its colour.
  if (t.buried || (t.designation & DESIG_HIDDEN)) return GREY;
  if (t.built) return BUILT;
  // Kept by a tile that matches none of the tests below.
  overview_colourst c{128, 192, 0};
  const uint16_t tt = t.tiletype;
  if (t.sky || is_open_sky_type(tt))
    c = SKY;
  else if (tile_is_wall_like(world, x, y, z, true, false))
    c = {64, 64, 64};
  else if (t.designation & DESIG_SUBTERRANEAN)
    c = {192, 192, 192};
  else if (tiletype_is_tree_subclass(tt))
    c = {100, 70, 0};
  else if (tiletype_is_tree_class(tt))
    c = {32, 96, 0};
  else if (is_shrub_type(tt))
    c = {50, 128, 0};
  else if ((tt >= 332 && tt <= 343) || (tt >= 398 && tt <= 412) || (tt >= 437 && tt <= 445))
    c = GREY;
  else if (tt >= 348 && tt <= 355)
    c = {128, 64, 0};
  bool water = false, magma = false;
  read_liquids(t, x, y, z, true, water, magma);
  // Later lines overrule earlier ones: magma covers water, ice covers both, and all three replace
  // the ground colour. A built tile has returned already and shows none of them.
  if (water) c = {0, 24, 192};
  if (magma) c = {128, 24, 0};
  if (tiletype_is_ice(tt)) c = {224, 255, 255};
  return c;
}

void build_overview_map_texture(overview_mapst &overview, int16_t z) {
  gps.request_redraw(2);
  overview.level = z;
  // The picture's outline divides by the map size, so a map without extent must stop here; the
  // level is recorded even then.
  if (world.map_size_x <= 0 || world.map_size_y <= 0) return;
  if (screenst::graphics_mode())
    build_picture(overview);
  else
    build_cells(overview);
}

void render_overview_map(overview_mapst &overview) {
  // Negative on a screen narrower than 24 columns, so the text drawing below clips its columns.
  const int32_t left = gps.columns - OVERVIEW_COLUMNS;
  if (screenst::graphics_mode()) {
    if (overview.texture == 0) return;
    gps.set_cursor(0, left);
    gps.fill_layered_rect(overview.texture, 0, 0, OVERVIEW_COLUMNS + 1, OVERVIEW_ROWS + 2, false);
    return;
  }
  // Blanks the area first, because the margins and the cells that draw nothing would otherwise
  // show what was there before.
  gps.set_color(0, 0, false);
  for (int32_t col = std::max(left, 0); col < gps.columns; ++col)
    for (int32_t row = 0; row <= OVERVIEW_ROWS && row < gps.rows; ++row) {
      gps.set_cursor(row, col);
      gps.put_char(' ', 1);
    }
  const int32_t w = world.map_size_x, h = world.map_size_y;
  if (w > 0 && h > 0) {
    // A small map is centred in the panel: a width of 144 gives dx 7 and 144 / 7 + 1 = 21 columns,
    // so the grid starts (24 - 21) / 2 = 1 column in.
    const int32_t dx = w / OVERVIEW_COLUMNS + 1, dy = h / OVERVIEW_ROWS + 1;
    const int32_t columns = w / dx + 1, rows = h / dy + 1;
    const int32_t mx = columns < OVERVIEW_COLUMNS ? (OVERVIEW_COLUMNS - columns) / 2 : 0;
    const int32_t my = rows < OVERVIEW_ROWS ? (OVERVIEW_ROWS - rows) / 2 : 0;
    int32_t view_columns = 0, view_rows = 0;
    get_display_grid_size(view_columns, view_rows);
    // Finds the cell under the middle of the view: 80 columns at scrollx 30 have their middle at
    // tile 70, which is cell 10 when dx is 7.
    const int32_t centre_a = std::min((view_columns / 2 + scrollx) / dx, OVERVIEW_COLUMNS - 1);
    const int32_t centre_b = std::min(((gps.rows - 2) / 2 + scrolly) / dy, OVERVIEW_ROWS - 1);
    // The menu's first mode marks only with one of its sub-panels open,
    // which this screen does not keep; it never marks.
    const bool mark = gamemode == GAMEMODE_KEEPSTEAD &&
                      (season_count % 100 == 0 || paused != 0 || (mainview.menu_mode != 0 && mainview.menu_mode != 1));
    for (int32_t a = 0; a < OVERVIEW_COLUMNS && a < columns; ++a)
      for (int32_t b = 0; b < OVERVIEW_ROWS && b < rows; ++b) {
        const int32_t col = left + a + mx, row = b + my;
        if (col < 0 || col >= gps.columns || row < 0 || row >= gps.rows) continue;
        gps.set_cursor(row, col);
        // The mark replaces the cell's own sign.
        if (mark && a == centre_a && b == centre_b) {
          gps.set_color(6, 0, true);
          gps.put_char('X', 1);
        } else {
          draw_cell(overview.cells[OVERVIEW_ROWS * a + b], a, b, dx, dy);
        }
      }
  }
  overview.built = 0;
}

void update_overview_panel() {
  // The rebuild runs even while the panel is not shown, so opening it later finds the requested
  // level. scroll_view_to_cursor raises this request when the level changes.
  if (game.view_refresh_request) {
    build_overview_map_texture(overview_map, int16_t(scrollz));
    game.view_refresh_request = 0;
  }
  if (menuposition[1] == 2) render_overview_map(overview_map);
}

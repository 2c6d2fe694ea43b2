#pragma once
// The small overview of one level of the local map in the keepstead screen's
// top right corner, with the area the map view shows outlined. In graphics
// mode it is a 192 x 192 picture with one colour per tile; in text mode a
// 24 x 15 grid of cell categories drawn as one character each. The picture is
// rebuilt only when something asks for it (a level change, a map change).

#include <cstdint>

constexpr int32_t OVERVIEW_COLUMNS = 24;
constexpr int32_t OVERVIEW_ROWS = 15;
constexpr int32_t OVERVIEW_PIXELS = 192;

struct overview_mapst {
  // Text-mode category 0-14 of each cell, column by column (15 x column + row).
  int32_t cells[OVERVIEW_COLUMNS * OVERVIEW_ROWS] = {};
  uint8_t built = 0;  // set by the text-mode build, cleared by the panel drawer
  int16_t level = 0;  // the level of the last build
  int32_t texture = 0;  // the 192 x 192 picture; 0 until the first graphics build
};

extern overview_mapst overview_map;

// The colour of one tile in the graphics overview (red, green, blue).
struct overview_colourst {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const overview_colourst &) const = default;
};
overview_colourst overview_tile_colour(int16_t x, int16_t y, int16_t z);

// How many pixels the block of the tile at position `index` along an axis of
// `tiles` tiles covers: 4 on maps of at most 48 tiles, else 2 or 1 by where
// the next tile begins; never past the picture's last pixel.
int32_t overview_block_size(int32_t index, int32_t tiles);

// Rebuilds the overview of level z: the picture in graphics mode, the cell
// grid in text mode.
void build_overview_map_texture(overview_mapst &overview, int16_t z);
// Draws the panel at the screen's top right.
void render_overview_map(overview_mapst &overview);
// The keepstead frame's part: rebuilds on the interface's request (and clears
// it) and draws the panel while the area map is shown.
void update_overview_panel();

#pragma once
// The text-mode look of one world square: its character and colours by its
// biome, evilness, snow and drainage, as the world map and its picture
// export show it.

#include <cstdint>

struct world_datast;

struct square_appearancest {
  bool drawn = false;  // pools draw nothing
  uint8_t character = 0;
  int8_t foreground = 7, background = 0, bright = 0;
};

struct square_appearance_argsst {
  int32_t moisture = 0;  // in place of rainfall for the biome
  bool parchment = false;
  int32_t tile_x = -1, tile_y = -1;  // a finer tile, or -1
  bool early_generation = false;     // elevation still on its 400 scale
  int32_t level = -1;                // a finer tile's elevation, or -1
  int32_t view_mode = 0;
};

square_appearancest get_square_terrain_appearance(const world_datast &data, int32_t x, int32_t y,
                                                  const square_appearance_argsst &args);

// Draws the square's sign at the screen cursor and moves the cursor one
// column on; a square that draws nothing leaves the cursor where it is.
void draw_square_terrain(const world_datast &data, int32_t x, int32_t y, const square_appearance_argsst &args);

// The 16 colours (foreground + 8 x bright) as red, green and blue.
void world_map_palette_colour(int32_t colour, uint8_t rgb[3]);

#pragma once
// What one tile of a map or world layer buffer looks like: the textures, in
// drawing order, that its layers and flag words stand for (ramp shadows and
// arrows, floor edges, water and magma, wall shadows and fire on the local
// map; clouds and fog on the world map). The renderer's
// `draw_map_layer_cell` and `draw_world_layer_cell` draw these lists.

#include <cstdint>

struct map_layer_bufferst;
struct world_layer_bufferst;

struct layer_cell_drawst {
  static constexpr int CAPACITY = 128;
  int32_t texture[CAPACITY];
  int32_t count = 0;
  // Entry drawn with its texture's alpha modulation set to 255 first; -1 none.
  int32_t full_alpha_entry = -1;

  // Texture index 0 draws nothing and is not listed.
  void add(int32_t t) {
    if (t != 0 && count < CAPACITY) texture[count++] = t;
  }
};

// Pixel rectangle of map tile (x, y): 32 pixels at zoom 128, else
// 32 * zoom / 128, placed from the grid origin; divisions truncate.
void map_layer_cell_rect(int32_t x, int32_t y, int32_t zoom, int32_t origin_x, int32_t origin_y,
                         int32_t &px, int32_t &py, int32_t &side);

// `index` is the tile's index in the buffer's layers.
void collect_map_layer_cell(const map_layer_bufferst &buffer, int32_t index,
                            layer_cell_drawst &out);
void collect_world_layer_cell(const world_layer_bufferst &buffer, int32_t index,
                              layer_cell_drawst &out);

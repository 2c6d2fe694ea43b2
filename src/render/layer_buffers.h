#pragma once
// Tile layer buffers through which graphics mode draws the local map
// (`map_layer_bufferst`, 25 layers per tile, tiles sized by the map zoom) and
// the world map (`world_layer_bufferst`, 16-pixel tiles). Each keeps the
// previous frame's copy of its drawn layers so that the renderer redraws only
// the tiles that changed, and has a cursor and clip rectangle for its setters.

#include <cstdint>

constexpr int MAP_LAYER_COUNT = 25;

// Layer numbers of a map layer buffer. Layers 1 and 6 hold 64-bit words.
enum map_layer : int {
  MAP_LAYER_BASE = 0,
  MAP_LAYER_EDGE_WORD = 1,      // 64-bit: neighbour floor kinds, dirt centre in bits 32-34
  MAP_LAYER_WALL = 2,
  MAP_LAYER_SIDE_WORD = 3,      // water and magma depth and edges
  MAP_LAYER_LINK_WORD = 4,      // burn phase in bits 28-30
  MAP_LAYER_SPATTER = 5,
  MAP_LAYER_RAMP_WORD = 6,      // 64-bit: ramp shadows and arrows
  MAP_LAYER_SHADOW_WORD = 7,    // wall shadows and ramp shadows on floors
  MAP_LAYER_BUILDING = 8,
  MAP_LAYER_ITEM = 9,
  MAP_LAYER_LARGE_SPRITE = 10,
  MAP_LAYER_MARKER = 11,
  MAP_LAYER_UNIT = 13,
  MAP_LAYER_UNIT_PART_LEFT = 16,   // the tiles of a large unit graphic beside
  MAP_LAYER_FLOW = 17,
  MAP_LAYER_UNIT_PART_RIGHT = 18,  // ... and above the unit's own cell
  MAP_LAYER_UNIT_PART_UPPER_LEFT = 20,
  MAP_LAYER_UNIT_PART_UPPER = 21,
  MAP_LAYER_UNIT_PART_UPPER_RIGHT = 22,
  MAP_LAYER_HIGH = 19,
  MAP_LAYER_DESIGNATION = 23,
  MAP_LAYER_TOP = 24,
};

inline bool map_layer_is_wide(int layer) {
  return layer == MAP_LAYER_EDGE_WORD || layer == MAP_LAYER_RAMP_WORD;
}

struct map_layer_bufferst {
  uint8_t flags = 0;            // bit 0: filled this frame, to be drawn; bit 1: liquid labels
  int32_t columns = 0;
  int32_t rows = 0;
  int32_t clip_left = 0;
  int32_t clip_right = 0;
  int32_t clip_top = 0;
  int32_t clip_bottom = 0;
  int32_t cursor_column = 0;
  int32_t cursor_row = 0;
  // Column by column: tile (x, y) is at x * rows + y. Exactly one of the two
  // pointers of a layer is used, by map_layer_is_wide.
  int32_t *layer[MAP_LAYER_COUNT] = {};
  int64_t *wide_layer[MAP_LAYER_COUNT] = {};
  int32_t *prev_layer[MAP_LAYER_COUNT] = {};
  int64_t *prev_wide_layer[MAP_LAYER_COUNT] = {};
  int16_t *tile_extra[2] = {};  // zeroed by clear; used by the map view
  // Bit l: layer l of the current (prev_: previous) arrays may hold a value
  // other than 0, as the setters record. clear wipes only those layers: a
  // frame writes a few of the 25, and wiping all of them for nine buffers
  // each frame is most of what a frame through open space costs. Code that
  // writes a layer through its pointer marks it with mark_layer_written.
  uint32_t layers_written = ~0u;
  uint32_t prev_layers_written = ~0u;

  map_layer_bufferst() = default;
  map_layer_bufferst(const map_layer_bufferst &) = delete;
  map_layer_bufferst &operator=(const map_layer_bufferst &) = delete;
  ~map_layer_bufferst() { release(); }

  void resize_tiles(int32_t new_columns, int32_t new_rows);
  // Tile side zoom * 32 / 128 pixels; a part tile counts as a tile.
  void resize_pixels(int32_t width, int32_t height, int32_t zoom);
  // Every current layer to 0, the base layer to the black background.
  void clear();
  void release();

  // A buffer that was never sized has no arrays: every write is dropped.
  bool cursor_in_clip() const {
    return layer[MAP_LAYER_BASE] != nullptr && cursor_column >= clip_left &&
           cursor_column <= clip_right && cursor_row >= clip_top && cursor_row <= clip_bottom;
  }
  int32_t cursor_index() const { return cursor_column * rows + cursor_row; }
  void set_cursor(int32_t row, int32_t column) {
    cursor_row = row;
    cursor_column = column;
  }

  void mark_layer_written(int layer_number) { layers_written |= 1u << layer_number; }
  void set_layer(int layer_number, int32_t value) {
    if (!cursor_in_clip()) return;
    layer[layer_number][cursor_index()] = value;
    mark_layer_written(layer_number);
  }
  void set_wide_layer(int layer_number, int64_t value) {
    if (!cursor_in_clip()) return;
    wide_layer[layer_number][cursor_index()] = value;
    mark_layer_written(layer_number);
  }

  void set_base(int32_t v) { set_layer(MAP_LAYER_BASE, v); }
  void set_edge_word(int64_t v) { set_wide_layer(MAP_LAYER_EDGE_WORD, v); }
  void set_wall(int32_t v) { set_layer(MAP_LAYER_WALL, v); }
  void set_side_word(int32_t v) { set_layer(MAP_LAYER_SIDE_WORD, v); }
  void set_link_word(int32_t v) { set_layer(MAP_LAYER_LINK_WORD, v); }
  // The phase comes already shifted into bits 28-30.
  void set_burn_phase(int32_t v) {
    if (!cursor_in_clip()) return;
    int32_t &w = layer[MAP_LAYER_LINK_WORD][cursor_index()];
    w = (w & ~0x70000000) | v;
    mark_layer_written(MAP_LAYER_LINK_WORD);
  }
  void set_spatter(int32_t v) { set_layer(MAP_LAYER_SPATTER, v); }
  void set_ramp_word(int64_t v) { set_wide_layer(MAP_LAYER_RAMP_WORD, v); }
  void set_shadow_word(int32_t v) { set_layer(MAP_LAYER_SHADOW_WORD, v); }
  void set_building(int32_t v) { set_layer(MAP_LAYER_BUILDING, v); }
  void set_item(int32_t v) { set_layer(MAP_LAYER_ITEM, v); }
  void set_large_sprite(int32_t v) { set_layer(MAP_LAYER_LARGE_SPRITE, v); }
  void set_marker(int32_t v) { set_layer(MAP_LAYER_MARKER, v); }
  void set_unit(int32_t v) { set_layer(MAP_LAYER_UNIT, v); }
  void set_flow(int32_t v) { set_layer(MAP_LAYER_FLOW, v); }
  void set_high(int32_t v) { set_layer(MAP_LAYER_HIGH, v); }
  void set_designation(int32_t v) { set_layer(MAP_LAYER_DESIGNATION, v); }
  void set_top(int32_t v) { set_layer(MAP_LAYER_TOP, v); }

  // Change test of the frame draw: every layer of the tile equals the
  // previous frame's. Stops at the first difference.
  bool tile_unchanged(int32_t index) const;
  // The buffer swap: current and previous arrays change places.
  void swap_frames();
};

// Fixed layers R0-R15 of the world layer buffer.
enum world_layer_fixed : int {
  WORLD_SPRITE_C = 0,
  WORLD_SPARE_LOWER = 1,
  WORLD_RIVER = 2,
  WORLD_ROAD = 3,
  WORLD_DRAWN = 4,
  WORLD_ARMY = 5,
  WORLD_MARKER = 6,
  WORLD_SPRITE_S = 7,
  WORLD_SPRITE_N = 8,
  WORLD_SPRITE_E = 9,
  WORLD_SPRITE_W = 10,
  WORLD_SPRITE_SE = 11,
  WORLD_SPRITE_SW = 12,
  WORLD_SPRITE_NE = 13,
  WORLD_SPRITE_NW = 14,
  WORLD_SPARE_UPPER = 15,
  WORLD_FIXED_LAYER_COUNT = 16,
};

constexpr int WORLD_EDGE_LAYERS = 8;
constexpr int WORLD_SCRATCH_LAYERS = 17;
constexpr int WORLD_TILE_PIXELS = 16;

struct world_layer_bufferst {
  uint8_t flags = 0;            // bit 0: to be drawn
  int32_t columns = 0;
  int32_t rows = 0;
  int32_t clip_left = 0;
  int32_t clip_right = 0;
  int32_t clip_top = 0;
  int32_t clip_bottom = 0;
  int32_t cursor_column = 0;
  int32_t cursor_row = 0;
  int32_t x_origin = 0;         // pixel position of the top-left corner in the window
  int32_t y_origin = 0;
  int32_t width_percent = 100;  // share of the window covered
  int32_t height_percent = 100;
  // Row by row: tile (x, y) is at y * columns + x.
  int32_t *base = nullptr;
  int32_t *edge[WORLD_EDGE_LAYERS] = {};        // P0-P7
  int32_t *edge_beach[WORLD_EDGE_LAYERS] = {};  // Q0-Q7
  int32_t *fixed[WORLD_FIXED_LAYER_COUNT] = {}; // R0-R15
  uint64_t *cloud = nullptr;                    // flag layer
  int32_t *prev_base = nullptr;
  int32_t *prev_edge[WORLD_EDGE_LAYERS] = {};
  int32_t *prev_edge_beach[WORLD_EDGE_LAYERS] = {};
  int32_t *prev_fixed[WORLD_FIXED_LAYER_COUNT] = {};
  uint64_t *prev_cloud = nullptr;
  // X0 terrain class, X1-X8 edge shapes, X9-X16 edge classes; not kept for
  // the previous frame and never drawn.
  int32_t *scratch[WORLD_SCRATCH_LAYERS] = {};

  world_layer_bufferst() = default;
  world_layer_bufferst(const world_layer_bufferst &) = delete;
  world_layer_bufferst &operator=(const world_layer_bufferst &) = delete;
  ~world_layer_bufferst() { release(); }

  void resize_tiles(int32_t new_columns, int32_t new_rows);
  void resize_pixels(int32_t width, int32_t height);
  void clear();
  void release();

  bool cursor_in_clip() const {
    return base != nullptr && cursor_column >= clip_left && cursor_column <= clip_right &&
           cursor_row >= clip_top && cursor_row <= clip_bottom;
  }
  int32_t cursor_index() const { return cursor_row * columns + cursor_column; }
  void set_cursor(int32_t row, int32_t column) {
    cursor_row = row;
    cursor_column = column;
  }

  void set_base(int32_t v) {
    if (cursor_in_clip()) base[cursor_index()] = v;
  }
  void set_terrain_class(int32_t v) {
    if (cursor_in_clip()) scratch[0][cursor_index()] = v;
  }
  void set_edge(int n, int32_t v) {
    if (n >= 0 && n < WORLD_EDGE_LAYERS && cursor_in_clip()) edge[n][cursor_index()] = v;
  }
  void set_edge_beach(int n, int32_t v) {
    if (n >= 0 && n < WORLD_EDGE_LAYERS && cursor_in_clip()) edge_beach[n][cursor_index()] = v;
  }
  void set_fixed(int layer_number, int32_t v) {
    if (cursor_in_clip()) fixed[layer_number][cursor_index()] = v;
  }
  void set_sprite_c(int32_t v) { set_fixed(WORLD_SPRITE_C, v); }
  void set_river(int32_t v) { set_fixed(WORLD_RIVER, v); }
  void set_road(int32_t v) { set_fixed(WORLD_ROAD, v); }
  void set_army(int32_t v) { set_fixed(WORLD_ARMY, v); }
  void set_marker(int32_t v) { set_fixed(WORLD_MARKER, v); }
  void set_sprite_s(int32_t v) { set_fixed(WORLD_SPRITE_S, v); }
  void set_sprite_n(int32_t v) { set_fixed(WORLD_SPRITE_N, v); }
  void set_sprite_e(int32_t v) { set_fixed(WORLD_SPRITE_E, v); }
  void set_sprite_w(int32_t v) { set_fixed(WORLD_SPRITE_W, v); }
  void set_sprite_se(int32_t v) { set_fixed(WORLD_SPRITE_SE, v); }
  void set_sprite_sw(int32_t v) { set_fixed(WORLD_SPRITE_SW, v); }
  void set_sprite_ne(int32_t v) { set_fixed(WORLD_SPRITE_NE, v); }
  void set_sprite_nw(int32_t v) { set_fixed(WORLD_SPRITE_NW, v); }
  void add_cloud_flags(uint64_t bits) {
    if (cursor_in_clip()) cloud[cursor_index()] |= bits;
  }

  bool tile_unchanged(int32_t index) const;
  void swap_frames();
};

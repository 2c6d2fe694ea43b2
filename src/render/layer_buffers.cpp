/*
 * Allocates, wipes, compares and swaps the per-tile arrays behind the map and world buffers. The
 * pixel versions of resize turn an area into a tile count and hand it to resize_tiles, which drops
 * the old arrays and starts with the current and previous frames alike. swap_frames leaves older
 * values in the current arrays, so clear has to run between a swap and the next fill, and
 * tile_unchanged is meaningful between the fill and the swap.
 */
#include "render/layer_buffers.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "render/screen.h"

namespace {

// An empty grid still gets one element, so a null pointer tells that the buffer was not sized or
// has been released, not that it has no tiles.
template <typename T>
T *new_zeroed(int64_t n) {
  return n > 0 ? new T[n]() : new T[1]();
}

// Takes the pointer by reference to null it, so release can run again on the same buffer, as when
// the destructor follows an earlier release.
template <typename T>
void free_array(T *&p) {
  delete[] p;
  p = nullptr;
}

// Rounds up: 33 pixels at side 32 give (33 + 31) / 32 = 2 tiles. side must be above 0.
int32_t tiles_for(int32_t pixels, int32_t side) {
  if (pixels <= 0) return 0;
  return (pixels + side - 1) / side;
}

}  // namespace

// --- map layer buffer ----------------------------------------------------

void map_layer_bufferst::release() {
  for (int l = 0; l < MAP_LAYER_COUNT; ++l) {
    free_array(layer[l]);
    free_array(wide_layer[l]);
    free_array(prev_layer[l]);
    free_array(prev_wide_layer[l]);
  }
  free_array(tile_extra[0]);
  free_array(tile_extra[1]);
}

void map_layer_bufferst::resize_tiles(int32_t new_columns, int32_t new_rows) {
  release();
  columns = std::max(new_columns, 0);
  rows = std::max(new_rows, 0);
  // Widened before the multiplication, so the product of two 32-bit sizes cannot overflow.
  const int64_t n = int64_t(columns) * rows;
  for (int l = 0; l < MAP_LAYER_COUNT; ++l) {
    if (map_layer_is_wide(l)) {
      wide_layer[l] = new_zeroed<int64_t>(n);
      prev_wide_layer[l] = new_zeroed<int64_t>(n);
    } else {
      layer[l] = new_zeroed<int32_t>(n);
      prev_layer[l] = new_zeroed<int32_t>(n);
    }
  }
  tile_extra[0] = new_zeroed<int16_t>(n);
  tile_extra[1] = new_zeroed<int16_t>(n);
  // Marks each layer as written, so that the clear below skips none.
  layers_written = ~0u;
  clear();
  // clear fills only the current base layer. The previous one gets the same texture here, so a
  // fresh buffer compares as unchanged until a setter writes to it.
  std::fill_n(prev_layer[MAP_LAYER_BASE], n, gps.black_background_texture);
  prev_layers_written = 1u << MAP_LAYER_BASE;
  clip_left = 0;
  // Clip bounds are inclusive. With 0 columns this is -1, and no cursor passes cursor_in_clip.
  clip_right = columns - 1;
  clip_top = 0;
  clip_bottom = rows - 1;
}

// At zoom 64 the side is 64 * 32 / 128 = 16, so a width of 100 pixels gives 7 columns.
void map_layer_bufferst::resize_pixels(int32_t width, int32_t height, int32_t zoom) {
  // A zoom below 4 would make the tile side 0; one pixel is the least.
  const int32_t side = std::max(zoom * 32 / 128, 1);
  resize_tiles(tiles_for(width, side), tiles_for(height, side));
}

void map_layer_bufferst::clear() {
  if (layer[MAP_LAYER_BASE] == nullptr) return;
  const size_t n = size_t(columns) * size_t(rows);
  for (int l = 0; l < MAP_LAYER_COUNT; ++l) {
    if (!(layers_written & (1u << l))) continue;  // still all 0 since its last wipe
    if (map_layer_is_wide(l))
      std::memset(wide_layer[l], 0, n * sizeof(int64_t));
    else
      std::memset(layer[l], 0, n * sizeof(int32_t));
  }
  // tile_extra has no bit in layers_written, so it is wiped on each call.
  std::memset(tile_extra[0], 0, n * sizeof(int16_t));
  std::memset(tile_extra[1], 0, n * sizeof(int16_t));
  std::fill_n(layer[MAP_LAYER_BASE], n, gps.black_background_texture);
  // The base layer now holds the background texture, so its bit stays set while the others start
  // again from 0.
  layers_written = 1u << MAP_LAYER_BASE;
}

// index must lie inside a sized grid, as nothing here checks it. tile_extra has no previous copy
// and takes no part.
bool map_layer_bufferst::tile_unchanged(int32_t index) const {
  for (int l = 0; l < MAP_LAYER_COUNT; ++l) {
    if (map_layer_is_wide(l)) {
      if (wide_layer[l][index] != prev_wide_layer[l][index]) return false;
    } else if (layer[l][index] != prev_layer[l][index]) {
      return false;
    }
  }
  return true;
}

void map_layer_bufferst::swap_frames() {
  for (int l = 0; l < MAP_LAYER_COUNT; ++l) {
    std::swap(layer[l], prev_layer[l]);
    std::swap(wide_layer[l], prev_wide_layer[l]);
  }
  // The masks describe the arrays and must move with them. Otherwise clear could skip a layer that
  // still holds values from an older frame.
  std::swap(layers_written, prev_layers_written);
}

// --- world layer buffer --------------------------------------------------

void world_layer_bufferst::release() {
  free_array(base);
  free_array(prev_base);
  for (int i = 0; i < WORLD_EDGE_LAYERS; ++i) {
    free_array(edge[i]);
    free_array(edge_beach[i]);
    free_array(prev_edge[i]);
    free_array(prev_edge_beach[i]);
  }
  for (int i = 0; i < WORLD_FIXED_LAYER_COUNT; ++i) {
    free_array(fixed[i]);
    free_array(prev_fixed[i]);
  }
  free_array(cloud);
  free_array(prev_cloud);
  for (int i = 0; i < WORLD_SCRATCH_LAYERS; ++i) free_array(scratch[i]);
}

// Both frames start as all 0 and so compare equal. Unlike the map buffer, the base layer gets no
// background texture.
void world_layer_bufferst::resize_tiles(int32_t new_columns, int32_t new_rows) {
  release();
  columns = std::max(new_columns, 0);
  rows = std::max(new_rows, 0);
  const int64_t n = int64_t(columns) * rows;
  base = new_zeroed<int32_t>(n);
  prev_base = new_zeroed<int32_t>(n);
  for (int i = 0; i < WORLD_EDGE_LAYERS; ++i) {
    edge[i] = new_zeroed<int32_t>(n);
    edge_beach[i] = new_zeroed<int32_t>(n);
    prev_edge[i] = new_zeroed<int32_t>(n);
    prev_edge_beach[i] = new_zeroed<int32_t>(n);
  }
  for (int i = 0; i < WORLD_FIXED_LAYER_COUNT; ++i) {
    fixed[i] = new_zeroed<int32_t>(n);
    prev_fixed[i] = new_zeroed<int32_t>(n);
  }
  cloud = new_zeroed<uint64_t>(n);
  prev_cloud = new_zeroed<uint64_t>(n);
  for (int i = 0; i < WORLD_SCRATCH_LAYERS; ++i) scratch[i] = new_zeroed<int32_t>(n);
  clip_left = 0;
  clip_right = columns - 1;
  clip_top = 0;
  clip_bottom = rows - 1;
}

void world_layer_bufferst::resize_pixels(int32_t width, int32_t height) {
  resize_tiles(tiles_for(width, WORLD_TILE_PIXELS), tiles_for(height, WORLD_TILE_PIXELS));
}

// There is no written mask here, so each drawn layer is wiped in full. The scratch layers are left
// alone and keep their values until overwritten.
void world_layer_bufferst::clear() {
  if (base == nullptr) return;
  const size_t n = size_t(columns) * size_t(rows);
  std::memset(base, 0, n * sizeof(int32_t));
  for (int i = 0; i < WORLD_EDGE_LAYERS; ++i) {
    std::memset(edge[i], 0, n * sizeof(int32_t));
    std::memset(edge_beach[i], 0, n * sizeof(int32_t));
  }
  for (int i = 0; i < WORLD_FIXED_LAYER_COUNT; ++i) std::memset(fixed[i], 0, n * sizeof(int32_t));
  std::memset(cloud, 0, n * sizeof(uint64_t));
}

bool world_layer_bufferst::tile_unchanged(int32_t index) const {
  if (base[index] != prev_base[index] || cloud[index] != prev_cloud[index]) return false;
  for (int i = 0; i < WORLD_EDGE_LAYERS; ++i) {
    if (edge[i][index] != prev_edge[i][index]) return false;
    if (edge_beach[i][index] != prev_edge_beach[i][index]) return false;
  }
  for (int i = 0; i < WORLD_FIXED_LAYER_COUNT; ++i)
    if (fixed[i][index] != prev_fixed[i][index]) return false;
  return true;
}

void world_layer_bufferst::swap_frames() {
  std::swap(base, prev_base);
  std::swap(cloud, prev_cloud);
  for (int i = 0; i < WORLD_EDGE_LAYERS; ++i) {
    std::swap(edge[i], prev_edge[i]);
    std::swap(edge_beach[i], prev_edge_beach[i]);
  }
  for (int i = 0; i < WORLD_FIXED_LAYER_COUNT; ++i) std::swap(fixed[i], prev_fixed[i]);
}

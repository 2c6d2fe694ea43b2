#pragma once
// The textures, keys and code words that the graphics map shows for one
// local-map tile. The decision runs in a fixed order: an unseen adventure
// tile, a dig designation marker, the smoothing and track markers, liquid
// (deep liquid hides the rest), spatter, then the rules of the tile type's
// family and the floor marker.

#include <cstdint>

struct worldst;

struct graphics_map_tilest {
  int32_t base_texture = 0;
  int32_t overlay_texture = 0;
  int32_t upper_texture = 0;
  int32_t designation_texture = 0;
  uint64_t edge_word = 0;
  uint64_t overlay_key = 0;     // composed overlay; replaces overlay_texture
  uint32_t spatter_word = 0;
  uint32_t liquid_word = 0;     // bits 2-4 depth, 5 water, 6 magma; neighbours' kinds above
  uint64_t base_key = 0;        // composed base; replaces base_texture
  uint32_t tile_flags = 0;      // bit 0 ground-like, bit 1 overlay from overlay_key
};

// cell_flags: the screen cell's flag byte; bit 2 is set when a designation
// marker is chosen. show_priorities: designation markers show their priority.
graphics_map_tilest select_graphics_map_tile(worldst &world, int16_t x, int16_t y, int16_t z,
                                             uint8_t adventure_view, uint32_t frame_counter,
                                             int16_t flow_counter, uint8_t show_priorities,
                                             uint8_t *cell_flags);

#pragma once
// The map view state: where the local map view lies on the screen and how
// its axes are rotated, with the see-through depth buffer of graphics mode.
// The screen object places its cursors on map tiles from it.

#include <cstdint>
#include <memory>
#include <vector>

struct map_layer_bufferst;

// One composed battering-ram tile, remembered under its 64-bit key; texture 0
// marks a key whose composition failed, so it is not tried again.
struct recoloured_tile_entryst {
  int64_t key = 0;
  int32_t texture = 0;
};

struct map_viewportst {
  bool is_adventure = false;
  uint8_t mode = 0;
  int8_t rotation = 0;           // 0-3
  int16_t left = 0;              // screen rectangle; right and bottom exclusive
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
  int16_t origin_x = 0;          // map position of the view origin
  int16_t origin_y = 0;
  int16_t origin_z = 0;
  map_layer_bufferst *layer_buffers[9] = {};  // borrowed from gps
  int32_t depth_generation = 0;
  int32_t *depth = nullptr;      // owned, depth_width x depth_height, row-major
  int32_t depth_width = 0;
  int32_t depth_height = 0;
  // The ram tiles composed for this view, sorted by key; made empty, filled by
  // the recoloured tile lookup.
  std::vector<std::unique_ptr<recoloured_tile_entryst>> recoloured_ram_tiles;

  // Refreshes the view from the screen object, the settings, the scroll
  // position and the local map for this frame, and raises the depth
  // generation. Does nothing while the screen has no first layer buffer.
  void prepare();
  // Whether the map tile shows in the view this frame. sight (adventure mode
  // only): 1 the adventurer sees the tile now, 2 it lies where lights are
  // seen; bounded: a tile off the map is not in view; not_hidden: a hidden
  // tile is not in view. A tile below the view level needs a depth entry of
  // this frame that sees down to it.
  // The window test is inline, as one branch: it reads nothing but the view,
  // and most tiles asked about lie outside it. The spans are those of span_x
  // and span_y for a rotation of 0-3; any other rotation shows nothing.
  bool tile_in_view(int16_t x, int16_t y, int16_t z, int32_t sight, bool bounded,
                    bool not_hidden) const {
    const bool odd = (rotation & 1) != 0;
    const int32_t sx = odd ? right - left : bottom - top, sy = odd ? bottom - top : right - left;
    const bool inside = (z <= origin_z) & (uint8_t(rotation) <= 3) & (x >= origin_x) & (x < origin_x + sx) &
                        (y >= origin_y) & (y < origin_y + sy);
    return inside && window_tile_shows(x, y, z, sight, bounded, not_hidden);
  }
  // The rest of tile_in_view for a tile inside the window: the depth buffer
  // for a lower level, the map's bounds and the tile's designation.
  bool window_tile_shows(int16_t x, int16_t y, int16_t z, int32_t sight, bool bounded, bool not_hidden) const;
  // Whether any tile of the inclusive box shows in the view this frame.
  bool box_in_view(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t z_low,
                   int16_t z_high) const;
  // The map window's spans in tiles along x and y (0 for a bad rotation).
  int32_t span_x() const;
  int32_t span_y() const;
  // The depth entry of view offset (c, r) less the generation; -1 outside the
  // buffer or older than this frame.
  int32_t levels_seen_below(int32_t c, int32_t r) const;

  map_viewportst() = default;
  map_viewportst(const map_viewportst &) = delete;
  map_viewportst &operator=(const map_viewportst &) = delete;
  ~map_viewportst() { delete[] depth; }
};

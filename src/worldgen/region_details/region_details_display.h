#pragma once
// The mid-level map of one world square drawn into the screen grid: its 16
// by 16 embark tiles, one cell each, showing world roads and tunnels as
// connected line characters, volcanoes, rivers, the underground layers when
// one is viewed, and otherwise the terrain of the square that governs each
// tile.

#include <cstdint>

struct region_detailsst;
struct world_datast;

// The box-drawing character for a cell linked north, south, east and west:
// the double-line set or the single-line one; 7 for one link or none.
uint8_t link_box_character(bool north, bool south, bool east, bool west, bool double_line);

struct region_tiles_viewst {
  int32_t screen_x = 0, screen_y = 0;
  // The tiles drawn (whole_square false) or the selection (whole_square true).
  int32_t x_from = 0, x_to = 15, y_from = 0, y_to = 15;
  int32_t layer = 0;          // 0 the surface, else the underground layer shown
  bool whole_square = false;  // all 256 tiles at (screen_x + x, screen_y + y)
  int32_t mode = 5;           // 5 the world map; 19 or 20 the travel map
};

// Writes the cells of the square into the screen object within its clip
// rectangle. tick is the millisecond count the blinking follows.
void draw_region_details_tiles(const world_datast &data, const region_detailsst &details,
                               const region_tiles_viewst &view, uint32_t tick);

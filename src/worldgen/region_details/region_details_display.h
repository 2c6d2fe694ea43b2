#pragma once
// The mid-level map of one world square drawn into the screen grid: its 16
// by 16 embark tiles, one cell each, showing world roads and tunnels as
// connected line characters, volcanoes, rivers, the underground layers when
// one is viewed, and otherwise the terrain of the square that governs each
// tile.

#include <cstdint>
#include <vector>

struct region_detailsst;
struct world_datast;
struct world_sitest;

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

// The colour and character a site's footprint takes: selected false gives the
// dimmed colours. Types outside 0..10 give drawn false.
struct site_footprint_lookst {
  bool drawn = false;
  uint8_t inside = 0;  // the character inside a footprint of 3 by 3 or more, and of smaller ones
  int8_t foreground = 7, background = 0, bright = 0;
};
site_footprint_lookst site_footprint_look(int16_t type, bool selected);

// Writes the cells of the square into the screen object within its clip
// rectangle, then the footprints of the sites (may be null), last to first,
// over the cells drawn. tick is the millisecond count the blinking follows.
void draw_region_details_tiles(const world_datast &data, const region_detailsst &details,
                               const region_tiles_viewst &view, const std::vector<world_sitest *> *sites,
                               uint32_t tick);

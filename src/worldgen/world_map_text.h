#pragma once
// The world map drawn as characters into the screen grid: every grid cell of
// the window shows the world square under it as the map of the area does, the view centred
// on one square and moved shift_x columns right of the grid's middle. Cells
// over no square (past the world's edge) are left as they were.

#include <cstdint>

struct world_datast;

struct world_map_text_viewst {
  int32_t center_x = 0, center_y = 0;  // the world square in the middle
  int32_t shift_x = 0;                 // columns right of the grid's middle
  bool early_generation = false;       // elevation still on its 400 scale
  int32_t mode = 2;                    // the view mode: 2 generating, 1 the world made
  // The grid window drawn, inclusive.
  int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
};

// The grid column of world column x and the grid row of world row y.
int32_t world_map_text_column(const world_map_text_viewst &view, int32_t x);
int32_t world_map_text_row(const world_map_text_viewst &view, int32_t y);

void draw_world_map_text(const world_datast &data, const world_map_text_viewst &view);

/*
 * Paints rectangular frames straight into the global screen object, one cell at a time. In
 * graphics mode a 3 x 3 tile table is stretched over the rectangle; in text mode line characters
 * form the edges, with separate shapes for a single cell, a column and a row. Both entry points
 * share the two painters, and the top-band one also replaces the clip rectangle while it draws.
 * Coordinates are inclusive, and the code expects x1 <= x2 and y1 <= y2.
 */
#include "ui/box_frame.h"

#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"

namespace {

enum : uint8_t {
  BOX_TOP_LEFT = 218,
  BOX_TOP_RIGHT = 191,
  BOX_BOTTOM_LEFT = 192,
  BOX_BOTTOM_RIGHT = 217,
  BOX_HORIZONTAL = 196,
  BOX_VERTICAL = 179,
  BOX_COLUMN_TOP = 210,
  BOX_COLUMN_BOTTOM = 208,
  BOX_COLUMN_MIDDLE = 186,
  BOX_ROW_LEFT = 198,
  BOX_ROW_RIGHT = 181,
  BOX_ROW_MIDDLE = 205,
  BOX_SINGLE_CELL = 254,
};

// Takes the column first, while set_cursor takes the row first; the swap happens here.
void put(int32_t x, int32_t y, uint8_t ch) {
  gps.set_cursor(y, x);
  gps.put_char(ch, 1);
}

// Graphics display: the 3 x 3 graphic over every cell, then a blank character.
// The left column and the top row are tested first, so a one-column or
// one-row frame takes them.
void graphic_frame(int32_t x1, int32_t x2, int32_t y1, int32_t y2) {
  const int32_t *g = interface_graphic(TS_GRID_CELL_ACTIVE);
  gps.set_color(7, 0, true);
  for (int32_t x = x1; x <= x2; ++x) {
    const int32_t c = x == x1 ? 0 : x == x2 ? 2 : 1;
    for (int32_t y = y1; y <= y2; ++y) {
      const int32_t r = y == y1 ? 0 : y == y2 ? 2 : 1;
      gps.set_cursor(y, x);
      // The table runs column by column: the bottom-left piece is g[2] and the top-right one g[6].
      // Over columns 2 to 5, c goes 0, 1, 1, 2.
      gps.set_tile_texture(g[c * 3 + r]);
      gps.put_char(0, 1);
    }
  }
}

void full_text_frame(int32_t x1, int32_t x2, int32_t y1, int32_t y2) {
  for (int32_t x = x1 + 1; x < x2; ++x) {
    put(x, y1, BOX_HORIZONTAL);
    put(x, y2, BOX_HORIZONTAL);
  }
  for (int32_t y = y1 + 1; y < y2; ++y) {
    put(x1, y, BOX_VERTICAL);
    put(x2, y, BOX_VERTICAL);
  }
  put(x1, y1, BOX_TOP_LEFT);
  put(x2, y1, BOX_TOP_RIGHT);
  put(x1, y2, BOX_BOTTOM_LEFT);
  put(x2, y2, BOX_BOTTOM_RIGHT);
  // The border must be finished before this line, or it would turn black as well. The colour
  // changes even when a frame two cells wide has no inside to blank.
  gps.set_color(0, 0, false);
  for (int32_t y = y1 + 1; y < y2; ++y)
    for (int32_t x = x1 + 1; x < x2; ++x) put(x, y, ' ');
}

}  // namespace

void draw_box_frame(int32_t x1, int32_t x2, int32_t y1, int32_t y2) {
  if (screenst::graphics_mode()) {
    graphic_frame(x1, x2, y1, y2);
    return;
  }
  // A single cell also meets the two tests below, so it has to be caught first.
  if (x1 == x2 && y1 == y2) {
    put(x1, y1, BOX_SINGLE_CELL);
  } else if (x1 == x2) {
    for (int32_t y = y1 + 1; y < y2; ++y) put(x1, y, BOX_COLUMN_MIDDLE);
    put(x1, y1, BOX_COLUMN_TOP);
    put(x1, y2, BOX_COLUMN_BOTTOM);
  } else if (y1 == y2) {
    for (int32_t x = x1 + 1; x < x2; ++x) put(x, y1, BOX_ROW_MIDDLE);
    put(x1, y1, BOX_ROW_LEFT);
    put(x2, y1, BOX_ROW_RIGHT);
  } else {
    full_text_frame(x1, x2, y1, y2);
  }
}

void draw_top_box_frame(int32_t x1, int32_t x2) {
  // The band is drawn whatever the clip rectangle says; it is put back after.
  const int32_t saved[4] = {gps.clip_left, gps.clip_right, gps.clip_top, gps.clip_bottom};
  gps.set_clip(0, gps.columns - 1, 0, gps.rows - 1);
  if (screenst::graphics_mode()) {
    graphic_frame(x1, x2, 0, 5);
  } else if (x1 == x2) {
    // Rows 0 to 5 are fixed, so the single-cell and one-row shapes cannot occur here.
    for (int32_t y = 1; y <= 4; ++y) put(x1, y, BOX_COLUMN_MIDDLE);
    put(x1, 0, BOX_COLUMN_TOP);
    put(x1, 5, BOX_COLUMN_BOTTOM);
  } else {
    full_text_frame(x1, x2, 0, 5);
  }
  gps.clip_left = saved[0];
  gps.clip_right = saved[1];
  gps.clip_top = saved[2];
  gps.clip_bottom = saved[3];
}

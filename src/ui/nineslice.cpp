/*
 * Draws framed boxes cell by cell, placing the cursor and then a texture for each cell. The two
 * table functions differ just in how they index their nine entries and share one drawing routine,
 * which ends by clearing cell layers in graphics display. The widgets' render methods run the base
 * widget's render first and then pass on their rectangle. The picture slot frame is built
 * separately from two column-by-column tables.
 */
#include "ui/nineslice.h"

#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"

// Takes the column first, while set_cursor wants the row first; mixing them up would mirror a
// frame across its diagonal.
static void put_texture(int32_t x, int32_t y, int32_t texture) {
  gps.set_cursor(y, x);
  gps.set_tile_texture(texture);
}

// Draws one table whatever its storage order: `at(column, row)` gives the
// entry of the piece in that column and row of the frame.
template <class At>
static void draw_frame(At at, int32_t y1, int32_t x1, int32_t y2, int32_t x2, uint8_t clear_flags) {
  put_texture(x1, y1, at(0, 0));
  put_texture(x2, y1, at(2, 0));
  put_texture(x1, y2, at(0, 2));
  put_texture(x2, y2, at(2, 2));
  for (int32_t x = x1 + 1; x <= x2 - 1; ++x) {
    put_texture(x, y1, at(1, 0));
    put_texture(x, y2, at(1, 2));
  }
  for (int32_t y = y1 + 1; y <= y2 - 1; ++y) {
    put_texture(x1, y, at(0, 1));
    put_texture(x2, y, at(2, 1));
    for (int32_t x = x1 + 1; x <= x2 - 1; ++x) put_texture(x, y, at(1, 1));
  }
  if (screenst::graphics_mode()) clear_cell_layers(y1, x1, y2, x2, clear_flags);
}

void draw_nineslice(const int32_t *t, int32_t y1, int32_t x1, int32_t y2, int32_t x2,
                    uint8_t clear_flags) {
  if (!t) return;
  draw_frame([t](int c, int r) { return t[r * 3 + c]; }, y1, x1, y2, x2, clear_flags);
}

void draw_nineslice_horizontal(const int32_t *t, int32_t y1, int32_t x1, int32_t y2, int32_t x2,
                               uint8_t clear_flags) {
  if (!t) return;
  // The top right piece is column 2, row 0: entry 6 here, but entry 2 in a row-by-row table.
  draw_frame([t](int c, int r) { return t[c * 3 + r]; }, y1, x1, y2, x2, clear_flags);
}

void clear_cell_layers(int32_t y1, int32_t x1, int32_t y2, int32_t x2, uint8_t flags) {
  if (flags == 0) return;
  screen_gridst &g = gps.main_grid;
  int32_t *const layers[6] = {g.texture,          g.lower_texture,    g.layered_texture,
                              g.layered_x_offset, g.layered_y_offset, g.flags};
  for (int32_t y = y1; y <= y2; ++y) {
    for (int32_t x = x1; x <= x2; ++x) {
      if (flags & CLEAR_CELL_CHARACTERS) {
        gps.set_cursor(y, x);
        gps.put_char(0, 1);
      }
      const int32_t i = gps.cell_index(x, y);
      if (i < 0) continue;
      // Bit n stands for layers[n - 1]: flags of 6 (bits 1 and 2) zero the texture and the lower
      // texture. A layer whose array is null is skipped.
      for (int bit = 1; bit <= 6; ++bit)
        if ((flags & (1 << bit)) && layers[bit - 1]) layers[bit - 1][i] = 0;
    }
  }
}

void draw_picture_slot_frame(int32_t box_slot, int32_t bar_slot, int32_t x1, int32_t y1, int32_t x2) {
  const int32_t *box = interface_graphic(box_slot);
  const int32_t *bar = interface_graphic(bar_slot);
  for (int32_t y = y1; y <= y1 + 2; ++y) {
    // k is the row within the slot, 0 to 2, and picks the entry inside a table column: with x1 =
    // 10, box columns 10, 11 to 13, and 14 take entries k, 3 + k and 6 + k.
    const int32_t k = y - y1;
    put_texture(x1, y, box[0 * 3 + k]);
    for (int32_t x = x1 + 1; x <= x1 + 3; ++x) put_texture(x, y, box[1 * 3 + k]);
    put_texture(x1 + 4, y, box[2 * 3 + k]);
    for (int32_t x = x1 + 5; x <= x2 - 1; ++x) put_texture(x, y, bar[2 * 3 + k]);
    put_texture(x2, y, bar[1 * 3 + k]);
    if (screenst::graphics_mode()) {
      gps.set_cursor(y, x2);
      gps.put_char(0, 1);
    }
  }
}

namespace widgets {

void nineslice::render(uint32_t tick) {
  widget::render(tick);
  draw_nineslice(textures, rect.y1, rect.x1, rect.y2, rect.x2, clear_flags);
}

// Calls widget::render and not nineslice::render, which would first draw the same table in row
// order.
void nineslice_horizontal::render(uint32_t tick) {
  widget::render(tick);
  draw_nineslice_horizontal(textures, rect.y1, rect.x1, rect.y2, rect.x2, 0);
}

void anchored_tile::render(uint32_t tick) {
  widget::render(tick);
  gps.set_cursor(rect.y1, rect.x1);
  // The screen object's three image layers take the three values as given.
  gps.fill_layered_rect(textures[0], textures[1], textures[2], rect.x2 - rect.x1, rect.y2 - rect.y1,
                        color_flag != 0);
}

void draw_picture_row_frame(widget &row) {
  draw_picture_slot_frame(TS_BUTTON_PICTURE_BOX, TS_BUTTON_RECTANGLE, row.rect.x1, row.rect.y1, row.rect.x2);
}

}  // namespace widgets

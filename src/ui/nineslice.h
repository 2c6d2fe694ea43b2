#pragma once
// Framed boxes drawn from a 3 x 3 table of textures, and the small drawing
// widgets beside them:
// - `widgets::nineslice` draws a table stored row by row (top-left, top,
//   top-right, left, centre, right, bottom-left, bottom, bottom-right), as the
//   art sheets give them;
// - `widgets::nineslice_horizontal` draws a table stored column by column, as
//   the graphics definitions give their 3 x 3 interface graphics;
// - `widgets::anchored_tile` spreads one layered image over its rectangle;
// - `draw_picture_row_frame` frames a three-row list row with a picture box.

#include <cstdint>

#include "ui/widget.h"

// Bits of the clear flags: 0 blanks the characters, 1 to 6 zero one per-cell
// layer each (texture, lower texture, layered texture, its two offsets, flags).
enum : uint8_t {
  CLEAR_CELL_CHARACTERS = 1,
};

// Draws the row-by-row table over the inclusive rectangle: corners, top and
// bottom edges, then the rows between (so in a one-column or one-row box the
// right and bottom pieces win); in graphics display the cells' layers named
// by clear_flags are cleared afterwards.
void draw_nineslice(const int32_t *textures, int32_t y1, int32_t x1, int32_t y2, int32_t x2,
                    uint8_t clear_flags);
// The same for a column-by-column table.
void draw_nineslice_horizontal(const int32_t *textures, int32_t y1, int32_t x1, int32_t y2, int32_t x2,
                               uint8_t clear_flags);
// Nothing when flags is 0; otherwise clears what the bits name in every cell
// of the rectangle.
void clear_cell_layers(int32_t y1, int32_t x1, int32_t y2, int32_t x2, uint8_t flags);
// A three-row button slot from row y1, columns x1 to x2: a 5-column picture
// box of the `box_slot` element, then the `bar_slot` rectangle's middle and
// right pieces.
void draw_picture_slot_frame(int32_t box_slot, int32_t bar_slot, int32_t x1, int32_t y1, int32_t x2);

namespace widgets {

class nineslice : public widget {
 public:
  explicit nineslice(const int32_t *table) : textures(table) {}
  void render(uint32_t tick) override;

  const int32_t *textures;  // owned by the art or graphics loader; lives for the run
  uint8_t clear_flags = CLEAR_CELL_CHARACTERS;
};

// Always drawn with clear flags 0.
class nineslice_horizontal : public nineslice {
 public:
  using nineslice::nineslice;
  void render(uint32_t tick) override;
};

class anchored_tile : public widget {
 public:
  anchored_tile(int32_t first, int32_t second, int32_t third, uint8_t use_colors)
      : textures{first, second, third}, color_flag(use_colors) {}
  // One image over the block from (x1, y1), x2 - x1 columns by y2 - y1 rows.
  void render(uint32_t tick) override;

  int32_t textures[3];
  uint8_t color_flag;  // the current print colours go into the covered cells too
};

// A render callback: picture box on the left of a three-row row, a bar to its
// right, from the "BUTTON_PICTURE_BOX" and "BUTTON_RECTANGLE" graphics.
void draw_picture_row_frame(widget &row);

}  // namespace widgets

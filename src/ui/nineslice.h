#pragma once
// Framed boxes drawn from a 3 x 3 table of textures: `widgets::nineslice` for
// tables stored row by row (top-left, top, top-right, left, centre, right,
// bottom-left, bottom, bottom-right), and the drawing routine behind it.

#include <cstdint>

#include "ui/widget.h"

// Draws the table over the inclusive rectangle: corners, top and bottom
// edges, then the rows between; in graphics display the cells' layers named by
// clear_flags are cleared afterwards.
void draw_nineslice(const int32_t *textures, int32_t y1, int32_t x1, int32_t y2, int32_t x2,
                    uint8_t clear_flags);
// Bit 0 of flags blanks the character of every cell of the rectangle.
void clear_cell_layers(int32_t y1, int32_t x1, int32_t y2, int32_t x2, uint8_t flags);

namespace widgets {

class nineslice : public widget {
 public:
  explicit nineslice(const int32_t *table) : textures(table) {}
  void render(uint32_t tick) override;

  const int32_t *textures;  // owned by the art loader; lives for the run
  uint8_t clear_flags = 1;
};

}  // namespace widgets

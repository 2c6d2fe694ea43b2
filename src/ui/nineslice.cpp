#include "ui/nineslice.h"

#include "render/screen.h"

static void put_texture(int32_t x, int32_t y, int32_t texture) {
  gps.set_cursor(y, x);
  gps.set_tile_texture(texture);
}

void draw_nineslice(const int32_t *t, int32_t y1, int32_t x1, int32_t y2, int32_t x2,
                    uint8_t clear_flags) {
  if (!t) return;
  put_texture(x1, y1, t[0]);
  put_texture(x2, y1, t[2]);
  put_texture(x1, y2, t[6]);
  put_texture(x2, y2, t[8]);
  for (int32_t x = x1 + 1; x <= x2 - 1; ++x) {
    put_texture(x, y1, t[1]);
    put_texture(x, y2, t[7]);
  }
  for (int32_t y = y1 + 1; y <= y2 - 1; ++y) {
    put_texture(x1, y, t[3]);
    put_texture(x2, y, t[5]);
    for (int32_t x = x1 + 1; x <= x2 - 1; ++x) put_texture(x, y, t[4]);
  }
  if (screenst::graphics_mode()) clear_cell_layers(y1, x1, y2, x2, clear_flags);
}

void clear_cell_layers(int32_t y1, int32_t x1, int32_t y2, int32_t x2, uint8_t flags) {
  if (!(flags & 1)) return;
  for (int32_t y = y1; y <= y2; ++y) {
    gps.set_cursor(y, x1);
    for (int32_t x = x1; x <= x2; ++x) gps.put_char(0, 1);
  }
}

namespace widgets {

void nineslice::render(uint32_t tick) {
  widget::render(tick);
  draw_nineslice(textures, rect.y1, rect.x1, rect.y2, rect.x2, clear_flags);
}

}  // namespace widgets

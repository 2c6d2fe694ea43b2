#include "keepstead/main_view.h"

#include "render/screen.h"

int32_t scrollx = 0;
int32_t scrolly = 0;
int32_t scrollz = 0;
map_cursorst cursor;
map_cursorst point;
uint8_t paused = 0;

void recenter_main_view(int16_t x, int16_t y, int16_t z) {
  int32_t width = 0, height = 0;
  get_display_grid_size(width, height);
  scrollx = x - width / 2;
  scrolly = y - height / 2;
  scrollz = z;
  cursor.x = x;
  cursor.y = y;
  cursor.z = z;
  point.x = -30000;
  gps.request_redraw(2);
}

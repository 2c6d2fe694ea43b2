/*
 * Holds the view and cursor globals and moves them; both functions write the view's corner
 * straight away, without limiting it to the map's edges.
 */
#include "keepstead/main_view.h"

#include "keepstead/game.h"
#include "render/screen.h"

int32_t scrollx = 0;
int32_t scrolly = 0;
int32_t scrollz = 0;
map_cursorst cursor;
map_cursorst point;
map_cursorst keyboard_selection_start;
uint8_t paused = 0;
uint8_t DEBUG_CONTINUOUS = 0;

void center_view_on(int32_t x, int32_t y, int32_t z, int32_t side_columns)
{
  int32_t width = 0, height = 0;
  get_display_grid_size(width, height);
  int32_t offset = side_columns;
  if (screenst::graphics_mode() && side_columns != 0) {
    // With map_zoom 128 a tile is 32 pixels, so 46 columns of 8 pixels give 368 / 32 = 11 tiles.
    const int32_t tile = gps.map_zoom * 32 / 128;
    offset = tile > 0 ? gps.tile_width * side_columns / tile : 0;
  }
  scrollx = x + offset - width / 2;
  scrolly = y - height / 2;
  // Compared before scrollz is overwritten below, or no change would be noticed.
  if (z != scrollz) {
    game.view_refresh_request = 1;
    game.view_level_changed = 1;
  }
  scrollz = z;
}

void recenter_main_view(int16_t x, int16_t y, int16_t z) {
  center_view_on(x, y, z, 0);
  cursor.x = x;
  cursor.y = y;
  cursor.z = z;
  point.x = -30000;
  gps.request_redraw(2);
}

// The character world map of the world creation screen.

#include "worldgen/world_map_text.h"

#include <algorithm>

#include "render/screen.h"
#include "platform/tick.h"
#include "worldgen/world_map_area.h"
#include "worldgen/world_data.h"

int32_t world_map_text_column(const world_map_text_viewst &view, int32_t x)
{
  // The window's middle shows center_x. With x1 = 0, x2 = 79 and no shift the middle is column 40,
  // so for center_x = 10 the world column 12 falls on 42.
  return (view.x1 + view.x2 + 1) / 2 + view.shift_x + (x - view.center_x);
}

int32_t world_map_text_row(const world_map_text_viewst &view, int32_t y)
{
  return (view.y1 + view.y2 + 1) / 2 + (y - view.center_y);
}

void draw_world_map_text(const world_datast &data, const world_map_text_viewst &view)
{
  if (data.width <= 0 || data.height <= 0) return;
  // Clipping limits only the loops. The mapping still uses the unclipped window, so a window
  // partly off the screen keeps its centre.
  const int32_t x1 = std::max(view.x1, 0), y1 = std::max(view.y1, 0);
  const int32_t x2 = std::min(view.x2, gps.columns - 1), y2 = std::min(view.y2, gps.rows - 1);
  // The world square of grid cell (0, 0) of the window.
  const int32_t base_x = view.center_x - world_map_text_column(view, view.center_x);
  // Turning the column and row functions round at the centre keeps this loop in step with them:
  // base plus grid position gives the world square.
  const int32_t base_y = view.center_y - world_map_text_row(view, view.center_y);
  // Read once, so that all cells of one drawing get the same time.
  const uint32_t tick = get_tick_count();
  for (int32_t row = y1; row <= y2; ++row) {
    const int32_t y = base_y + row;
    if (y < 0 || y >= data.height) continue;
    for (int32_t column = x1; column <= x2; ++column) {
      const int32_t x = base_x + column;
      if (x < 0 || x >= data.width) continue;
      const world_map_cellst look =
          world_map_square_cell(data, x, y, view.mode, false, view.early_generation, tick, view.center_x, view.center_y);
      if (!look.drawn) continue;
      gps.set_cursor(row, column);
      gps.set_color(look.foreground, look.background, look.bright != 0);
      gps.put_char(look.character, 1);
    }
  }
}

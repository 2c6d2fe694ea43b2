#include "render/mapview/text_map_overlay.h"

#include <algorithm>
#include <cstdint>

#include "core/game_mode.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_map_overlay.h"
#include "render/mapview/map_view_frame.h"
#include "render/screen.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "units/unit_action.h"
#include "world/burrow_masks.h"
#include "world/open_list.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

void put_mark(const map_viewportst &view, int16_t x, int16_t y, uint8_t ch, int8_t fore, int8_t back, bool bright) {
  set_screen_cursor_rotated(int16_t(y - view.origin_y), int16_t(x - view.origin_x), view);
  gps.set_color(fore, back, bright);
  gps.put_char(ch, 1);
}

// "+" on the tiles of the rectangle from (ax, ay) to (bx, by) that show on
// the level: only its outer ring, or the whole area.
void draw_selection(const map_viewportst &view, int32_t ax, int32_t ay, int32_t bx, int32_t by, int16_t z,
                    bool ring_only) {
  const int32_t x0 = std::min(ax, bx), x1 = std::max(ax, bx), y0 = std::min(ay, by), y1 = std::max(ay, by);
  for (int32_t x = x0; x <= x1; ++x)
    for (int32_t y = y0; y <= y1; ++y) {
      if (ring_only && x != x0 && x != x1 && y != y0 && y != y1) continue;
      if (view.tile_in_view(int16_t(x), int16_t(y), z, 1, true, false)) put_mark(view, int16_t(x), int16_t(y), '+', 2, 0, true);
    }
}

// The character of a move mark p ticks into its showing: three dots that
// grow, then the direction to the target (N 1, S 2, E 4, W 8); 0 for none.
uint8_t move_mark_char(int32_t p, uint8_t dir) {
  if (p < 16) return 250;
  if (p < 32) return 249;
  if (p < 48) return 254;
  switch (dir) {
    case 1: return '^';
    case 2: return 'v';
    case 4: return '>';
    case 8: return '<';
    case 5: return 191;
    case 6: return 217;
    case 9: return 218;
    case 10: return 192;
    default: return 0;
  }
}

// Each unit's marks show one after another: a mark with delay step d during
// ticks (d + 1) x 100 to (d + 1) x 100 + 99 of the cycle, the first hundred
// ticks of which stay empty.
void draw_move_indicators(const map_view_scratchst &scratch) {
  if (scratch.move_indicator_count <= 0) return;
  const int32_t r = int32_t(scratch.animation_tick) % ((scratch.move_indicator_max_step + 2) * 100);
  if (r < 100) return;
  for (int32_t i = 0; i < scratch.move_indicator_count && i < MAP_MOVE_INDICATOR_MAX; ++i) {
    const move_indicatorst &m = scratch.move_indicators[i];
    const int32_t p = r - (m.step + 1) * 100;
    if (p < 0 || p > 99) continue;
    int8_t fore = 0;
    switch (m.kind) {
      case UNIT_ACTION_MOVE: fore = 2; break;
      case UNIT_ACTION_ATTACK: fore = 4; break;
      case UNIT_ACTION_DODGE: fore = 3; break;
      default: continue;
    }
    const uint8_t ch = move_mark_char(p, m.dir);
    if (ch == 0) continue;
    gps.set_cursor(m.cell_y, m.cell_x);
    gps.set_color(fore, 0, true);
    gps.put_char(ch, 1);
  }
}

// The burrow chosen in the burrow menu, blinking: its symbol on each of its
// tiles in view, in the burrow's colours.
void draw_selected_burrow(const map_viewportst &view, uint32_t frame_ms) {
  if (frame_ms % 1000 >= 500) return;
  const int32_t id = plotinfo.burrow_editing.selected_burrow;
  const burrowst *burrow = nullptr;
  for (const burrowst *b : plotinfo.burrows.list)
    if (b && b->id == id) burrow = b;
  if (!burrow) return;
  const int8_t fore = int8_t(burrow->colour_fore % 8), back = int8_t(burrow->colour_back);
  const bool bright = burrow->colour_fore > 7;
  const int16_t zv = view.origin_z;
  for (int32_t i = 0; i < view.right - view.left; ++i)
    for (int32_t j = 0; j < view.bottom - view.top; ++j) {
      const int16_t x = int16_t(view.origin_x + i), y = int16_t(view.origin_y + j);
      if (view.tile_in_view(x, y, zv, 0, true, false) && tile_in_burrow(world, burrow->id, x, y, zv))
        put_mark(view, x, y, burrow->symbol, fore, back, bright);
    }
}

// The finished building (not a zone) covering the tile, searched from the
// end of the list; null for none.
const buildingst *finished_building_at(int16_t x, int16_t y, int16_t z) {
  const std::vector<buildingst *> &all = world.building_handler.all;
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    const buildingst *b = *it;
    if (b && b->is_complete() && b->covers_tile_or_neighbour(x, y, z, false)) return b;
  }
  return nullptr;
}

// Which tiles the last path search reached: "W" reached, "D" a building on a
// reached tile, "X" unreached, except an edge tile whose inner neighbour was
// reached (the way in from the map's edge).
void draw_path_reach(const map_viewportst &view) {
  const int32_t g = world.path_search_generation;
  const int16_t zv = view.origin_z;
  const auto reached = [g, zv](int32_t x, int32_t y) { return int32_t(tile_search_mark(x, y, zv)) >= g; };
  const int32_t w = world.map_size_x, h = world.map_size_y;
  for (int32_t i = 0; i < view.right - view.left; ++i)
    for (int32_t j = 0; j < view.bottom - view.top; ++j) {
      const int16_t x = int16_t(view.origin_x + i), y = int16_t(view.origin_y + j);
      if (!view.tile_in_view(x, y, zv, 0, true, true)) continue;
      if (reached(x, y)) {
        if (const buildingst *b = finished_building_at(x, y, zv))
          put_mark(view, x, y, 'D', (b->flags & BUILDING_FLAG_ITEMS_IN_WAY) ? 3 : 6, 2, true);
        else
          put_mark(view, x, y, 'W', 2, 2, true);
      } else if ((x == 0 && reached(x + 1, y)) || (x == w - 1 && reached(x - 1, y)) ||
                 (y == 0 && reached(x, y + 1)) || (y == h - 1 && reached(x, y - 1))) {
        put_mark(view, x, y, 'W', 2, 2, true);
      } else {
        put_mark(view, x, y, 'X', 4, 4, true);
      }
    }
}

// The designation mode's selections and the keyboard cursor.
void draw_designation_marks(const map_viewportst &view, const map_overlay_statest &state) {
  const int32_t mode = state.designation_mode;
  const int16_t zv = view.origin_z;
  if (mode == -1) return;
  // The mouse draws the border of its rectangle, the keyboard the whole area;
  // mode 10 carves a path instead of a rectangle.
  const bool rectangle = mode != 10 && (state.selecting || mode == 3);
  if (state.mouse_valid && rectangle && state.point[0] != -30000)
    draw_selection(view, state.point[0], state.point[1], state.mouse_x, state.mouse_y, zv, true);
  if (!state.keyboard_cursor) return;
  if (rectangle && state.keyboard_point[0] != -30000 && state.cursor[0] != -30000)
    draw_selection(view, state.keyboard_point[0], state.keyboard_point[1], state.cursor[0], state.cursor[1], zv, false);
  const int16_t *c = state.cursor;
  if (c[0] != -30000 && view.tile_in_view(c[0], c[1], c[2], 1, true, false)) put_mark(view, c[0], c[1], 'X', 6, 0, true);
}

}  // namespace

void render_map_overlay_text(const map_view_scratchst &scratch, const map_viewportst &view,
                             const map_overlay_statest &state) {
  draw_move_indicators(scratch);
  const int16_t zv = view.origin_z;
  const int32_t columns = view.right - view.left, rows = view.bottom - view.top;
  const int32_t mode = state.designation_mode;

  if (gamemode == GAMEMODE_KEEPSTEAD && ((mode >= 31 && mode <= 34) || (state.menu_mode >= 38 && state.menu_mode <= 41))) {
    for (int32_t i = 0; i < columns; ++i)
      for (int32_t j = 0; j < rows; ++j) {
        const int16_t x = int16_t(view.origin_x + i), y = int16_t(view.origin_y + j);
        if (!view.tile_in_view(x, y, zv, 0, true, true)) continue;
        switch ((get_tile_designation(world, x, y, zv) >> 24) & 3u) {
          case 1: put_mark(view, x, y, 'L', 6, 6, true); break;
          case 2: put_mark(view, x, y, 'H', 2, 2, true); break;
          case 3: put_mark(view, x, y, 'R', 4, 4, true); break;
          default: break;
        }
      }
  }

  if (gamemode == GAMEMODE_KEEPSTEAD && state.menu_mode == 50) draw_selected_burrow(view, scratch.frame_ms);
  draw_designation_marks(view, state);
  if (gamemode == GAMEMODE_KEEPSTEAD && state.menu_mode == 47) draw_path_reach(view);
}

#include "render/mapview/text_map_pass.h"

#include <algorithm>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "objects/building_draw.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/map_view_frame.h"
#include "render/mapview/site_plan_view.h"
#include "render/mapview/text_things_pass.h"
#include "render/screen.h"
#include "render/text_map_tile.h"
#include "render/texture_indices.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/open_space_view.h"
#include "world/support_columns.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// Passed to the tile choice as the in/out byte (clear: 1).
constexpr uint32_t DESIG_TILE_CHOICE_BIT = 1u << 14;

// The milliseconds of a blink period and of its mark phase.
constexpr uint32_t BLINK_PERIOD_MS = 600;
constexpr uint32_t BLINK_MARK_MS = 300;

// The block column of tile (x, y), or null outside the block grid.
map_block_columnst *column_of(int16_t x, int16_t y) {
  if (x < 0 || y < 0) return nullptr;
  return get_block_column(x >> 4, y >> 4);
}

// The speckle character of tile (x, y) on absolute level `level`, or 0.
uint8_t hidden_rock_speckle(map_block_columnst &column, int16_t x, int16_t y, int32_t level) {
  if (column.scatter_marks.empty()) {
    // A column with no speckle yet starts its list at this level.
    column.ensure_levels((int16_t)level, (int16_t)level);
  } else {
    const int32_t first = column.scatter_first_level;
    const int32_t last = first + (int32_t)column.scatter_marks.size() - 1;
    if (level < first || level > last)
      column.ensure_levels((int16_t)std::min(level, first), (int16_t)std::max(level, last));
  }
  const int32_t index = level - column.scatter_first_level;
  if (index < 0 || index >= (int32_t)column.scatter_marks.size()) return 0;
  const scatter_markst &mark = *column.scatter_marks[(size_t)index];
  for (int i = 0; i < 4; ++i)
    if (mark.x[i] == (x & 15) && mark.y[i] == (y & 15)) return mark.glyph[i];
  return 0;
}

int32_t speckle_texture(uint8_t glyph) {
  int32_t n;
  switch (glyph) {
    case '\'': n = 0; break;
    case '`': n = 1; break;
    case ',': n = 2; break;
    case '.': n = 3; break;
    case '%': n = 4; break;
    default: return 0;
  }
  return gps.texture_indices.slot[TS_HIDDEN_ROCK + n];
}

// The dig mark of a hidden tile designated for digging.
void draw_hidden_dig_mark(uint32_t designation, uint32_t occupancy) {
  const uint32_t kind = (designation & DESIG_DIG) >> DESIG_DIG_SHIFT;
  const int8_t c = (occupancy & OCC_DESIGNATION_BLUEPRINT) ? 3 : (occupancy & OCC_DESIGNATION_SECOND_MARK) ? 2 : 6;
  switch (kind) {
    case 1: gps.set_color(c, 0, false); gps.put_char(219, 1); break;
    case 2: gps.set_color(0, c, false); gps.put_char('X', 1); break;
    case 3: gps.set_color(0, (occupancy & OCC_DESIGNATION_BLUEPRINT) ? 3 : 6, false); gps.put_char('_', 1); break;
    case 4: gps.set_color(0, c, false); gps.put_char(30, 1); break;
    case 5: gps.set_color(0, c, false); gps.put_char('>', 1); break;
    case 6: gps.set_color(0, c, false); gps.put_char('<', 1); break;
    default: break;  // 7 leaves the cell as it was
  }
}

// The mark a blinking tile shows in its mark phase; later rules win.
uint8_t blink_mark(int32_t t, uint8_t character) {
  if (is_tiletype_family_e(t)) character = 30;
  if (t == TILETYPE_RAMP_TOP) character = 31;
  if (tiletype_is_up_stair(t)) character = '<';
  if (tiletype_is_down_stair(t)) character = '>';
  if (tiletype_is_up_down_stair(t)) character = 'X';
  return character;
}

}  // namespace

bool tiletype_blinks_on_map(int32_t t) {
  static constexpr int16_t RUNS[][2] = {{1, 1},       {4, 6},     {25, 27},   {36, 41},
                                        {49, 63},     {229, 237}, {241, 241}, {477, 479},
                                        {511, 514},   {605, 694}};
  for (const auto &run : RUNS)
    if (t >= run[0] && t <= run[1]) return true;
  return false;
}

void draw_unrevealed_cell(int16_t x, int16_t y, int32_t column, int32_t row,
                          const map_viewportst &view) {
  if (!view.tile_in_view(x, y, view.origin_z, 0, false, false)) return;
  if (x < 0 || y < 0 || x >= world.map_size_x || y >= world.map_size_y) return;
  const bool graphics = screenst::graphics_mode();
  map_block_columnst *block_column = column_of(x, y);
  const int32_t level = view.origin_z + world.region_z;
  if (world.get_map_block(x, y, view.origin_z) == nullptr && block_column != nullptr &&
      block_column->ground_level[x & 15][y & 15] < level) {
    if (graphics) return;
    uint8_t ch = 0, fore = 0, back = 0, bright = 0;
    get_open_space_view(world, x, y, view.origin_z, ch, fore, back, bright, 0);
    gps.set_color((int8_t)fore, (int8_t)back, bright != 0);
    gps.put_char(ch, 1);
    return;
  }
  if (block_column == nullptr) return;
  uint8_t glyph = 0;
  if (column >= 0 && row >= 0) glyph = hidden_rock_speckle(*block_column, x, y, level);
  if (graphics) {
    map_layer_bufferst *buffer = view.layer_buffers[0];
    if (glyph != 0 && buffer != nullptr) {
      set_layer_cursor_rotated(*buffer, (int16_t)(y - view.origin_y), (int16_t)(x - view.origin_x), view);
      buffer->set_base(speckle_texture(glyph));
    }
    return;
  }
  gps.set_color(0, 0, true);
  gps.put_char(glyph != 0 ? glyph : ' ', 1);
}

void draw_text_map(map_view_scratchst &scratch, uint32_t ms, const map_viewportst &view) {
  const int16_t zv = view.origin_z;
  clear_map_cell_flags(scratch);
  scratch.frame_ms = ms;
  scratch.animation_tick = (uint16_t)(season_count % 10080);
  if (gamemode == GAMEMODE_ADVENTURE) scratch.animation_tick = (uint16_t)((ms / 10) % 10080);
  if (site_plan_view_open(view)) {
    draw_site_plan_view(scratch, ms, view, adventure.site_plan);
    return;
  }

  const int32_t columns = view.right - view.left, rows = view.bottom - view.top;
  for (int32_t i = 0; i < columns; ++i) {
    for (int32_t j = 0; j < rows; ++j) {
      const int16_t x = (int16_t)(view.origin_x + i), y = (int16_t)(view.origin_y + j);
      set_screen_cursor_rotated((int16_t)j, (int16_t)i, view);
      const int32_t cell_column = gps.cursor_column, cell_row = gps.cursor_row;
      if (!view.tile_in_view(x, y, zv, 0, true, false)) {
        if (view.is_adventure) {
          gps.set_color(7, 0, false);
          gps.put_char(' ', 1);
        } else {
          draw_unrevealed_cell(x, y, view.left + i, view.top + j, view);
        }
        continue;
      }
      const int32_t t = world.get_tiletype(x, y, zv);
      const uint32_t d = get_tile_designation(world, x, y, zv);
      if (!view.is_adventure && (d & DESIG_DIG) && (d & DESIG_HIDDEN)) {
        draw_hidden_dig_mark(d, world.get_occupancy(x, y, zv));
        continue;
      }
      if (((d & DESIG_HIDDEN) && (d & DESIG_SUBTERRANEAN)) || t == 0) {
        draw_unrevealed_cell(x, y, view.left + i, view.top + j, view);
        continue;
      }
      uint8_t *flags = scratch.cell_flag(cell_column, cell_row);
      uint8_t ignored_flags = 0;
      if (flags == nullptr) flags = &ignored_flags;
      if (tiletype_blinks_on_map(t)) *flags |= MAP_CELL_BLINKING;
      const bool mark_phase = (*flags & MAP_CELL_BLINKING) && scratch.frame_ms % BLINK_PERIOD_MS < BLINK_MARK_MS;
      uint8_t covered = (d & DESIG_TILE_CHOICE_BIT) ? 0 : 1;
      uint8_t ch = 0, fore = 0, back = 0, bright = 0;
      select_text_map_tile(world, x, y, zv, covered, ch, fore, back, bright, scratch.frame_ms,
                           (int16_t)scratch.animation_tick, view.is_adventure ? 1 : 0, -1, 0, flags, 0);
      gps.set_color((int8_t)fore, (int8_t)back, bright != 0);
      if (mark_phase) ch = blink_mark(t, ch);
      gps.put_char(ch, 1);
    }
  }
  draw_text_noises(scratch, view);
  draw_text_waves(scratch, view);
  draw_text_engravings(scratch, view);
  draw_text_job_marks(scratch, view);
  draw_text_hives(scratch, view);
  draw_text_flows(scratch, view, true);
  // Buildings lie over the map tiles of their area, items over them, and
  // the creatures over everything.
  draw_buildings_in_view(ms, view, map_view_edited_building());
  draw_text_items(scratch, view);
  draw_text_vermin(scratch, view);
  draw_text_wagons(scratch, view);
  draw_text_units(scratch, view);
  draw_text_projectiles(view);
  draw_text_flows(scratch, view, false);
}

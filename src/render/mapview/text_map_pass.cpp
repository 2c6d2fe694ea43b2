/*
 * Draws the text-mode map one cell at a time and then lays objects, creatures and marks over it in
 * a fixed order. The scratch record carries the frame clock, the daylight shade and the cell flags
 * through the frame. For each cell the first case that fits decides the drawing: out of view,
 * remembered, hidden dig mark, unrevealed, or the full tile choice. In adventure mode a fully
 * drawn tile also stores its character, which is what appears once the tile is out of sight. The
 * unrevealed case handles graphics mode too, writing to a layer buffer instead of the screen grid.
 */
#include "render/mapview/text_map_pass.h"

#include <algorithm>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "objects/building_draw.h"
#include "render/designation_priority_view.h"
#include "render/layer_buffers.h"
#include "render/mapview/graphics_adventure_marks.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_job_markers.h"
#include "render/mapview/map_view_frame.h"
#include "render/mapview/site_plan_view.h"
#include "render/mapview/text_things_pass.h"
#include "render/screen.h"
#include "render/text_map_tile.h"
#include "render/texture_indices.h"
#include "render/tiletype_sets.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/memory_glyph.h"
#include "world/open_space_view.h"
#include "world/support_columns.h"
#include "world/tile_environment.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "worldgen/square_shade.h"

namespace {

// Passed to the tile choice as the in/out byte (clear: 1).
constexpr uint32_t DESIG_TILE_CHOICE_BIT = 1u << 14;

// The milliseconds of a blink period and of its mark phase.
constexpr uint32_t BLINK_PERIOD_MS = 600;
// The mark phase comes first in each period: at 700 ms, 700 % 600 = 100 shows the mark, while at
// 950 ms the remainder 350 shows the tile itself.
constexpr uint32_t BLINK_MARK_MS = 300;

// The block column of tile (x, y), or null outside the block grid.
map_block_columnst *column_of(int16_t x, int16_t y) {
  // Negative coordinates are turned away before the shift, since -1 >> 4 is still -1 and names no
  // block. Tile 35 lies in block 2.
  if (x < 0 || y < 0) return nullptr;
  return get_block_column(x >> 4, y >> 4);
}

// The speckle character of tile (x, y) on absolute level `level`, or 0.
uint8_t hidden_rock_speckle(map_block_columnst &column, int16_t x, int16_t y, int32_t level) {
  if (column.scatter_marks.empty()) {
    // A column with no speckle yet starts its list at this level.
    column.ensure_levels((int16_t)level, (int16_t)level);
  } else {
    // The request covers the old range as well as the new level, so the list stays contiguous:
    // with levels 10 to 14 present and 17 wanted, it asks for 10 to 17.
    const int32_t first = column.scatter_first_level;
    const int32_t last = first + (int32_t)column.scatter_marks.size() - 1;
    if (level < first || level > last)
      column.ensure_levels((int16_t)std::min(level, first), (int16_t)std::max(level, last));
  }
  // The first level is read again here because extending the list downward changes it.
  const int32_t index = level - column.scatter_first_level;
  if (index < 0 || index >= (int32_t)column.scatter_marks.size()) return 0;
  const scatter_markst &mark = *column.scatter_marks[(size_t)index];
  // A level's record holds up to four speckles for the 16 by 16 block, placed by position within
  // the block; the first match wins.
  for (int i = 0; i < 4; ++i)
    if (mark.x[i] == (x & 15) && mark.y[i] == (y & 15)) return mark.glyph[i];
  return 0;
}

// The five speckle characters map to consecutive texture slots, so '.' takes the fourth; other
// characters give 0.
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

// The adventurer's sight and memory marks of the designation word.
constexpr uint32_t MEMORY_IN_SIGHT = 1u << 3;
constexpr uint32_t MEMORY_OF_BUILDING = 1u << 5, MEMORY_OF_ITEM = 1u << 6,
                   MEMORY_OF_UNIT = 1u << 7;
// The sight bit is left out, so clearing these marks does not change what counts as in sight.
constexpr uint32_t MEMORY_MARKS = MEMORY_OF_BUILDING | MEMORY_OF_ITEM | MEMORY_OF_UNIT;

// What the adventurer remembers of a tile out of sight: its last character,
// coloured by the mark of what was last seen on it.
void draw_remembered_tile(uint32_t designation, uint8_t glyph) {
  // When several marks are set, a unit outranks an item and an item outranks a building. With none
  // set, the character is drawn in dark grey.
  if (designation & MEMORY_OF_UNIT)
    gps.set_color(0, 5, false);
  else if (designation & MEMORY_OF_ITEM)
    gps.set_color(2, 0, false);
  else if (designation & MEMORY_OF_BUILDING)
    gps.set_color(3, 0, false);
  else
    gps.set_color(0, 0, true);
  gps.put_char(glyph, 1);
}

// Clears both halves of a tile's memory, the character and the marks; the block may be absent, and
// then only the character is reset.
void forget_tile(int16_t x, int16_t y, int16_t z) {
  set_memory_glyph(world, x, y, z, 0);
  if (map_blockst *block = world.get_map_block(x, y, z)) block->designation[x & 15][y & 15] &= ~MEMORY_MARKS;
}

// Wall-like tiles are remembered as a solid block whatever they showed.
bool remembered_as_solid(int32_t t) { return t == 215 || t == 261 || t == 327 || t == 331 || t == 436; }

// How dark it is at the adventurer's square: 0 full light to 4 darkest.
uint8_t adventurer_daylight_shade() {
  if (world.adventurer == nullptr) return 0;
  int16_t x, y, z;
  get_unit_position(*world.adventurer, x, y, z);
  // A position of -30000 means the adventurer is not on the map, and counts as full light.
  if (x == -30000) return 0;
  // Each band is six levels wide: 15 gives shade 2 and 20 gives shade 1. Only levels above 24 go
  // on to the square's own shade.
  const int32_t level = get_daylight_at(world, x, y, z);
  if (level <= 6) return 4;
  if (level <= 12) return 3;
  if (level <= 18) return 2;
  if (level <= 24) return 1;
  // Full daylight on a shaded square is still a step darker.
  if (world.world_data == nullptr) return 0;
  int16_t sx, sy;
  get_region_square_of_tile(world, sx, sy, x, y, z);
  return get_square_shade_class(*world.world_data, sx, sy) != 0 ? 1 : 0;
}

// The dig mark of a hidden tile designated for digging; with priorities
// shown, a priority of its own in the first second of every two (always for
// a plain dig).
void draw_hidden_dig_mark(int16_t x, int16_t y, int16_t z, uint32_t designation, uint32_t occupancy, uint32_t ms,
                          bool priority_display) {
  const uint32_t kind = (designation & DESIG_DIG) >> DESIG_DIG_SHIFT;
  // The blueprint colour wins when both occupancy marks are set.
  const int8_t c = (occupancy & OCC_DESIGNATION_BLUEPRINT) ? 3 : (occupancy & OCC_DESIGNATION_SECOND_MARK) ? 2 : 6;
  if (priority_display && (ms % 2000 < 1000 || kind == 1)) {
    // A priority of 0 falls through to the ordinary mark. The digit is made by adding to '0', so
    // the value has to stay within 1 to 9 to read as a number.
    const int32_t p = shown_designation_priority(world, x, y, z, 1);
    if (p != 0) {
      gps.set_color(0, c, false);
      gps.put_char(uint8_t('0' + p), 1);
      return;
    }
  }
  switch (kind) {
    // The solid block fills its cell with the foreground, so the colour goes there; the other
    // kinds draw black on a coloured background.
    case 1: gps.set_color(c, 0, false); gps.put_char(219, 1); break;
    case 2: gps.set_color(0, c, false); gps.put_char('X', 1); break;
    // This kind ignores the second mark: it is either the blueprint colour or the plain one.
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
  // Tested last, so a stair going both ways ends as 'X' even if one of the tests above also
  // matched it.
  if (tiletype_is_up_down_stair(t)) character = 'X';
  return character;
}

}  // namespace

// The set is built at compile time from first and last pairs, so a call costs only a lookup.
bool tiletype_blinks_on_map(int32_t t) {
  static constexpr int16_t RUNS[][2] = {{1, 1},       {4, 6},     {25, 27},   {36, 41},
                                        {49, 63},     {229, 237}, {241, 241}, {477, 479},
                                        {511, 514},   {605, 694}};
  static constexpr tiletype_setst SET = tiletype_set_of_runs(RUNS);
  return SET.contains(t);
}

// Draws a tile whose contents are not shown, either as open space above the ground or as rock with
// an occasional speckle. In text mode the caller must already have placed the screen cursor; in
// graphics mode the buffer's cursor is set here.
void draw_unrevealed_cell(int16_t x, int16_t y, int32_t column, int32_t row,
                          const map_viewportst &view) {
  // The fifth argument is false here but true in draw_text_map, so a tile refused there may still
  // be drawn.
  if (!view.tile_in_view(x, y, view.origin_z, 0, false, false)) return;
  if (x < 0 || y < 0 || x >= world.map_size_x || y >= world.map_size_y) return;
  const bool graphics = screenst::graphics_mode();
  map_block_columnst *block_column = column_of(x, y);
  // Ground levels and speckles are kept by absolute level, hence the region offset.
  const int32_t level = view.origin_z + world.region_z;
  // Open space needs both a missing block and ground below this level: with ground at 30, level 31
  // is open and level 30 is rock.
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
  // A negative screen position gets no speckle and is drawn as a blank.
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
  // Flags are only added to during the frame, so those of the last frame have to go first.
  clear_map_cell_flags(scratch);
  scratch.frame_ms = ms;
  scratch.animation_tick = (uint16_t)(season_count % 10080);
  // Adventure mode takes its ticks from the clock, ten milliseconds each: 123456 ms gives 12345,
  // and 12345 % 10080 = 2265.
  if (gamemode == GAMEMODE_ADVENTURE) scratch.animation_tick = (uint16_t)((ms / 10) % 10080);
  // The site plan view replaces the whole frame, so none of the passes below run with it.
  if (site_plan_view_open(view)) {
    draw_site_plan_view(scratch, ms, view, adventure.site_plan);
    return;
  }

  const bool priority_display = map_priority_display(scratch.menu_mode);
  // Without an adventurer or active units there is no memory to draw from, and tiles out of sight
  // go on to the later cases.
  const bool adventure_memory = view.is_adventure && !world.units_active.empty() && world.adventurer != nullptr;
  if (gamemode == GAMEMODE_ADVENTURE) scratch.daylight_shade = adventurer_daylight_shade();

  const int32_t columns = view.right - view.left, rows = view.bottom - view.top;
  for (int32_t i = 0; i < columns; ++i) {
    for (int32_t j = 0; j < rows; ++j) {
      const int16_t x = (int16_t)(view.origin_x + i), y = (int16_t)(view.origin_y + j);
      set_screen_cursor_rotated((int16_t)j, (int16_t)i, view);
      // The cursor is read back after rotation, so the cell flags are filed under the cell really
      // drawn on, not under i and j.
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
      const map_blockst *block = world.get_map_block(x, y, zv);
      // A missing block gives type 0 and no designation bits, which leads to the unrevealed case
      // below, unless adventure memory claims the tile first.
      const int32_t t = block != nullptr ? block->tiletype[x & 15][y & 15] : 0;
      const uint32_t d = block != nullptr ? block->designation[x & 15][y & 15] : 0;
      if (view.is_adventure && !(d & MEMORY_IN_SIGHT) && adventure_memory) {
        draw_remembered_tile(d, get_memory_glyph(world, x, y, zv));
        continue;
      }
      // The old memory is wiped before the remaining cases, so a tile in sight that ends up
      // unrevealed is left with no remembered character.
      if (view.is_adventure && (d & MEMORY_IN_SIGHT)) forget_tile(x, y, zv);
      if (!view.is_adventure && (d & DESIG_DIG) && (d & DESIG_HIDDEN)) {
        draw_hidden_dig_mark(x, y, zv, d, world.get_occupancy(x, y, zv), scratch.frame_ms, priority_display);
        continue;
      }
      // Being hidden is not enough: a hidden tile that is not subterranean still gets the full
      // tile choice.
      if (((d & DESIG_HIDDEN) && (d & DESIG_SUBTERRANEAN)) || t == 0) {
        draw_unrevealed_cell(x, y, view.left + i, view.top + j, view);
        continue;
      }
      uint8_t *flags = scratch.cell_flag(cell_column, cell_row);
      uint8_t ignored_flags = 0;
      // A cell without a flag slot works on a throwaway byte, so the code below needs no null
      // test.
      if (flags == nullptr) flags = &ignored_flags;
      if (tiletype_blinks_on_map(t)) *flags |= MAP_CELL_BLINKING;
      // Decided before the tile choice, which also receives the flags, so nothing it writes there
      // changes this cell's phase.
      const bool mark_phase = (*flags & MAP_CELL_BLINKING) && scratch.frame_ms % BLINK_PERIOD_MS < BLINK_MARK_MS;
      uint8_t covered = (d & DESIG_TILE_CHOICE_BIT) ? 0 : 1;
      uint8_t ch = 0, fore = 0, back = 0, bright = 0;
      select_text_map_tile(world, x, y, zv, covered, ch, fore, back, bright, scratch.frame_ms,
                           (int16_t)scratch.animation_tick, view.is_adventure ? 1 : 0, -1, 0, flags,
                           priority_display ? 1 : 0);
      gps.set_color((int8_t)fore, (int8_t)back, bright != 0);
      // Only the character changes; the mark keeps the colours just set for the tile.
      if (mark_phase) ch = blink_mark(t, ch);
      gps.put_char(ch, 1);
      // The later passes mark again what they show on the tile.
      if (view.is_adventure) {
        // The blink mark is stored if the tile was in its mark phase, so a tile leaving sight then
        // is remembered by its mark.
        set_memory_glyph(world, x, y, zv, remembered_as_solid(t) ? 219 : ch);
        if (map_blockst *block = world.get_map_block(x, y, zv)) block->designation[x & 15][y & 15] &= ~MEMORY_MARKS;
      }
    }
  }
  // From here on order decides what is visible, since a later pass draws over the cells of an
  // earlier one.
  draw_text_noises(scratch, view);
  draw_text_waves(scratch, view);
  draw_text_engravings(scratch, view);
  draw_text_job_marks(scratch, view);
  draw_text_hives(scratch, view);
  draw_text_falling_marks(scratch, view);
  // Flows are drawn in two halves: this one ends up beneath buildings, items and units, and the
  // call with false further down goes over them.
  draw_text_flows(scratch, view, true);
  // Buildings lie over the map tiles of their area, items over them, and
  // the creatures over everything.
  draw_buildings_in_view(ms, view, map_view_edited_building());
  draw_text_items(scratch, view);
  draw_text_guts_marks(scratch, view);
  draw_text_vermin(scratch, view);
  draw_text_wagons(scratch, view);
  draw_text_rams(scratch, view);
  draw_text_units(scratch, view);
  draw_text_projectiles(view);
  draw_text_flows(scratch, view, false);
  draw_text_vision_cones(view);
  draw_text_tracks(scratch, view);
}

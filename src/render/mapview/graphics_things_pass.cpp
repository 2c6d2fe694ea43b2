/*
 * Writes items, spilled guts and units into the layer buffers, one buffer per level with buffer 0
 * at the view level. Each drawing function walks a world list, drops what the view does not show,
 * puts the buffer's cursor on the thing's cell and writes there. That cursor is shared state, so
 * it has to be placed again after any step that moves it. Units take two passes, one counting how
 * many share a cell and one drawing those whose turn it is. Move indicators are only recorded in
 * the scratch data, and adventure mode also leaves remembered bits in the map's designation words.
 */
#include "render/mapview/graphics_things_pass.h"

#include <cstdlib>

#include "core/game_mode.h"
#include "objects/building_draw.h"
#include "objects/item.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/map_view_frame.h"
#include "render/creature_textures.h"
#include "render/mapview/text_things_pass.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "render/unit_graphics_set.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_lookup.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

constexpr uint32_t DESIG_REMEMBERED_ITEM = 1u << 6;
constexpr uint32_t DESIG_REMEMBERED_UNIT = 1u << 7;

// The buffer of the level (0 the view level, k levels below in buffer k).
map_layer_bufferst *buffer_for_level(const map_viewportst &view, int16_t z) {
  // With the view at level 50, level 47 gives buffer 3, while level 51 gives -1 and no buffer. The
  // entry itself may also be null, so callers test the result.
  const int32_t below = view.origin_z - z;
  if (below < 0 || below > 8) return nullptr;
  return view.layer_buffers[below];
}

bool unit_considered(const unitst &u) {
  // Bit 25 rules a unit out outright; bit 1 rules it out only while bit 16 is clear.
  return !((u.flags1 >> 25) & 1u) && !(((u.flags1 >> 1) & 1u) && !((u.flags1 >> 16) & 1u));
}

void set_designation_bits(int16_t x, int16_t y, int16_t z, uint32_t set, uint32_t clear) {
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return;
  uint32_t &d = block->designation[x & 15][y & 15];
  // Clearing comes before setting, so a bit named in both masks ends up set.
  d = (d & ~clear) | set;
}

}  // namespace

map_layer_bufferst *place_buffer_cursor(const map_viewportst &view, int16_t x, int16_t y, int16_t z) {
  map_layer_bufferst *buffer = buffer_for_level(view, z);
  if (buffer != nullptr) set_layer_cursor_rotated(*buffer, (int16_t)(y - view.origin_y), (int16_t)(x - view.origin_x), view);
  return buffer;
}

int32_t map_burn_phase_bits(int16_t x, int16_t y, int16_t z, uint32_t ms) {
  static constexpr int32_t CODES[4] = {1, 2, 4, 3};
  // The four frames become the codes 1, 2, 4 and 3, so frame 2 yields 4 << 28, or 0x40000000. No
  // code is 0, so a burning tile always has a phase bit set, and none reaches the sign bit.
  return CODES[building_flame_frame(x, y, z, ms) & 3] << 28;
}

void place_unit_status_icon(map_layer_bufferst &buffer, int32_t status) {
  if (status < 0 || status > 40) return;
  // The icons occupy consecutive slots in status order, which is why the range check has to come
  // first.
  const int32_t texture = gps.texture_indices.slot[TS_UNIT_STATUS + status];
  if (status >= 37) {
    buffer.set_designation(texture);
    return;
  }
  const int32_t row = buffer.cursor_row, column = buffer.cursor_column;
  if (row - 1 < 0) return;
  buffer.set_cursor(row - 1, column);
  buffer.set_designation(texture);
  // The cursor goes back to the unit's own cell because draw_graphics_units draws the sprite there
  // next.
  buffer.set_cursor(row, column);
}

void record_move_indicators(map_view_scratchst &scratch, const unitst &unit, const map_viewportst &view,
                            map_layer_bufferst *buffer) {
  const auto sign = [](int32_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
  for (const unit_actionst *action : unit.actions) {
    // The limit is tested for each action, not once per unit, because one unit can add several
    // marks; it also keeps the append further down within the array.
    if (scratch.move_indicator_count >= MAP_MOVE_INDICATOR_MAX) return;
    if (!action) continue;
    int32_t tx = 0, ty = 0;
    if (action->kind == UNIT_ACTION_ATTACK) {
      // An attack is marked only while its strike timer is still above zero.
      if (action->data.attack.strike_timer <= 0) continue;
      const unitst *target = find_unit_by_id(world.units_all, action->data.attack.target_unit_id);
      if (!target || (target->pos.x == unit.pos.x && target->pos.y == unit.pos.y)) continue;
      // The mark goes on the neighbouring tile toward the target, not on the target: a unit at
      // (10,10) attacking (13,10) marks (11,10).
      tx = unit.pos.x + sign(target->pos.x - unit.pos.x);
      ty = unit.pos.y + sign(target->pos.y - unit.pos.y);
    } else if (action->kind == UNIT_ACTION_DODGE) {
      tx = action->data.dodge.dest.x;
      ty = action->data.dodge.dest.y;
      if (tx == unit.pos.x && ty == unit.pos.y) continue;
    } else if (action->kind == UNIT_ACTION_MOVE) {
      // Only the next step of the path is marked, and an empty path has none.
      if (unit.path_x.empty()) continue;
      tx = unit.path_x[0];
      ty = unit.path_y[0];
      if (tx == unit.pos.x && ty == unit.pos.y) continue;
    } else {
      continue;
    }
    int32_t column, row;
    // The cursor is moved only to learn which screen cell the tile falls on after rotation;
    // nothing is drawn. It stays on the target's cell, so the caller must place it again before
    // drawing the unit.
    if (buffer) {
      set_layer_cursor_rotated(*buffer, int16_t(ty - view.origin_y), int16_t(tx - view.origin_x), view);
      column = buffer->cursor_column;
      row = buffer->cursor_row;
    } else {
      set_screen_cursor_rotated(int16_t(ty - view.origin_y), int16_t(tx - view.origin_x), view);
      column = gps.cursor_column;
      row = gps.cursor_row;
    }
    // Bits 1 and 2 stand for smaller and larger y, 4 and 8 for larger and smaller x, so a step to
    // smaller y and larger x gives 5. They come from map positions, before the view's rotation.
    uint8_t dir = 0;
    if (ty < unit.pos.y) dir |= 1;
    if (ty > unit.pos.y) dir |= 2;
    if (tx > unit.pos.x) dir |= 4;
    if (tx < unit.pos.x) dir |= 8;
    int32_t step = 0;
    // Searching from the newest mark back makes the steps on one cell count up: the first gets 0,
    // the second 1, the third 2.
    for (int32_t k = scratch.move_indicator_count - 1; k >= 0; --k) {
      const move_indicatorst &earlier = scratch.move_indicators[k];
      if (earlier.cell_x == column && earlier.cell_y == row) {
        step = earlier.step + 1;
        break;
      }
    }
    move_indicatorst &m = scratch.move_indicators[scratch.move_indicator_count++];
    m.kind = action->kind;
    m.dir = dir;
    m.cell_x = column;
    m.cell_y = row;
    m.pos_x = tx;
    m.pos_y = ty;
    m.step = step;
    if (step > scratch.move_indicator_max_step) scratch.move_indicator_max_step = step;
  }
}

void draw_graphics_items(map_view_scratchst &scratch, const map_viewportst &view) {
  const bool keepstead = gamemode == GAMEMODE_KEEPSTEAD;
  const int32_t m = scratch.menu_mode;
  for (itemst *item : world.items.all_items) {
    if (!item || !(item->flags & ITEM_FLAG_ON_GROUND)) continue;
    const int16_t x = item->pos.x, y = item->pos.y, z = item->pos.z;
    if (!view.tile_in_view(x, y, z, 1, true, true)) continue;
    // Hidden items show only while the player hides or unhides them.
    if (keepstead && (item->flags & ITEM_FLAG_HIDDEN) && m != 32 && m != 33 && m != 20 && m != 21) continue;
    map_layer_bufferst *buffer = buffer_for_level(view, z);
    if (!buffer) continue;
    set_layer_cursor_rotated(*buffer, (int16_t)(y - view.origin_y), (int16_t)(x - view.origin_x), view);
    // The remembered bit is set only once the item has passed the view and hiding tests, so an
    // item the player is not shown leaves no memory.
    if (gamemode == GAMEMODE_ADVENTURE) set_designation_bits(x, y, z, DESIG_REMEMBERED_ITEM, 0);
    // The two results use different empty values: texture is a ready texture number with 0 for
    // none, while mark is a slot index, where 0 is valid and -1 means none.
    int32_t texture = 0, mark = -1;
    item->get_map_textures(scratch.frame_ms, m, texture, mark);
    if (texture != 0) buffer->set_item(texture);
    if (mark >= 0) buffer->set_marker(gps.texture_indices.slot[mark]);
    if (item->flags & ITEM_FLAG_BURNING) buffer->set_burn_phase(map_burn_phase_bits(x, y, z, scratch.frame_ms));
  }
}

void draw_graphics_guts_marks(const map_viewportst &view, uint32_t ms) {
  // The pieces by the step from the trail tile to the unit: N S W E NW SW NE
  // SE, each the second of its pair.
  const auto piece = [](int32_t dx, int32_t dy) -> int32_t {
    static constexpr int32_t DX[8] = {0, 0, 1, -1, 1, 1, -1, -1}, DY[8] = {1, -1, 0, 0, 1, -1, 1, -1};
    for (int32_t d = 0; d < 8; ++d)
      if (DX[d] == dx && DY[d] == dy) return TS_GUTS + d * 2 + 1;
    // A step of (0,0) matches no piece; it arises when the trail tile lies straight above or below
    // the unit.
    return -1;
  };
  for (unitst *u : world.units_active) {
    if (!u || !unit_considered(*u) || !(u->flags2 & UNIT_FLAGS2_GUTS_SPILLED)) continue;
    const bool hidden = u->is_hidden_from_player();
    bool marked = false;
    for (const auto &p : u->remembered_pos) {
      // Only remembered positions at most one tile away in x and y count, since the pieces exist
      // just for the eight neighbouring steps.
      if (std::abs(p.x - u->pos.x) >= 2 || std::abs(p.y - u->pos.y) >= 2) continue;
      if (!hidden && view.tile_in_view(p.x, p.y, p.z, 1, true, true)) {
        // Each unit gets a single trail piece, from the first remembered position that qualifies.
        if (marked || (p.x == u->pos.x && p.y == u->pos.y && p.z == u->pos.z)) continue;
        const int32_t slot = piece(u->pos.x - p.x, u->pos.y - p.y);
        map_layer_bufferst *buffer = buffer_for_level(view, u->pos.z);
        if (slot < 0 || !buffer) continue;
        // Set only once a piece and a buffer are found, so a position that fails leaves the chance
        // to a later one.
        marked = true;
        set_layer_cursor_rotated(*buffer, int16_t(p.y - view.origin_y), int16_t(p.x - view.origin_x), view);
        buffer->set_marker(gps.texture_indices.slot[slot]);
        if (u->is_on_fire()) buffer->set_burn_phase(unit_burn_phase_bits(p.x, p.y, p.z, ms));
      } else if (gamemode == GAMEMODE_ADVENTURE && view.tile_in_view(p.x, p.y, p.z, 0, true, false)) {
        if (map_layer_bufferst *buffer = place_buffer_cursor(view, p.x, p.y, p.z))
          buffer->set_top(gps.texture_indices.slot[TS_VAMPIRE_SENSE_MARKER]);
      }
    }
  }
}

void draw_graphics_units(map_view_scratchst &scratch, const map_viewportst &view) {
  const uint32_t ms = scratch.frame_ms;
  // Runs once per draw, ahead of the counting pass that fills the cells.
  advance_unit_stack_base();
  const auto cell_of = [](const map_layer_bufferst &b) {
    if (b.cursor_column < 0 || b.cursor_column >= MAP_CELL_FLAG_COLUMNS || b.cursor_row < 0 ||
        b.cursor_row >= MAP_CELL_FLAG_ROWS)
      return -1;
    // Cells are numbered column by column; as the row is below MAP_CELL_FLAG_ROWS, no two cells
    // share a number. Cells outside the grid give -1.
    return b.cursor_column * MAP_CELL_FLAG_ROWS + b.cursor_row;
  };
  // The whole list is counted before any unit is drawn, because the sharing of a cell also depends
  // on units that come later in the list.
  for (unitst *u : world.units_active) {
    if (!u || !unit_considered(*u) || u->has_special_state_bit10() || u->is_hidden_from_player()) continue;
    if (!view.tile_in_view(u->pos.x, u->pos.y, u->pos.z, 2, true, false)) continue;
    map_layer_bufferst *buffer = buffer_for_level(view, u->pos.z);
    if (!buffer) continue;
    set_layer_cursor_rotated(*buffer, (int16_t)(u->pos.y - view.origin_y), (int16_t)(u->pos.x - view.origin_x), view);
    count_unit_in_cell(cell_of(*buffer));
  }
  for (unitst *u : world.units_active) {
    if (!u || !unit_considered(*u) || u->has_special_state_bit10()) continue;
    const int16_t x = u->pos.x, y = u->pos.y, z = u->pos.z;
    const bool hidden = u->is_hidden_from_player();
    const bool in_sight = view.tile_in_view(x, y, z, 1, true, true) && !hidden;
    // A unit out of direct sight still goes on if the wider view test accepts it, but a hidden
    // unit never does.
    if (!in_sight && (hidden || !view.tile_in_view(x, y, z, 2, true, false))) continue;
    map_layer_bufferst *buffer = buffer_for_level(view, z);
    if (!buffer) continue;
    // This has to precede the cursor placement below, since recording leaves the buffer's cursor
    // on the last marked tile. It also precedes the turn test, so a unit waiting its turn still
    // has its moves recorded.
    if (in_sight && scratch.adventurer_in_conflict) record_move_indicators(scratch, *u, view, buffer);
    set_layer_cursor_rotated(*buffer, (int16_t)(y - view.origin_y), (int16_t)(x - view.origin_x), view);
    uint8_t spinner = 0;
    // The opening of a turn is left empty in graphics mode.
    if (!unit_stack_slot(cell_of(*buffer), ms, spinner) || spinner != 0) continue;
    // Units out of sight get their sprite alone: no status icon, no remembered bit and no count
    // toward the music.
    if (!in_sight) {
      u->draw_map_sprite(*buffer);
      continue;
    }
    if (gamemode == GAMEMODE_ADVENTURE && u != world.adventurer) set_designation_bits(x, y, z, DESIG_REMEMBERED_UNIT, 0);
    count_unit_music_activity(*u, ms);

    place_unit_status_icon(*buffer, u->get_status_icon(ms));
    u->draw_map_sprite(*buffer);
  }
}

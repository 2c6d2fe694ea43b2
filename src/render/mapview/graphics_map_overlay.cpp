/*
 * Lays the interface's marks over a finished map by writing textures into buffer 0 of the view, so
 * it has to run after the map pass has cleared and filled that buffer. Its own marks mostly pass
 * through one helper, which turns a map tile into a rotated cell and stores a texture in the top
 * layer. There the last writer wins, so the order of the steps is the order of precedence.
 * Separate functions choose a texture slot from sides, directions or temperature, and the drawing
 * code then looks up the texture.
 */
#include "render/mapview/graphics_map_overlay.h"

#include <algorithm>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "keepstead/game.h"
#include "platform/tick.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_event_marks.h"
#include "render/mapview/graphics_order_marks.h"
#include "render/mapview/map_view_frame.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "units/unit_action.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/world.h"

map_overlay_statest map_overlay;

namespace {

// Sides of a rectangle piece, and the graphics tokens' order of the sixteen
// side sets.
enum : uint8_t { SIDE_N = 1, SIDE_S = 2, SIDE_W = 4, SIDE_E = 8 };
// Each of the sixteen combinations of sides stands here exactly once, so a lookup by sides finds a
// match; the index found picks the piece's block of slots.
constexpr uint8_t SIDE_SETS[16] = {
    SIDE_N | SIDE_W,          SIDE_N,          SIDE_N | SIDE_E,          SIDE_N | SIDE_S | SIDE_W,
    SIDE_N | SIDE_S,          SIDE_N | SIDE_S | SIDE_E, SIDE_W,          0,
    SIDE_E,                   SIDE_N | SIDE_W | SIDE_E, SIDE_S | SIDE_W | SIDE_E, SIDE_S | SIDE_W,
    SIDE_S,                   SIDE_S | SIDE_E, SIDE_W | SIDE_E,          SIDE_N | SIDE_S | SIDE_W | SIDE_E};
// Slots per side set. Only the first slot of each block is used here, so the set at index 3 starts
// 24 slots in.
constexpr int32_t RECTANGLE_VARIANTS = 8;

bool is_mining_mode(int32_t mode) { return (mode >= 0 && mode <= 6) || mode == 23 || mode == 24; }

// A negative slot means no picture and becomes texture 0, which also keeps it from indexing the
// table.
int32_t slot_texture(int32_t slot) { return slot < 0 ? 0 : gps.texture_indices.slot[slot]; }

// Stores the texture in the top layer of the cell of map tile (x, y).
void place_top(map_layer_bufferst &buffer, const map_viewportst &view, int16_t x, int16_t y, int32_t texture) {
  // The cursor takes the row offset before the column offset, hence y before x.
  set_layer_cursor_rotated(buffer, int16_t(y - view.origin_y), int16_t(x - view.origin_x), view);
  buffer.set_top(texture);
}

void draw_rectangle(map_layer_bufferst &buffer, const map_viewportst &view, int32_t ax, int32_t ay, int32_t bx,
                    int32_t by, int16_t z) {
  // The corners may come in either order, since a selection can be dragged any way; the side tests
  // of the pieces need them sorted.
  const int32_t x0 = std::min(ax, bx), x1 = std::max(ax, bx), y0 = std::min(ay, by), y1 = std::max(ay, by);
  for (int32_t x = x0; x <= x1; ++x)
    for (int32_t y = y0; y <= y1; ++y)
      if (view.tile_in_view(int16_t(x), int16_t(y), z, 1, true, false))
        place_top(buffer, view, int16_t(x), int16_t(y), slot_texture(rectangle_cursor_slot(x0, y0, x1, y1, x, y)));
}

// The marks of the units' moves and blows, each shown during its own hundred
// ticks of the cycle, over the tile it points at with no visibility test.
void draw_move_indicators(map_layer_bufferst &buffer, const map_viewportst &view, const map_view_scratchst &scratch) {
  if (scratch.move_indicator_count <= 0 || adventure.menu != 0) return;
  // With a largest step of 3 the cycle lasts 500 ticks: 0-99 show nothing, step 0 shows in 100-199
  // and step 3 in 400-499.
  const int32_t r = int32_t(scratch.animation_tick) % ((scratch.move_indicator_max_step + 2) * 100);
  if (r < 100) return;
  for (int32_t i = 0; i < scratch.move_indicator_count && i < MAP_MOVE_INDICATOR_MAX; ++i) {
    const move_indicatorst &m = scratch.move_indicators[i];
    // The third argument is the time since this mark's own hundred began. At r = 350 a mark of
    // step 2 gets 50, while one of step 1 gets 150 and is refused with -1.
    const int32_t slot = move_indicator_slot(m.kind, m.dir, r - (m.step + 1) * 100);
    if (slot < 0) continue;
    const int32_t texture = slot_texture(slot);
    if (texture != 0) place_top(buffer, view, int16_t(m.pos_x), int16_t(m.pos_y), texture);
  }
}

}  // namespace

// Each kind owns 32 slots, eight directions of four frames. An attack toward N and E (bits 5) at p
// = 60 gives 1 * 32 + 5 * 4 + 2, slot 54 of the block.
int32_t move_indicator_slot(int32_t kind, uint8_t dir, int32_t p) {
  if (p < 0 || p > 99) return -1;
  int32_t kind_index = 0;
  switch (kind) {
    case UNIT_ACTION_MOVE: kind_index = 0; break;
    case UNIT_ACTION_ATTACK: kind_index = 1; break;
    case UNIT_ACTION_DODGE: kind_index = 2; break;
    default: return -1;
  }
  // The direction bits (N 1, S 2, E 4, W 8) in the graphics' order N, S, W,
  // E, NW, NE, SW, SE; 3 and 7 name no direction.
  static constexpr int8_t DIRECTION[11] = {-1, 0, 1, -1, 3, 5, 7, -1, 2, 4, 6};
  // The range test must come first, as the table ends at 10.
  if (dir > 10 || DIRECTION[dir] < 0) return -1;
  return TS_MOVE_INDICATOR + kind_index * 32 + DIRECTION[dir] * 4 + p / 25;
}

// Expects sorted corners. A tile can lie on several sides at once: in a rectangle one tile high
// the left end has N, S and W, and a single tile has all four. An inner tile has none and gets the
// piece of the empty set.
int32_t rectangle_cursor_slot(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x, int32_t y) {
  uint8_t sides = 0;
  if (y == y0) sides |= SIDE_N;
  if (y == y1) sides |= SIDE_S;
  if (x == x0) sides |= SIDE_W;
  if (x == x1) sides |= SIDE_E;
  for (int32_t k = 0; k < 16; ++k)
    if (SIDE_SETS[k] == sides) return TS_RECTANGLE_CURSOR + k * RECTANGLE_VARIANTS;
  return -1;
}

// Heat is tested first, so a tile both warm and damp shows only the warm warning. Passability is
// left to the caller.
int32_t stone_warning_slot(int16_t x, int16_t y, int16_t z) {
  if (world.get_tile_temperature(x, y, z) >= 10075) return TS_WARM_STONE_WARNING;
  if (tile_is_damp(world, x, y, z)) return TS_DAMP_STONE_WARNING;
  return -1;
}

void render_map_overlay_graphics(const map_viewportst &view, uint32_t ms, const map_overlay_statest &state) {
  map_layer_bufferst *buffer = view.layer_buffers[0];
  if (buffer == nullptr) return;
  const int16_t zv = view.origin_z;
  draw_track_marks(*buffer, view);
  // The indicators come from the global map view's scratch state, not from the state passed in.
  draw_move_indicators(*buffer, view, mainview);
  if (gamemode == GAMEMODE_KEEPSTEAD) draw_keepstead_combat_animations(*buffer, view);
  if (gamemode == GAMEMODE_ADVENTURE) draw_adventure_combat_animations(*buffer, view, get_tick_count());
  const int32_t columns = view.right - view.left, rows = view.bottom - view.top;
  static constexpr int32_t RECENTER[3] = {TS_RECENTER_INDICATOR_1, TS_RECENTER_INDICATOR_2, TS_RECENTER_INDICATOR_3};
  const int16_t *r = state.recenter;
  // The indicator's own level must be the one on view, so it disappears when the view moves to
  // another level.
  if (r[0] != -30000 && r[2] == zv && view.tile_in_view(r[0], r[1], r[2], 1, true, false))
    place_top(*buffer, view, r[0], r[1], slot_texture(RECENTER[three_frame_index(ms)]));

  const int32_t mode = state.designation_mode;
  if (mode != -1) {
    // The grid goes on each cell of the view, even where no map tile is in view, and so covers the
    // marks drawn above; only the stone warnings need a visible tile.
    for (int32_t i = 0; i < columns; ++i)
      for (int32_t j = 0; j < rows; ++j) {
        const int16_t x = int16_t(view.origin_x + i), y = int16_t(view.origin_y + j);
        int32_t texture = slot_texture(TS_VIEWPORT_GRID);
        if (is_mining_mode(mode) && view.tile_in_view(x, y, zv, 1, true, true) &&
            !tile_is_passable(world, x, y, zv, 0, true)) {
          const int32_t warning = stone_warning_slot(x, y, zv);
          if (warning >= 0) texture = slot_texture(warning);
        }
        place_top(*buffer, view, x, y, texture);
      }
    // One selection is drawn: the mouse's, when it is drawing one.
    bool drawn = false;
    if ((state.selecting || mode == 3) && state.point[0] != -30000) {
      // Set even when the mouse is off the map: a selection begun with the mouse then shows no
      // rectangle at all, rather than switching to the keyboard's.
      drawn = true;
      if (state.mouse_valid) draw_rectangle(*buffer, view, state.point[0], state.point[1], state.mouse_x, state.mouse_y, zv);
    }
    if (state.keyboard_cursor) {
      if (!drawn && (state.selecting || mode == 3) && state.keyboard_point[0] != -30000 && state.cursor[0] != -30000)
        draw_rectangle(*buffer, view, state.keyboard_point[0], state.keyboard_point[1], state.cursor[0], state.cursor[1],
                       zv);
      // Drawn after the rectangle so that the cursor stays visible on the corner it shares with
      // it.
      const int16_t *c = state.cursor;
      if (c[0] != -30000 && view.tile_in_view(c[0], c[1], c[2], 1, true, false))
        place_top(*buffer, view, c[0], c[1], slot_texture(TS_KEYBOARD_CURSOR));
    }
  }

  if (gamemode == GAMEMODE_KEEPSTEAD && ((mode >= 31 && mode <= 34) || (state.menu_mode >= 38 && state.menu_mode <= 41))) {
    // Indexed by the two traffic bits; entry 0 is never looked up, because tiles without a traffic
    // setting are skipped.
    static constexpr int32_t TRAFFIC[4] = {-1, TS_DESIGNATION_TRAFFIC_LOW, TS_DESIGNATION_TRAFFIC_HIGH,
                                           TS_DESIGNATION_TRAFFIC_RESTRICTED};
    for (int32_t i = 0; i < columns; ++i)
      for (int32_t j = 0; j < rows; ++j) {
        const int16_t x = int16_t(view.origin_x + i), y = int16_t(view.origin_y + j);
        if (!view.tile_in_view(x, y, zv, 0, true, true)) continue;
        // Bits 24-25 of the designation word: 0x02000000 gives 2, the high traffic mark.
        const uint32_t traffic = (get_tile_designation(world, x, y, zv) >> 24) & 3u;
        if (traffic == 0) continue;
        // The cursor is set here directly because place_top would write to the top layer and wipe
        // out the grid or rectangle there.
        set_layer_cursor_rotated(*buffer, int16_t(y - view.origin_y), int16_t(x - view.origin_x), view);
        buffer->set_designation(slot_texture(TRAFFIC[traffic]));
      }
  }
  // The standing orders come last, over every other mark of their cells.
  if (gamemode == GAMEMODE_KEEPSTEAD) {
    draw_patrol_route_editor(*buffer, view);
    draw_squad_order_marks(*buffer, view, ms);
    // A two-click rectangle of kill targets, from its first corner to the
    // mouse.
    const squads_panelst &squads = game.main_interface.squads_panel;
    // This reuses the first corner and mouse tile of the designation rectangle, but needs neither
    // a designation mode nor the selecting flag.
    if (squads.open && squads.squads_choosing_targets && squads.target_pick_rectangle && state.point[0] != -30000 &&
        state.mouse_valid)
      draw_rectangle(*buffer, view, state.point[0], state.point[1], state.mouse_x, state.mouse_y, zv);
  }
}

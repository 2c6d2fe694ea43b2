/*
 * Draws adventure-mode perception marks on a view already refreshed for this frame: heard noises,
 * shadows along the edge of sight, and other creatures' vision cones. The graphics functions write
 * to layer buffer 0, and each must put the buffer's cursor on a cell with place_view_cursor before
 * it sets a texture there. Two helpers turn noise data and neighbour bits into texture numbers.
 * The two cone functions, for graphics and for text cells, share cone_considered and may rebuild
 * the cone kept on a unit, so drawing can change unit state.
 */
#include "render/mapview/graphics_adventure_marks.h"

#include <algorithm>
#include <array>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "units/unit.h"
#include "units/unit_facing.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

constexpr uint32_t NOISE_OUT_OF_SIGHT = 0x2;
// A cone is a square of 21 x 21 cells, stored x offset first, with the watcher in the middle:
// offset (0, 0) is cell 10 * 21 + 10 = 220 and (10, 10) is cell 440, the last.
constexpr int32_t CONE_RADIUS = 10, CONE_SIDE = 21;

// Stealth vision words in their slot order.
enum stealth_slot : int32_t { DIRECT = 0, DIRECT_DOWN, DIRECT_UP, PERIPHERAL, PERIPHERAL_DOWN, PERIPHERAL_UP };

// Sides N 1, S 2, W 4, E 8; corners NW 1, NE 2, SW 4, SE 8.
constexpr uint32_t SN = 1, SS = 2, SW_ = 4, SE_ = 8;
constexpr uint32_t CNW = 1, CNE = 2, CSW = 4, CSE = 8;
// Sides fill bits 0-3 and corners bits 4-7, so a key fits the 256-entry table: the north side with
// the SW corner is 1 | 4 << 4 = 65.
constexpr uint32_t key(uint32_t sides, uint32_t corners) { return sides | (corners << 4); }

// Combinations with a corner beside a shadowed side stay at -1. vision_shadow_slot drops such
// corners before it looks here, so the 46 keys it can ask for all have a slot.
const std::array<int32_t, 256> &shadow_slots() {
  static const std::array<int32_t, 256> table = [] {
    std::array<int32_t, 256> t;
    t.fill(-1);
    t[key(SN, 0)] = TS_VISION_SHADOW_N;
    t[key(SS, 0)] = TS_VISION_SHADOW_S;
    t[key(SW_, 0)] = TS_VISION_SHADOW_W;
    t[key(SE_, 0)] = TS_VISION_SHADOW_E;
    t[key(SN | SW_, 0)] = TS_VISION_SHADOW_N_W;
    t[key(SN | SE_, 0)] = TS_VISION_SHADOW_N_E;
    t[key(SS | SW_, 0)] = TS_VISION_SHADOW_S_W;
    t[key(SS | SE_, 0)] = TS_VISION_SHADOW_S_E;
    t[key(SN | SS | SW_, 0)] = TS_VISION_SHADOW_N_S_W;
    t[key(SN | SS | SE_, 0)] = TS_VISION_SHADOW_N_S_E;
    t[key(SN | SW_ | SE_, 0)] = TS_VISION_SHADOW_N_W_E;
    t[key(SS | SW_ | SE_, 0)] = TS_VISION_SHADOW_S_W_E;
    t[key(SN | SS | SW_ | SE_, 0)] = TS_VISION_SHADOW_N_S_W_E;
    t[key(0, CNW)] = TS_VISION_SHADOW_NW;
    t[key(0, CNE)] = TS_VISION_SHADOW_NE;
    t[key(0, CSW)] = TS_VISION_SHADOW_SW;
    t[key(0, CSE)] = TS_VISION_SHADOW_SE;
    // The pictures composed at load, in their slot order.
    constexpr uint32_t COMPOSED[29] = {
        key(SN | SS, 0),         key(SW_ | SE_, 0),       key(SN, CSW | CSE),      key(SN, CSW),
        key(SN, CSE),            key(SS, CNW | CNE),      key(SS, CNW),            key(SS, CNE),
        key(SW_, CNE | CSE),     key(SW_, CNE),           key(SW_, CSE),           key(SE_, CNW | CSW),
        key(SE_, CNW),           key(SE_, CSW),           key(SN | SW_, CSE),      key(SN | SE_, CSW),
        key(SS | SW_, CNE),      key(SS | SE_, CNW),      key(0, CNW | CNE),       key(0, CNW | CSW),
        key(0, CNW | CSE),       key(0, CNE | CSW),       key(0, CNE | CSE),       key(0, CSW | CSE),
        key(0, CNW | CNE | CSW), key(0, CNW | CNE | CSE), key(0, CNW | CSW | CSE), key(0, CNE | CSW | CSE),
        key(0, CNW | CNE | CSW | CSE)};
    // The position in the list is the slot offset, so COMPOSED must keep its order: entry 3, north
    // with the SW corner, becomes TS_VISION_SHADOW_COMBINATION + 3.
    for (int32_t i = 0; i < 29; ++i) t[COMPOSED[i]] = TS_VISION_SHADOW_COMBINATION + i;
    return t;
  }();
  return table;
}

bool in_adventurer_sight(int16_t x, int16_t y, int16_t z) {
  return (get_tile_designation(world, x, y, z) & DESIG_SEEN) != 0;
}

// A neighbour outside the map or without a block reads as out of sight.
bool neighbour_seen(int16_t x, int16_t y, int16_t z) {
  // A seen tile at x 0 therefore has its NW, W and SW neighbours out of sight and gets a shadow
  // along its west side.
  if (x < 0 || y < 0 || x >= world.map_size_x || y >= world.map_size_y) return false;
  if (world.get_map_block(x, y, z) == nullptr) return false;
  return in_adventurer_sight(x, y, z);
}

// The y offset goes first and the x offset second; swapping them would mark the wrong cell.
void place_view_cursor(map_layer_bufferst &buffer, const map_viewportst &view, int16_t x, int16_t y) {
  set_layer_cursor_rotated(buffer, int16_t(y - view.origin_y), int16_t(x - view.origin_x), view);
}

// Decides whether a watcher's cone matters on view level zv. That level must lie between the
// watcher and the adventurer, both ends included: with the adventurer at 10 and the watcher at 12,
// levels 10 to 12 show the cone and level 9 does not.
bool cone_considered(unitst &u, const unitst &adventurer, int16_t za, int16_t zv) {
  // An inactive unit still counts while it is a projectile; a caged one is dropped either way.
  if (((u.flags1 & UNIT_FLAGS1_INACTIVE) && !(u.flags1 & UNIT_FLAGS1_PROJECTILE)) || (u.flags1 & UNIT_FLAGS1_CAGED))
    return false;
  // The cone of an unseen watcher would give away where it stands.
  if (u.is_hidden_from_player() || !in_adventurer_sight(u.pos.x, u.pos.y, u.pos.z)) return false;
  if (u.facing_x == 0 && u.facing_y == 0) return false;
  if (u.group_leader_id == adventurer.id || u.get_stance_support() == 0) return false;
  const int16_t zu = u.pos.z;
  if (zu == za) return zv == za;
  if (zu > za) return zv >= za && zv <= zu;
  return zv >= zu && zv <= za;
}

}  // namespace

// Kinds 0-3 have a quiet and a loud marker each (indices 0-7, loud from 10), and kinds 4-8 have
// one each whatever the loudness (8-12). Below freshness 75 the second set of 13 is used. Kind 2
// at loudness 12 and freshness 50 gives 2 * 2 + 1 + 13 = 18.
int32_t heard_noise_index(int32_t kind, int32_t loudness, int32_t freshness) {
  int32_t index = -1;
  if (kind >= 0 && kind <= 3) index = 2 * kind + (loudness >= 10 ? 1 : 0);
  else if (kind >= 4 && kind <= 8) index = kind + 4;
  if (index < 0) return -1;
  return freshness < 75 ? index + 13 : index;
}

// Sides are gathered first because the corner tests depend on them. With NW, N and NE out (0x07)
// both corners touch the north side, which leaves the plain north shadow; with NW and SE alone
// (0x81) both corners stay and select a composed picture.
int32_t vision_shadow_slot(uint32_t out) {
  uint32_t sides = 0, corners = 0;
  if (out & 0x02) sides |= SN;
  if (out & 0x40) sides |= SS;
  if (out & 0x08) sides |= SW_;
  if (out & 0x10) sides |= SE_;
  if ((out & 0x01) && !(sides & (SN | SW_))) corners |= CNW;
  if ((out & 0x04) && !(sides & (SN | SE_))) corners |= CNE;
  if ((out & 0x20) && !(sides & (SS | SW_))) corners |= CSW;
  if ((out & 0x80) && !(sides & (SS | SE_))) corners |= CSE;
  if (sides == 0 && corners == 0) return -1;
  return shadow_slots()[key(sides, corners)];
}

void draw_graphics_heard_noises(const map_viewportst &view) {
  map_layer_bufferst *buffer = view.layer_buffers[0];
  if (!view.is_adventure || buffer == nullptr) return;
  // The walk starts one past next_noise and ends on next_noise itself, so each ring entry is
  // visited once. Where two noises share a tile, the later one in the walk is set last.
  for (int32_t step = 1; step <= NOISE_RING_SIZE; ++step) {
    const noise_recordst &n = adventure.noises[(adventure.next_noise + step) % NOISE_RING_SIZE];
    if (n.kind < 0 || !(n.flags & NOISE_OUT_OF_SIGHT) || n.countdown <= 0) continue;
    if (!view.tile_in_view(n.shown_x, n.shown_y, n.shown_z, 0, false, false)) continue;
    // A noise whose tile has since come into sight needs no marker.
    if (in_adventurer_sight(n.shown_x, n.shown_y, n.shown_z)) continue;
    // The remaining countdown serves as the freshness, so a marker changes to the second set as
    // the noise runs out.
    const int32_t index = heard_noise_index(n.kind, n.loudness, n.countdown);
    if (index < 0) continue;
    const int32_t texture = gps.texture_indices.slot[TS_SOUND_INDICATOR + index];
    if (texture == 0) continue;
    place_view_cursor(*buffer, view, n.shown_x, n.shown_y);
    buffer->set_top(texture);
  }
}

void draw_graphics_vision_shadows(const map_viewportst &view) {
  map_layer_bufferst *buffer = view.layer_buffers[0];
  if (!view.is_adventure || buffer == nullptr) return;
  const int16_t z = view.origin_z;
  // The index into these offsets is the bit number vision_shadow_slot expects: entry 1 is (0, -1),
  // north, bit 0x02. Reordering one without the other would turn the shadows.
  static constexpr int DX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
  static constexpr int DY[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
  for (int32_t column = view.left; column < view.right; ++column) {
    for (int32_t row = view.top; row < view.bottom; ++row) {
      const int16_t x = int16_t(view.origin_x + column - view.left), y = int16_t(view.origin_y + row - view.top);
      // The cursor is placed before the tests because the check for an empty cell reads the buffer
      // under it, and set_marker writes there.
      place_view_cursor(*buffer, view, x, y);
      if (!view.tile_in_view(x, y, z, 0, true, false) || !in_adventurer_sight(x, y, z)) continue;
      // Nothing drawn in the cell: no border to soften.
      if (buffer->cursor_in_clip() && buffer->layer[MAP_LAYER_BASE][buffer->cursor_index()] == gps.black_background_texture)
        continue;
      uint32_t out = 0;
      for (int i = 0; i < 8; ++i)
        if (!neighbour_seen(int16_t(x + DX[i]), int16_t(y + DY[i]), z)) out |= 1u << i;
      const int32_t slot = vision_shadow_slot(out);
      if (slot >= 0) buffer->set_marker(gps.texture_indices.slot[slot]);
    }
  }
}

void draw_graphics_vision_cones(const map_viewportst &view) {
  map_layer_bufferst *buffer = view.layer_buffers[0];
  unitst *adventurer = world.adventurer;
  if (gamemode != GAMEMODE_ADVENTURE || buffer == nullptr || adventurer == nullptr || world.units_active.empty()) return;
  if (!(adventurer->flags1 & UNIT_FLAGS1_HIDDEN)) return;
  const int16_t za = adventurer->pos.z, zv = view.origin_z;
  // The pass number is also the cone value looked for: 1 for the corner of the eye, 2 for direct
  // sight. All units finish pass 1 before pass 2 begins, so direct sight is set last where the
  // cones of different watchers overlap.
  for (int pass = 1; pass <= 2; ++pass) {
    for (unitst *u : world.units_active) {
      if (u == nullptr || !cone_considered(*u, *adventurer, za, zv)) continue;
      // The cone is kept between frames and rebuilt when the facing has changed or it lacks its
      // 441 cells, the size the indexing below relies on.
      if (u->vision_cone.size() != size_t(CONE_SIDE * CONE_SIDE) || (u->flags3 & UNIT_FLAGS3_FACING_CHANGED))
        u->update_vision_cone();
      const int16_t zu = u->pos.z;
      const int32_t base = pass == 1 ? PERIPHERAL : DIRECT;
      // The offset compares levels: with the adventurer at 12 and the watcher at 10, direct sight
      // uses DIRECT_DOWN (0 + 1) and the corner of the eye PERIPHERAL_DOWN (3 + 1).
      const int32_t word = base + (za == zu ? 0 : za > zu ? 1 : 2);
      const int32_t texture = gps.texture_indices.slot[TS_STEALTH_VISION + word];
      for (int dx = -CONE_RADIUS; dx <= CONE_RADIUS; ++dx)
        for (int dy = -CONE_RADIUS; dy <= CONE_RADIUS; ++dy) {
          if (dx == 0 && dy == 0) continue;
          if (u->vision_cone[size_t((dx + CONE_RADIUS) * CONE_SIDE + (dy + CONE_RADIUS))] != pass) continue;
          const int16_t tx = int16_t(u->pos.x + dx), ty = int16_t(u->pos.y + dy);
          // The flat cone is laid on the view level, not on the watcher's own, so it can be
          // followed through the levels between the two.
          if (!view.tile_in_view(tx, ty, zv, 0, false, false)) continue;
          place_view_cursor(*buffer, view, tx, ty);
          buffer->set_top(texture);
        }
    }
  }
}

// Works as the graphics version does, with the same two passes, but recolours cells of the main
// grid and so needs no layer buffer.
void draw_text_vision_cones(const map_viewportst &view) {
  unitst *adventurer = world.adventurer;
  if (gamemode != GAMEMODE_ADVENTURE || adventurer == nullptr || world.units_active.empty()) return;
  if (!(adventurer->flags1 & UNIT_FLAGS1_HIDDEN)) return;
  const int16_t za = adventurer->pos.z, zv = view.origin_z;
  for (int pass = 1; pass <= 2; ++pass) {
    for (unitst *u : world.units_active) {
      if (u == nullptr || !cone_considered(*u, *adventurer, za, zv)) continue;
      if (u->vision_cone.size() != size_t(CONE_SIDE * CONE_SIDE) || (u->flags3 & UNIT_FLAGS3_FACING_CHANGED))
        u->update_vision_cone();
      const int16_t zu = u->pos.z;
      // Seen from the corner of the eye: brown; seen directly: red on the
      // watcher's own level, magenta from below, cyan from above.
      const int8_t background = pass == 1 ? 6 : zu == za ? 4 : zu < za ? 5 : 3;
      for (int dx = -CONE_RADIUS; dx <= CONE_RADIUS; ++dx)
        for (int dy = -CONE_RADIUS; dy <= CONE_RADIUS; ++dy) {
          if (dx == 0 && dy == 0) continue;
          if (u->vision_cone[size_t((dx + CONE_RADIUS) * CONE_SIDE + (dy + CONE_RADIUS))] != pass) continue;
          const int16_t tx = int16_t(u->pos.x + dx), ty = int16_t(u->pos.y + dy);
          if (!view.tile_in_view(tx, ty, zv, 0, false, false)) continue;
          set_screen_cursor_rotated(int16_t(ty - view.origin_y), int16_t(tx - view.origin_x), view);
          const int32_t index = gps.cell_index(gps.cursor_column, gps.cursor_row);
          // A negative index means the cursor has no cell in the grid.
          if (index < 0) continue;
          screen_cellst &cell = gps.main_grid.cells[index];
          const uint8_t *bg = gps.palette[background];
          std::copy(bg, bg + 3, cell.bg);
          // A plain character the colour of its new background would vanish.
          if (std::equal(cell.fg, cell.fg + 3, bg)) std::copy(gps.palette[0], gps.palette[0] + 3, cell.fg);
        }
    }
  }
}

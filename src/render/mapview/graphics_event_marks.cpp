/*
 * Lays tracks and combat flashes on a layer buffer the caller supplies. Each drawing function
 * walks its own list, drops entries out of view, finds a texture and hands it to place_top, which
 * moves the buffer's cursor and sets the cell's top layer. Tracks go through track_mark_slot,
 * which packs a spoor's properties into a slot number. Most flashes get their texture from
 * map_sprite_caches by a packed key, while mining blows and ram strikes use fixed slots. The
 * adventure function also empties its list, so it changes game state as it draws.
 */
#include "render/mapview/graphics_event_marks.h"

#include <algorithm>

#include "adventure/adventure_state.h"
#include "adventure/track_display.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "keepstead/combat_animations.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/screen.h"
#include "render/sprites/map_sprite_caches.h"
#include "render/texture_indices.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {
namespace event_marks {

constexpr uint32_t DESIG_IN_SIGHT = 1u << 3;

// Track arrays of the graphics tokens, in their order.
enum : int32_t {
  // The values are multiplied by 64 in track_mark_slot, so they must follow the order of the
  // texture slots.
  TRACK_BROKEN_VEGETATION = 0,
  TRACK_HUMANOID_LIQUID_PRINT = 1,
  TRACK_BEAST_LIQUID_PRINT = 2,
  TRACK_FOOTWEAR_LIQUID_PRINT = 3,
  TRACK_HUMANOID_IMPRINT = 4,
  TRACK_BEAST_IMPRINT = 5,
  TRACK_FOOTWEAR_IMPRINT = 6,
};

bool has_class(const caste_rawst &caste, const char *name) {
  return std::find(caste.creature_class.begin(), caste.creature_class.end(), name) != caste.creature_class.end();
}

// Does no view test of its own: callers must have passed the tile through tile_in_view first.
void place_top(map_layer_bufferst &buffer, const map_viewportst &view, int16_t x, int16_t y, int32_t texture) {
  set_layer_cursor_rotated(buffer, int16_t(y - view.origin_y), int16_t(x - view.origin_x), view);
  buffer.set_top(texture);
}

}  // namespace event_marks
}  // namespace

// An array holds 4 strengths x 8 directions x 2 owners = 64 slots. A footwear print (kind 2) with
// flags 0x12A is the adventurer's own, not in liquid, with direction code 2 (E, column 3) and
// strength code 2 (row 2). Its slot is TS_TRACKING_SYMBOL + 6 * 64 + 2 * 16 + 3 * 2 + 0, an offset
// of 422.
int32_t track_mark_slot(uint16_t flags, uint8_t kind, int32_t caste_list_index) {
  const bool own = (flags & 0x20) != 0;
  // A mess is settled before the visible bit is tested, so it shows without that bit, and its
  // strength and direction are ignored.
  if (kind == 3) return TS_TRACKING_SYMBOL_UNINTELLIGIBLE_MESS + (own ? 0 : 1);
  if (kind > 2 || !(flags & 2)) return -1;
  // The strength code 0 is a middling track, not the heaviest.
  static constexpr int8_t STRENGTH[4] = {1, 3, 2, 0};
  // The spoor's direction order (N, S, E, NE, W, NW, SE, SW) in the
  // graphics' order (N, S, W, E, NW, NE, SW, SE).
  static constexpr int8_t DIRECTION[8] = {0, 1, 3, 5, 2, 4, 7, 6};
  const bool liquid = (flags & 0x40) != 0;
  int32_t array = event_marks::TRACK_BROKEN_VEGETATION;
  if (kind == 1) {
    const creature_handlerst &creatures = world.raws.creatures;
    // The index must fit both parallel lists, since the creature and the caste are read from them
    // separately. Other kinds of track never use it.
    if (caste_list_index < 0 || size_t(caste_list_index) >= creatures.caste_creature.size() ||
        size_t(caste_list_index) >= creatures.caste_index.size())
      return -1;
    const caste_rawst *caste = creatures.get_caste(creatures.caste_creature[size_t(caste_list_index)],
                                                   creatures.caste_index[size_t(caste_list_index)]);
    if (caste == nullptr) return -1;
    // The humanoid class is tested first and wins if a caste has both; a caste with neither leaves
    // a beast's print.
    if (event_marks::has_class(*caste, "HUMANOID_TRACKING_SYMBOL"))
      array = liquid ? event_marks::TRACK_HUMANOID_LIQUID_PRINT : event_marks::TRACK_HUMANOID_IMPRINT;
    else if (event_marks::has_class(*caste, "FOOTWEAR_TRACKING_SYMBOL"))
      array = liquid ? event_marks::TRACK_FOOTWEAR_LIQUID_PRINT : event_marks::TRACK_FOOTWEAR_IMPRINT;
    else
      array = liquid ? event_marks::TRACK_BEAST_LIQUID_PRINT : event_marks::TRACK_BEAST_IMPRINT;
  } else if (kind == 2) {
    array = liquid ? event_marks::TRACK_FOOTWEAR_LIQUID_PRINT : event_marks::TRACK_FOOTWEAR_IMPRINT;
  }
  return TS_TRACKING_SYMBOL + array * 64 + STRENGTH[(flags >> 7) & 3] * 16 + DIRECTION[(flags >> 2) & 7] * 2 +
         (own ? 0 : 1);
}

// Progress 25 gives frame 2. From 30 on the last frame holds, and negative progress stays at frame
// 0.
int32_t combat_animation_frame(int32_t progress) { return std::clamp(progress * 10 / 100, 0, 3); }

void draw_track_marks(map_layer_bufferst &buffer, const map_viewportst &view) {
  if (!show_tracks(adventure)) return;
  // Found tracks are kept in world coordinates, with 48 tiles to a region step in x and y but
  // single levels in z. With region_x 10, a track at 500 lies at local x 20, column 4 of its
  // 16-tile block.
  const int32_t ox = world.region_x * 48, oy = world.region_y * 48, oz = world.region_z;
  for (int32_t i = 0; i < ADVENTURE_TRIPLE_COUNT; ++i) {
    const int32_t lx = tracked_positions(adventure)[0][i] - ox, ly = tracked_positions(adventure)[1][i] - oy,
                  lz = tracked_positions(adventure)[2][i] - oz;
    // The bounds are checked in 32 bits before the narrowing below, so a distant track cannot wrap
    // round into the map.
    if (lx < 0 || ly < 0 || lz < 0 || lx >= world.map_size_x || ly >= world.map_size_y || lz >= world.map_size_z)
      continue;
    const auto x = int16_t(lx), y = int16_t(ly), z = int16_t(lz);
    const map_blockst *block = world.get_map_block(x, y, z);
    if (block == nullptr || !(block->designation[x & 15][y & 15] & event_marks::DESIG_IN_SIGHT) ||
        !view.tile_in_view(x, y, z, 1, true, true))
      continue;
    const block_square_event_spoorst *spoor = block->find_spoor_at(int16_t(x & 15), int16_t(y & 15));
    if (spoor == nullptr) continue;
    const int32_t slot =
        track_mark_slot(spoor->flag_word[x & 15][y & 15], spoor->kind[x & 15][y & 15], spoor->maker[1][x & 15][y & 15]);
    if (slot < 0) continue;
    if (const int32_t texture = gps.texture_indices.slot[slot]; texture != 0) event_marks::place_top(buffer, view, x, y, texture);
  }
}

void draw_keepstead_combat_animations(map_layer_bufferst &buffer, const map_viewportst &view) {
  const int16_t zv = view.origin_z;
  const combat_animation_listst &blows = keepstead_combat_animations;
  for (int32_t i = 0; i < std::min(blows.count, COMBAT_ANIMATION_CAPACITY); ++i) {
    const combat_animationst &a = blows.entries[i];
    // tile_in_view would also accept a visible lower level, so the level is compared here to keep
    // flashes to the view level itself.
    if (a.z != zv || !view.tile_in_view(a.x, a.y, a.z, 1, true, false)) continue;
    const int32_t frame = combat_animation_frame(a.progress), direction = a.direction & 7;
    int32_t texture = 0;
    // Mining has ready pictures, four frames for each of eight directions. Other blows are looked
    // up by a key: colour in bits 0-8, direction in 9-11, frame in 12-13, result in 14-15. Colour
    // 5, direction 3, frame 2 and result 1 make 5 + 1536 + 8192 + 16384 = 26117.
    if (a.result == COMBAT_ANIMATION_MINING)
      texture = gps.texture_indices.slot[TS_COMBAT_ANIMATION_SWISH + 32 * COMBAT_ANIMATION_MINING + 4 * direction + frame];
    else
      texture = map_sprite_caches.get_combat_effect_texture(frame << 12 | (a.result & 3) << 14 | (a.colour & 0x1ff) |
                                                            direction << 9);
    if (texture != 0) event_marks::place_top(buffer, view, a.x, a.y, texture);
  }
  const ram_animation_listst &rams = keepstead_ram_animations;
  for (int32_t i = 0; i < std::min(rams.count, COMBAT_ANIMATION_CAPACITY); ++i) {
    const ram_animationst &r = rams.entries[i];
    if (r.z != zv || !view.tile_in_view(r.x, r.y, r.z, 1, true, false)) continue;
    // Rams have four directions of four frames: direction 2 at progress 15 is offset 4 * 2 + 1 =
    // 9.
    const int32_t texture =
        gps.texture_indices.slot[TS_COMBAT_ANIMATION_RAM + 4 * (r.direction & 3) + combat_animation_frame(r.progress)];
    if (texture != 0) event_marks::place_top(buffer, view, r.x, r.y, texture);
  }
}

void draw_adventure_combat_animations(map_layer_bufferst &buffer, const map_viewportst &view, uint32_t now_ms) {
  combat_swing_mark_listst &marks = adventure.combat_swing_marks;
  if (marks.count <= 0) return;
  // All marks share one clock, counted from the newest: 250 ms after it they show frame 2, and
  // from 400 ms the list is dropped. The unsigned difference stays right when the millisecond
  // counter wraps.
  const uint32_t frame = (now_ms - marks.newest_time) / 100;
  if (frame >= 4) {
    marks.count = 0;
    return;
  }
  const int16_t zv = view.origin_z;
  bool any_in_view = false;
  for (int32_t i = 0; i < std::min(marks.count, SWING_MARK_CAPACITY); ++i) {
    const combat_swing_markst &m = marks.marks[i];
    if (m.z != zv || !view.tile_in_view(m.x, m.y, m.z, 1, true, false)) continue;
    // Set before the texture lookup, so a mark in view without a picture still keeps the list
    // alive.
    any_in_view = true;
    const int32_t texture = map_sprite_caches.get_combat_effect_texture(
        int32_t(frame) << 12 | (m.colour & 0x1ff) | (m.direction & 7) << 9 | (m.kind & 3) << 14);
    if (texture != 0) event_marks::place_top(buffer, view, m.x, m.y, texture);
  }
  // Marks nobody can see are not kept waiting for their time.
  if (!any_in_view) marks.count = 0;
}

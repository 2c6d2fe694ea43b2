/*
 * Draws one frame of the local map in graphics mode. It clears the buffers and cell flags, sets
 * the animation clock, then visits each cell of the view and sends it down one path: unrevealed,
 * remembered, marked for digging while hidden, or fully drawn with the levels below it. A fully
 * drawn cell has its textures and effect words chosen elsewhere and only stored here at the
 * buffer's cursor, which must be set first. Once the loop has filled the terrain, whole-view
 * passes add shadows, marks, buildings, items, creatures and flows in a fixed order.
 */
#include "render/mapview/graphics_map_pass.h"

#include <algorithm>

#include "core/game_mode.h"
#include "defs/d_init.h"
#include "objects/building_draw.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/designation_priority_view.h"
#include "render/mapview/graphics_adventure_marks.h"
#include "render/mapview/graphics_flows_pass.h"
#include "render/mapview/graphics_job_markers.h"
#include "render/mapview/graphics_map_features.h"
#include "render/mapview/graphics_map_tile.h"
#include "render/mapview/graphics_things_pass.h"
#include "render/mapview/levels_below.h"
#include "render/mapview/map_view_frame.h"
#include "render/mapview/spatter_shadow_pass.h"
#include "render/mapview/text_map_pass.h"
#include "render/screen.h"
#include "render/sprites/map_sprite_caches.h"
#include "render/texture_indices.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/memory_glyph.h"
#include "world/world.h"

namespace {

constexpr uint8_t LAYER_FLAG_LIQUID_AMOUNTS = 2;
// Joined to a ramp's word when the setting for ramp arrows is on.
constexpr int64_t RAMP_WORD_ARROWS = int64_t(1) << 24;

// Every layer of a lower level's buffer zeroed, its base too.
void clear_lower_buffer(map_layer_bufferst &buffer) {
  // The base layer is zeroed separately and may be absent, hence the null test.
  buffer.clear();
  if (buffer.layer[MAP_LAYER_BASE] != nullptr)
    std::fill_n(buffer.layer[MAP_LAYER_BASE], size_t(buffer.columns) * size_t(buffer.rows), 0);
}

// The marker of a dig designation on a hidden tile, by dig kind 1-6.
int32_t hidden_dig_marker(uint32_t kind, uint32_t occupancy, int32_t priority) {
  // Each block holds eight priorities of three columns. Entry 0 only fills the place of the kind
  // that means no digging.
  static constexpr texture_slot BLOCKS[7] = {
      TEXTURE_SLOT_COUNT,        TS_DESIGNATION_DIG_STANDARD, TS_DESIGNATION_DIG_STAIR_UPDOWN,
      TS_DESIGNATION_DIG_CHANNEL, TS_DESIGNATION_DIG_RAMP,    TS_DESIGNATION_DIG_STAIR_DOWN,
      TS_DESIGNATION_DIG_STAIR_UP};
  // Returning 0 tells the caller there is no marker to store.
  if (kind < 1 || kind > 6) return 0;
  // The blueprint bit wins when both bits are set. A blueprint at priority 4 uses 4 * 3 + 1, slot
  // 13 of its block.
  const int32_t column = (occupancy & OCC_DESIGNATION_BLUEPRINT) ? 1 : (occupancy & OCC_DESIGNATION_SECOND_MARK) ? 2 : 0;
  return gps.texture_indices.slot[BLOCKS[kind] + priority * 3 + column];
}

}  // namespace

// A zero field means nothing to store, and the layer then keeps what it held. The cursor must
// already be on the tile's cell.
int32_t write_graphics_map_tile(map_layer_bufferst &buffer, const graphics_map_tilest &tile, int64_t ramp_bits) {
  int32_t base = tile.base_texture, wall = tile.overlay_texture;
  // A wall key overrides the plain overlay even when the cache answers 0, in which case no wall is
  // stored; a ramp key, below, falls back to the plain base instead.
  if (tile.overlay_key != 0) wall = map_sprite_caches.get_wall_texture(int64_t(tile.overlay_key));
  if (tile.base_key != 0) {
    const int32_t ramp = map_sprite_caches.get_ramp_texture(int64_t(tile.base_key));
    if (ramp != 0) base = ramp;
  }
  if (base != 0) buffer.set_base(base);
  if (wall != 0) buffer.set_wall(wall);
  if (tile.upper_texture != 0) buffer.set_building(tile.upper_texture);
  if (tile.designation_texture != 0) buffer.set_designation(tile.designation_texture);
  if (tile.edge_word != 0) buffer.set_edge_word(int64_t(tile.edge_word));
  if (tile.spatter_word != 0) buffer.set_link_word(int32_t(tile.spatter_word));
  if (tile.liquid_word != 0) buffer.set_side_word(int32_t(tile.liquid_word));
  // The word is stored even when no composed ramp texture was found, and the extra bits reach only
  // tiles that have a ramp key.
  if (tile.base_key != 0) buffer.set_ramp_word(int64_t(tile.base_key) | ramp_bits);
  if (tile.tile_flags != 0) buffer.set_shadow_word(int32_t(tile.tile_flags));
  return base;
}

namespace {
namespace graphics_memory {

constexpr uint32_t IN_SIGHT = 1u << 3;

// The memory map's pictures, in the order of the graphics tokens' words.
enum : int32_t {
  // The values are offsets from the first memory map slot, so their order must match the order of
  // the textures.
  MEMORY_MONSTER, MEMORY_ITEM, MEMORY_BUILDING, MEMORY_WALL, MEMORY_UP, MEMORY_DOWN, MEMORY_UPDOWN,
  MEMORY_RAMP_UP, MEMORY_RAMP_DOWN, MEMORY_FLOOR, MEMORY_AIR,
};

int32_t memory_texture(int32_t word) { return gps.texture_indices.slot[TS_MEMORY_MAP + word]; }

}  // namespace graphics_memory
}  // namespace

// Codes 219, 30 and 31 are the full block and the up and down triangles of code page 437. A space
// is remembered air with a picture of its own, unlike an unlisted character, which gives -1.
int32_t remembered_glyph_picture(uint8_t glyph) {
  switch (glyph) {
    case 219: return graphics_memory::MEMORY_WALL;
    case '<': return graphics_memory::MEMORY_UP;
    case '>': return graphics_memory::MEMORY_DOWN;
    case 'X': return graphics_memory::MEMORY_UPDOWN;
    case 30: return graphics_memory::MEMORY_RAMP_UP;
    case 31: return graphics_memory::MEMORY_RAMP_DOWN;
    case '.': return graphics_memory::MEMORY_FLOOR;
    case ' ': return graphics_memory::MEMORY_AIR;
    default: return -1;
  }
}

// The three marks are independent bits and go to separate layers, so a tile can show a remembered
// creature, item and building together over its terrain.
void draw_remembered_graphics_tile(map_layer_bufferst &buffer, uint32_t designation, uint8_t glyph) {
  if (designation & (1u << 7)) buffer.set_unit(graphics_memory::memory_texture(graphics_memory::MEMORY_MONSTER));
  if (designation & (1u << 6)) buffer.set_item(graphics_memory::memory_texture(graphics_memory::MEMORY_ITEM));
  if (designation & (1u << 5)) buffer.set_building(graphics_memory::memory_texture(graphics_memory::MEMORY_BUILDING));
  if (const int32_t word = remembered_glyph_picture(glyph); word >= 0) buffer.set_base(graphics_memory::memory_texture(word));
}

void draw_graphics_map(map_view_scratchst &scratch, uint32_t ms, const map_viewportst &view) {
  map_layer_bufferst *buffer = view.layer_buffers[0];
  if (buffer == nullptr) return;
  buffer->clear();
  // Buffers 1-8 may be missing one by one; only buffer 0 is required.
  for (int k = 8; k >= 1; --k)
    if (view.layer_buffers[k] != nullptr) clear_lower_buffer(*view.layer_buffers[k]);
  clear_map_cell_flags(scratch);
  scratch.frame_ms = ms;
  // The remainder stays below 10080, so the later narrowing to int16_t loses nothing.
  scratch.animation_tick = (uint16_t)(season_count % 10080);
  // Adventure mode runs the clock on milliseconds instead of the calendar, one tick per 10 ms:
  // 123456 ms gives 12345, which wraps to 2265.
  if (gamemode == GAMEMODE_ADVENTURE) scratch.animation_tick = (uint16_t)((ms / 10) % 10080);
  const bool flow_amounts = d_init.display_flag(D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS);
  const bool ramp_arrows = d_init.display_flag(D_INIT_DISPLAY_SHOW_RAMP_ARROWS);
  const int16_t zv = view.origin_z;
  const bool priority_display = map_priority_display(scratch.menu_mode);
  // Without an adventurer or any active unit there is no sight to go by, and tiles are drawn as if
  // seen.
  const bool adventure_memory = view.is_adventure && !world.units_active.empty() && world.adventurer != nullptr;

  const int32_t columns = view.right - view.left, rows = view.bottom - view.top;
  for (int32_t dx = 0; dx < columns; ++dx) {
    for (int32_t dy = 0; dy < rows; ++dy) {
      const int16_t x = int16_t(view.origin_x + dx), y = int16_t(view.origin_y + dy);
      // Set before any branch, since the remembered, dig and terrain paths all write at the
      // cursor.
      set_layer_cursor_rotated(*buffer, int16_t(dy), int16_t(dx), view);
      if (!view.tile_in_view(x, y, zv, 0, true, false)) {
        if (!view.is_adventure) draw_unrevealed_cell(x, y, view.left + dx, view.top + dy, view);
        continue;
      }
      const uint16_t t = world.get_tiletype(x, y, zv);
      const uint32_t d = get_tile_designation(world, x, y, zv);
      // What is remembered replaces the live tile completely: the levels below are not drawn
      // either, so nothing current shows through.
      if (adventure_memory && !(d & graphics_memory::IN_SIGHT)) {
        draw_remembered_graphics_tile(*buffer, d, get_memory_glyph(world, x, y, zv));
        continue;
      }
      // This must precede the test for hidden tiles below, which would draw the cell as unrevealed
      // and lose the dig marker.
      if (!view.is_adventure && (d & DESIG_DIG) && (d & DESIG_HIDDEN)) {
        // The clamp keeps the marker inside its block of 24 slots, the last being 7 * 3 + 2 = 23.
        const int32_t priority =
            std::clamp(shown_designation_priority(world, x, y, zv, priority_display ? 1 : 0), 0, 7);
        const int32_t marker =
            hidden_dig_marker((d & DESIG_DIG) >> DESIG_DIG_SHIFT, world.get_occupancy(x, y, zv), priority);
        if (marker != 0) buffer->set_designation(marker);
        continue;
      }
      // Being hidden is not enough by itself: a hidden tile that is not subterranean is still
      // drawn as terrain. Tile type 0 counts as unrevealed in both modes.
      if (((d & DESIG_HIDDEN) && (d & DESIG_SUBTERRANEAN)) || t == 0) {
        draw_unrevealed_cell(x, y, view.left + dx, view.top + dy, view);
        continue;
      }
      // Replaces only the liquid amounts bit and keeps the buffer's other flags.
      buffer->flags = uint8_t((buffer->flags & ~LAYER_FLAG_LIQUID_AMOUNTS) | (flow_amounts ? LAYER_FLAG_LIQUID_AMOUNTS : 0));
      // Looked up by the cursor's rotated column and row, not by dx and dy, so that the flags
      // belong to the cell actually drawn. A cell without flags gets a local spare, so the calls
      // below can write through the pointer regardless.
      uint8_t *flags = scratch.cell_flag(buffer->cursor_column, buffer->cursor_row);
      uint8_t spare_flags = 0;
      if (flags == nullptr) flags = &spare_flags;
      if (tiletype_blinks_on_map(t)) *flags |= MAP_CELL_BLINKING;
      const graphics_map_tilest tile = select_graphics_map_tile(world, x, y, zv, view.is_adventure ? 1 : 0,
                                                                scratch.frame_ms, int16_t(scratch.animation_tick),
                                                                priority_display ? 1 : 0, flags);
      write_graphics_map_tile(*buffer, tile, ramp_arrows ? RAMP_WORD_ARROWS : 0);
      // Comes after the tile's own textures, and is told the chosen base texture and the flags
      // gathered so far.
      draw_levels_below(scratch, view, x, y, zv, dx, dy, tile.base_texture, flags);
    }
  }
  // Runs after the loop, when the spatter and shadow words of the whole view have been stored.
  run_spatter_shadow_passes(view);
  draw_graphics_engravings(view);
  draw_graphics_heard_noises(view);
  draw_graphics_job_markers(scratch, view, priority_display);
  draw_graphics_vermin_hives(view);
  draw_graphics_campfires(scratch, view);
  // Buildings lie over the map tiles of their area, then the items, the
  // vermin and the units in their own layers.
  draw_buildings_in_view(ms, view, map_view_edited_building());
  draw_graphics_items(scratch, view);
  draw_graphics_guts_marks(view, ms);
  draw_graphics_vermin(scratch, view);
  draw_graphics_rams(view);
  draw_graphics_units(scratch, view);
  draw_graphics_projectiles(scratch, view);
  draw_graphics_flows(view);
  // The vision shadows and cones come last, after the units, projectiles and flows.
  draw_graphics_vision_shadows(view);
  draw_graphics_vision_cones(view);
}

/*
 * Draws what is seen through an open tile: the levels beneath it at the same x and y, each into
 * its own buffer from 1 to 8. The walk goes down while tile_is_see_through holds and ends at the
 * first closed level, a missing buffer, the bottom of the map or the player's limit on levels
 * shown. The top layer of buffer 1 carries either the edge of a ramp directly below or a fog that
 * thickens with depth. Blank bases are reset to 0 along the way, and the depth reached is noted
 * for each cell of the view.
 */
#include "render/mapview/levels_below.h"

#include <algorithm>
#include <array>

#include "defs/d_init.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_job_markers.h"
#include "render/mapview/graphics_map_pass.h"
#include "render/mapview/graphics_map_tile.h"
#include "render/mapview/map_view_frame.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/tile_material.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr uint8_t LIQUID_LABELS_FLAG = 2;
constexpr int64_t RAMP_WORD_BELOW = int64_t(1) << 25;
// This is also the highest buffer index used here, so the view needs entries 0 to 8.
constexpr int32_t MOST_LEVELS_BELOW = 8;

// Glass floors show what lies under them; the built-in glass materials.
constexpr int16_t MAT_GLASS_GREEN = 3, MAT_GLASS_CLEAR = 4, MAT_GLASS_CRYSTAL = 5;

// Type 0, which a missing block reads as, is not in this list, so such a tile has to pass one of
// the other tests to count as open.
bool is_open_space_type(int32_t t) { return t == 1 || t == 32 || t == 35 || t == 42; }
bool is_see_through_shape(int32_t t) { return (t >= 590 && t <= 604) || (t >= 680 && t <= 694) || (t >= 71 && t <= 76); }
bool is_glass_floor_shape(int32_t t) { return t == 489 || (t >= 473 && t <= 476); }
bool is_closed_tree_type(int32_t t) { return t == 92 || t == 132; }

// The crowns and branches of a tree are seen through down to the next level
// of the same tree, or to ground one could stand on below.
bool tree_lets_sight_through(worldst &world, int16_t x, int16_t y, int16_t z, int32_t t) {
  // Closed tree types stop sight although they belong to the tree class, and level 0 has nothing
  // below to look at.
  if (!tiletype_is_tree_class(t) || z < 1 || is_closed_tree_type(t)) return false;
  const int32_t below = world.get_tiletype(x, y, int16_t(z - 1));
  if (tiletype_is_tree_class(below) && !is_closed_tree_type(below)) return true;
  return tile_is_passable(world, x, y, int16_t(z - 1), 0, true);
}

// Texture 0 and the plain black background both count as nothing drawn.
bool is_blank_base(int32_t base) { return base == 0 || base == gps.black_background_texture; }

int32_t fog_texture(int32_t depth) {
  if (depth <= 0) return gps.texture_indices.slot[TS_MULTILEVEL_AIR];
  // Depth 1 takes the first fade slot and depth 7 the seventh; anything deeper stays at the
  // seventh.
  return gps.texture_indices.slot[TS_MULTILEVEL_AIR_FADE + std::min(depth, 7) - 1];
}

struct ramp_top_rowst {
  uint32_t walls;
  const char *token;
};

// Bits 8-15: N, W, E, S, NW, NE, SW, SE. The order matters: the first row
// whose walls are all present wins.
constexpr uint32_t N = 0x100, W = 0x200, E = 0x400, S = 0x800, NW = 0x1000, NE = 0x2000, SW = 0x4000,
                   SE = 0x8000;
// Rows with more walls stand before the rows they contain. Walls N, E and SW (0x4500) stop at
// N|E|SW; were N|E listed first, the corner would be lost. A set without its own row falls to a
// smaller one: N with NE (0x2100) ends at the row for N alone. Each of the eight walls has a
// single row, so only an empty set matches nothing.
constexpr ramp_top_rowst RAMP_TOP_ROWS[] = {
    {N | S | E | W, "MULTILEVEL_RAMP_WITH_WALL_N_S_E_W"},
    {N | S | E, "MULTILEVEL_RAMP_WITH_WALL_N_S_E"},
    {N | S | W, "MULTILEVEL_RAMP_WITH_WALL_N_S_W"},
    {N | W | E, "MULTILEVEL_RAMP_WITH_WALL_N_W_E"},
    {S | W | E, "MULTILEVEL_RAMP_WITH_WALL_S_W_E"},
    {S | E | NW, "MULTILEVEL_RAMP_WITH_WALL_S_E_NW"},
    {S | W | NE, "MULTILEVEL_RAMP_WITH_WALL_S_W_NE"},
    {N | W | SE, "MULTILEVEL_RAMP_WITH_WALL_N_W_SE"},
    {N | E | SW, "MULTILEVEL_RAMP_WITH_WALL_N_E_SW"},
    {N | S, "MULTILEVEL_RAMP_WITH_WALL_N_S"},
    {N | W, "MULTILEVEL_RAMP_WITH_WALL_N_W"},
    {N | E, "MULTILEVEL_RAMP_WITH_WALL_N_E"},
    {S | W, "MULTILEVEL_RAMP_WITH_WALL_S_W"},
    {S | E, "MULTILEVEL_RAMP_WITH_WALL_S_E"},
    {W | E, "MULTILEVEL_RAMP_WITH_WALL_W_E"},
    {N | SW | SE, "MULTILEVEL_RAMP_WITH_WALL_N_SW_SE"},
    {E | NW | SW, "MULTILEVEL_RAMP_WITH_WALL_E_NW_SW"},
    {S | NW | NE, "MULTILEVEL_RAMP_WITH_WALL_S_NW_NE"},
    {W | NE | SE, "MULTILEVEL_RAMP_WITH_WALL_W_NE_SE"},
    {S | NE, "MULTILEVEL_RAMP_WITH_WALL_S_NE"},
    {W | SE, "MULTILEVEL_RAMP_WITH_WALL_W_SE"},
    {N | SW, "MULTILEVEL_RAMP_WITH_WALL_N_SW"},
    {E | NW, "MULTILEVEL_RAMP_WITH_WALL_E_NW"},
    {E | SW, "MULTILEVEL_RAMP_WITH_WALL_E_SW"},
    {S | NW, "MULTILEVEL_RAMP_WITH_WALL_S_NW"},
    {W | NE, "MULTILEVEL_RAMP_WITH_WALL_W_NE"},
    {N | SE, "MULTILEVEL_RAMP_WITH_WALL_N_SE"},
    {N, "MULTILEVEL_RAMP_WITH_WALL_N"},
    {S, "MULTILEVEL_RAMP_WITH_WALL_S"},
    {W, "MULTILEVEL_RAMP_WITH_WALL_W"},
    {E, "MULTILEVEL_RAMP_WITH_WALL_E"},
    {NW | NE | SW | SE, "MULTILEVEL_RAMP_WITH_WALL_NW_NE_SW_SE"},
    {NW | NE | SW, "MULTILEVEL_RAMP_WITH_WALL_NW_NE_SW"},
    {NW | NE | SE, "MULTILEVEL_RAMP_WITH_WALL_NW_NE_SE"},
    {NW | SW | SE, "MULTILEVEL_RAMP_WITH_WALL_NW_SW_SE"},
    {NE | SW | SE, "MULTILEVEL_RAMP_WITH_WALL_NE_SW_SE"},
    {NW | NE, "MULTILEVEL_RAMP_WITH_WALL_NW_NE"},
    {SW | SE, "MULTILEVEL_RAMP_WITH_WALL_SW_SE"},
    {NW | SW, "MULTILEVEL_RAMP_WITH_WALL_NW_SW"},
    {NE | SE, "MULTILEVEL_RAMP_WITH_WALL_NE_SE"},
    {NW | SE, "MULTILEVEL_RAMP_WITH_WALL_NW_SE"},
    {NE | SW, "MULTILEVEL_RAMP_WITH_WALL_NE_SW"},
    {NW, "MULTILEVEL_RAMP_WITH_WALL_NW"},
    {SW, "MULTILEVEL_RAMP_WITH_WALL_SW"},
    {SE, "MULTILEVEL_RAMP_WITH_WALL_SE"},
    {NE, "MULTILEVEL_RAMP_WITH_WALL_NE"},
};
constexpr size_t RAMP_TOP_ROW_COUNT = sizeof(RAMP_TOP_ROWS) / sizeof(RAMP_TOP_ROWS[0]);

// The slot of each row's token, looked up once: the generated slot order is
// not the table's order.
const std::array<int32_t, RAMP_TOP_ROW_COUNT> &ramp_top_slots() {
  static const std::array<int32_t, RAMP_TOP_ROW_COUNT> slots = [] {
    std::array<int32_t, RAMP_TOP_ROW_COUNT> out{};
    for (size_t i = 0; i < RAMP_TOP_ROW_COUNT; ++i) {
      const texture_tokenst *token = find_texture_token(RAMP_TOP_ROWS[i].token);
      // The lookup happens on first use and is kept for the rest of the run, so a token not found
      // then stays at -1.
      out[i] = token != nullptr ? token->first : -1;
    }
    return out;
  }();
  return slots;
}

// Buffer k's cursor on the cell and its flag for liquid labels as the view
// level's.
map_layer_bufferst *place(const map_viewportst &view, int k, int32_t dx, int32_t dy, bool flow_amounts) {
  map_layer_bufferst *buffer = view.layer_buffers[k];
  if (buffer == nullptr) return nullptr;
  set_layer_cursor_rotated(*buffer, int16_t(dy), int16_t(dx), view);
  // Only the label bit is rewritten; the buffer's other flags are kept.
  buffer->flags = uint8_t((buffer->flags & ~LIQUID_LABELS_FLAG) | (flow_amounts ? LIQUID_LABELS_FLAG : 0));
  return buffer;
}

void clear_base(const map_viewportst &view, int k, int32_t dx, int32_t dy) {
  map_layer_bufferst *buffer = view.layer_buffers[k];
  if (buffer == nullptr) return;
  set_layer_cursor_rotated(*buffer, int16_t(dy), int16_t(dx), view);
  buffer->set_base(0);
}

void note_depth(const map_viewportst &view, int32_t dx, int32_t dy, int32_t depth) {
  // The depth array is optional, and cells outside its bounds are skipped.
  if (view.depth == nullptr || dx < 0 || dy < 0 || dx >= view.depth_width || dy >= view.depth_height) return;
  // Depths are stored on top of the current generation: with generation 100, a depth of 3 is
  // written as 103. A value can only be read against the generation it was written under.
  view.depth[size_t(dx) + size_t(view.depth_width) * size_t(dy)] = view.depth_generation + depth;
}

}  // namespace

bool tile_is_see_through(worldst &world, int16_t x, int16_t y, int16_t z) {
  // The tile's words from one block lookup; a missing block reads as zeros.
  const map_blockst *block = world.get_map_block(x, y, z);
  const int32_t t = block != nullptr ? block->tiletype[x & 15][y & 15] : 0;
  bool open = is_open_space_type(t) || tile_is_unbuilt_sky(world, x, y, z) || tree_lets_sight_through(world, x, y, z, t) ||
              is_see_through_shape(t);
  // Floors of these shapes need a material lookup, so it is made only when the simpler tests have
  // failed. The -1 defaults match none of the glass materials.
  if (!open && is_glass_floor_shape(t)) {
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    get_tile_material(world, x, y, z, mat_type, mat_index);
    open = mat_type == MAT_GLASS_GREEN || mat_type == MAT_GLASS_CLEAR || mat_type == MAT_GLASS_CRYSTAL;
  }
  if (!open) return false;
  // Without a block there is neither a building nor liquid to stop the view.
  if (block == nullptr) return true;
  const int32_t building = int32_t(block->occupancy[x & 15][y & 15] & OCC_BUILDING);
  // Building values 3 to 6 in the occupancy word close the tile to sight even over open space.
  if (building >= 3 && building <= 6) return false;
  // Any liquid closes the tile too, whatever its depth.
  return (block->designation[x & 15][y & 15] & DESIG_LIQUID_DEPTH) == 0;
}

int32_t ramp_top_texture(uint64_t ramp_word) {
  // Only bits 8 to 15 take part in the match; the rest of the word matters solely for being zero
  // or not.
  const uint32_t walls = uint32_t(ramp_word) & 0xFF00u;
  if (ramp_word != 0) {
    const auto &slots = ramp_top_slots();
    // The first matching row decides even when its picture is missing: the result is then 0, and
    // later rows are not tried.
    for (size_t i = 0; i < RAMP_TOP_ROW_COUNT; ++i)
      if ((walls & RAMP_TOP_ROWS[i].walls) == RAMP_TOP_ROWS[i].walls)
        return slots[i] >= 0 ? gps.texture_indices.slot[slots[i]] : 0;
  }
  // Reached both without a ramp and for a ramp with no walls around it; either shows plain air.
  return fog_texture(0);
}

void draw_levels_below(map_view_scratchst &scratch, const map_viewportst &view, int16_t x, int16_t y, int16_t z,
                       int32_t dx, int32_t dy, int32_t view_base, uint8_t *cell_flags) {
  // This buffer's cursor must already be on the cell when the function is called, since only the
  // cursors of buffers 1 and deeper are placed here.
  map_layer_bufferst *view_buffer = view.layer_buffers[0];
  // Buffer 1 is used below without another null test, so this check must stay ahead of every use.
  if (view_buffer == nullptr || view.layer_buffers[1] == nullptr) return;
  const int32_t shown = std::clamp(int32_t(d_init.lower_elevations_shown), 0, MOST_LEVELS_BELOW);
  const bool flow_amounts = d_init.display_flag(D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS);
  const bool ramp_arrows = d_init.display_flag(D_INIT_DISPLAY_SHOW_RAMP_ARROWS);
  // A closed tile ends the work here, with none of the buffers touched.
  if (!tile_is_see_through(world, x, y, z)) return;

  // With no lower levels shown, the opening gets the thickest fog and the bases of all eight lower
  // buffers are emptied. This comes before the test for z, so an open tile at level 0 is fogged as
  // well.
  if (shown == 0) {
    if (is_blank_base(view_base)) view_buffer->set_base(0);
    place(view, 1, dx, dy, flow_amounts)->set_top(fog_texture(7));
    for (int k = 1; k <= MOST_LEVELS_BELOW; ++k) clear_base(view, k, dx, dy);
    return;
  }
  if (z < 1) return;

  const uint8_t adventure_view = view.is_adventure ? 1 : 0;
  const uint8_t priorities = map_priority_display(scratch.menu_mode) ? 1 : 0;
  const auto draw_level = [&](map_layer_bufferst &buffer, int16_t level) {
    const graphics_map_tilest tile = select_graphics_map_tile(world, x, y, level, adventure_view, scratch.frame_ms,
                                                              int16_t(scratch.animation_tick), priorities, cell_flags);
    // The pair holds the tile's base key and the base texture written. The key serves as the ramp
    // word for the first level below; deeper levels use only the base.
    return std::make_pair(tile.base_key, write_graphics_map_tile(buffer, tile, 0));
  };

  map_layer_bufferst *first = place(view, 1, dx, dy, flow_amounts);
  const auto [ramp_word, first_base] = draw_level(*first, int16_t(z - 1));
  if (ramp_word != 0 && ramp_arrows) view_buffer->set_ramp_word(RAMP_WORD_BELOW);
  // This top picture lasts only if the level just drawn is closed or the walk stops there;
  // otherwise the fog in the loop replaces it.
  first->set_top(ramp_top_texture(ramp_word));
  if (is_blank_base(view_base)) view_buffer->set_base(0);
  note_depth(view, dx, dy, 1);

  // bases[j]: the base written into buffer j, bases[0] the view level's.
  int32_t bases[MOST_LEVELS_BELOW + 1] = {view_base, first_base};
  // Round j looks through level z - j and draws the one beneath into buffer j + 1. With z at 50,
  // three levels shown and all of them open, 49 is drawn above, rounds 1 and 2 draw 48 and 47, and
  // round 3 takes the cut-off.
  for (int j = 1; j <= 7; ++j) {
    const int16_t level = int16_t(z - j);
    // Level 0 is the lowest, so nothing can be drawn beneath it.
    if (level < 1) break;
    const bool see_through = tile_is_see_through(world, x, y, level);
    if (j < shown) {
      // A closed level ends the walk and keeps its base, as it is the surface the player sees.
      if (!see_through || view.layer_buffers[j + 1] == nullptr) break;
      map_layer_bufferst *deeper = place(view, j + 1, dx, dy, flow_amounts);
      bases[j + 1] = draw_level(*deeper, int16_t(level - 1)).second;
      set_layer_cursor_rotated(*first, int16_t(dy), int16_t(dx), view);
      // The fog is written to buffer 1 however deep the walk is, so each round replaces the last
      // and the deepest one decides the thickness.
      first->set_top(fog_texture(j));
      if (is_blank_base(bases[j])) clear_base(view, j, dx, dy);
      // Buffer 8 has no later round to check its base, so round 7 does it.
      if (j == 7 && is_blank_base(bases[8])) clear_base(view, 8, dx, dy);
      note_depth(view, dx, dy, j + 1);
      continue;
    }
    // The cut-off: what lies deeper than the setting allows is fogged over.
    // Only a see-through level loses its base here; a floor under the fog
    // stays drawn.
    if (see_through && view.layer_buffers[j + 1] != nullptr) {
      set_layer_cursor_rotated(*first, int16_t(dy), int16_t(dx), view);
      // The cut-off uses the thickest fog whatever the depth, the same picture as when no lower
      // levels are shown.
      first->set_top(fog_texture(7));
    }
    if (see_through && is_blank_base(bases[j - 1])) clear_base(view, j, dx, dy);
    if (j == 7 && is_blank_base(bases[7])) clear_base(view, 8, dx, dy);
    break;
  }
}

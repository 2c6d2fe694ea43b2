#include "render/text_map_tile.h"
#include "render/text_map_tile_rules.h"
#include "render/tiletype_sets.h"

#include "defs/converters/tiletype_display.h"
#include "defs/d_init.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/open_space_view.h"
#include "world/tiletype.h"
#include "world/world.h"

// The tile choice runs in a fixed order: an unseen adventure tile; the dig
// designation marker and the dig-mode warnings of keepstead views; a colour
// (magma, spatter, water, weather, the ground mark, a ramp top's tile below,
// the surface over running water, or the terrain's colours); then a
// character (open space, spatter, liquids and fire, plants, snow, marks,
// grass, or the terrain's character). Each family of rules lives in its own
// file (text_map_designations, _terrain, _liquids, _plants); a rule that has
// nothing to say for a tile lets the next one decide.

namespace {

constexpr uint32_t DESIG_FEATURES = DESIG_LOCAL_FEATURE | DESIG_GLOBAL_FEATURE;
constexpr uint32_t OCC_GROUND_MARK = 1u << 7;

using tile_wordsst = text_tile_wordsst;

void put(const d_init_tilest &look, text_cellst &out) {
  out.character = look.tile;
  out.set_colours(uint8_t(look.fore), uint8_t(look.back), uint8_t(look.bright));
}

bool magma_drawn(const tile_wordsst &w) { return (w.designation & DESIG_MAGMA) && w.liquid_drawn; }
bool water_drawn(const tile_wordsst &w) { return !(w.designation & DESIG_MAGMA) && w.liquid_drawn; }

}  // namespace

int64_t text_position_seed(const worldst &world, const text_tile_wordsst &w)
{
  const int64_t gx = w.x + 48 * int64_t(world.region_x), gy = w.y + 48 * int64_t(world.region_y);
  return ((gy + 7) * gy + 100) * ((gy + 3) * gx + 5);
}

uint32_t text_tile_hash(int64_t seed)
{
  uint64_t state = uint64_t(seed);
  return uint32_t(splitmix64_next(state) >> 32);
}

bool text_is_surface_tile(int32_t t)
{
  static constexpr int16_t RUNS[][2] = {
      {4, 6},     {19, 19},   {25, 27},   {34, 34},   {36, 41},   {43, 47},   {49, 63},   {70, 70},
      {72, 73},   {75, 76},   {227, 227}, {229, 241}, {254, 258}, {263, 263}, {332, 355}, {377, 380},
      {383, 386}, {388, 412}, {437, 445}, {473, 479}, {489, 489}, {511, 694}};
  static constexpr tiletype_setst SET = tiletype_set_of_runs(RUNS);
  return SET.contains(t);
}

void select_text_map_tile(worldst &world, int16_t x, int16_t y, int16_t z, uint8_t &surface_covered,
                          uint8_t &character, uint8_t &foreground, uint8_t &background, uint8_t &bright,
                          uint32_t frame_counter, int16_t flow_counter, uint8_t adventure_view, int32_t draw_mode,
                          uint8_t suppress_mark_colours, uint8_t *cell_flags, uint8_t show_priorities)
{
  // The tile's three words come from one block lookup, read together so their
  // cache misses overlap; the block's event list (spatter) and the current
  // word the liquid rules read are fetched early for the same reason.
  tile_wordsst w{x, y, z, 0, 0, 0};
  if (const map_blockst *block = world.get_map_block(x, y, z)) {
    w.block = block;
    __builtin_prefetch(&block->block_events);
    __builtin_prefetch(&block->liquid_current[x & 15][y & 15]);
    w.tiletype = block->tiletype[x & 15][y & 15];
    w.designation = block->designation[x & 15][y & 15];
    // Open space reads its occupancy word only under a designation; other
    // tiles mostly read it, so it is asked for now.
    if (w.tiletype != TILETYPE_OPEN_SPACE) __builtin_prefetch(&block->occupancy[x & 15][y & 15]);
  }
  // Dry open space and ramp tops look at the tile below, and open space over
  // open space at the one below that; their words are asked for while the
  // rules for this tile run, so that the misses of the levels overlap
  // instead of following one another. Other tiles never read them.
  if ((w.tiletype == TILETYPE_OPEN_SPACE && (w.designation & DESIG_LIQUID_DEPTH) == 0) ||
      w.tiletype == TILETYPE_RAMP_TOP) {
    if (const map_blockst *under = world.get_map_block(x, y, int16_t(z - 1))) {
      __builtin_prefetch(&under->tiletype[x & 15][y & 15]);
      __builtin_prefetch(&under->designation[x & 15][y & 15]);
      __builtin_prefetch(&under->occupancy[x & 15][y & 15]);
      __builtin_prefetch(&under->block_events);
    }
    if (const map_blockst *lower = world.get_map_block(x, y, int16_t(z - 2))) {
      __builtin_prefetch(&lower->tiletype[x & 15][y & 15]);
      __builtin_prefetch(&lower->designation[x & 15][y & 15]);
    }
  }
  w.dig_kind = w.designation & DESIG_DIG;
  w.liquid_drawn = text_liquid_drawn(w);
  text_cellst out{character, foreground, background, bright};

  // An adventure tile not yet seen is blank unless drawn from above or
  // asked for regardless; those skip the keepstead markers.
  bool skip_markers = false;
  if (adventure_view && !(w.designation & DESIG_SEEN)) {
    if (draw_mode != 1 && draw_mode != 3) {
      character = foreground = background = bright = 0;
      return;
    }
    skip_markers = true;
  }

  // Open space seen from above (draw mode 2) is the sky or chasm setting
  // whatever the colour rules below would say, so it is answered before them.
  if (draw_mode == 2 && w.tiletype == TILETYPE_OPEN_SPACE && w.depth() == 0 && !(w.designation & DESIG_FEATURES)) {
    put((w.designation & DESIG_OUTSIDE) ? d_init.sky : d_init.chasm, out);
    return;
  }

  bool colours_chosen = false;
  if (draw_mode != 2) {
    if (!adventure_view && !skip_markers && w.dig_kind != 0) {
      switch (text_designation_marker(world, w, out, frame_counter, cell_flags, show_priorities)) {
        case text_marker_result::shown: return;
        case text_marker_result::colours_chosen: colours_chosen = true; break;
        case text_marker_result::none: break;
      }
    }
    if (!colours_chosen && text_dig_mode_warning(world, w, out, frame_counter, cell_flags, show_priorities)) return;
  }

  // Dry open space shows what the view sees below it, which sets all four
  // outputs: the colour rules would only be overwritten.
  const bool dry_open_space = w.tiletype == TILETYPE_OPEN_SPACE && w.depth() == 0;
  if (!colours_chosen && !dry_open_space) {
    if (magma_drawn(w)) {
      out.set_colours(4, 0, 1);
    } else if (text_spatter_colour(world, w, out)) {
    } else if (water_drawn(w)) {
      out.set_colours(1, 0, 1);
    } else if (text_weather_colour(world, w, out, adventure_view)) {
    } else if (w.occupancy() & OCC_GROUND_MARK) {
      out.set_colours(2, 2, 1);
    } else if (w.tiletype == TILETYPE_RAMP_TOP) {
      // The colours of what the ramp rises from; the character stays the
      // ramp top's own.
      uint8_t below_character = character, below_cell_flags = 0;
      select_text_map_tile(world, x, y, int16_t(z - 1), surface_covered, below_character, foreground, background,
                           bright, frame_counter, flow_counter, adventure_view, draw_mode, suppress_mark_colours,
                           &below_cell_flags, show_priorities);
    } else if (text_running_water_surface_colour(world, w, out, flow_counter)) {
    } else {
      text_terrain_colour(world, w, out, draw_mode);
    }
  }

  if (dry_open_space) {
    if (draw_mode == 2 && !(w.designation & DESIG_FEATURES)) {
      put((w.designation & DESIG_OUTSIDE) ? d_init.sky : d_init.chasm, out);
      return;
    }
    get_open_space_view(world, x, y, z, character, foreground, background, bright, flow_counter);
    return;
  }
  if (text_spatter_character(world, w, out)) return;
  if (text_liquid_character(world, w, out, surface_covered, flow_counter)) return;
  if (text_plant_character(world, w, out)) return;
  if (text_snow_character(world, w, out, adventure_view)) return;
  if (text_occupancy_mark_character(world, w, out, suppress_mark_colours)) return;
  if (text_grass_character(world, w, out, flow_counter)) return;
  text_terrain_character(world, w, out);
}

#include "render/text_map_tile.h"
#include "render/text_map_tile_rules.h"

#include "defs/converters/tiletype_display.h"
#include "defs/d_init.h"
#include "world/map_block.h"
#include "world/open_space_view.h"
#include "world/tiletype.h"
#include "world/world.h"

// The tile choice runs in a fixed order: an unseen adventure tile; the dig
// designation marker and the dig-mode warnings of keepstead views; a colour
// (magma, spatter, water, weather, the ground mark, a ramp top's tile below,
// the surface over running water, or the terrain's colours); then a
// character (open space, spatter, liquids and fire, plants, snow, marks,
// grass, or the terrain's character). The families of rules each have their
// place below; a rule that has nothing to say for a tile lets the next one
// decide.

namespace {

constexpr uint32_t DESIG_FEATURES = DESIG_LOCAL_FEATURE | DESIG_GLOBAL_FEATURE;
constexpr uint32_t OCC_GROUND_MARK = 1u << 7;

using tile_wordsst = text_tile_wordsst;

void put(const d_init_tilest &look, text_cellst &out) {
  out.character = look.tile;
  out.set_colours(uint8_t(look.fore), uint8_t(look.back), uint8_t(look.bright));
}

// Trees, shrubs, saplings and their kin show a liquid only when it is deep.
bool liquid_shows_only_deep(int32_t t) {
  static constexpr int16_t RUNS[][2] = {{7, 18},    {20, 23},   {31, 31},   {33, 34},   {48, 48},
                                        {64, 64},   {66, 66},   {68, 69},   {77, 78},   {84, 88},
                                        {91, 171},  {175, 214}, {216, 227}, {388, 389}};
  for (const auto &run : RUNS)
    if (t >= run[0] && t <= run[1]) return true;
  return false;
}

bool liquid_drawn(const tile_wordsst &w) {
  const int32_t d = w.depth();
  return d > 0 && (d >= 4 || !liquid_shows_only_deep(w.tiletype));
}

bool magma_drawn(const tile_wordsst &w) { return (w.designation & DESIG_MAGMA) && liquid_drawn(w); }
bool water_drawn(const tile_wordsst &w) { return !(w.designation & DESIG_MAGMA) && liquid_drawn(w); }

// ---- colours --------------------------------------------------------------
// The spatter colour of the tile's block; true when there is one.
bool spatter_colour(const tile_wordsst &, text_cellst &) { return false; }
// Rain (and, in adventure mode, snow) tinting an exposed surface tile.
bool weather_colour(const tile_wordsst &, text_cellst &, uint8_t) { return false; }
// The surface over running water (tile type 377).
bool running_water_surface_colour(const tile_wordsst &, text_cellst &, int16_t) { return false; }
// ---- characters -----------------------------------------------------------
// The spatter character of a surface tile; true when there is one.
bool spatter_character(const tile_wordsst &, text_cellst &) { return false; }
// Liquids, running water, fire and weather marks; true when one decided.
bool liquid_character(const tile_wordsst &w, text_cellst &out, uint8_t &surface_covered) {
  if (magma_drawn(w)) {
    out.character = d_init.display_flag(D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS) ? uint8_t(0x30 + w.depth()) : 0xF7;
    surface_covered = 1;
    return true;
  }
  if (water_drawn(w) && d_init.display_flag(D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS)) {
    out.character = uint8_t(0x30 + w.depth());
    return true;
  }
  return false;
}
// Snow lying on an exposed surface tile in adventure mode.
bool snow_character(const tile_wordsst &, text_cellst &, uint8_t) { return false; }
}  // namespace

void select_text_map_tile(worldst &world, int16_t x, int16_t y, int16_t z, uint8_t &surface_covered,
                          uint8_t &character, uint8_t &foreground, uint8_t &background, uint8_t &bright,
                          uint32_t frame_counter, int16_t flow_counter, uint8_t adventure_view, int32_t draw_mode,
                          uint8_t suppress_mark_colours, uint8_t *cell_flags, uint8_t show_priorities)
{
  tile_wordsst w{x, y, z, world.get_tiletype(x, y, z), get_tile_designation(world, x, y, z), 0, 0};
  w.occupancy = world.get_occupancy(x, y, z);
  w.dig_kind = w.designation & DESIG_DIG;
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

  bool ramp_top_colours = false;
  if (!colours_chosen) {
    if (magma_drawn(w)) {
      out.set_colours(4, 0, 1);
    } else if (spatter_colour(w, out)) {
    } else if (water_drawn(w)) {
      out.set_colours(1, 0, 1);
    } else if (weather_colour(w, out, adventure_view)) {
    } else if (w.occupancy & OCC_GROUND_MARK) {
      out.set_colours(2, 2, 1);
    } else if (w.tiletype == TILETYPE_RAMP_TOP) {
      // The colours of what the ramp rises from; the character stays the
      // ramp top's own.
      uint8_t below_character = character, below_cell_flags = 0;
      select_text_map_tile(world, x, y, int16_t(z - 1), surface_covered, below_character, foreground, background,
                           bright, frame_counter, flow_counter, adventure_view, draw_mode, suppress_mark_colours,
                           &below_cell_flags, show_priorities);
      ramp_top_colours = true;
    } else if (running_water_surface_colour(w, out, flow_counter)) {
    } else {
      text_terrain_colour(world, w, out, draw_mode);
    }
  }

  if (!ramp_top_colours && w.tiletype == TILETYPE_OPEN_SPACE && w.depth() == 0) {
    if (draw_mode == 2 && !(w.designation & DESIG_FEATURES)) {
      put((w.designation & DESIG_OUTSIDE) ? d_init.sky : d_init.chasm, out);
      return;
    }
    get_open_space_view(world, x, y, z, character, foreground, background, bright, flow_counter);
    return;
  }
  if (spatter_character(w, out)) return;
  if (liquid_character(w, out, surface_covered)) return;
  if (text_plant_character(world, w, out)) return;
  if (snow_character(w, out, adventure_view)) return;
  if (text_occupancy_mark_character(world, w, out, suppress_mark_colours)) return;
  if (text_grass_character(world, w, out, flow_counter)) return;
  text_terrain_character(world, w, out);
}

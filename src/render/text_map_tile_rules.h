#pragma once
// What the rule families of the text map's tile choice share: the tile's
// words, read once per call together with the two flags that live for one
// call, and the four outputs the rules write. Only the tile choice and its
// family files use it.

#include <cstddef>
#include <cstdint>

#include "world/map_block.h"

struct worldst;

struct text_tile_wordsst {
  int16_t x, y, z;
  uint16_t tiletype;
  uint32_t designation;
  uint32_t dig_kind;  // designation & DESIG_DIG
  // The tile's block, null off the map or where no block is made; the rules
  // read the block's other records through it rather than looking it up again.
  const map_blockst *block = nullptr;
  // The occupancy word, 0 without a block. Read where a rule asks for it:
  // liquids and open space, most of what a view over water or down a shaft
  // shows, never need it, and it lies in a cache line of its own.
  uint32_t occupancy() const { return block != nullptr ? block->occupancy[x & 15][y & 15] : 0; }
  // text_liquid_drawn of the tile, asked once by the tile choice.
  bool liquid_drawn = false;
  // The colour came from the tile's material, so a pillar, soil floor or
  // type 261 may show its material's own character.
  bool material_character = false;
  // The colour came from the tile type's defaults, so a plant may colour
  // itself.
  bool default_colour = false;
  int32_t depth() const { return int32_t(designation & 0x7); }
};

struct text_cellst {
  uint8_t &character, &foreground, &background, &bright;
  void set_colours(uint8_t fore, uint8_t back, uint8_t br) {
    foreground = fore;
    background = back;
    bright = br;
  }
  void set(uint8_t ch, uint8_t fore, uint8_t back, uint8_t br) {
    character = ch;
    set_colours(fore, back, br);
  }
};

enum class text_marker_result { none, shown, colours_chosen };

// ---- designation markers and dig-mode warnings (keepstead views) ----------
// The marker of a dig designation (dig kind not 0): shown and done, the
// designation colours chosen for the tile's own character, or nothing while
// the marker blinks off.
text_marker_result text_designation_marker(worldst &world, text_tile_wordsst &w, text_cellst &out,
                                           uint32_t frame_counter, uint8_t *cell_flags, uint8_t show_priorities);
// The blinking warnings over constructed, warm and damp stone, then the
// smoothing and track-carving markers; true when one was drawn.
bool text_dig_mode_warning(worldst &world, const text_tile_wordsst &w, text_cellst &out, uint32_t frame_counter,
                           uint8_t *cell_flags, uint8_t show_priorities);

// ---- terrain ----------------------------------------------------------------
// The colours of tracks and of the material-coloured families, or the tile
// type's defaults (which set the default-colour flag). draw_mode 0 asks for
// build colours.
void text_terrain_colour(worldst &world, text_tile_wordsst &w, text_cellst &out, int32_t draw_mode);
// The occupancy mark glyphs (bits 8-12); true when the tile carries one.
bool text_occupancy_mark_character(worldst &world, const text_tile_wordsst &w, text_cellst &out,
                                   uint8_t suppress_mark_colours);
// The material's character, a cloth wall's, or the tile type's default,
// with the double-line junctions trimmed toward hidden neighbours.
void text_terrain_character(worldst &world, const text_tile_wordsst &w, text_cellst &out);

// ---- plants -------------------------------------------------------------------
// Saplings, shrubs and trees from their plant definitions and the prints of
// their growths in season; true when the tile is one of them.
bool text_plant_character(worldst &world, const text_tile_wordsst &w, text_cellst &out);
// Grass and grassy stairs and ramps; true when the tile is one of them.
// flow_counter sets the phase of the grass's alternate characters.
bool text_grass_character(worldst &world, const text_tile_wordsst &w, text_cellst &out, int16_t flow_counter);

// ---- hashed variants ---------------------------------------------------------
// The position seed of the tile from its world-wide x and y, and the high
// half of one SplitMix64 step from a seed: a tile always gets the same value.
int64_t text_position_seed(const worldst &world, const text_tile_wordsst &w);
uint32_t text_tile_hash(int64_t seed);
// The tile types weather, spatter and snow lie on.
bool text_is_surface_tile(int32_t t);

// ---- liquids, spatter, fire and weather ----------------------------------------
// A liquid on the tile is drawn: any depth, but on trees, shrubs, saplings
// and their kin only from depth 4.
bool text_liquid_drawn(const text_tile_wordsst &w);
// The block's spatter colour on the tile; true when there is one.
bool text_spatter_colour(worldst &world, const text_tile_wordsst &w, text_cellst &out);
// Rain (and, in adventure mode, snow) tinting an exposed surface tile.
bool text_weather_colour(worldst &world, const text_tile_wordsst &w, text_cellst &out, uint8_t adventure_view);
// The surface over running water (tile type 377); true for that type.
bool text_running_water_surface_colour(worldst &world, const text_tile_wordsst &w, text_cellst &out,
                                       int16_t flow_counter);
// Heavy spatter's character; true when it decides. The character is
// cleared otherwise.
bool text_spatter_character(const worldst &world, const text_tile_wordsst &w, text_cellst &out);
// Liquids, running water, fire, weather marks and the lava flow surface;
// true when one decided.
bool text_liquid_character(worldst &world, const text_tile_wordsst &w, text_cellst &out, uint8_t &surface_covered,
                           int16_t flow_counter);
// Snow lying on an exposed surface tile in adventure mode.
bool text_snow_character(worldst &world, const text_tile_wordsst &w, text_cellst &out, uint8_t adventure_view);

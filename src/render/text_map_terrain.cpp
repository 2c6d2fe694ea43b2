// Terrain on the text map: the colours of tracks and of tiles coloured by
// their material, the occupancy mark glyphs, material characters (stone
// pillars, sand), cloth walls, and double-line wall junctions trimmed where
// their arms would run into unknown rock.

#include "core/game_mode.h"
#include "defs/converters/tiletype_display.h"
#include "defs/d_init.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/material/material_registry.h"
#include "defs/world_raws.h"
#include "render/screen.h"
#include "render/text_map_tile_rules.h"
#include "render/tiletype_sets.h"
#include "world/map_block.h"
#include "world/material_properties.h"
#include "world/tile_material.h"
#include "world/world.h"

namespace {

// Gives terrain its look in two steps that must run in order. text_terrain_colour picks the
// colours and records in w where they came from; text_terrain_character later reads
// w.material_character to decide whether the material may supply the character too. Material
// colours travel through the global screen state in gps, from which they are copied into the cell.
// The occupancy marks are a separate rule, tried between the two steps, and a mark that is drawn
// ends the choice before the terrain character.
constexpr int16_t TRACK_FIRST = 515, TRACK_LAST = 694;

bool is_material_pillar(int32_t t) { return t == 215 || t == 327 || t == 331 || t == 436; }
bool is_soil_floor_tile(int32_t t) { return t >= 348 && t <= 355; }

// Tiles whose colour is their material's.
bool in_material_family(int32_t t) {
  static constexpr int16_t RUNS[][2] = {
      // constructed
      {473, 479}, {489, 514}, {590, 604}, {680, 694},
      // walls, floors, stairs and the rest of the natural terrain
      {43, 46}, {79, 82}, {65, 65}, {322, 323}, {432, 432}, {265, 321}, {413, 431}, {401, 412}, {442, 445},
      {398, 400}, {441, 441}, {332, 343}, {437, 440}, {261, 261}, {233, 237}, {605, 664}, {348, 355},
      {257, 257}, {36, 41}, {55, 63},
      // ice
      {25, 27}, {47, 47}, {83, 83}, {241, 241}, {254, 256}, {258, 258}, {356, 360}, {446, 464}, {575, 589},
      {665, 679}};
  static constexpr tiletype_setst SET = tiletype_set_of_runs(RUNS);
  // None of the four pillar types lies in the runs above, so they need this separate test.
  return is_material_pillar(t) || SET.contains(t);
}

struct tile_materialst {
  int16_t item_type = -1, item_subtype = -1, mat_type = -1, mat_state = 0;
  int32_t mat_index = -1;
};

tile_materialst material_of(worldst &world, const text_tile_wordsst &w) {
  tile_materialst m;
  get_tile_material(world, w.x, w.y, w.z, m.item_type, m.item_subtype, m.mat_type, m.mat_index, m.mat_state);
  return m;
}

// Both colourings work through the screen's current colour.
void take_screen_colour(text_cellst &out) {
  // Reads whatever colour gps holds at the moment, so it has to follow directly on the call that
  // set it. The screen's current colour stays changed afterwards.
  out.set_colours(uint8_t(gps.foreground), uint8_t(gps.background), gps.bright ? 1 : 0);
}
void display_colour(worldst &world, const tile_materialst &m, text_cellst &out) {
  get_material_color_on_background(world, m.mat_type, m.mat_index, 0);
  take_screen_colour(out);
}
void build_colour(worldst &world, const tile_materialst &m, text_cellst &out) {
  get_material_build_color(world, m.mat_type, m.mat_index);
  take_screen_colour(out);
}

// The default double-line character of a junction wall, 0 for other tiles.
uint8_t junction_character(int32_t t) {
  static constexpr int16_t FIRSTS[] = {273, 292, 311, 421, 454, 500};
  static constexpr uint8_t CHARS[] = {0xCE, 0xCC, 0xCB, 0xCA, 0xB9};
  // Each family is five consecutive types in the order of CHARS: type 294 is 292 plus 2 and gives
  // 0xCB.
  for (int16_t first : FIRSTS)
    if (t >= first && t < first + 5) return CHARS[t - first];
  return 0;
}

enum : uint8_t { ARM_N = 1, ARM_S = 2, ARM_W = 4, ARM_E = 8 };

uint8_t arms_of(uint8_t junction) {
  switch (junction) {
    case 0xCE: return ARM_N | ARM_S | ARM_W | ARM_E;
    case 0xCC: return ARM_N | ARM_S | ARM_E;
    case 0xCB: return ARM_S | ARM_W | ARM_E;
    case 0xCA: return ARM_N | ARM_W | ARM_E;
    case 0xB9: return ARM_N | ARM_S | ARM_W;
    default: return 0;
  }
}

uint8_t box_character(uint8_t arms) {
  switch (arms) {
    case ARM_S | ARM_E: return 0xC9;
    case ARM_N | ARM_E: return 0xC8;
    case ARM_S | ARM_W: return 0xBB;
    case ARM_N | ARM_W: return 0xBC;
    case ARM_N | ARM_S: return 0xBA;
    case ARM_W | ARM_E: return 0xCD;
    case ARM_N | ARM_S | ARM_E: return 0xCC;
    case ARM_N | ARM_S | ARM_W: return 0xB9;
    case ARM_S | ARM_W | ARM_E: return 0xCB;
    case ARM_N | ARM_W | ARM_E: return 0xCA;
    case ARM_N | ARM_S | ARM_W | ARM_E: return 0xCE;
    // A single remaining arm is drawn as a full straight line along its axis.
    case ARM_N: case ARM_S: return 0xBA;
    case ARM_W: case ARM_E: return 0xCD;
    default: return 0;
  }
}

// A neighbour the player cannot know about; off the map an empty word
// reads as known in the keepstead and unknown to the adventurer.
bool neighbour_hidden(worldst &world, int32_t x, int32_t y, int16_t z) {
  const uint32_t d = get_tile_designation(world, int16_t(x), int16_t(y), z);
  // The global game mode decides which bit counts here, not the adventure_view argument of the
  // tile choice.
  if (gamemode == GAMEMODE_ADVENTURE) return !(d & 0x10);
  return (d & DESIG_HIDDEN) != 0;
}

void trim_junction(worldst &world, const text_tile_wordsst &w, text_cellst &out) {
  const uint8_t junction = junction_character(w.tiletype);
  // Trims only while the cell still holds the standard junction character. A cloth wall of type
  // 500 already shows 0x78 and is left alone.
  if (junction == 0 || out.character != junction) return;
  const uint8_t arms = arms_of(junction);
  uint8_t left = arms;
  if ((arms & ARM_N) && neighbour_hidden(world, w.x, w.y - 1, w.z)) left &= ~ARM_N;
  if ((arms & ARM_S) && neighbour_hidden(world, w.x, w.y + 1, w.z)) left &= ~ARM_S;
  if ((arms & ARM_W) && neighbour_hidden(world, w.x - 1, w.y, w.z)) left &= ~ARM_W;
  if ((arms & ARM_E) && neighbour_hidden(world, w.x + 1, w.y, w.z)) left &= ~ARM_E;
  // A cross (0xCE) with a hidden north neighbour keeps south, west and east and becomes 0xCB. If
  // every arm would go, the full junction stays, since there is no character for no arms.
  if (left != arms && left != 0) out.character = box_character(left);
}

uint8_t cloth_wall_character(int32_t t) {
  // The cases cover all of 492 to 510, the range the caller tests; a type added there without a
  // case here would get character 0.
  if (t >= 492 && t <= 504) return 0x78;
  if (t == 505 || t == 507) return 0x2F;
  if (t == 506 || t == 508) return 0x5C;
  if (t == 509) return 0x7C;
  if (t == 510) return 0x2D;
  return 0;
}

bool inorganic_is_sand(worldst &world, int32_t index) {
  const auto &list = world.raws.inorganics.inorganics;
  // An index out of range or an empty entry counts as not sand, which leaves the tile type's
  // character in place.
  if (index < 0 || size_t(index) >= list.size() || list[size_t(index)] == nullptr) return false;
  return list[size_t(index)]->flags.is_set(INORGANIC_SOIL_SAND);
}

}  // namespace

void text_terrain_colour(worldst &world, text_tile_wordsst &w, text_cellst &out, int32_t draw_mode)
{
  const int32_t t = w.tiletype;
  // Tracks have to be tested first, because in_material_family also lists types in this range,
  // such as 600.
  if (t >= TRACK_FIRST && t <= TRACK_LAST) {
    const tile_materialst m = material_of(world, w);
    if (draw_mode == 0)
      build_colour(world, m, out);
    else
      display_colour(world, m, out);
    if (get_track_tile_flags(int16_t(t)) & 1) {
      // The track's colour moves to the background under a black foreground. A foreground of 0 is
      // replaced by 7, or the cell would be black on black.
      const uint8_t back = out.foreground == 0 ? 7 : out.foreground;
      out.set_colours(0, back, 0);
    }
    return;
  }
  if (in_material_family(t)) {
    const tile_materialst m = material_of(world, w);
    bool display;
    // Soil floors and type 257 take the display colour in every mode, pillars and type 261 the
    // build colour. The rest follow the mode: type 43 is in build colours for mode 0 and in
    // display colours otherwise.
    if (draw_mode != 0)
      display = is_soil_floor_tile(t) || !(is_material_pillar(t) || t == 261);
    else
      display = is_soil_floor_tile(t) || t == 257;
    if (display)
      display_colour(world, m, out);
    else
      build_colour(world, m, out);
    if (is_material_pillar(t) || t == 261 || is_soil_floor_tile(t)) w.material_character = true;
    return;
  }
  get_tiletype_color(int16_t(t), out.foreground, out.background, out.bright);
  w.default_colour = true;
}

bool text_occupancy_mark_character(worldst &world, const text_tile_wordsst &w, text_cellst &out,
                                   uint8_t suppress_mark_colours)
{
  const uint32_t marks = (w.occupancy() >> 8) & 0x1F;
  // Bit 4 only chooses between the two glyphs, so a value of 0x10 alone is no mark.
  if ((marks & 0xF) == 0) return false;
  out.character = (marks & 0x10) ? 0xF3 : 0xF2;
  if (suppress_mark_colours) return true;
  const map_blockst *block = w.block;
  // Where the block reports a spatter colour, the mark changes the character and keeps the
  // colours.
  if (block != nullptr && block->get_spatter_color(int16_t(w.x & 15), int16_t(w.y & 15), false, 0, false))
    return true;
  // The low three bits are the colour and the fourth is brightness: marks 0x1C give glyph 0xF3,
  // foreground 4 and bright 1. The background is not touched.
  out.foreground = uint8_t(marks & 0x7);
  out.bright = uint8_t((marks >> 3) & 1);
  return true;
}

void text_terrain_character(worldst &world, const text_tile_wordsst &w, text_cellst &out)
{
  const int32_t t = w.tiletype;
  out.character = get_tiletype_char(int16_t(t));
  if (w.material_character) {
    const tile_materialst m = material_of(world, w);
    // For any other kind of material the tile type's character set above stands.
    if (m.mat_type == MATERIAL_TYPE_INORGANIC) {
      if (is_soil_floor_tile(t)) {
        if (inorganic_is_sand(world, m.mat_index)) {
          const bool rippled = t == 350 || t == 351 || t == 354 || t == 355;
          out.character = rippled && d_init.display_flag(D_INIT_DISPLAY_VARIED_GROUND_TILES) ? 0x7E : 0xF7;
        }
      } else {
        out.character = get_material_tile_char(world, m.mat_type, m.mat_index);
      }
    }
  } else if (t >= 492 && t <= 510) {
    const tile_materialst m = material_of(world, w);
    if (m.item_type == ITEM_TYPE_CLOTH) out.character = cloth_wall_character(t);
  }
  // Comes last because it compares the final character with the junction's, after the material or
  // cloth may have replaced it.
  trim_junction(world, w, out);
}

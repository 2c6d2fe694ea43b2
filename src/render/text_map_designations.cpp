// Work orders drawn on the text map's tiles in keepstead views: dig
// designation markers with their priority digits, the blinking warnings a
// digging menu gives over constructed, warm and damp stone, and the
// smoothing and track-carving markers of the designating menus.

#include "core/game_mode.h"
#include "defs/d_init.h"
#include "keepstead/plotinfo.h"
#include "render/designation_priority_view.h"
#include "render/mapview/map_view_frame.h"
#include "render/text_map_tile_rules.h"
#include "render/tiletype_sets.h"
#include "world/constructions.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

enum : uint32_t {
  DIG_KIND_DIG = 0x10,
  DIG_KIND_STAIR_UPDOWN = 0x20,
  DIG_KIND_CHANNEL = 0x30,
  DIG_KIND_RAMP = 0x40,
  DIG_KIND_STAIR_DOWN = 0x50,
  DIG_KIND_STAIR_UP = 0x60,
};

// Carved-track directions of the occupancy word, bits 18-21.
constexpr int OCC_TRACK_SHIFT = 18;
constexpr uint8_t CONSTRUCTION_FLOOR_ON_WALL = 0x2;

// Shape bits N 1, S 2, E 4, W 8 to the index of the TRACK_ settings.
constexpr int8_t TRACK_SHAPE_INDEX[16] = {-1, 0, 1, 4, 2, 5, 7, 10, 3, 6, 8, 11, 9, 12, 13, 14};
// The other way: the directions of each track shape.
constexpr uint8_t TRACK_SHAPE_BITS[15] = {1, 2, 4, 8, 3, 5, 9, 6, 10, 12, 7, 11, 13, 14, 15};

bool is_constructed(int32_t t) {
  static constexpr int16_t RUNS[][2] = {{473, 479}, {489, 514}, {590, 604}, {680, 694}};
  static constexpr tiletype_setst SET = tiletype_set_of_runs(RUNS);
  return SET.contains(t);
}

// Shrubs and tree trunks: a plain dig order on them is a gathering or
// felling order, whose digit alternates with the marker.
bool is_plant_tile(int32_t t) {
  static constexpr int16_t RUNS[][2] = {{34, 34},   {389, 389}, {93, 93},   {95, 106},  {133, 133},
                                        {135, 146}, {185, 214}, {216, 217}};
  static constexpr tiletype_setst SET = tiletype_set_of_runs(RUNS);
  return SET.contains(t);
}

bool is_wall_class(int32_t t) {
  static constexpr int16_t RUNS[][2] = {{265, 321}, {413, 431}, {446, 464}, {492, 510}, {65, 65},
                                        {322, 323}, {356, 356}, {432, 432}, {490, 490}, {79, 83},
                                        {491, 491}};
  static constexpr tiletype_setst SET = tiletype_set_of_runs(RUNS);
  return SET.contains(t);
}

// Tiles that fill their cell, so a marker on them shows as black on the
// designation colour.
bool is_designation_backdrop(int32_t t) {
  static constexpr int16_t RUNS[][2] = {
      {215, 215}, {327, 327}, {331, 331}, {436, 436}, {261, 261}, {4, 6},     {25, 27},   {36, 41},
      {49, 63},   {477, 479}, {511, 513}, {3, 3},     {75, 75},   {117, 117}, {157, 157}, {229, 237},
      {241, 241}, {465, 472}, {514, 514}, {605, 694}, {91, 92},   {131, 132}};
  static constexpr tiletype_setst SET = tiletype_set_of_runs(RUNS);
  return is_plant_tile(t) || is_wall_class(t) || SET.contains(t);
}

bool is_smoothing_cross(int32_t t) { return (t >= 43 && t <= 47) || (t >= 473 && t <= 476) || t == 489; }
bool is_pillar(int32_t t) { return t == 215 || t == 327 || t == 331 || t == 360 || t == 436; }
bool is_material_character_tile(int32_t t) {
  return t == 215 || t == 261 || t == 327 || t == 331 || (t >= 348 && t <= 355) || t == 436;
}

// The designation colour: cyan for a blueprint, green for the second mark,
// else brown.
uint8_t designation_colour(uint32_t occupancy) {
  if (occupancy & OCC_DESIGNATION_BLUEPRINT) return 3;
  if (occupancy & OCC_DESIGNATION_SECOND_MARK) return 2;
  return 6;
}

uint8_t priority_digit(int32_t p) { return uint8_t(0x30 + p); }

bool digging_menu(int16_t m) { return m >= 2 && m <= 8; }
bool designating_menu(int16_t m) { return (m >= 2 && m <= 14) || m == 34 || m == 35 || m == 36 || m == 46; }

}  // namespace

text_marker_result text_designation_marker(worldst &world, text_tile_wordsst &w, text_cellst &out,
                                           uint32_t frame_counter, uint8_t *cell_flags, uint8_t show_priorities)
{
  const int32_t t = w.tiletype;
  const uint32_t k = w.dig_kind;
  const bool constructed = is_constructed(t);
  if (frame_counter % 1000 >= 500 && (k == DIG_KIND_CHANNEL || (k == DIG_KIND_DIG && constructed)))
    return text_marker_result::none;
  if (cell_flags != nullptr) *cell_flags |= MAP_CELL_MARKED;

  // A plain dig order keeps its digit all the time; the others alternate
  // digit and marker every second.
  int32_t p = 0;
  if (frame_counter % 2000 < 1000 || (k == DIG_KIND_DIG && !is_plant_tile(t)))
    p = shown_designation_priority(world, w.x, w.y, w.z, show_priorities);

  const uint8_t dc = designation_colour(w.occupancy());
  if (is_designation_backdrop(t))
    out.set_colours(0, dc, 0);
  else
    out.set_colours(dc, 0, 0);
  if (is_material_character_tile(t)) w.material_character = true;

  if (p != 0) {
    out.set(priority_digit(p), 0, dc, 0);
    return text_marker_result::shown;
  }
  // A channel or a construction's removal never shows the second mark.
  const uint8_t blueprint_or_brown = (w.occupancy() & OCC_DESIGNATION_BLUEPRINT) ? 3 : 6;
  switch (k) {
    case DIG_KIND_STAIR_UPDOWN: out.set(0x58, 0, dc, 0); return text_marker_result::shown;
    case DIG_KIND_STAIR_UP: out.set(0x3C, 0, dc, 0); return text_marker_result::shown;
    case DIG_KIND_STAIR_DOWN: out.set(0x3E, 0, dc, 0); return text_marker_result::shown;
    case DIG_KIND_RAMP: out.set(0x1E, 0, dc, 0); return text_marker_result::shown;
    case DIG_KIND_CHANNEL: out.set(0x5F, 0, blueprint_or_brown, 0); return text_marker_result::shown;
    case DIG_KIND_DIG:
      if (constructed) {
        out.set(0x43, 0, blueprint_or_brown, 0);
        return text_marker_result::shown;
      }
      break;
    default: break;
  }
  return text_marker_result::colours_chosen;
}

bool text_dig_mode_warning(worldst &world, const text_tile_wordsst &w, text_cellst &out, uint32_t frame_counter,
                           uint8_t *cell_flags, uint8_t show_priorities)
{
  if (gamemode != GAMEMODE_KEEPSTEAD) return false;
  const int32_t t = w.tiletype;
  const int16_t m = plotinfo.mode;
  // Every warning and marker below belongs to a designating menu (the digging
  // menus and mode 46 among them); in any other mode the tile has none.
  if (!designating_menu(m)) return false;

  if (!(w.designation & DESIG_HIDDEN) && frame_counter % 666 < 333) {
    if ((digging_menu(m) || m == 46) && is_constructed(t)) {
      const constructionst *record = get_construction(world, w.x, w.y, w.z);
      if (record != nullptr && (record->flags & CONSTRUCTION_FLOOR_ON_WALL))
        out.set(0x43, 4, 4, 1);
      else
        out.set(0x43, 2, 2, 1);
      return true;
    }
    if (digging_menu(m) && tile_is_wall_like(world, w.x, w.y, w.z, false, false)) {
      if (world.get_tile_temperature(w.x, w.y, w.z) >= TEMPERATURE_BESIDE_MAGMA) {
        out.set(0x0F, 6, 4, 1);
        return true;
      }
      if (tile_is_damp(world, w.x, w.y, w.z)) {
        out.set(0xF7, 1, 1, 1);
        return true;
      }
    }
  }

  const uint32_t tracks = (w.occupancy() & OCC_TRACKS) >> OCC_TRACK_SHIFT;
  const bool smoothing = (w.designation & DESIG_WORK_MARKS) != 0;
  if (!(smoothing || tracks != 0) || frame_counter % 1000 >= 500 || !designating_menu(m)) return false;
  if (cell_flags != nullptr) *cell_flags |= MAP_CELL_MARKED;

  const bool blueprint = (w.occupancy() & OCC_DESIGNATION_BLUEPRINT) != 0;
  const bool smooth_kind = (w.designation & DESIG_SMOOTH) != 0;
  const bool worked_stone = is_smoothing_cross(t) || is_wall_class(t);
  const int32_t p = frame_counter % 2000 < 1000 ? shown_designation_priority(world, w.x, w.y, w.z, show_priorities) : 0;
  if (p != 0) {
    uint8_t back = 7;
    if (blueprint)
      back = 3;
    else if (tracks != 0)
      back = 7;
    else if (worked_stone)
      back = smooth_kind ? 4 : 3;
    out.set(priority_digit(p), 0, back, 0);
    return true;
  }

  if (tracks != 0) {
    uint32_t shape = tracks;
    if (t >= 515 && t <= 694) shape |= TRACK_SHAPE_BITS[(t - 515) % 15];
    const int32_t index = TRACK_SHAPE_INDEX[shape & 15];
    const bool inverse = d_init.track_tile_invert[index] != 0;
    out.character = d_init.track_tiles[index];
    if (blueprint)
      out.set_colours(inverse ? 0 : 3, inverse ? 3 : 0, 0);
    else
      out.set_colours(inverse ? 0 : 7, inverse ? 7 : 0, 0);
    return true;
  }

  if (worked_stone) {
    if (blueprint)
      out.set_colours(smooth_kind ? 5 : 3, 0, 0);
    else
      out.set_colours(smooth_kind ? 4 : 3, 0, 1);
    out.character = is_smoothing_cross(t) ? 0xC5 : 0xCE;
    return true;
  }
  out.character = is_pillar(t) ? 0xCE : 0xC5;
  if (blueprint)
    out.set_colours(3, 0, 0);
  else
    out.set_colours(7, 0, 1);
  return true;
}

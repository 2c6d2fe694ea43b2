// The shared drawing of buildings on the local map view (see building_draw.h).

#include "objects/building_draw.h"
#include "objects/building_draw_cells.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/map_view_frame.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// The layers of a map layer buffer a building writes besides the building
// layer itself: the tile beyond its first row, a second picture over the
// first (under creatures), a third one drawn after items and creatures (the
// fire overlay goes over it), and the forbidden or hidden marker.
constexpr int LAYER_BUILDING_OVERHANG = 12;
constexpr int LAYER_BUILDING_UPPER = 14;
constexpr int LAYER_BUILDING_TOP = 15;

// Bit 0 of a screen cell's flag byte: a structure is drawn there.
constexpr uint8_t MAP_CELL_BUILDING = 1;

constexpr uint8_t CHAR_LIQUID = 247;
constexpr int16_t TRAP_KIND_TRACK_STOP = 5;
constexpr uint32_t MT_RANGE = 0x7fffffffu;

bool place_text_cursor(int16_t x, int16_t y, const map_viewportst &view)
{
  return place_building_text_cursor(x, y, view);
}

void place_layer_cursor(map_layer_bufferst &buffer, int16_t x, int16_t y, const map_viewportst &view)
{
  place_building_layer_cursor(buffer, x, y, view);
}

bool draws_structure_flag(const buildingst &building)
{
  if (!building.is_actual()) return false;
  const int16_t type = building.get_type();
  if (type == BUILDING_TYPE_BRIDGE) return false;
  return !(type == BUILDING_TYPE_TRAP && building.get_subtype() == TRAP_KIND_TRACK_STOP);
}

void draw_text_cells(buildingst &building, const building_draw_gridst &grid, int16_t level, int32_t sight,
                     const map_viewportst &view)
{
  const bool on_fire = building.is_on_fire();
  const bool structure = draws_structure_flag(building);
  for (int32_t x = grid.x1; x <= grid.x2; ++x) {
    for (int32_t y = grid.y1; y <= grid.y2; ++y) {
      const int32_t i = x - grid.x1, j = y - grid.y1;
      if (!view.tile_in_view(int16_t(x), int16_t(y), level, sight, true, true)) continue;
      if (grid.ch[i][j] == ' ') continue;
      if (!place_text_cursor(int16_t(x), int16_t(y), view)) continue;
      if (structure)
        if (uint8_t *flag = mainview.cell_flag(gps.cursor_column, gps.cursor_row)) *flag |= MAP_CELL_BUILDING;
      // A building under liquid shows the liquid.
      const uint32_t d = get_tile_designation(world, int16_t(x), int16_t(y), level);
      if ((d & DESIG_LIQUID_DEPTH) != 0) {
        gps.set_color((d & DESIG_MAGMA) ? 4 : 1, 0, false);
        gps.put_char(CHAR_LIQUID, 1);
        continue;
      }
      bool flaming = false;
      if (on_fire && (mt_genrand() % MT_RANGE) >= 0x40000000u) {
        flaming = true;
        gps.set_color(int8_t(4 + 2 * ((mt_genrand() % MT_RANGE) >> 30)), 0, true);
      } else {
        gps.set_color(int8_t(grid.fore[i][j]), int8_t(grid.back[i][j]), grid.bright[i][j] != 0);
      }
      const uint8_t ch = flaming ? uint8_t(176 + (mt_genrand() % MT_RANGE) / 715827883u) : grid.ch[i][j];
      gps.put_char(ch, 1);
    }
  }
}

int32_t flame_phase_bits(int32_t frame)
{
  static constexpr int32_t codes[4] = {1, 2, 4, 3};
  return codes[frame & 3] << 28;
}

void draw_graphics_cells(buildingst &building, const building_draw_gridst &grid, int16_t level, int32_t sight,
                         uint32_t clock, const map_viewportst &view)
{
  map_layer_bufferst *buffer = building_layer_buffer(building.z, view);
  if (buffer == nullptr) return;
  const bool on_fire = building.is_on_fire();
  bool drawn = false;
  for (int32_t x = grid.x1; x <= grid.x2; ++x) {
    const int32_t i = x - grid.x1;
    if (grid.texture_above[i] != 0 && view.tile_in_view(int16_t(x), int16_t(grid.y1 - 1), level, sight, true, true)) {
      place_layer_cursor(*buffer, int16_t(x), int16_t(grid.y1 - 1), view);
      buffer->set_layer(LAYER_BUILDING_OVERHANG, grid.texture_above[i]);
    }
    for (int32_t y = grid.y1; y <= grid.y2; ++y) {
      const int32_t j = y - grid.y1;
      if (!view.tile_in_view(int16_t(x), int16_t(y), level, sight, true, true)) continue;
      drawn = true;
      place_layer_cursor(*buffer, int16_t(x), int16_t(y), view);
      if (grid.texture[i][j] != 0) {
        buffer->set_building(grid.texture[i][j]);
        if (grid.texture_upper[i][j] != 0) buffer->set_layer(LAYER_BUILDING_UPPER, grid.texture_upper[i][j]);
        if (grid.texture_top[i][j] != 0) buffer->set_layer(LAYER_BUILDING_TOP, grid.texture_top[i][j]);
      } else if (grid.texture_top[i][j] != 0) {
        buffer->set_layer(LAYER_BUILDING_TOP, grid.texture_top[i][j]);
        continue;
      } else {
        continue;
      }
      if (on_fire) buffer->set_burn_phase(flame_phase_bits(building_flame_frame(x, y, building.z, clock)));
    }
  }
  if (!drawn) return;
  int32_t marker = 0;
  const bool hidden_shown =
      gamemode == GAMEMODE_KEEPSTEAD && building_view_shows_hidden != nullptr && building_view_shows_hidden();
  if (building.has_only_hidden_parts() && hidden_shown)
    marker = gps.texture_indices.slot[TS_DESIGNATION_ITEM_HIDDEN];
  else if (building.is_forbidden())
    marker = gps.texture_indices.slot[TS_DESIGNATION_ITEM_FORBIDDEN];
  if (marker == 0) return;
  place_layer_cursor(*buffer, int16_t(grid.x2), int16_t(grid.y1), view);
  buffer->set_marker(marker);
}

}  // namespace

bool place_building_text_cursor(int16_t x, int16_t y, const map_viewportst &view)
{
  gps.set_cursor(-1, -1);
  set_screen_cursor_rotated(int16_t(y - view.origin_y), int16_t(x - view.origin_x), view);
  return gps.cursor_column >= 0 && gps.cursor_row >= 0;
}

// A cell the rotation puts nowhere drops the writes that follow.
void place_building_layer_cursor(map_layer_bufferst &buffer, int16_t x, int16_t y, const map_viewportst &view)
{
  buffer.set_cursor(-1, -1);
  set_layer_cursor_rotated(buffer, int16_t(y - view.origin_y), int16_t(x - view.origin_x), view);
}

map_layer_bufferst *building_layer_buffer(int32_t z, const map_viewportst &view)
{
  return view.layer_buffers[std::clamp(view.origin_z - z, 0, 8)];
}

void building_draw_gridst::clear()
{
  std::memset(texture_above, 0, sizeof(texture_above));
  std::memset(texture, 0, sizeof(texture));
  std::memset(texture_upper, 0, sizeof(texture_upper));
  std::memset(texture_top, 0, sizeof(texture_top));
  std::memset(ch, ' ', sizeof(ch));
  std::memset(fore, 0, sizeof(fore));
  std::memset(back, 0, sizeof(back));
  std::memset(bright, 0, sizeof(bright));
  x1 = y1 = 0;
  x2 = y2 = -1;
}

int32_t building_flame_frame(int32_t x, int32_t y, int32_t z, uint32_t clock)
{
  const uint64_t ox = uint64_t(int64_t(world.region_x)), oy = uint64_t(int64_t(world.region_y)),
                 oz = uint64_t(int64_t(world.region_z));
  uint64_t v = ((uint64_t(int64_t(z)) + oz) * 10000u + oy * 48u + uint64_t(int64_t(y))) * 10000u + ox * 48u +
               uint64_t(int64_t(x)) + 0x9e3779b97f4a7c15ull;
  v ^= v >> 30;
  v *= 0xbf58476d1ce4e5b9ull;
  v ^= v >> 27;
  v *= 0x94d049bb133111ebull;
  v ^= v >> 31;
  const uint32_t h = uint32_t(v >> 32);
  return int32_t((h + (clock % 500u) / 125u) % 4u);
}

void draw_building_cells(buildingst &building, uint32_t clock, const map_viewportst &view)
{
  if (draw_zone_or_stockpile(building, view)) return;
  // Cleared for every building, so a kind that writes no cell shows nothing
  // rather than what the previous building left in the record.
  building_draw_gridst grid;
  grid.clear();
  building.get_drawn_extents(grid);
  // Never more cells than the record holds.
  grid.x2 = int16_t(std::min<int32_t>(grid.x2, grid.x1 + BUILDING_DRAW_SIDE - 1));
  grid.y2 = int16_t(std::min<int32_t>(grid.y2, grid.y1 + BUILDING_DRAW_SIDE - 1));
  if (grid.x2 < grid.x1 || grid.y2 < grid.y1) return;
  building.draw(clock, grid, view.origin_z);
  const int32_t sight = gamemode == GAMEMODE_ADVENTURE ? 1 : 0;
  const int16_t level = int16_t(std::min<int32_t>(building.z, view.origin_z));
  if (screenst::graphics_mode())
    draw_graphics_cells(building, grid, level, sight, clock, view);
  else
    draw_text_cells(building, grid, level, sight, view);
}

void draw_building_in_view(buildingst &building, uint32_t clock, const map_viewportst &view)
{
  if (building.is_visible_in_view(view)) draw_building_cells(building, clock, view);
}

void draw_buildings_in_view(uint32_t clock, const map_viewportst &view, const buildingst *drawn_last)
{
  // Copied: a draw never changes the list, but the walk must not depend on it.
  const std::vector<buildingst *> in_play = world.building_handler.lists[BUILDING_LIST_IN_PLAY];
  buildingst *last = nullptr;
  for (buildingst *building : in_play) {
    if (!building) continue;
    if (building == drawn_last) {
      last = building;
      continue;
    }
    draw_building_in_view(*building, clock, view);
  }
  if (last) draw_building_in_view(*last, clock, view);
}

// ---- the default slots ----

namespace {

// An open door, hatch, floodgate or grate is drawn only when the graphics
// give the open look (the wooden one stands for the family); open bars and
// a raised bridge with no direction are never drawn.
bool open_look_missing(const buildingst &building)
{
  const int32_t *slot = gps.texture_indices.slot;
  switch (building.get_type()) {
    case BUILDING_TYPE_DOOR: {
      const auto *door = dynamic_cast<const building_doorst *>(&building);
      return door && !(door->door_flags & DOOR_FLAG_CLOSED) && slot[TS_ITEM_DOOR_WOOD_OPEN] == 0;
    }
    case BUILDING_TYPE_HATCH: {
      const auto *hatch = dynamic_cast<const building_hatchst *>(&building);
      return hatch && !(hatch->door_flags & DOOR_FLAG_CLOSED) && slot[TS_ITEM_HATCH_COVER_WOOD_OPEN] == 0;
    }
    case BUILDING_TYPE_FLOODGATE:
    case BUILDING_TYPE_GRATE_FLOOR:
    case BUILDING_TYPE_GRATE_WALL:
    case BUILDING_TYPE_BARS_FLOOR:
    case BUILDING_TYPE_BARS_VERTICAL: {
      const auto *gate = dynamic_cast<const building_gatest *>(&building);
      if (!gate || (gate->gate_flags & GATE_FLAG_CLOSED)) return false;
      const int16_t type = building.get_type();
      if (type == BUILDING_TYPE_FLOODGATE) return slot[TS_ITEM_FLOODGATE_WOOD_OPEN] == 0;
      if (type == BUILDING_TYPE_GRATE_FLOOR) return slot[TS_ITEM_GRATE_WOOD_FLOOR_OPEN] == 0;
      if (type == BUILDING_TYPE_GRATE_WALL) return slot[TS_ITEM_GRATE_WOOD_WALL_OPEN] == 0;
      return true;
    }
    case BUILDING_TYPE_BRIDGE: {
      const auto *bridge = dynamic_cast<const building_bridgest *>(&building);
      return bridge && (bridge->bridge_flags & BRIDGE_FLAG_RAISED) && bridge->direction == -1;
    }
    default: return false;
  }
}

}  // namespace

bool buildingst::is_visible_in_view(const map_viewportst &view) const
{
  if (get_type() == BUILDING_TYPE_CIVZONE) return zone_visible_in_view(*this, view);
  // A well is seen along its whole shaft, from its bucket up to its top.
  if (const auto *well = get_type() == BUILDING_TYPE_WELL ? dynamic_cast<const building_wellst *>(this) : nullptr) {
    if (!is_shown()) return false;
    const int16_t bottom = int16_t(std::min<int32_t>(well->well_value2, z));
    return view.box_in_view(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), bottom, int16_t(z));
  }
  if (open_look_missing(*this)) return false;
  return view.box_in_view(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(z), int16_t(z)) &&
         is_shown();
}

void buildingst::get_drawn_extents(building_draw_gridst &grid) const
{
  grid.x1 = int16_t(x1);
  grid.x2 = int16_t(x2);
  grid.y1 = int16_t(y1);
  grid.y2 = int16_t(y2);
}

bool buildingst::is_on_fire() const
{
  if (!is_actual()) return false;
  for (const building_itemst *entry : contained_items)
    if (entry && entry->item && entry->use_mode == 2 && (entry->item->flags & ITEM_FLAG_BURNING)) return true;
  return false;
}

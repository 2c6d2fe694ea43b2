// Activity zones and stockpiles on the map view, drawn straight from their
// area mask: one character per covered tile in text mode; in graphics mode a
// border piece per tile chosen by which neighbours the area leaves open, and
// one icon that tells the area's purpose.

#include <cstdint>

#include "core/game_mode.h"
#include "keepstead/game.h"
#include "keepstead/zone_panel.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_draw_cells.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/map_view_frame.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "world/world.h"

namespace {

// Paints one area at a time. draw_zone_or_stockpile settles the level to test against and hands
// the building to the zone or the stockpile painter. Both walk the area's box column by column and
// skip tiles that the mask leaves out or the view does not show. Text mode ends in the shared
// draw_area_text; in graphics mode open_sides turns the four neighbours into a mask that picks the
// pieces from a table. The look follows the main interface mode and the edited building, read
// afresh on each call. zone_visible_in_view is a separate question for the caller, which the
// painters do not ask themselves.
constexpr int LAYER_AREA_OVERHANG = 12;
constexpr int LAYER_AREA_TOP = 15;
constexpr int LAYER_ZONE_ICON = MAP_LAYER_TOP;

// One bit per side, so a mix of open sides is a single number from 0 to 15. Both piece tables are
// indexed by that number and would have to be reordered if a value changed here.
enum open_side : int32_t { OPEN_N = 1, OPEN_S = 2, OPEN_W = 4, OPEN_E = 8 };

// Tiles outside the box count as not covered, so callers may ask about neighbours beyond the edge.
// An area without a mask covers nothing and is therefore not drawn at all.
bool covered(const buildingst &area, int32_t x, int32_t y)
{
  if (x < area.x1 || x > area.x2 || y < area.y1 || y > area.y2 || !area.room.extents) return false;
  const int32_t width = area.x2 - area.x1 + 1;
  // The mask is stored row by row and its row width is taken from the box, so both must agree.
  // With x1 = 10 and x2 = 14 the width is 5, and the tile two right and two down from the corner
  // is entry 2 * 5 + 2 = 12.
  return area.room.extents[(y - area.y1) * width + (x - area.x1)] != 0;
}

// A side is open when the neighbour there is not covered by this same area; another zone or pile
// next to it still leaves the side open. The top left corner of a 3 by 3 area gives OPEN_N +
// OPEN_W = 5.
int32_t open_sides(const buildingst &area, int32_t x, int32_t y)
{
  int32_t sides = 0;
  if (!covered(area, x, y - 1)) sides |= OPEN_N;
  if (!covered(area, x, y + 1)) sides |= OPEN_S;
  if (!covered(area, x - 1, y)) sides |= OPEN_W;
  if (!covered(area, x + 1, y)) sides |= OPEN_E;
  return sides;
}

bool zone_tools_shown()
{
  const int32_t mode = game.main_interface.main_mode;
  return mode == MAIN_MODE_ZONES || mode == MAIN_MODE_ZONE_PAINT;
}

// Every other zone takes the general look while a zone is being painted.
bool zones_in_general_look() { return game.main_interface.main_mode == MAIN_MODE_ZONE_PAINT; }

// A meeting area looks like its location: the zone panel's picture of it.
int32_t location_icon(const building_civzonest &zone) { return zone_kind_picture(zone); }

// Returns -1 for a zone without an icon, which draw_zone tests before it looks up a texture. The
// table starts at type 79, so type 83 reads entry 4, the dump. Type 87 is answered before the
// table, where its entry is -1.
int32_t zone_icon(const building_civzonest &zone)
{
  static constexpr int32_t icons[] = {
      TS_ZONE_DORMITORY, TS_ZONE_DINING_HALL, -1,           TS_ZONE_WATER_SOURCE, TS_ZONE_DUMP,
      TS_ZONE_SAND,      TS_ZONE_FISHING,     TS_ZONE_PIT,  -1,                   TS_ZONE_PEN,
      TS_ZONE_CLAY,      TS_ZONE_ANIMAL_TRAINING, TS_ZONE_GATHER, TS_ZONE_BEDROOM, TS_ZONE_OFFICE,
      TS_ZONE_ARCHERY_RANGE, TS_ZONE_BARRACKS, TS_ZONE_DUNGEON, TS_ZONE_TOMB};
  if (zone.type == 87) return location_icon(zone);
  if (zone.type < 79 || zone.type > 97) return -1;
  return icons[zone.type - 79];
}

// The border piece of a tile by its open sides, in the order the border
// family lists them.
int32_t zone_piece(int32_t sides)
{
  // By mask N 1, S 2, W 4, E 8.
  static constexpr int32_t by_mask[16] = {15, 5, 8, 9, 7, 1, 4, 13, 6, 2, 3, 14, 10, 11, 12, 0};
  // A tile closed on all sides has mask 0 and takes piece 15; a lone tile has mask 15 and takes
  // piece 0. The & 15 keeps the index inside the table.
  return by_mask[sides & 15];
}

int32_t stockpile_icon(const building_stockpilest &pile)
{
  static constexpr int32_t icons[17] = {
      TS_STOCKPILE_ANIMALS, TS_STOCKPILE_FOOD,  TS_STOCKPILE_FURNITURE, TS_STOCKPILE_CORPSES, TS_STOCKPILE_REFUSE,
      TS_STOCKPILE_STONE,   TS_STOCKPILE_AMMO,  TS_STOCKPILE_COINS,     TS_STOCKPILE_BARS,    TS_STOCKPILE_GEMS,
      TS_STOCKPILE_FINISHED_GOODS, TS_STOCKPILE_LEATHER, TS_STOCKPILE_CLOTH, TS_STOCKPILE_WOOD, TS_STOCKPILE_WEAPONS,
      TS_STOCKPILE_ARMOR,   TS_STOCKPILE_SHEETS};
  const uint32_t flags = pile.settings.flags;
  if (flags == 0) return TS_STOCKPILE_BLANK;
  // Matches when exactly one of the 17 kinds is set: flags 4 is bit 2, furniture. Flags 6 has two
  // bits and falls through to the custom icon, as does a bit above 16.
  for (int32_t bit = 0; bit < 17; ++bit)
    if (flags == (1u << bit)) return icons[bit];
  return TS_STOCKPILE_CUSTOM;
}

struct stockpile_piecest {
  int32_t floor, overhang, top;
};

// The overhang is set exactly when the north side is open and the top piece exactly when the south
// side is. Mask 5, north and west, gives floor c + 1, overhang c + 0 and no top.
stockpile_piecest stockpile_pieces(int32_t sides)
{
  const int32_t c = TS_STOCKPILE_BORDER_COMBINATION;
  const int32_t s = TS_STOCKPILE_S;
  // By mask N 1, S 2, W 4, E 8; -1 draws nothing in that layer.
  static const stockpile_piecest table[16] = {
      {TS_STOCKPILE_FLOOR, -1, -1}, {TS_STOCKPILE_N, TS_STOCKPILE_N_UP, -1}, {TS_STOCKPILE_FLOOR, -1, s},
      {c + 7, c + 6, s},            {TS_STOCKPILE_W, -1, -1},                {c + 1, c + 0, -1},
      {c + 4, -1, s},               {c + 10, c + 9, s},                      {TS_STOCKPILE_E, -1, -1},
      {c + 3, c + 2, -1},           {c + 5, -1, s},                          {c + 12, c + 11, s},
      {c + 8, -1, -1},              {c + 14, c + 13, -1},                    {c + 15, -1, s},
      {c + 17, c + 16, s}};
  return table[sides & 15];
}

void draw_area_text(buildingst &area, int16_t level, int32_t sight, const map_viewportst &view, uint8_t ch,
                    int8_t fore, int8_t back, bool bright)
{
  for (int32_t x = area.x1; x <= area.x2; ++x)
    for (int32_t y = area.y1; y <= area.y2; ++y) {
      if (!covered(area, x, y) || !view.tile_in_view(int16_t(x), int16_t(y), level, sight, true, true)) continue;
      // A tile can pass the view test and still get no cursor position; writing then would land
      // wherever the cursor last stood.
      if (!place_building_text_cursor(int16_t(x), int16_t(y), view)) continue;
      gps.set_color(fore, back, bright);
      gps.put_char(ch, 1);
    }
}

void draw_zone(building_civzonest &zone, int16_t level, int32_t sight, const map_viewportst &view)
{
  const bool active = zone.zone_flags & CIVZONE_FLAG_ACTIVE;
  const bool selected = map_view_edited_building() == &zone;
  // The zone being edited keeps its own look, even in paint mode.
  const bool general = !selected && zones_in_general_look();
  if (!screenst::graphics_mode()) {
    if (selected) draw_area_text(zone, level, sight, view, 240, active ? 2 : 4, 0, true);
    else if (general) draw_area_text(zone, level, sight, view, 240, 7, 0, true);
    else draw_area_text(zone, level, sight, view, 240, active ? 2 : 4, 0, false);
    return;
  }
  map_layer_bufferst *buffer = building_layer_buffer(zone.z, view);
  if (!buffer) return;
  // Border families: inactive, inactive selected, active, selected, general.
  const int32_t family = selected ? (active ? 3 : 1) : general ? 4 : active ? 2 : 0;
  const int32_t icon = zone_icon(zone);
  bool first = true;
  for (int32_t x = zone.x1; x <= zone.x2; ++x)
    for (int32_t y = zone.y1; y <= zone.y2; ++y) {
      if (!covered(zone, x, y) || !view.tile_in_view(int16_t(x), int16_t(y), level, sight, true, true)) continue;
      place_building_layer_cursor(*buffer, int16_t(x), int16_t(y), view);
      if (first && icon >= 0) buffer->set_layer(LAYER_ZONE_ICON, texture_slot_texture(icon));
      // Cleared even when the zone has no icon. Columns are walked from the left and each from the
      // top, so the icon sits on the first tile in view and moves when the view scrolls past it.
      first = false;
      // Each family holds 16 pieces. A selected active zone is family 3; a tile open to the north
      // alone is piece 5, so the offset is 3 * 16 + 5 = 53.
      buffer->set_layer(LAYER_AREA_TOP,
                        texture_slot_texture(TS_ZONE_BORDER + family * 16 + zone_piece(open_sides(zone, x, y))));
    }
}

void draw_stockpile(building_stockpilest &pile, int16_t level, int32_t sight, const map_viewportst &view)
{
  if (!screenst::graphics_mode()) {
    draw_area_text(pile, level, sight, view, '=', 0, 0, true);
    return;
  }
  map_layer_bufferst *buffer = building_layer_buffer(pile.z, view);
  if (!buffer) return;
  bool first = true;
  for (int32_t x = pile.x1; x <= pile.x2; ++x)
    for (int32_t y = pile.y1; y <= pile.y2; ++y) {
      if (!covered(pile, x, y) || !view.tile_in_view(int16_t(x), int16_t(y), level, sight, true, true)) continue;
      const stockpile_piecest pieces = stockpile_pieces(open_sides(pile, x, y));
      place_building_layer_cursor(*buffer, int16_t(x), int16_t(y), view);
      // The floor and the top piece must be set before the cursor moves up one tile for the
      // overhang below.
      buffer->set_building(texture_slot_texture(pieces.floor));
      if (pieces.top >= 0) buffer->set_layer(LAYER_AREA_TOP, texture_slot_texture(pieces.top));
      if (pieces.overhang >= 0 || first) {
        place_building_layer_cursor(*buffer, int16_t(x), int16_t(y - 1), view);
        // The overhang and the sign use the same layer of the tile above, so the sign is set last
        // to win on the first tile.
        if (pieces.overhang >= 0) buffer->set_layer(LAYER_AREA_OVERHANG, texture_slot_texture(pieces.overhang));
        // The sign stands over the first tile drawn.
        if (first) buffer->set_layer(LAYER_AREA_OVERHANG, texture_slot_texture(stockpile_icon(pile)));
      }
      first = false;
    }
}

}  // namespace

bool zone_visible_in_view(const buildingst &zone, const map_viewportst &view)
{
  if (gamemode != GAMEMODE_KEEPSTEAD || !zone_tools_shown()) return false;
  const int16_t kind = zone.get_subtype();
  // Type 81 lies inside the range but is not shown as a zone, matching its -1 in the icon table.
  if (kind < 79 || kind > 97 || kind == 81) return false;
  return view.box_in_view(int16_t(zone.x1), int16_t(zone.y1), int16_t(zone.x2), int16_t(zone.y2), int16_t(zone.z),
                          int16_t(zone.z));
}

bool draw_zone_or_stockpile(buildingst &building, const map_viewportst &view)
{
  auto *zone = building.get_type() == BUILDING_TYPE_CIVZONE ? dynamic_cast<building_civzonest *>(&building) : nullptr;
  auto *pile =
      building.get_type() == BUILDING_TYPE_STOCKPILE ? dynamic_cast<building_stockpilest *>(&building) : nullptr;
  // A building of either type whose cast fails is still reported as handled, with nothing drawn.
  // Other types return false, so the caller draws them.
  if (!zone && !pile) return building.get_type() == BUILDING_TYPE_CIVZONE || building.get_type() == BUILDING_TYPE_STOCKPILE;
  const int32_t sight = gamemode == GAMEMODE_ADVENTURE ? 1 : 0;
  // The lower of the two levels: a building at z 12 seen from origin 10 is tested at 10, one at z
  // 8 at 8.
  const int16_t level = int16_t(building.z < view.origin_z ? building.z : view.origin_z);
  if (zone) draw_zone(*zone, level, sight, view);
  else draw_stockpile(*pile, level, sight, view);
  return true;
}

// The looks of bridges and roads on the map view: a bridge tile's picture by
// its state, raising edge and place in the span, in its material's family,
// outlined in double lines in text mode; roads show their texture or symbol,
// every fourth and then every second tile while they are laid. Also the
// drawn area of the kinds that draw beyond their own tiles.

#include <cstdint>
#include <string>

#include "defs/material.h"
#include "objects/building_draw.h"
#include "objects/building_draw_cells.h"
#include "objects/building_kinds.h"
#include "render/sprites/building_sprites.h"
#include "render/texture_indices.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// The flags are tested in order, so a material flagged both wood and metal counts as wood, and one
// that does not decode falls to 3. draw_bridge shifts the result into bits 16 and 17 of its
// texture key, so it must stay within 0 to 3; a 4 would set the unfinished bit.
int32_t bridge_family(int16_t type, int32_t index)
{
  const materialst *m = decode_material(world, type, index);
  if (m && m->flags.is_set(MATERIAL_FLAG_WOOD)) return 0;
  if (m && m->flags.is_set(MATERIAL_FLAG_IS_STONE)) return 1;
  if (m && m->flags.is_set(MATERIAL_FLAG_IS_METAL)) return 2;
  return 3;
}

// Bit 0 of the design flags; a building without a design counts as not rough.
bool rough_design(const building_actualst &b) { return b.design && (b.design->design_flags & 1); }

// Where a cell lies along one axis of the drawn span: its first, last or a
// middle place, or the one place of a span one tile long.
const char *span_part(int32_t k, int32_t last, const char *first_word, const char *last_word)
{
  // Must come before the k == 0 test, which would also match here and name a one-tile span after
  // its first side.
  if (last == 0) return "1";
  if (k == 0) return first_word;
  if (k == last) return last_word;
  return "CENTER";
}

// w and h are the last offsets, not sizes: a bridge three tiles wide has w = 2. The name built
// here is turned into a picture number by bridge_picture_index.
std::string bridge_picture(const building_bridgest &bridge, int32_t i, int32_t j, int32_t w, int32_t h)
{
  const std::string row = span_part(j, h, "N", "S"), column = span_part(i, w, "W", "E");
  const bool raised = bridge.bridge_flags & BRIDGE_FLAG_RAISED;
  const bool single = w == 0 && h == 0;
  // Raised bridges move up by ten, so direction 2 becomes case 12. A raised bridge with direction
  // -1 gives 9 and ends in the default.
  switch (raised ? bridge.direction + 10 : bridge.direction) {
    case 0:
      if (single) return "1x1_RAISE_W";
      // With w = 4 and h = 2, cell (0,1) gives RAISE_W_CENTER, (4,2) gives RAISE_W_END_S and (2,0)
      // gives WE_N.
      if (i == 0) return "RAISE_W_" + row;
      if (i == w) return "RAISE_W_END_" + row;
      return "WE_" + row;
    case 1:
      if (single) return "1x1_RAISE_E";
      if (i == w) return "RAISE_E_" + row;
      if (i == 0) return "RAISE_E_END_" + row;
      return "WE_" + row;
    case 2:
      if (single) return "1x1_RAISE_N";
      if (j == 0) return "RAISE_N_" + column;
      if (j == h) return "RAISE_N_END_" + column;
      return "NS_" + column;
    case 3:
      if (single) return "1x1_RAISE_S";
      if (j == h) return "RAISE_S_" + column;
      if (j == 0) return "RAISE_S_END_" + column;
      return "NS_" + column;
    // drawn_extents_of_kind narrows a raised bridge to its raising edge, so only the place along
    // that edge is left to name.
    case 10: return "RAISED_W_" + row;
    case 11: return "RAISED_E_" + row;
    case 12: return "RAISED_N_" + column;
    case 13: return "RAISED_S_" + column;
    case -1:
      if (single) return "RETRACT_1x1";
      // One row holds both its north and south sides: with w = 4, cell 0 is RETRACT_NSW, cell 4 is
      // RETRACT_NSE and those between are RETRACT_NS. The next line does the same for one column.
      if (h == 0) return i == 0 ? "RETRACT_NSW" : i == w ? "RETRACT_NSE" : "RETRACT_NS";
      if (w == 0) return j == 0 ? "RETRACT_NWE" : j == h ? "RETRACT_SWE" : "RETRACT_WE";
      if (j == 0) return i == 0 ? "RETRACT_NW" : i == w ? "RETRACT_NE" : "RETRACT_N";
      if (j == h) return i == 0 ? "RETRACT_SW" : i == w ? "RETRACT_SE" : "RETRACT_S";
      return i == 0 ? "RETRACT_W" : i == w ? "RETRACT_E" : "RETRACT_CENTER";
    default: return "RETRACT_CENTER";
  }
}

uint8_t bridge_char(int32_t i, int32_t j, int32_t w, int32_t h, bool rough)
{
  // The one-tile and one-line shapes are settled first, so the tests below can treat i == 0 and i
  // == w as different columns. With w = h = 2, (0,0) gives 201, (1,0) gives 205 and only (1,1)
  // reaches the last line.
  if (w == 0 && h == 0) return 206;
  if (h == 0) return i == 0 ? 198 : i == w ? 181 : 205;
  if (w == 0) return j == 0 ? 210 : j == h ? 208 : 186;
  if (i == 0) return j == 0 ? 201 : j == h ? 200 : 186;
  if (i == w) return j == 0 ? 187 : j == h ? 188 : 186;
  if (j == 0 || j == h) return 205;
  return rough ? 247 : 43;
}

void draw_bridge(building_bridgest &bridge, uint32_t clock, building_draw_gridst &grid)
{
  // The drawn area comes from the record, not the bridge, and must fit BUILDING_DRAW_SIDE on both
  // axes because the texture arrays are indexed directly.
  const int32_t w = grid.x2 - grid.x1, h = grid.y2 - grid.y1;
  const bool unfinished = bridge.construction_stage < 3;
  // Key layout: palette code in bits 0 to 7, picture number from bit 8, family in bits 16 and 17,
  // unfinished in bit 18. Code 5, picture 12, family 2, unfinished gives 5 + 3072 + 131072 +
  // 262144 = 396293.
  int32_t base = (material_palette_code(bridge.mat_type, bridge.mat_index) & 0xff) |
                 (bridge_family(bridge.mat_type, bridge.mat_index) << 16);
  if (unfinished) base |= 1 << 18;
  building_cell_lookst look = building_display_look(bridge, 0);
  for (int32_t i = 0; i <= w; ++i)
    for (int32_t j = 0; j <= h; ++j) {
      const int32_t picture = bridge_picture_index(bridge_picture(bridge, i, j, w, h));
      // A negative picture number, once shifted, would overwrite the family and unfinished bits,
      // so it is replaced by picture 0.
      grid.texture[i][j] = building_sprite_caches.get_composed_bridge_texture(base | (picture < 0 ? 0 : picture) << 8);
      grid.texture_upper[i][j] = grid.texture_top[i][j] = 0;
      // The character of an unfinished bridge is blank for the second half of each second; its
      // texture does not blink.
      look.ch = unfinished && clock % 1000 >= 500 ? uint8_t(' ') : bridge_char(i, j, w, h, rough_design(bridge));
      put_building_cell(grid, i, j, look);
    }
}

void draw_road(building_actualst &road, uint32_t clock, building_draw_gridst &grid)
{
  // The material decides between the dirt and paved looks, not the building type.
  const bool dirt = road.mat_type == -1;
  int32_t stage = road.construction_stage;
  if (stage == 0 && (road.flags & BUILDING_FLAG_COMPLETE)) stage = 1;
  const int32_t built = texture_slot_texture(dirt ? TS_BLD_DIRT_ROAD : TS_BLD_PAVED_ROAD);
  const uint8_t full = dirt ? 126 : rough_design(road) ? 247 : 43;
  const int32_t width = road.x2 - road.x1 + 1;
  const int32_t n = stage == 1 ? 4 : 2;
  // An axis shorter than three tiles is not thinned. A 5 by 2 road at stage 1 gets mx = 4 and my =
  // 1, so columns 0 and 4 show in both rows; at stage 2 it is columns 0, 2 and 4.
  const int32_t mx = road.x2 - road.x1 >= 2 ? n : 1, my = road.y2 - road.y1 >= 2 ? n : 1;
  building_cell_lookst look = building_display_look(road, 0);
  for (int32_t dx = 0; dx <= grid.x2 - grid.x1; ++dx)
    for (int32_t dy = 0; dy <= grid.y2 - grid.y1; ++dy) {
      grid.texture[dx][dy] = grid.texture_upper[dx][dy] = grid.texture_top[dx][dy] = 0;
      // The extents are stored row by row: in a road 5 wide, dx = 2 and dy = 1 read entry 7. A
      // zero entry is a hole in the road. Cells outside the room's width or height skip the mask
      // and are drawn.
      if (road.room.extents && dy < road.room.height && dx < road.room.width &&
          road.room.extents[dy * width + dx] == 0) {
        grid.ch[dx][dy] = ' ';
        continue;
      }
      if (stage == 0) {
        grid.texture[dx][dy] = texture_slot_texture(dirt ? TS_BLD_DIRT_ROAD_TRANSLUCENT : TS_BLD_PAVED_ROAD_TRANSLUCENT);
        look.ch = clock % 1000 >= 500 ? uint8_t(' ') : full;
      } else if (stage == 3) {
        grid.texture[dx][dy] = built;
        look.ch = full;
      } else if (stage == 1 || stage == 2) {
        if (dx % mx == 0 && dy % my == 0) {
          grid.texture[dx][dy] = built;
          look.ch = dirt ? 126 : 241;
        } else {
          // The gap still goes through put_building_cell, so its blank replaces whatever character
          // the record held; its texture stays 0 from above.
          look.ch = ' ';
        }
      } else {
        // Any other stage leaves the textures at 0 and the characters as the record already had
        // them.
        continue;
      }
      put_building_cell(grid, dx, dy, look);
    }
}

}  // namespace

bool draw_bridge_or_road(building_actualst &building, uint32_t clock, building_draw_gridst &grid)
{
  const int16_t type = building.get_type();
  if (type != BUILDING_TYPE_BRIDGE && type != BUILDING_TYPE_ROAD_DIRT && type != BUILDING_TYPE_ROAD_PAVED)
    return false;
  clear_drawn_columns(building, grid);
  if (auto *bridge = dynamic_cast<building_bridgest *>(&building))
    draw_bridge(*bridge, clock, grid);
  else
    draw_road(building, clock, grid);
  return true;
}

// Answering false leaves the record's corners untouched, so the caller must set them for those
// kinds.
bool drawn_extents_of_kind(const building_actualst &building, building_draw_gridst &grid)
{
  if (building.get_type() == BUILDING_TYPE_CHAIN) {
    grid.x1 = int16_t(building.x1 - 1);
    grid.x2 = int16_t(building.x2 + 1);
    grid.y1 = int16_t(building.y1 - 1);
    grid.y2 = int16_t(building.y2 + 1);
    return true;
  }
  const auto *bridge = dynamic_cast<const building_bridgest *>(&building);
  if (!bridge) return false;
  grid.x1 = int16_t(bridge->x1);
  grid.x2 = int16_t(bridge->x2);
  grid.y1 = int16_t(bridge->y1);
  grid.y2 = int16_t(bridge->y2);
  // A bridge over x 10 to 14 raised with direction 1 is drawn only at x = 14, which makes w zero
  // in draw_bridge. Direction -1 keeps the full area.
  if (bridge->bridge_flags & BRIDGE_FLAG_RAISED) {
    switch (bridge->direction) {
      case 0: grid.x2 = grid.x1; break;
      case 1: grid.x1 = grid.x2; break;
      case 2: grid.y2 = grid.y1; break;
      case 3: grid.y1 = grid.y2; break;
      default: break;
    }
  }
  return true;
}

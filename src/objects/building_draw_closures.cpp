// The looks of doors, hatches, grates, bars, floodgates and windows on the
// map view: a planned copy by material class, the built item's own picture
// (or the first closed picture of the class), characters by material, and
// vertical bars that join their neighbours.

#include <cstdint>
#include <vector>

#include "defs/material.h"
#include "objects/building_draw.h"
#include "objects/building_draw_cells.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "render/sprites/building_sprites.h"
#include "render/texture_indices.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/passability.h"
#include "world/world.h"

namespace {

// These values index the class table in class_of and the character tables in draw_cover, so a
// change of order here must be made in all of them.
enum closure_category {
  CAT_BONE, CAT_PEARL, CAT_PLANT, CAT_GEM, CAT_METAL, CAT_STONE, CAT_AMBER, CAT_CORAL, CAT_GLASS, CAT_OTHER
};
// Picture classes in the order the closed families list their materials.
enum closure_texture_class { CLOSURE_CLASS_WOOD = 0, CLOSURE_CLASS_STONE = 1, CLOSURE_CLASS_METAL = 2, CLOSURE_CLASS_GLASS = 3 };

closure_category material_category(int16_t type, int32_t index)
{
  const materialst *m = decode_material(world, type, index);
  // A material that does not decode answers no to every flag, leaving the type number to decide.
  const auto has = [m](int32_t flag) { return m && m->flags.is_set(flag); };
  // The flag tests run before the type ranges, so a tooth, horn, bone or pearl material is caught
  // whatever its type number.
  if (has(MATERIAL_FLAG_TOOTH) || has(MATERIAL_FLAG_HORN) || has(MATERIAL_FLAG_BONE)) return CAT_BONE;
  if (has(MATERIAL_FLAG_PEARL)) return CAT_PEARL;
  if (type >= 419 && type <= 618) return CAT_PLANT;
  // Gem is tested before metal, and a type 0 material with neither flag counts as stone.
  if (type == 0) return has(MATERIAL_FLAG_IS_GEM) ? CAT_GEM : has(MATERIAL_FLAG_IS_METAL) ? CAT_METAL : CAT_STONE;
  if (type == 1) return CAT_AMBER;
  if (type == 2) return CAT_CORAL;
  if (type >= 3 && type <= 5) return CAT_GLASS;
  return CAT_OTHER;
}

closure_texture_class class_of(closure_category c)
{
  // One entry per closure_category, in its order: plant takes the wood pictures, coral the stone
  // ones, and bone and the unclassified rest the metal ones.
  static constexpr closure_texture_class classes[] = {CLOSURE_CLASS_METAL, CLOSURE_CLASS_GLASS, CLOSURE_CLASS_WOOD,  CLOSURE_CLASS_GLASS, CLOSURE_CLASS_METAL,
                                              CLOSURE_CLASS_STONE, CLOSURE_CLASS_GLASS, CLOSURE_CLASS_STONE, CLOSURE_CLASS_GLASS, CLOSURE_CLASS_METAL};
  return classes[c];
}

int32_t planned_by_class(int32_t stone, int32_t wood, int32_t metal, int32_t glass, closure_texture_class c)
{
  // The parameters come stone first, but the array follows closure_texture_class, where wood is 0.
  const int32_t slots[4] = {wood, stone, metal, glass};
  return texture_slot_texture(slots[c]);
}

// The first of the seven closed variants of the family for the class.
int32_t closed_fallback(int32_t family, closure_texture_class c) { return texture_slot_texture(family + c * 7); }

void finish_cell(building_draw_gridst &grid, int32_t texture, const building_cell_lookst &look)
{
  // These kinds fill only cell [0][0]. The upper texture is not touched here because
  // draw_closure_building has already cleared it.
  grid.texture[0][0] = texture;
  grid.texture_top[0][0] = 0;
  put_building_cell(grid, 0, 0, look);
}

void draw_cover(building_actualst &b, uint32_t clock, building_draw_gridst &grid)
{
  const int16_t type = b.get_type();
  const closure_category cat = material_category(b.mat_type, b.mat_index);
  const closure_texture_class cls = class_of(cat);
  // Planned pictures: doors and floodgates vary by material class, while hatches and grates have
  // one slot for every material.
  if (b.construction_stage == 0) {
    int32_t texture = 0;
    uint8_t ch = 0;
    switch (type) {
      case BUILDING_TYPE_DOOR:
        texture = planned_by_class(TS_ITEM_DOOR_STONE_TRANSLUCENT, TS_ITEM_DOOR_WOOD_TRANSLUCENT,
                                   TS_ITEM_DOOR_METAL_TRANSLUCENT, TS_ITEM_DOOR_GLASS_TRANSLUCENT, cls);
        ch = 216;
        break;
      case BUILDING_TYPE_FLOODGATE:
        texture = planned_by_class(TS_ITEM_FLOODGATE_STONE_TRANSLUCENT, TS_ITEM_FLOODGATE_WOOD_TRANSLUCENT,
                                   TS_ITEM_FLOODGATE_METAL_TRANSLUCENT, TS_ITEM_FLOODGATE_GLASS_TRANSLUCENT, cls);
        ch = 88;
        break;
      case BUILDING_TYPE_HATCH:
        texture = texture_slot_texture(TS_ITEM_HATCH_COVER_TRANSLUCENT);
        ch = 155;
        break;
      case BUILDING_TYPE_GRATE_FLOOR:
        texture = texture_slot_texture(TS_ITEM_GRATE_METAL_FLOOR_CLOSED_TRANSLUCENT);
        ch = 35;
        break;
      // Of the kinds draw_closure_building sends here, only the wall grate is left for this case.
      default:
        texture = texture_slot_texture(TS_ITEM_GRATE_METAL_WALL_CLOSED_TRANSLUCENT);
        ch = 215;
        break;
    }
    finish_cell(grid, texture, planned_cell_look(ch));
    return;
  }
  if (b.construction_stage != 1) return;
  int32_t family = TS_ITEM_HATCH_COVER_CLOSED;
  uint8_t ch = 0;
  switch (type) {
    case BUILDING_TYPE_DOOR: {
      // The character follows the finer category, not the picture class: a metal door (4) shows
      // 240 and an amber one (6) shows 197.
      static constexpr uint8_t chars[] = {186, 79, 186, 15, 240, 197, 197, 186, 79, 197};
      family = TS_ITEM_DOOR_CLOSED;
      ch = chars[cat];
      break;
    }
    case BUILDING_TYPE_FLOODGATE: {
      static constexpr uint8_t chars[] = {215, 42, 215, 42, 88, 88, 88, 215, 88, 88};
      family = TS_ITEM_FLOODGATE_CLOSED;
      ch = chars[cat];
      break;
    }
    case BUILDING_TYPE_HATCH: ch = 155; break;
    case BUILDING_TYPE_GRATE_FLOOR: ch = 35; break;
    default: ch = 215; break;
  }
  const itemst *first = building_item_at(b, 0);
  // The first contained item supplies its own picture. Without one, the slot is the family plus
  // seven per class, so a metal door uses the slot 14 past TS_ITEM_DOOR_CLOSED.
  finish_cell(grid, first ? first->get_texture(clock) : closed_fallback(family, cls), building_display_look(b, ch));
}

int32_t bars_low_part(const building_actualst &b)
{
  // Bit 8 marks a planned copy above the palette byte: code 5 gives 0x105. Once built, the colour
  // comes from the first contained item instead, and is 0 when there is none.
  if (b.construction_stage == 0) return 0x100 | (material_palette_code(b.mat_type, b.mat_index) & 0xff);
  return building_item_palette_code(b);
}

void draw_floor_bars(building_actualst &b, building_draw_gridst &grid)
{
  // 0x1600 is 11 times 0x200, the number just after the ten shapes that bars_shape returns, so
  // floor and vertical bars share one key space without clashing.
  const int32_t texture = building_sprite_caches.get_composed_bars_texture(0x1600 + bars_low_part(b));
  finish_cell(grid, texture, b.construction_stage == 0 ? planned_cell_look(240) : building_display_look(b, 240));
}

bool bars_join(int32_t x, int32_t y, int32_t z)
{
  const int16_t sx = int16_t(x), sy = int16_t(y), sz = int16_t(z);
  // Beyond the map's edge, or on a tile that fails the class test, the bars join as if to a solid
  // side.
  if (!world.tile_in_map(sx, sy, sz) || !is_tiletype_class_at(world, sx, sy, sz)) return true;
  switch (world.get_tiletype(sx, sy, sz)) {
    case 65: case 322: case 323: case 356: case 432: case 490: return true;
    default: break;
  }
  // The building bits of the occupancy narrow the search: 0 means nothing to join, 6 joins at
  // once, and 7 joins when a blocking wall grate, vertical bars or door stands there. What is
  // still undecided goes on to the list walk.
  const uint32_t kind = world.get_occupancy(sx, sy, sz) & OCC_BUILDING;
  if (kind == 6) return true;
  if (kind == 7 && (get_blocking_wall_grate_at(world, sx, sy, sz) || get_blocking_vertical_bars_at(world, sx, sy, sz) ||
                    get_blocking_door_at(world, sx, sy, sz)))
    return true;
  if (kind == 0) return false;
  // Matches by position alone with no look at the construction stage, so planned vertical bars
  // join too.
  for (const buildingst *bars : world.building_handler.lists[BUILDING_LIST_BARS_VERTICAL])
    if (bars && bars->centerx == x && bars->centery == y && bars->z == z) return true;
  return false;
}

// The shape of vertical bars from the sides they join, and whether it
// reaches into the tile beyond the first row.
int32_t bars_shape(bool n, bool s, bool w, bool e, bool &overhang)
{
  // Starts true for a north or south join and is cleared below where south joins a side but north
  // does not. It ends true whenever north joins, or when south is the only join.
  overhang = n || s;
  // Cases with more sides come first, so a later pair test can assume the other sides are open:
  // reaching n && w means neither s nor e joins.
  if (n && s && w && e) return 1;
  // Shares shape 1 with the fully joined cell; only the overhang tells the two apart.
  if (s && w && e) {
    overhang = false;
    return 1;
  }
  if (n && w && e) return 2;
  if (n && s && e) return 3;
  if (n && s && w) return 4;
  if (n && w) return 5;
  if (n && e) return 6;
  if (s && w) {
    overhang = false;
    return 7;
  }
  if (s && e) {
    overhang = false;
    return 8;
  }
  if (n || s) return 9;
  // Left for bars that join only to the west, the east or both, or to nothing.
  return 10;
}

void draw_vertical_bars(building_actualst &b, building_draw_gridst &grid)
{
  const int32_t x = b.centerx, y = b.centery, z = b.z;
  bool overhang = false;
  // The sides go in as north, south, west, east, with north at y - 1.
  const int32_t shape = bars_shape(bars_join(x, y - 1, z), bars_join(x, y + 1, z), bars_join(x - 1, y, z),
                                   bars_join(x + 1, y, z), overhang);
  const int32_t low = bars_low_part(b);
  // The shape sits above the nine low bits: shape 3 of planned bars with code 5 gives 0x600 +
  // 0x105 = 0x705.
  const int32_t texture = building_sprite_caches.get_composed_bars_texture(shape * 0x200 + low);
  // Shape number 0 is kept for the piece reaching into the tile to the north. Without an overhang
  // nothing is written, so clear_drawn_columns must have run first to remove an older piece.
  if (overhang) grid.texture_above[0] = building_sprite_caches.get_composed_bars_texture(low);
  finish_cell(grid, texture, b.construction_stage == 0 ? planned_cell_look(19) : building_display_look(b, 19));
}

void draw_window(building_actualst &b, uint32_t clock, building_draw_gridst &grid)
{
  const materialst *m = decode_material(world, b.mat_type, b.mat_index);
  const int32_t gem = m && m->flags.is_set(MATERIAL_FLAG_IS_GEM) ? 1 : 0;
  // Window keys hold gem in bit 0, planned in bit 1 and the palette code from bit 2: a planned gem
  // window with code 5 is 2 + 1 + 20 = 23, and the built one is 21.
  const int32_t code = material_palette_code(b.mat_type, b.mat_index) & 0xff;
  grid.texture_top[0][0] = 0;
  if (b.construction_stage == 0) {
    const int32_t t = building_sprite_caches.get_window_texture(2 + gem + 4 * code);
    if (t != 0) grid.texture[0][0] = t;
    put_building_cell(grid, 0, 0, planned_cell_look(177));
    return;
  }
  const itemst *first = building_item_at(b, 0);
  // Gem windows use the composed picture even when they hold an item, and other windows only when
  // they hold none. If there is no composed picture, the plain glass slot stands in.
  if (!first || gem) {
    const int32_t t = building_sprite_caches.get_window_texture(gem + 4 * code);
    grid.texture[0][0] = t != 0 ? t : texture_slot_texture(TS_ITEM_WINDOW_GLASS);
  } else {
    grid.texture[0][0] = first->get_texture(clock);
  }
  put_building_cell(grid, 0, 0, building_display_look(b, 177));
}

}  // namespace

bool draw_closure_building(building_actualst &building, uint32_t clock, building_draw_gridst &grid)
{
  const int16_t type = building.get_type();
  switch (type) {
    case BUILDING_TYPE_DOOR: case BUILDING_TYPE_HATCH: case BUILDING_TYPE_GRATE_FLOOR:
    case BUILDING_TYPE_GRATE_WALL: case BUILDING_TYPE_FLOODGATE: case BUILDING_TYPE_BARS_FLOOR:
    case BUILDING_TYPE_BARS_VERTICAL: case BUILDING_TYPE_WINDOW_GLASS: case BUILDING_TYPE_WINDOW_GEM: break;
    // Leaves before the record is touched, so another family's draw finds it unchanged.
    default: return false;
  }
  // Clearing comes before the stage test and the draws, since draw_vertical_bars writes
  // texture_above only when it needs it and none of the draws resets texture_upper.
  clear_drawn_columns(building, grid);
  grid.texture_upper[0][0] = 0;
  // The kind still belongs to this family, so the answer is true although no cell is written for
  // other stages.
  if (building.construction_stage != 0 && building.construction_stage != 1) return true;
  switch (type) {
    case BUILDING_TYPE_BARS_FLOOR: draw_floor_bars(building, grid); break;
    case BUILDING_TYPE_BARS_VERTICAL: draw_vertical_bars(building, grid); break;
    case BUILDING_TYPE_WINDOW_GLASS: case BUILDING_TYPE_WINDOW_GEM: draw_window(building, clock, grid); break;
    default: draw_cover(building, clock, grid); break;
  }
  return true;
}

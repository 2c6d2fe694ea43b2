// The looks of the power machinery, supports and chains on the map view:
// pictures composed from keys that carry the frame of the machine's network,
// the planned state and the colours of what the parts are made of, and
// line-drawing characters that turn with the same frame.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "defs/item_types.h"
#include "defs/material.h"
#include "objects/building_draw.h"
#include "objects/building_draw_cells.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "render/mapview/map_view_frame.h"
#include "render/sprites/building_sprites.h"
#include "render/texture_indices.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// In the axle keys this bit stands just above the frame in bit 0 and the eight bits from bit 1
// that hold the palette code; a planned axle's key is this bit alone.
constexpr int32_t MACHINE_PLANNED = 1 << 9;

building_sprite_cachesst &composers() { return building_sprite_caches; }

const std::vector<buildingst *> &kind_list(int32_t list)
{
  return world.building_handler.lists[list];
}

// A building that is not a building_actualst fails the cast and counts as unfinished. A complete
// one without items is refused too, since the gear and pump take an axle's palette code from its
// items.
bool finished_with_items(const buildingst &b)
{
  const auto *actual = dynamic_cast<const building_actualst *>(&b);
  return actual && actual->is_complete() && !actual->contained_items.empty();
}

bool covers(const buildingst &b, int32_t x, int32_t y, int32_t z) { return b.z == z && b.covers_tile(x, y); }

// The first horizontal axle of the world's list standing on the tile.
const building_axle_horizontalst *axle_on(int32_t x, int32_t y, int32_t z)
{
  for (buildingst *b : kind_list(BUILDING_LIST_AXLE_HORIZONTAL))
    if (b && covers(*b, x, y, z)) return dynamic_cast<const building_axle_horizontalst *>(b);
  return nullptr;
}

// Whether a finished, stocked gear, pump, wheel or windmill on the tile joins
// the gear's own tile.
bool machine_joins(int32_t x, int32_t y, int32_t z, int32_t gx, int32_t gy)
{
  const std::vector<machine_connection_pointst> gear_tile = {{int16_t(gx), int16_t(gy), int16_t(z), 63}};
  // Horizontal axles are absent from these lists because gear_side_bits tries them first and needs
  // their colour as well.
  for (int32_t list : {BUILDING_LIST_GEAR_ASSEMBLY, BUILDING_LIST_SCREW_PUMP, BUILDING_LIST_WATER_WHEEL,
                       BUILDING_LIST_WINDMILL})
    for (buildingst *b : kind_list(list))
      if (b && covers(*b, x, y, z) && b->connect_power(gear_tile) && finished_with_items(*b)) return true;
  return false;
}

bool has_building_kind(int32_t x, int32_t y, int32_t z)
{
  return (world.get_occupancy(int16_t(x), int16_t(y), int16_t(z)) & OCC_BUILDING) != 0;
}

// The gear's key bits for one driven side: the axle's show bit and palette
// field, or the show bit alone for another machine.
int32_t gear_side_bits(int32_t x, int32_t y, int32_t z, int32_t gx, int32_t gy, bool west, int32_t show_bit,
                       int32_t palette_shift)
{
  // The axle must run towards the gear: along x on the west side (along_y false, west true), along
  // y on the south side (along_y true, west false), which is why the two flags must differ. An
  // axle that runs across or is unfinished falls through to machine_joins, which looks at the
  // other machine kinds.
  const building_axle_horizontalst *axle = axle_on(x, y, z);
  if (axle && finished_with_items(*axle) && axle->along_y != west)
    return show_bit | (building_item_palette_code(*axle) << palette_shift);
  return machine_joins(x, y, z, gx, gy) ? show_bit : 0;
}

void draw_axle_horizontal(building_axle_horizontalst &axle, building_draw_gridst &grid)
{
  const bool ns = axle.along_y;
  // The phase comes from the machine's id, so parts of one machine change frame together; the
  // remainder leaves 0 or 1.
  const int32_t frame = building_machine_phase(axle.machine.machine_id) % 2;
  int32_t key = MACHINE_PLANNED;
  building_cell_lookst look = planned_cell_look(ns ? 186 : 205);
  if (axle.construction_stage == 1) {
    key = frame | (building_item_palette_code(axle) << 1);
    look = building_display_look(axle, ns ? (frame ? 179 : 186) : (frame ? 196 : 205));
  } else if (axle.construction_stage != 0) {
    return;
  }
  const int32_t texture = ns ? composers().get_composed_axle_ns_texture(key)
                             : composers().get_composed_axle_we_texture(key);
  for (int32_t i = 0; i <= grid.x2 - grid.x1; ++i)
    for (int32_t j = 0; j <= grid.y2 - grid.y1; ++j) {
      grid.texture[i][j] = texture;
      grid.texture_top[i][j] = 0;
      put_building_cell(grid, i, j, look);
    }
}

void draw_axle_vertical(building_axle_verticalst &axle, building_draw_gridst &grid)
{
  const int32_t frame = building_machine_phase(axle.machine.machine_id) % 2;
  if (axle.construction_stage == 0) {
    grid.texture[0][0] = composers().get_composed_axle_vertical_texture(MACHINE_PLANNED);
    put_building_cell(grid, 0, 0, planned_cell_look(111));
  } else if (axle.construction_stage == 1) {
    grid.texture[0][0] = composers().get_composed_axle_vertical_texture(frame | (building_item_palette_code(axle) << 1));
    put_building_cell(grid, 0, 0, building_display_look(axle, frame ? 9 : 111));
  } else {
    return;
  }
  grid.texture_top[0][0] = 0;
}

void draw_gear_assembly(building_gear_assemblyst &gear, building_draw_gridst &grid)
{
  if (gear.construction_stage == 0) {
    grid.texture[0][0] = texture_slot_texture(TS_GEAR_ASSEMBLY_1_TRANSLUCENT);
    put_building_cell(grid, 0, 0, planned_cell_look(15));
    grid.texture_top[0][0] = 0;
    return;
  }
  if (gear.construction_stage != 1) return;
  const int32_t frame = building_machine_phase(gear.machine.machine_id) % 2;
  const int32_t x = gear.centerx, y = gear.centery, z = gear.z;
  // Key layout: frame in bit 0, the gear's own palette code from bit 1, the south axle's from bit
  // 9, the west axle's from bit 17, then bit 25 to show the south side and bit 26 the west side.
  // Each code has eight bits before the next field begins.
  int32_t key = frame | (building_item_palette_code(gear) << 1);
  // The west and south neighbours are the ones looked at. The test x > 0 keeps x - 1 on the map,
  // and the occupancy test spares the list searches on empty tiles. An axle with palette code 3 to
  // the west adds 1 << 26 and 3 << 17.
  if (x > 0 && has_building_kind(x - 1, y, z)) key |= gear_side_bits(x - 1, y, z, x, y, true, 1 << 26, 17);
  if (world.tile_in_map(int16_t(x), int16_t(y + 1), int16_t(z)) && has_building_kind(x, y + 1, z))
    key |= gear_side_bits(x, y + 1, z, x, y, false, 1 << 25, 9);
  grid.texture[0][0] = composers().get_composed_gear_assembly_texture(key);
  grid.texture_top[0][0] = 0;
  put_building_cell(grid, 0, 0, building_display_look(gear, frame ? 42 : 15));
}

int32_t track_join_bits(int32_t x, int32_t y, int32_t z)
{
  const uint32_t t = tiletype_track_directions(world.get_tiletype(int16_t(x), int16_t(y), int16_t(z)));
  int32_t bits = 0;
  if (t & TRACK_N) bits |= 1 << 10;
  if (t & TRACK_S) bits |= 1 << 11;
  if (t & TRACK_W) bits |= 1 << 12;
  if (t & TRACK_E) bits |= 1 << 13;
  return bits;
}

void draw_rollers(building_rollersst &rollers, building_draw_gridst &grid)
{
  const int32_t direction = rollers.direction & 3;
  const int32_t c = building_machine_phase(rollers.machine.machine_id) % 3;
  const bool along_y = direction == 0 || direction == 2;
  for (int32_t i = 0; i <= grid.x2 - grid.x1; ++i)
    for (int32_t j = 0; j <= grid.y2 - grid.y1; ++j) {
      const int32_t X = grid.x1 + i, Y = grid.y1 + j;
      if (rollers.construction_stage == 0) {
        // A planned roller sets bit 8 and one join bit picked by its direction, whatever track
        // lies beneath.
        static constexpr int32_t joined[4] = {1 << 11, 1 << 12, 1 << 10, 1 << 13};
        grid.texture[i][j] = composers().get_composed_rollers_texture((1 << 8) | joined[direction]);
        put_building_cell(grid, i, j, planned_cell_look(along_y ? 209 : 182));
      } else if (rollers.construction_stage == 1) {
        // Every third tile along the roller carries the mark, and it moves with c. For direction 0
        // the marked rows have Y % 3 equal to 2, 1, 0 as c goes 0, 1, 2, so the mark travels
        // north; direction 1 travels east, 2 south and 3 west. Map coordinates are used instead of
        // i and j, so the pattern does not restart at each roller's corner.
        bool at = false;
        switch (direction) {
          case 0: at = Y % 3 == 2 - c; break;
          case 1: at = X % 3 == c; break;
          case 2: at = Y % 3 == c; break;
          default: at = X % 3 == 2 - c; break;
        }
        // Key layout: palette code in the low eight bits, bit 9 for wood, bits 10 to 13 for the
        // joined track and bit 14 on tiles without the mark. The track is read per tile, so the
        // key is built inside the loop.
        int32_t key = building_item_palette_code(rollers) | track_join_bits(X, Y, rollers.z);
        const itemst *first = building_item_at(rollers, 0);
        if (first && first->get_type() == ITEM_TYPE_WOOD) key |= 1 << 9;
        if (!at) key |= 1 << 14;
        grid.texture[i][j] = composers().get_composed_rollers_texture(key);
        uint8_t ch = 0;
        switch (direction) {
          case 0: ch = at ? 207 : 209; break;
          case 2: ch = at ? 209 : 207; break;
          case 1: ch = at ? 199 : 182; break;
          default: ch = at ? 182 : 199; break;
        }
        put_building_cell(grid, i, j, building_display_look(rollers, ch));
      } else {
        continue;
      }
      grid.texture_top[i][j] = 0;
    }
}

// Key layout: palette code in the low eight bits, frame in bit 8, column from bit 9, row from bit
// 11, planned in bit 13 and the y orientation in bit 14. Row 0 is the picture standing above the
// top tile, so the tiles themselves count rows from 1.
void draw_water_wheel(building_water_wheelst &wheel, building_draw_gridst &grid)
{
  // The wheel's three tiles lie along x or along y.
  const bool along_x = wheel.x2 > wheel.x1;
  const int32_t frame = building_machine_phase(wheel.machine.machine_id) % 2;
  int32_t base = along_x ? 0 : 1 << 14;
  building_cell_lookst look;
  if (wheel.construction_stage == 0) {
    base |= 1 << 13;
    look = planned_cell_look(along_x ? 179 : 196);
  } else if (wheel.construction_stage == 1) {
    if (frame) base |= 1 << 8;
    base |= building_item_palette_code(wheel);
    // set_display_color leaves its result in the shared current_building_color, so it has to run
    // just before the read. The wheel's colour becomes the background with character colour 0 on
    // it; a background of 0 is swapped for 6, else the character would vanish.
    wheel.set_display_color();
    const uint8_t back = current_building_color.fore == 0 ? 6 : current_building_color.fore;
    look = {uint8_t(along_x ? (frame ? 186 : 179) : (frame ? 205 : 196)), 0, back, 0};
  } else {
    return;
  }
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t i = along_x ? k : 0, j = along_x ? 0 : k;
    if (i > grid.x2 - grid.x1 || j > grid.y2 - grid.y1) continue;
    if (along_x) {
      grid.texture_above[i] = composers().get_composed_water_wheel_texture(base | (i << 9));
      grid.texture[i][0] = composers().get_composed_water_wheel_texture(base | (i << 9) | (1 << 11));
    } else {
      if (k == 0) grid.texture_above[0] = composers().get_composed_water_wheel_texture(base);
      grid.texture[0][j] = composers().get_composed_water_wheel_texture(base | ((j + 1) << 11));
    }
    grid.texture_top[i][j] = 0;
    put_building_cell(grid, i, j, look);
  }
}

int32_t windmill_direction_code(int32_t fx, int32_t fy)
{
  // The codes run clockwise from south: south 0, south-west 1, west 2, north-west 3, north 4,
  // north-east 5, east 6, south-east 7. The pair (0, 0) shares code 0 with south.
  static constexpr int32_t codes[3][3] = {
      // fy = -1, 0, 1 for fx = -1, 0, 1
      {3, 2, 1}, {4, 0, 0}, {5, 6, 7}};
  if (fx < -1 || fx > 1 || fy < -1 || fy > 1) return 0;
  return codes[fx + 1][fy + 1];
}

void draw_windmill(building_windmillst &mill, building_draw_gridst &grid)
{
  const int32_t code = windmill_direction_code(mill.wind_value1, mill.wind_value2);
  const int32_t frame = mill.wind_flag ? 1 : 0;
  // The facing takes the bits from 14 up; below it the key has the water wheel's layout, with row
  // 0 again the picture above the tiles. West (code 2) on frame 1 with palette code 5 gives 32768
  // + 256 + 5 before column and row.
  int32_t base = code << 14;
  if (mill.construction_stage == 0)
    base |= 1 << 13;
  else if (mill.construction_stage == 1)
    base |= (frame << 8) | building_item_palette_code(mill);
  else
    return;
  for (int32_t i = 0; i < 3 && i <= grid.x2 - grid.x1; ++i) {
    grid.texture_above[i] = composers().get_composed_windmill_texture(base | (i << 9));
    for (int32_t r = 0; r < 3 && r <= grid.y2 - grid.y1; ++r) {
      grid.texture[i][r] = composers().get_composed_windmill_texture(base | (i << 9) | ((r + 1) << 11));
      grid.texture_top[i][r] = 0;
      put_building_cell(grid, i, r, {});
    }
  }
  if (mill.construction_stage == 0) {
    put_building_cell(grid, 1, 0, planned_cell_look(186));
    put_building_cell(grid, 1, 1, planned_cell_look(79));
    put_building_cell(grid, 1, 2, planned_cell_look(186));
    return;
  }
  const building_cell_lookst shade = material_shade_look(mill.mat_type, mill.mat_index, 0);
  struct placed {
    int8_t i, j;
    uint8_t ch[2];
  };
  // Per facing row: the three cells and their characters on sail frames 0, 1.
  static constexpr placed north_south[3] = {{0, 1, {205, 196}}, {1, 1, {79, 205}}, {2, 1, {205, 196}}};
  static constexpr placed west_east[3] = {{1, 0, {186, 179}}, {1, 1, {79, 186}}, {1, 2, {186, 179}}};
  static constexpr placed sw_ne[3] = {{0, 0, {92, 96}}, {1, 1, {79, 92}}, {2, 2, {92, 96}}};
  static constexpr placed nw_se[3] = {{2, 0, {47, 39}}, {1, 1, {79, 47}}, {0, 2, {47, 39}}};
  // The sails stand across the facing: codes 0 and 4 keep the level row, 2 and 6 take the upright
  // column, and the diagonal facings take the diagonal that crosses them. Code 1, south-west, uses
  // the cells from top left to bottom right.
  const placed *cells = north_south;
  if (code == 2 || code == 6) cells = west_east;
  if (code == 1 || code == 5) cells = sw_ne;
  if (code == 3 || code == 7) cells = nw_se;
  for (int32_t k = 0; k < 3; ++k) {
    building_cell_lookst look = shade;
    look.ch = cells[k].ch[frame];
    put_building_cell(grid, cells[k].i, cells[k].j, look);
  }
}

// Key layout: frame in bit 0, the pump's palette code from bit 1, the joined axle's from bit 9,
// bit 17 to show that axle, bit 18 for planned, the direction's picture from bit 19 and bit 21 for
// the second tile. The two tiles therefore differ in one bit.
void draw_screw_pump(building_screw_pumpst &pump, building_draw_gridst &grid)
{
  static constexpr int32_t pictures[4] = {1, 2, 0, 3};  // south, west, north, east
  const int32_t direction = pump.direction & 3;
  const int32_t first_key = pictures[direction] << 19;
  const bool along_y = direction == 0 || direction == 2;
  int32_t key = first_key;
  building_cell_lookst look;
  if (pump.construction_stage == 0) {
    key |= 1 << 18;
    look = planned_cell_look(246);
  } else if (pump.construction_stage == 1) {
    // A pump takes its frame from the animation clock and its own row, not from the machine's
    // phase, and rests on frame 0 when pump_value is 0. With tick 3, row 4 gives 43 % 20 = 3 and
    // frame 0, row 5 gives 53 % 20 = 13 and frame 1, so running pumps in adjoining rows alternate.
    const int32_t frame = pump.pump_value != 0 && (int32_t(mainview.animation_tick) + 10 * pump.y1) % 20 >= 10;
    key |= frame | (building_item_palette_code(pump) << 1);
    // The axle is looked for just south of the pump: below the east tile for direction west, below
    // the west tile for east, and below centerx for north. Direction south gets no axle.
    if (direction != 0) {
      const int32_t ax = direction == 1 ? pump.x2 : direction == 2 ? pump.centerx : pump.x1;
      const int32_t ay = pump.y2 + 1;
      if (world.tile_in_map(int16_t(ax), int16_t(ay), int16_t(pump.z)) && has_building_kind(ax, ay, pump.z)) {
        const building_axle_horizontalst *axle = axle_on(ax, ay, pump.z);
        if (axle && axle->along_y && finished_with_items(*axle))
          key |= (1 << 17) | (building_item_palette_code(*axle) << 9);
      }
    }
    look = building_display_look(pump, pump.pump_value != 0 ? 37 : 246);
  } else {
    return;
  }
  const int32_t si = along_y ? 0 : 1, sj = along_y ? 1 : 0;
  grid.texture[0][0] = composers().get_composed_screw_pump_texture(key);
  grid.texture_top[0][0] = 0;
  put_building_cell(grid, 0, 0, look);
  if (si <= grid.x2 - grid.x1 && sj <= grid.y2 - grid.y1) {
    grid.texture[si][sj] = composers().get_composed_screw_pump_texture(key | (1 << 21));
    grid.texture_top[si][sj] = 0;
    put_building_cell(grid, si, sj, look);
  }
}

void draw_support(building_supportst &support, building_draw_gridst &grid)
{
  int32_t key = 0;
  if (support.construction_stage == 0) {
    // A planned support takes its colour from its material, not from an item. The mask keeps the
    // code in the low eight bits, clear of the planned mark in bit 8.
    key = (1 << 8) | (material_palette_code(support.mat_type, support.mat_index) & 0xff);
    // Bits 9 and 10 are the ones a wooden item and a bar set at stage 1. Here the material range
    // 419 to 618, ends included, stands in for the wooden item and the metal flag for the bar.
    if (support.mat_type >= 419 && support.mat_type <= 618) key |= 1 << 9;
    if (support.mat_type == 0) {
      const materialst *m = decode_material(world, support.mat_type, support.mat_index);
      if (m && m->flags.is_set(MATERIAL_FLAG_IS_METAL)) key |= 1 << 10;
    }
    put_building_cell(grid, 0, 0, planned_cell_look(73));
  } else if (support.construction_stage == 1) {
    if (const itemst *first = building_item_at(support, 0)) {
      key = item_palette_code(first);
      if (first->get_type() == ITEM_TYPE_WOOD) key |= 1 << 9;
      if (first->get_type() == ITEM_TYPE_BAR) key |= 1 << 10;
    }
    put_building_cell(grid, 0, 0, building_display_look(support, 73));
  } else {
    return;
  }
  grid.texture[0][0] = composers().get_composed_support_texture(key);
  grid.texture_top[0][0] = 0;
}

bool rope_material(int16_t type, int32_t index)
{
  const materialst *m = decode_material(world, type, index);
  return m && (m->flags.is_set(MATERIAL_FLAG_THREAD_PLANT) || m->flags.is_set(MATERIAL_FLAG_LEATHER) ||
               m->flags.is_set(MATERIAL_FLAG_SILK) || m->flags.is_set(MATERIAL_FLAG_YARN));
}

// Direction slots of the chain pictures, in the order of their names.
enum chain_direction { CHAIN_NONE, CHAIN_N, CHAIN_S, CHAIN_W, CHAIN_E, CHAIN_NW, CHAIN_NE, CHAIN_SW, CHAIN_SE };

void draw_chain(building_chainst &chain, building_draw_gridst &grid)
{
  // The chain clears its own block because draw_machine_building hands it over before reaching
  // clear_drawn_columns. The block is three by three with the chain in cell 1,1, leaving a ring
  // for the unit's end.
  for (int32_t i = 0; i < 3; ++i) {
    grid.texture_above[i] = 0;
    for (int32_t j = 0; j < 3; ++j) {
      grid.texture[i][j] = grid.texture_upper[i][j] = grid.texture_top[i][j] = 0;
      put_building_cell(grid, i, j, {' ', 0, 0, 0});
    }
  }
  const int32_t first = rope_material(chain.mat_type, chain.mat_index) ? TS_BLD_CHAIN_ROPE : TS_BLD_CHAIN_METAL;
  if (chain.construction_stage == 0) {
    grid.texture[1][1] = texture_slot_texture(first == TS_BLD_CHAIN_ROPE ? TS_BLD_CHAIN_ROPE_TRANSLUCENT
                                                                          : TS_BLD_CHAIN_METAL_TRANSLUCENT);
    put_building_cell(grid, 1, 1, planned_cell_look(21));
    return;
  }
  if (chain.construction_stage != 1) return;
  int32_t direction = CHAIN_NONE;
  int32_t ux = chain.x1, uy = chain.y1;
  // The signs of the differences pick the direction: a unit at a smaller x and a smaller y gives
  // CHAIN_NW. With no unit, or one on the chain's own tile, it stays CHAIN_NONE.
  if (const unitst *unit = chain.chained_unit) {
    ux = unit->pos.x;
    uy = unit->pos.y;
    const bool same_x = ux == chain.x1, same_y = uy == chain.y1;
    if (same_x && !same_y) direction = uy < chain.y1 ? CHAIN_N : CHAIN_S;
    else if (same_y && !same_x) direction = ux < chain.x1 ? CHAIN_W : CHAIN_E;
    else if (!same_x && !same_y)
      direction = uy < chain.y1 ? (ux < chain.x1 ? CHAIN_NW : CHAIN_NE) : (ux < chain.x1 ? CHAIN_SW : CHAIN_SE);
  }
  // Each direction owns two consecutive slots, the chain's tile and then the unit's, so the enum
  // order has to match the texture slots. CHAIN_NW is 5 and uses first + 10 and first + 11.
  grid.texture[1][1] = texture_slot_texture(first + direction * 2);
  if (direction != CHAIN_NONE) {
    // The clamp keeps the far end inside the block: a unit three tiles east gives 4, cut to 2.
    const int32_t c = std::clamp(ux - chain.x1 + 1, 0, 2), d = std::clamp(uy - chain.y1 + 1, 0, 2);
    grid.texture[c][d] = texture_slot_texture(first + direction * 2 + 1);
  }
  const itemst *held = building_item_at(chain, 0);
  building_cell_lookst look = held ? item_display_look(*held) : material_cell_look(chain.mat_type, chain.mat_index, 21);
  look.ch = 21;
  put_building_cell(grid, 1, 1, look);
}

}  // namespace

// The result says whether the type belongs here, not whether a picture was drawn: a handled
// building at a stage without a look still gives true.
bool draw_machine_building(building_actualst &building, uint32_t clock, building_draw_gridst &grid)
{
  (void)clock;
  const int16_t type = building.get_type();
  if (type == BUILDING_TYPE_CHAIN) {
    if (auto *chain = dynamic_cast<building_chainst *>(&building)) draw_chain(*chain, grid);
    return true;
  }
  switch (type) {
    case BUILDING_TYPE_AXLE_HORIZONTAL: case BUILDING_TYPE_AXLE_VERTICAL: case BUILDING_TYPE_GEAR_ASSEMBLY:
    case BUILDING_TYPE_ROLLERS: case BUILDING_TYPE_WATER_WHEEL: case BUILDING_TYPE_WINDMILL:
    case BUILDING_TYPE_SCREW_PUMP: case BUILDING_TYPE_SUPPORT: break;
    default: return false;
  }
  // Clearing waits until the type is accepted, so a refused building leaves the grid as it was. It
  // comes before the draw functions because they return early at stages they have no look for.
  clear_drawn_columns(building, grid);
  if (auto *axle = dynamic_cast<building_axle_horizontalst *>(&building)) draw_axle_horizontal(*axle, grid);
  else if (auto *vertical = dynamic_cast<building_axle_verticalst *>(&building)) draw_axle_vertical(*vertical, grid);
  else if (auto *gear = dynamic_cast<building_gear_assemblyst *>(&building)) draw_gear_assembly(*gear, grid);
  else if (auto *rollers = dynamic_cast<building_rollersst *>(&building)) draw_rollers(*rollers, grid);
  else if (auto *wheel = dynamic_cast<building_water_wheelst *>(&building)) draw_water_wheel(*wheel, grid);
  else if (auto *mill = dynamic_cast<building_windmillst *>(&building)) draw_windmill(*mill, grid);
  else if (auto *pump = dynamic_cast<building_screw_pumpst *>(&building)) draw_screw_pump(*pump, grid);
  else if (auto *support = dynamic_cast<building_supportst *>(&building)) draw_support(*support, grid);
  return true;
}

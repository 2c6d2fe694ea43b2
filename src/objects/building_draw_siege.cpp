// The looks of siege engines and traps on the map view: engines from
// composed pictures by kind, stage, facing and crew action, in text mode a
// west-facing picture turned to the facing; traps bright and armed when
// ready, dim and sprung otherwise; track stops joined to the track below.

#include <cstdint>
#include <cstring>

#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "objects/building_draw.h"
#include "objects/building_draw_cells.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/job.h"
#include "render/sprites/building_sprites.h"
#include "render/sprites/item_sprite_caches.h"
#include "render/texture_indices.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// Characters turned a quarter clockwise; the turn the other way is the
// inverse, the half turn two quarters. Characters without a turned form stay.
constexpr uint8_t QUARTER_TURNS[][2] = {
    {205, 186}, {186, 205}, {196, 179}, {179, 196}, {47, 92},   {92, 47},   {45, 124},  {124, 45},
    {17, 30},   {30, 16},   {16, 31},   {31, 17},   {181, 208}, {208, 198}, {198, 210}, {210, 181},
    {201, 187}, {187, 188}, {188, 200}, {200, 201}, {204, 203}, {203, 185}, {185, 202}, {202, 204},
    {180, 193}, {193, 195}, {195, 194}, {194, 180}, {220, 221}, {221, 223}, {223, 222}, {222, 220},
    {218, 191}, {191, 217}, {217, 192}, {192, 218}, {60, 94},   {94, 62},   {62, 118},  {118, 60}};

// Each pair is read from left to right for a clockwise turn and from right to left for the other:
// 17 becomes 30 clockwise, and 30 becomes 17 counter-clockwise.
uint8_t quarter_turn(uint8_t ch, bool clockwise)
{
  for (const auto &pair : QUARTER_TURNS)
    if (pair[clockwise ? 0 : 1] == ch) return pair[clockwise ? 1 : 0];
  return ch;
}

// The character turned with its picture: mode 0 a quarter turn clockwise,
// 2 counter-clockwise, 3 a half turn.
uint8_t rotate_glyph(uint8_t ch, int32_t mode)
{
  switch (mode) {
    case 0: return quarter_turn(ch, true);
    case 2: return quarter_turn(ch, false);
    case 3: return quarter_turn(quarter_turn(ch, true), true);
    default: return ch;
  }
}

// The pictures are written by row, [y][x], while the grid is indexed [x][y]; draw_siege_engine
// swaps the indexes when copying.
struct engine_picturest {
  uint8_t ch[3][3];      // [y][x]
  uint8_t bright[3][3];  // [y][x]
};

// Pictures 0 to 2 are for the construction stages, 3 for a built engine at rest and 4 for one in
// action; the ballista's follow the same order.
constexpr engine_picturest CATAPULT[5] = {
    {{{32, 126, 176}, {8, 32, 32}, {32, 32, 40}}, {{1, 1, 1}, {0, 0, 0}, {1, 1, 1}}},
    {{{32, 177, 177}, {45, 8, 91}, {32, 126, 177}}, {{1, 1, 1}, {0, 0, 0}, {1, 1, 1}}},
    {{{37, 177, 177}, {198, 59, 8}, {177, 61, 177}}, {{1, 1, 1}, {0, 0, 0}, {1, 1, 1}}},
    {{{177, 177, 177}, {198, 205, 8}, {177, 177, 177}}, {{1, 1, 1}, {0, 0, 0}, {1, 1, 1}}},
    {{{177, 177, 177}, {219, 205, 181}, {177, 177, 177}}, {{1, 1, 1}, {0, 0, 0}, {1, 1, 1}}}};
constexpr engine_picturest BALLISTA[5] = {
    {{{32, 126, 126}, {32, 32, 32}, {47, 205, 32}}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {{{37, 45, 126}, {221, 47, 32}, {222, 223, 126}}, {{1, 1, 0}, {1, 0, 0}, {1, 1, 0}}},
    {{{222, 223, 126}, {221, 45, 47}, {222, 223, 126}}, {{1, 1, 0}, {1, 0, 0}, {1, 1, 0}}},
    {{{222, 223, 92}, {221, 205, 181}, {222, 220, 47}}, {{1, 1, 0}, {1, 0, 0}, {1, 1, 0}}},
    {{{219, 92, 32}, {221, 179, 181}, {219, 47, 32}}, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}}};

// The text cells turned from the west-facing picture to the facing.
void turn_engine_cells(building_draw_gridst &grid, int32_t w, int32_t facing)
{
  // Facings go clockwise from north in eighths, so 0 needs a clockwise quarter turn from west, 2 a
  // half turn and 4 a counter-clockwise one. Each diagonal takes the turn of the facing before it,
  // and 6 and 7 keep the picture as it is.
  int32_t mode = 1;
  if (facing == 0 || facing == 1) mode = 0;
  else if (facing == 2 || facing == 3) mode = 3;
  else if (facing == 4 || facing == 5) mode = 2;
  if (mode == 1) return;
  uint8_t ch[3][3], fore[3][3], back[3][3], bright[3][3];
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < w; ++y) {
      ch[x][y] = grid.ch[x][y];
      fore[x][y] = grid.fore[x][y];
      back[x][y] = grid.back[x][y];
      bright[x][y] = grid.bright[x][y];
    }
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < w; ++y) {
      // ox, oy is the cell the content comes from, read from the copies because the grid is
      // overwritten in place. For a clockwise turn with w = 3 the top middle cell 1,0 takes 0,1,
      // the middle of the west side.
      int32_t ox = x, oy = y;
      if (mode == 0) ox = y, oy = w - 1 - x;
      else if (mode == 3) ox = w - 1 - x, oy = w - 1 - y;
      else ox = w - 1 - y, oy = x;
      grid.ch[x][y] = rotate_glyph(ch[ox][oy], mode);
      grid.fore[x][y] = fore[ox][oy];
      grid.back[x][y] = back[ox][oy];
      grid.bright[x][y] = bright[ox][oy];
    }
}

int32_t bolt_level(const building_actualst &engine, int32_t &ammo_palette)
{
  // Stack sizes are added up over all the ammunition, while the colour is that of the last
  // ammunition found.
  int32_t bolts = 0;
  ammo_palette = 0;
  for (const building_itemst *entry : engine.contained_items)
    if (entry && entry->item && entry->item->get_type() == ITEM_TYPE_AMMO) {
      bolts += entry->item->get_stack_size();
      ammo_palette = item_palette_code(entry->item);
    }
  if (bolts == 0) return 0;
  // Steps of twenty, held at 5: 1 to 20 bolts give 0, 21 give 1, 101 or more give 5.
  const int32_t level = (bolts - 1) / 20;
  return level > 5 ? 5 : level;
}

void draw_siege_engine(building_siegeenginest &engine, uint32_t clock, building_draw_gridst &grid)
{
  // An engine clears the whole three by three block itself, since draw_siege_or_trap calls
  // clear_drawn_columns for traps alone.
  for (int32_t i = 0; i < 3; ++i) {
    grid.texture_above[i] = 0;
    for (int32_t j = 0; j < 3; ++j) grid.texture[i][j] = grid.texture_upper[i][j] = grid.texture_top[i][j] = 0;
  }
  const int32_t kind = engine.engine_type, facing = engine.engine_bytes[0] & 7, action = engine.engine_bytes[2];
  const int32_t stage = engine.construction_stage;
  const bool built = stage >= 3;
  const size_t held = engine.contained_items.size();
  if (kind == 2) {
    // Key layout: palette code in the low eight bits, bit 8 for unbuilt, facing from bit 9, bolt
    // level from bit 12, the ammunition's palette code from bit 15 and bit 23 for actions 1 and 2.
    // The level's limit of 5 fits the three bits it has.
    int32_t key = facing * 0x200;
    if (!built) {
      key |= 0x100;
    } else {
      int32_t ammo = 0;
      const int32_t level = bolt_level(engine, ammo);
      key |= building_item_palette_code(engine) | level * 0x1000 | ammo * 0x8000;
      if (action == 1 || action == 2) key |= 0x800000;
    }
    grid.texture[0][0] = building_sprite_caches.get_composed_bolt_thrower_texture(key);
    put_building_cell(grid, 0, 0, {uint8_t(built ? (action == 1 || action == 2 ? 167 : 147) : 220), 6, 0, 1});
    turn_engine_cells(grid, 1, facing);
    return;
  }
  if (kind != 0 && kind != 1) return;
  int32_t base = 0;
  if (!built) {
    // The field from bit 14 holds the facing 0 to 7 once built, so unbuilt engines use the values
    // above it: 8 with no items, 9 to 11 for stages 0 to 2 with items.
    base = (held == 0 ? 8 : 9 + stage) << 14;
  } else {
    base = building_item_palette_code(engine) | facing << 14;
    // A ballista holding exactly three items takes the firing picture even when its action is 0.
    const bool firing = (action >= 1 && action <= 5) || (kind == 1 && held == 3);
    if (firing) base |= 1 << 18;
  }
  for (int32_t c = 0; c < 3; ++c)
    for (int32_t r = 0; r < 3; ++r) {
      const int32_t key = base | c << 9 | r << 11;
      grid.texture[c][r] = kind == 0 ? building_sprite_caches.get_composed_catapult_texture(key)
                                     : building_sprite_caches.get_composed_ballista_texture(key);
    }
  if (built && kind == 0 && held > 3) {
    // Indexed by facing, this gives the tile on the side away from it: facing 0, north, puts the
    // item at 1,2, the middle of the south side.
    static constexpr int8_t loading[8][2] = {{1, 2}, {0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}};
    if (const itemst *load = building_item_at(engine, 3))
      grid.texture_upper[loading[facing][0]][loading[facing][1]] = load->get_texture(clock);
  }
  if (built && kind == 1)
    for (size_t k = 0; k < held; ++k) {
      const itemst *item = building_item_at(engine, k);
      if (item && item->get_type() == ITEM_TYPE_SIEGEAMMO) {
        grid.texture_upper[1][1] = item->get_texture(clock);
        break;
      }
    }
  const int32_t picture = stage < 3 ? stage : (action == 0 ? 3 : 4);
  // The picture tables cover stages 0 to 3, so this check has to stand before they are read. The
  // composed pictures set above stay in place at other stages.
  if (stage < 0 || stage > 3) return;
  const engine_picturest &p = kind == 0 ? CATAPULT[picture] : BALLISTA[picture];
  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 3; ++y) put_building_cell(grid, x, y, {p.ch[y][x], 6, 0, p.bright[y][x]});
  // The load is laid over the west-facing picture, so this has to come before the turn, which
  // moves and rotates it with the rest. On a ballista facing north, character 17 at 0,1 ends as 30
  // at 1,0.
  if (stage == 3 && action == 0 && held > 3) {
    if (kind == 0) {
      grid.back[2][1] = 7;
    } else if (const itemst *load = building_item_at(engine, 3)) {
      building_cell_lookst look = item_display_look(*load);
      look.ch = 17;
      put_building_cell(grid, 0, 1, look);
      put_building_cell(grid, 1, 1, {196, 6, 0, 0});
      put_building_cell(grid, 2, 1, {174, 6, 0, 1});
    }
  }
  turn_engine_cells(grid, 3, facing);
}

const itemst *trap_mechanism(const building_actualst &trap)
{
  for (const building_itemst *entry : trap.contained_items)
    if (entry && entry->item && entry->item->get_type() == ITEM_TYPE_TRAPPARTS) return entry->item;
  return nullptr;
}

bool has_loading_job(const buildingst &trap)
{
  for (const jobst *job : trap.jobs)
    if (job && job->job_type >= 141 && job->job_type <= 143) return true;
  return false;
}

int32_t weapon_fallback(const itemst &weapon)
{
  const auto *def = dynamic_cast<const itemdef_weaponst *>(find_weapon_def(weapon.get_subtype()));
  if (!def) return 0;
  // The ranged skill is tried first, so a weapon with both a ranged and a melee skill listed here
  // shows as the ranged kind.
  switch (def->range_skill) {
    case 43: return texture_slot_texture(TS_TRAP_WEAPON_GENERIC_CROSSBOW);
    case 51: return texture_slot_texture(TS_TRAP_WEAPON_GENERIC_BOW);
    case 52: return texture_slot_texture(TS_TRAP_WEAPON_GENERIC_BLOWGUN);
    default: break;
  }
  switch (def->melee_skill) {
    case 49: return texture_slot_texture(TS_TRAP_WEAPON_GENERIC_PIKE);
    case 42: return texture_slot_texture(TS_TRAP_WEAPON_GENERIC_SPEAR);
    case 50: return texture_slot_texture(TS_TRAP_WEAPON_GENERIC_WHIP);
    case 38: return texture_slot_texture(TS_TRAP_WEAPON_GENERIC_SWORD);
    case 37: return texture_slot_texture(TS_TRAP_WEAPON_GENERIC_AXE);
    case 40: return texture_slot_texture(TS_TRAP_WEAPON_GENERIC_MACE);
    case 41: return texture_slot_texture(TS_TRAP_WEAPON_GENERIC_HAMMER);
    case 39: return texture_slot_texture(TS_TRAP_WEAPON_GENERIC_DAGGER);
    default: return 0;
  }
}

// The picture a ready weapon trap shows for the first weapon or component it
// holds: its definition's trap picture in the item's colour (a wooden weapon
// in its wooden or grown-wood look), else for a weapon the generic picture
// of its skill; 0 leaves the trap's own picture.
int32_t weapon_trap_texture(const itemst &item)
{
  constexpr int64_t TRAP_POSITION = 0x100, WOODEN_LOOK = 0x2000, GROWN_WOOD_LOOK = 0x4000;
  constexpr int16_t FIRST_PLANT_MATERIAL = 419, LAST_PLANT_MATERIAL = 618;
  const bool weapon = item.get_type() == ITEM_TYPE_WEAPON;
  const itemdefst *def = weapon ? find_weapon_def(item.get_subtype()) : find_trapcomp_def(item.get_subtype());
  if (def == nullptr) return 0;
  int64_t key = TRAP_POSITION | item_palette_code(&item);
  const int16_t mat = item.get_mat_type();
  // Trap components keep the plain key even when made of plant material; the two wooden looks are
  // for weapons, and the grown flag picks between them.
  if (weapon && mat >= FIRST_PLANT_MATERIAL && mat <= LAST_PLANT_MATERIAL)
    key |= (item.flags2 & ITEM_FLAG2_GROWN) ? GROWN_WOOD_LOOK : WOODEN_LOOK;
  if (const int32_t own = item_sprite_caches.get_itemdef_texture(*def, key)) return own;
  return weapon ? weapon_fallback(item) : 0;
}

constexpr uint32_t PLATE_WATER_BIT = 0x02, PLATE_MAGMA_BIT = 0x04, PLATE_MINECART_BIT = 0x20;

void draw_trap(building_trapst &trap, uint32_t clock, building_draw_gridst &grid)
{
  (void)clock;
  const int32_t kind = trap.trap_type;
  const itemst *mechanism = trap_mechanism(trap);
  const int32_t mech_code = item_palette_code(mechanism);
  // The selector goes above the eight bits of the mechanism's palette code; selectors 0 to 15 are
  // used below.
  const auto composed = [&](int32_t selector) {
    return building_sprite_caches.get_composed_trap_texture(mech_code | selector * 0x100);
  };
  grid.texture_top[0][0] = 0;
  // Track stops are handled ahead of the range check because the tables below have entries for
  // kinds 0 to 4.
  if (kind == 5) {
    if (trap.construction_stage == 0) {
      grid.texture[0][0] = building_sprite_caches.get_composed_track_stop_texture(0x100);
      put_building_cell(grid, 0, 0, {240, 4, 4, 1});
    } else if (trap.construction_stage == 1) {
      const itemst *first = building_item_at(trap, 0);
      int32_t key = item_palette_code(first);
      if (first && first->get_type() == ITEM_TYPE_WOOD) key |= 0x200;
      const uint32_t t = tiletype_track_directions(world.get_tiletype(int16_t(trap.x1), int16_t(trap.y1), int16_t(trap.z)));
      if (t & TRACK_N) key |= 0x400;
      if (t & TRACK_S) key |= 0x800;
      if (t & TRACK_W) key |= 0x1000;
      if (t & TRACK_E) key |= 0x2000;
      grid.texture[0][0] = building_sprite_caches.get_composed_track_stop_texture(key);
      // Front and back colours are swapped. Equal colours would hide the character, so 0 on 0
      // becomes 0 on 7, and another equal pair, such as 4 on 4, becomes 0 on 4.
      const building_cell_lookst own = building_display_look(trap, 240);
      building_cell_lookst look{240, own.back, own.fore, 0};
      if (own.fore == 0 && own.back == 0) look.back = 7;
      else if (own.fore == own.back) look.fore = 0;
      put_building_cell(grid, 0, 0, look);
    }
    return;
  }
  if (kind < 0 || kind > 4) return;
  if (trap.construction_stage == 0) {
    static constexpr int32_t planned[5] = {TS_LEVER_SET_TRANSLUCENT, TS_TRAP_PLATE_READY_TRANSLUCENT,
                                           TS_TRAP_CAGE_TRANSLUCENT, TS_TRAP_STONE_TRANSLUCENT,
                                           TS_TRAP_WEAPON_TRANSLUCENT};
    grid.texture[0][0] = texture_slot_texture(planned[kind]);
    put_building_cell(grid, 0, 0, planned_cell_look(kind == 0 ? 149 : 94));
    return;
  }
  if (trap.construction_stage != 1) return;
  // A lever, plate, cage or stone trap without a mechanism keeps picture 0 and shows through its
  // character alone; weapon traps replace it below without needing one.
  grid.texture[0][0] = 0;
  if (kind == 0) {
    const bool pulled = trap.trap_byte >= 1;
    if (mechanism) grid.texture[0][0] = composed(pulled ? 15 : 14);
    put_building_cell(grid, 0, 0, building_display_look(trap, pulled ? 162 : 149));
    return;
  }
  static constexpr uint8_t fores[5] = {0, 5, 2, 7, 4};
  // Any one of these makes the trap unready: a positive state value, a job found by
  // has_loading_job, or fewer than two items. Pressure plates are let off the item count, so a
  // mechanism alone is enough for them.
  const bool ready = !(trap.trap_byte > 0 || trap.trap_keyed_value > 0 || has_loading_job(trap) ||
                       trap.trap_value1 > 0 || (trap.contained_items.size() < 2 && kind != 1));
  put_building_cell(grid, 0, 0, {94, fores[kind], 0, uint8_t(ready ? 1 : 0)});
  const uint32_t flags = uint32_t(trap.trap_setting_flags);
  // The first set bit wins in the order magma, water, minecart: a plate with both magma and water
  // gets 0, one with none of the three gets 3.
  const int32_t plate = (flags & PLATE_MAGMA_BIT) ? 0 : (flags & PLATE_WATER_BIT) ? 1 : (flags & PLATE_MINECART_BIT) ? 2 : 3;
  if (kind == 4) {
    grid.texture[0][0] = texture_slot_texture(ready ? TS_TRAP_WEAPON : TS_TRAP_WEAPON_UNLOADED);
    if (!ready) return;
    // The first weapon or component settles the picture. If weapon_trap_texture gives 0 for it,
    // the loop still ends and TS_TRAP_WEAPON stays.
    for (size_t k = 0; k < trap.contained_items.size(); ++k) {
      const itemst *item = building_item_at(trap, k);
      if (!item || (item->get_type() != ITEM_TYPE_TRAPCOMP && item->get_type() != ITEM_TYPE_WEAPON)) continue;
      const int32_t shown = weapon_trap_texture(*item);
      if (shown != 0) grid.texture[0][0] = shown;
      break;
    }
    return;
  }
  if (!mechanism) return;
  if (!ready) {
    // Selectors 0 to 5 are the unready pictures: cage 0, stone 1, plates 2 to 5. The ready ones
    // follow in the same order six higher, so a water plate goes from 3 to 9.
    grid.texture[0][0] = composed(kind == 1 ? 2 + plate : kind == 2 ? 0 : 1);
    return;
  }
  grid.texture[0][0] = composed(kind == 1 ? 8 + plate : kind == 2 ? 6 : 7);
  if (kind == 2) grid.texture_above[0] = composed(12);
  if (kind == 3) grid.texture_above[0] = composed(13);
}

}  // namespace

bool draw_siege_or_trap(building_actualst &building, uint32_t clock, building_draw_gridst &grid)
{
  if (auto *engine = dynamic_cast<building_siegeenginest *>(&building)) {
    draw_siege_engine(*engine, clock, grid);
    return true;
  }
  auto *trap = dynamic_cast<building_trapst *>(&building);
  if (!trap) return false;
  // The columns are cleared ahead of draw_trap because it can return without writing a picture. A
  // building that is neither engine nor trap has left by now with the grid untouched.
  clear_drawn_columns(building, grid);
  grid.texture_upper[0][0] = 0;
  draw_trap(*trap, clock, grid);
  return true;
}

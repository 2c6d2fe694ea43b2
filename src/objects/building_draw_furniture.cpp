// The looks of one-tile furniture and containers on the map view: a planned
// look until built, then the item the building is made of (graphics) or the
// kind's character in its colour (text); a table shows what lies on it, a
// cage and an animal trap take turns with what they hold.

#include <cstdint>
#include <vector>

#include "defs/item_types.h"
#include "defs/material.h"
#include "objects/building.h"
#include "objects/building_draw.h"
#include "objects/building_draw_cells.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "render/screen.h"
#include "render/sprites/building_sprites.h"
#include "render/texture_indices.h"
#include "units/unit.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Texture slot constants are positions in the loaded table, not textures, so they pass through
// here before going into the grid. Textures from items or the sprite caches are used as they are.
// The index is not checked, so s must be a valid slot.
int32_t slot(int32_t s) { return gps.texture_indices.slot[s]; }

// The order matters: coffin_slots and draw_traction_bench use these values as indices into their
// picture tables, so a new or moved class must be matched there.
enum material_class { CLASS_STONE, CLASS_WOOD, CLASS_METAL, CLASS_GLASS };

// The class that picks a coffin's or traction bench's picture from the
// building's material.
material_class coffin_material_class(int16_t type, int32_t index)
{
  // A material that cannot be decoded gives null. The helper then answers false for every flag,
  // and the type number alone decides the class.
  const materialst *m = decode_material(world, type, index);
  const auto has = [m](int32_t flag) { return m && m->flags.is_set(flag); };
  // The flags are tested before the type ranges because they overrule them. A pearl material of
  // type 20 comes out as glass, though type 20 without the flag would be metal.
  if (has(MATERIAL_FLAG_TOOTH) || has(MATERIAL_FLAG_HORN) || has(MATERIAL_FLAG_BONE)) return CLASS_METAL;
  if (has(MATERIAL_FLAG_PEARL)) return CLASS_GLASS;
  // This range has to be tested before the next line, which would otherwise turn type 500 into
  // metal as well.
  if (type >= 419 && type <= 618) return CLASS_WOOD;
  if (type > 5) return CLASS_METAL;
  // Type 0 is split by flags, with gem tested before metal. With neither flag set, or with no
  // decoded material, the class is stone.
  if (type == 0) return has(MATERIAL_FLAG_IS_GEM) ? CLASS_GLASS : has(MATERIAL_FLAG_IS_METAL) ? CLASS_METAL : CLASS_STONE;
  // What remains is 1 to 5 and the negative numbers, so an unset type of -1 ends up as glass.
  return type == 2 ? CLASS_STONE : CLASS_GLASS;
}

struct furniture_kindst {
  int16_t type;
  uint8_t ch;
  // The built slot is only a fallback for a finished building without a first item; otherwise that
  // item supplies the picture.
  int32_t built, planned;  // texture slots
};

// Looks the type up in a fixed table and copies the row out, so the caller may change its copy.
// When the type is not listed, out keeps its old content and the result is false.
bool furniture_kind(int16_t type, furniture_kindst &out)
{
  // The wood slots in the coffin row do not decide the picture: draw replaces both through
  // coffin_slots before using them.
  static const furniture_kindst kinds[] = {
      {BUILDING_TYPE_CHAIR, 210, TS_ITEM_CHAIR, TS_ITEM_CHAIR_TRANSLUCENT},
      {BUILDING_TYPE_BED, 233, TS_ITEM_BED, TS_ITEM_BED_TRANSLUCENT},
      {BUILDING_TYPE_BOX, 146, TS_ITEM_BOX, TS_ITEM_BOX_TRANSLUCENT},
      {BUILDING_TYPE_CABINET, 227, TS_ITEM_CABINET, TS_ITEM_CABINET_TRANSLUCENT},
      {BUILDING_TYPE_TABLE, 209, TS_ITEM_TABLE, TS_ITEM_TABLE_TRANSLUCENT},
      {BUILDING_TYPE_ANIMALTRAP, 127, TS_ITEM_ANIMAL_TRAP_METAL, TS_ITEM_ANIMAL_TRAP_METAL_TRANSLUCENT},
      {BUILDING_TYPE_CAGE, 19, TS_ITEM_CAGE_METAL, TS_ITEM_CAGE_METAL_TRANSLUCENT},
      {BUILDING_TYPE_COFFIN, 48, TS_ITEM_COFFIN_WOOD, TS_ITEM_COFFIN_WOOD_TRANSLUCENT},
  };
  for (const furniture_kindst &kind : kinds)
    if (kind.type == type) {
      out = kind;
      return true;
    }
  return false;
}

// Replaces both slots of the copied row, planned as well as built, by the class of the building's
// own material and not that of an item in it.
void coffin_slots(const buildingst &building, furniture_kindst &kind)
{
  // Both arrays follow the order of material_class, since the class is the index.
  static constexpr int32_t built[] = {TS_ITEM_COFFIN_STONE, TS_ITEM_COFFIN_WOOD, TS_ITEM_COFFIN_METAL,
                                      TS_ITEM_COFFIN_GLASS};
  static constexpr int32_t planned[] = {TS_ITEM_COFFIN_STONE_TRANSLUCENT, TS_ITEM_COFFIN_WOOD_TRANSLUCENT,
                                        TS_ITEM_COFFIN_METAL_TRANSLUCENT, TS_ITEM_COFFIN_GLASS_TRANSLUCENT};
  const material_class c = coffin_material_class(building.mat_type, building.mat_index);
  kind.built = built[c];
  kind.planned = planned[c];
}

// The table shows the second item on it over the table's colour.
void draw_table_contents(const building_actualst &table, building_draw_gridst &grid)
{
  // Item 0 is the table itself, so index 1 is the first thing lying on it. With nothing there, the
  // look that draw has already put in the cell stays.
  const itemst *on_top = building_item_at(table, 1);
  if (!on_top) return;
  const building_cell_lookst own = building_display_look(table, 0);
  // The table's foreground becomes the background behind the item. Black is swapped for 7, so the
  // item does not stand on a black cell.
  const uint8_t background = own.fore == 0 ? 7 : own.fore;
  const building_cell_lookst item = item_display_look(*on_top);
  grid.texture_upper[0][0] = on_top->get_texture(0);
  grid.ch[0][0] = item.ch;
  grid.fore[0][0] = item.fore;
  grid.back[0][0] = background;
  // An item of the same colour as the background would vanish, so it is forced bright. For a table
  // with fore 0 the background is 7, and an item with fore 7 then gets bright 1.
  grid.bright[0][0] = background == item.fore ? 1 : item.bright;
}

// Text look of a built animal trap: the trap, then its catch and its bait
// (the second and third items), twice a second.
void draw_animal_trap_turns(const building_actualst &trap, uint32_t clock, building_draw_gridst &grid)
{
  // With three items, 0 to 249 shows item 2, 250 to 499 shows item 1, and 500 to 999 leaves the
  // trap's own look.
  const uint32_t t = clock % 1000;
  const size_t count = trap.contained_items.size();
  // Returning early keeps the cell that draw filled just before, so this must run after the
  // building's look is put down. A count of one means the trap holds nothing but itself.
  if (t >= 500 || count < 2) return;
  // With exactly two items there is no third to show, so item 1 takes the whole first half of the
  // second.
  const itemst *shown = (t >= 250 || count == 2) ? building_item_at(trap, 1) : building_item_at(trap, 2);
  if (shown) put_building_cell(grid, 0, 0, item_display_look(*shown));
}

// Text look of a built cage: each creature in the cage item gets half of its
// own second, the cage the other half.
void draw_cage_turns(const building_actualst &cage, uint32_t clock, building_draw_gridst &grid)
{
  // Item 0 is the cage itself. The occupants hang on that item's references and not in the
  // building's own list.
  itemst *holder = building_item_at(cage, 0);
  if (!holder) return;
  std::vector<general_refst *> occupants;
  for (general_refst *ref : holder->general_refs) {
    if (!ref) continue;
    if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
      occupants.push_back(ref);
    } else if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
      // Among contained items only vermin and pets count as creatures. Other goods in the cage get
      // no turn.
      const itemst *item = ref->get_item();
      if (item && (item->get_type() == ITEM_TYPE_VERMIN || item->get_type() == ITEM_TYPE_PET))
        occupants.push_back(ref);
    }
  }
  const uint32_t n = uint32_t(occupants.size());
  // Without this return the modulus below would be zero.
  if (n == 0) return;
  // The cycle lasts one second per occupant. With three occupants and a clock of 7200, d is 1200:
  // the remainder 200 is in the showing half, and 1200 / 1000 picks occupant 1.
  const uint32_t d = clock % (1000 * n);
  if (d % 1000 >= 500) return;
  general_refst *shown = occupants[d / 1000];
  // A reference may lead to a unit or to an item, so both are tried. If neither is found, the
  // cage's look stays.
  if (const unitst *unit = shown->get_unit())
    put_building_cell(grid, 0, 0, unit_display_look(*unit));
  else if (const itemst *item = shown->get_item())
    put_building_cell(grid, 0, 0, item_display_look(*item));
}

// Archery targets: stone, wood or metal by the material's flags.
void draw_archery_target(const building_actualst &target, building_draw_gridst &grid)
{
  const materialst *m = decode_material(world, target.mat_type, target.mat_index);
  // Stone is asked first and shuts out wood. A material with neither flag, or one that cannot be
  // decoded, gets the metal picture.
  const bool stone = m && m->flags.is_set(MATERIAL_FLAG_IS_STONE);
  const bool wood = !stone && m && m->flags.is_set(MATERIAL_FLAG_WOOD);
  const int32_t built = stone  ? TS_BLD_ARCHERY_TARGET_STONE
                        : wood ? TS_BLD_ARCHERY_TARGET_WOOD
                               : TS_BLD_ARCHERY_TARGET_METAL;
  const int32_t planned = stone  ? TS_BLD_ARCHERY_TARGET_STONE_TRANSLUCENT
                          : wood ? TS_BLD_ARCHERY_TARGET_WOOD_TRANSLUCENT
                                 : TS_BLD_ARCHERY_TARGET_METAL_TRANSLUCENT;
  // Only stage 0 counts as planned; any other stage takes the built picture.
  if (target.construction_stage == 0) {
    grid.texture[0][0] = slot(planned);
    put_building_cell(grid, 0, 0, {'x', 0, 7, 0});
  } else {
    grid.texture[0][0] = slot(built);
    put_building_cell(grid, 0, 0, building_display_look(target, 'X'));
  }
}

// Weapon racks and armour stands: a picture composed from the material's
// colour and kind, planned or built, and whether it holds gear.
void draw_gear_holder(const building_actualst &holder, building_draw_gridst &grid)
{
  const bool planned = holder.construction_stage == 0;
  // The key packs the whole look into one number: colour in the low byte, then 0x100 planned,
  // 0x200 wood, 0x400 metal and 0x800 holding gear. The mask keeps the colour out of the flag
  // bits. A built wooden rack of colour 5 with gear on it gives 0xA05.
  int32_t key = material_palette_code(holder.mat_type, holder.mat_index) & 0xff;
  if (planned) key |= 0x100;
  if (holder.mat_type >= 419 && holder.mat_type <= 618) {
    key |= 0x200;
  } else if (holder.mat_type == 0) {
    const materialst *m = decode_material(world, holder.mat_type, holder.mat_index);
    if (m && m->flags.is_set(MATERIAL_FLAG_IS_METAL)) key |= 0x400;
  }
  // The first item is the rack or stand itself, so gear is present from the second item on. A
  // planned holder does not get this bit.
  if (!planned && holder.contained_items.size() >= 2) key |= 0x800;
  const bool rack = holder.get_type() == BUILDING_TYPE_WEAPONRACK;
  grid.texture[0][0] = rack ? building_sprite_caches.get_composed_weapon_rack_texture(key)
                            : building_sprite_caches.get_composed_armor_stand_texture(key);
  const uint8_t ch = rack ? 251 : 14;
  put_building_cell(grid, 0, 0, planned ? building_cell_lookst{ch, 0, 7, 0} : building_display_look(holder, ch));
}

// Upright spikes: the retracted picture for the number of weapons mounted
// (1 to 10), black on grey once built.
void draw_upright_weapon(const building_actualst &spike, building_draw_gridst &grid)
{
  if (spike.construction_stage == 0) {
    grid.texture[0][0] = slot(TS_UPRIGHT_WEAPON_RETRACTED_10_TRANSLUCENT);
    put_building_cell(grid, 0, 0, building_display_look(spike, 179));
    return;
  }
  put_building_cell(grid, 0, 0, {179, 0, 7, 0});
  int32_t weapons = 0;
  // Only weapons and trap components are counted. Null entries and other items built into the
  // spike add nothing.
  for (const building_itemst *entry : spike.contained_items) {
    const itemst *item = entry ? entry->item : nullptr;
    if (item && (item->get_type() == ITEM_TYPE_WEAPON || item->get_type() == ITEM_TYPE_TRAPCOMP)) ++weapons;
  }
  // Zero is shown as ten, the same number the planned picture uses, and larger counts are capped
  // at ten. This keeps the offset below within 0 to 9.
  const int32_t shown = weapons == 0 ? 10 : (weapons > 10 ? 10 : weapons);
  // The ten pictures lie in consecutive slots, so three weapons use the first slot plus 2.
  grid.texture[0][0] = slot(TS_UPRIGHT_WEAPON_RETRACTED + shown - 1);
}

// Ropes and chains share one item type, and only the material tells them apart. An undecodable
// material is not rope, so its item is drawn as a chain.
bool is_rope_material(const itemst &item)
{
  const materialst *m = decode_material(world, item.get_mat_type(), item.get_mat_index());
  return m && (m->flags.is_set(MATERIAL_FLAG_THREAD_PLANT) || m->flags.is_set(MATERIAL_FLAG_LEATHER) ||
               m->flags.is_set(MATERIAL_FLAG_SILK) || m->flags.is_set(MATERIAL_FLAG_YARN));
}

// The last contained item of the type, or null.
const itemst *last_item_of_type(const building_actualst &building, int16_t type)
{
  // The test compares before it decrements, so the unsigned index stops after 0 without wrapping,
  // and an empty list skips the loop.
  for (size_t i = building.contained_items.size(); i-- > 0;) {
    const itemst *item = building_item_at(building, i);
    if (item && item->get_type() == type) return item;
  }
  return nullptr;
}

// Looks only at whether a unit or item reference exists, without resolving it. draw_well uses the
// answer to choose between the full and the empty bucket.
bool item_holds_anything(const itemst &item)
{
  for (const general_refst *ref : item.general_refs)
    if (ref && (ref->get_type() == GENERAL_REF_CONTAINS_UNIT || ref->get_type() == GENERAL_REF_CONTAINS_ITEM))
      return true;
  return false;
}

// A well looks different on its top level, at its bucket and along the shaft
// between (also seen from above).
void draw_well(const building_wellst &well, int16_t view_z, building_draw_gridst &grid)
{
  // One chain item that is not rope is enough to set this. It is worked out first because both the
  // top level and the bucket level need it.
  bool chain = false;
  for (size_t i = 0; i < well.contained_items.size(); ++i) {
    const itemst *item = building_item_at(well, i);
    if (item && item->get_type() == ITEM_TYPE_CHAIN && !is_rope_material(*item)) chain = true;
  }
  // The well's own level is tested before the bucket's, so a bucket standing at that level does
  // not replace the top picture.
  if (view_z == well.z) {
    if (well.construction_stage == 0) {
      grid.texture[0][0] = slot(TS_BLD_WELL_TRANSLUCENT);
      put_building_cell(grid, 0, 0, {'o', 7, 0, 0});
    } else {
      grid.texture[0][0] = slot(chain ? TS_BLD_WELL_WITH_CHAIN : TS_BLD_WELL_WITH_ROPE);
      put_building_cell(grid, 0, 0, building_display_look(well, 9));
    }
    return;
  }
  if (view_z == well.well_value2) {
    // An empty bucket on a rope is put down first and remains if the list holds no bucket item.
    grid.texture[0][0] = slot(TS_BLD_WELL_BUCKET_EMPTY_ROPE);
    put_building_cell(grid, 0, 0, {150, 6, 0, 0});
    if (const itemst *bucket = last_item_of_type(well, ITEM_TYPE_BUCKET)) {
      put_building_cell(grid, 0, 0, item_display_look(*bucket));
      const bool full = item_holds_anything(*bucket);
      grid.texture[0][0] = slot(full ? (chain ? TS_BLD_WELL_BUCKET_FULL_CHAIN : TS_BLD_WELL_BUCKET_FULL_ROPE)
                                     : (chain ? TS_BLD_WELL_BUCKET_EMPTY_CHAIN : TS_BLD_WELL_BUCKET_EMPTY_ROPE));
    }
    return;
  }
  // Any level that is neither the top nor the bucket's is drawn as shaft. No range is tested here,
  // so the caller decides which levels are drawn at all.
  grid.texture[0][0] = slot(TS_BLD_WELL_CHAIN);
  put_building_cell(grid, 0, 0, {179, 6, 0, 0});
  // Here the last chain item alone decides between rope and chain, unlike the flag above, which
  // any chain item can set. The character stays 179 and only the colours come from the item.
  if (const itemst *line = last_item_of_type(well, ITEM_TYPE_CHAIN)) {
    grid.texture[0][0] = slot(is_rope_material(*line) ? TS_BLD_WELL_ROPE : TS_BLD_WELL_CHAIN);
    const building_cell_lookst colour = item_display_look(*line);
    put_building_cell(grid, 0, 0, {179, colour.fore, colour.back, colour.bright});
  }
}

// Traction benches: a picture by material class and by whether the bench
// item carries a chain (else rope); never the item's own picture.
void draw_traction_bench(const building_actualst &bench, building_draw_gridst &grid)
{
  bool chain = false;
  // A dynamic_cast of null gives null, so a bench without a first item passes through here and is
  // drawn with a rope.
  if (const auto *item = dynamic_cast<const item_constructedst *>(building_item_at(bench, 0));
      item && item->get_type() == ITEM_TYPE_TRACTION_BENCH) {
    for (const itemimprovementst *improvement : item->improvements) {
      const auto *specific = dynamic_cast<const itemimprovement_itemspecificst *>(improvement);
      if (specific && specific->specific_kind == 3) chain = true;
    }
  }
  // Rows by material class (stone, wood, metal, glass): chain, rope.
  static constexpr int32_t built[4][2] = {
      {TS_ITEM_TRACTION_BENCH_STONE_CHAIN, TS_ITEM_TRACTION_BENCH_STONE_ROPE},
      {TS_ITEM_TRACTION_BENCH_WOODEN_CHAIN, TS_ITEM_TRACTION_BENCH_WOODEN_ROPE},
      {TS_ITEM_TRACTION_BENCH_METAL_CHAIN, TS_ITEM_TRACTION_BENCH_METAL_ROPE},
      {TS_ITEM_TRACTION_BENCH_GLASS_CHAIN, TS_ITEM_TRACTION_BENCH_GLASS_ROPE}};
  static constexpr int32_t planned[4][2] = {
      {TS_ITEM_TRACTION_BENCH_STONE_CHAIN_TRANSLUCENT, TS_ITEM_TRACTION_BENCH_STONE_ROPE_TRANSLUCENT},
      {TS_ITEM_TRACTION_BENCH_WOODEN_CHAIN_TRANSLUCENT, TS_ITEM_TRACTION_BENCH_WOODEN_ROPE_TRANSLUCENT},
      {TS_ITEM_TRACTION_BENCH_METAL_CHAIN_TRANSLUCENT, TS_ITEM_TRACTION_BENCH_METAL_ROPE_TRANSLUCENT},
      {TS_ITEM_TRACTION_BENCH_GLASS_CHAIN_TRANSLUCENT, TS_ITEM_TRACTION_BENCH_GLASS_ROPE_TRANSLUCENT}};
  const material_class c = coffin_material_class(bench.mat_type, bench.mat_index);
  // Column 0 of the tables is chain, column 1 is rope.
  const int variant = chain ? 0 : 1;
  if (bench.construction_stage == 0) {
    grid.texture[0][0] = slot(planned[c][variant]);
    // Stages other than 0 and 1 write neither picture nor character.
    put_building_cell(grid, 0, 0, {232, 0, 7, 0});
  } else if (bench.construction_stage == 1) {
    grid.texture[0][0] = slot(built[c][variant]);
    put_building_cell(grid, 0, 0, building_display_look(bench, 232));
  }
}

// Empties the layers around the ground picture so that nothing left in the grid shows over a
// one-tile building. The ground texture and the text cell are not touched; the painter that
// follows has to set them.
void clear_first_cell_extras(building_draw_gridst &grid)
{
  for (int32_t i = 0; i <= grid.x2 - grid.x1 && i < BUILDING_DRAW_SIDE; ++i) grid.texture_above[i] = 0;
  grid.texture_upper[0][0] = 0;
  grid.texture_top[0][0] = 0;
}

}  // namespace

// Kinds with an extent of their own fill the grid's bounds in the helper; a false result hands the
// work to the base class.
void building_actualst::get_drawn_extents(building_draw_gridst &grid) const
{
  if (!drawn_extents_of_kind(*this, grid)) buildingst::get_drawn_extents(grid);
}

// Offers the building to each group painter in turn, then handles the one-tile kinds here. A type
// that nobody knows leaves the grid as it was.
void building_actualst::draw(uint32_t clock, building_draw_gridst &grid, int16_t view_z)
{
  // The chain stops at the first painter that returns true, so a painter must return false, with
  // the grid untouched, for kinds it does not own.
  if (draw_machine_building(*this, clock, grid) || draw_closure_building(*this, clock, grid) ||
      draw_bridge_or_road(*this, clock, grid) || draw_structure_building(*this, clock, grid) ||
      draw_goods_building(*this, clock, grid) || draw_siege_or_trap(*this, clock, grid) ||
      draw_workshop_building(*this, grid))
    return;
  const int16_t type = get_type();
  if (type == BUILDING_TYPE_ARCHERYTARGET) {
    clear_first_cell_extras(grid);
    draw_archery_target(*this, grid);
    return;
  }
  if (type == BUILDING_TYPE_WEAPONRACK || type == BUILDING_TYPE_ARMORSTAND) {
    clear_first_cell_extras(grid);
    draw_gear_holder(*this, grid);
    return;
  }
  if (type == BUILDING_TYPE_WELL) {
    // The cast gives access to the bucket level, which draw_well needs. If it fails, nothing is
    // drawn.
    if (const auto *well = dynamic_cast<const building_wellst *>(this)) {
      clear_first_cell_extras(grid);
      draw_well(*well, view_z, grid);
    }
    return;
  }
  if (type == BUILDING_TYPE_TRACTION_BENCH) {
    clear_first_cell_extras(grid);
    draw_traction_bench(*this, grid);
    return;
  }
  if (type == BUILDING_TYPE_WEAPON) {
    clear_first_cell_extras(grid);
    draw_upright_weapon(*this, grid);
    return;
  }
  furniture_kindst kind{};
  if (!furniture_kind(type, kind)) return;
  if (kind.type == BUILDING_TYPE_COFFIN) coffin_slots(*this, kind);
  // This must come before the contents are drawn: draw_table_contents fills the upper layer that
  // is emptied here.
  clear_first_cell_extras(grid);
  if (construction_stage == 0) {
    grid.texture[0][0] = slot(kind.planned);
    put_building_cell(grid, 0, 0, {kind.ch, 0, 7, 0});
  } else if (construction_stage == 1) {
    const itemst *made_of = building_item_at(*this, 0);
    // The item's own picture wins over the slot, so the look follows the actual item the furniture
    // was built from.
    const int32_t own = made_of ? made_of->get_texture(clock) : 0;
    grid.texture[0][0] = made_of ? own : slot(kind.built);
    put_building_cell(grid, 0, 0, building_display_look(*this, kind.ch));
    // The turns overwrite only the text cell, so they must follow the building's own look. The
    // picture above is unaffected.
    if (kind.type == BUILDING_TYPE_ANIMALTRAP) draw_animal_trap_turns(*this, clock, grid);
    if (kind.type == BUILDING_TYPE_CAGE) draw_cage_turns(*this, clock, grid);
  }
  // This stands outside the stage test, so things on a table are shown for a planned table too.
  if (kind.type == BUILDING_TYPE_TABLE) draw_table_contents(*this, grid);
}

// Whether an item belongs in a store: the organic gate, the storage class of
// the item, then the categories in a fixed order, each under its standing
// order to gather.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "objects/building_helpers.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/stockpile_settings.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/standing_orders.h"
#include "world/world.h"

// The races that usable_test measures gear against. While the list is empty nothing fits anyone,
// so weapons and armor pass that test only in stores with unusable ticked.
std::vector<stockpile_citizen_racest> stockpile_citizen_races;

namespace {

// Negative types never reach decode_material; they give null, which the flag and reaction helpers
// below turn into false.
const materialst *material_of(int16_t type, int32_t index)
{
  return type >= 0 ? decode_material(world, type, index) : nullptr;
}

bool mat_flag(int16_t type, int32_t index, int32_t flag)
{
  const materialst *m = material_of(type, index);
  return m && m->flags.is_set(flag);
}

bool mat_reaction_class(int16_t type, int32_t index, const char *name)
{
  const materialst *m = material_of(type, index);
  if (!m) return false;
  return std::find(m->reaction_class.begin(), m->reaction_class.end(), name) != m->reaction_class.end();
}

bool mat_reaction_product(int16_t type, int32_t index, const char *id)
{
  const materialst *m = material_of(type, index);
  if (!m) return false;
  return std::find(m->reaction_product_class.begin(), m->reaction_product_class.end(), id) !=
         m->reaction_product_class.end();
}

// The two ranges adjoin without overlapping: 418 is still a creature material and 419 already a
// plant one. A type is therefore never both, and the order in which callers test them does not
// matter.
bool is_plant_mat(int16_t type) { return type >= 419 && type <= 618; }
bool is_creature_mat(int16_t type) { return type >= 19 && type <= 418; }

// The position of the item's material (its race and caste for the creature
// kinds) in organic list k, or -1.
int32_t organic_position(const itemst &item, int32_t k)
{
  return world.raws.material_registry.get_use_list_position(k, item.get_mat_type(), item.get_mat_index());
}

bool flag_at_organic(const stockpile_flag_list &list, const itemst &item, int32_t k)
{
  return stockpile_flag_at(list, organic_position(item, k));
}

// Kinds whose material is the creature they come from.
bool creature_made_type(int16_t type)
{
  switch (type) {
    case ITEM_TYPE_CORPSE: case ITEM_TYPE_CORPSEPIECE: case ITEM_TYPE_REMAINS: case ITEM_TYPE_FISH:
    case ITEM_TYPE_FISH_RAW: case ITEM_TYPE_VERMIN: case ITEM_TYPE_PET: case ITEM_TYPE_EGG:
      return true;
    default:
      return false;
  }
}

// Decides which of the two gates, allow_organic or allow_inorganic, accepts_item applies. The kind
// is looked at first because the creature-made kinds count as organic whatever material type they
// report.
bool item_is_organic(const itemst &item)
{
  return creature_made_type(item.get_type()) || is_creature_mat(item.get_mat_type()) || is_plant_mat(item.get_mat_type());
}

// Visits one level of contents only; callers that want nested contents recurse through their own
// function. Refs with no item behind them are skipped, and the walk cannot be stopped early, so
// callers gather their answer in a captured variable.
template <class F>
void for_each_content_item(const itemst &item, F &&f)
{
  for (general_refst *ref : item.general_refs)
    if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
      if (const itemst *content = ref->get_item()) f(*content);
}

// Reads the flag and not the refs. If the flag is set but no ref yields an item, is_food_storable
// finds no food, while the all_contents test in food_accept passes.
bool holds_something(const itemst &item) { return (item.flags & ITEM_FLAG_HAS_CONTENTS) != 0; }

const item_toolst *as_tool(const itemst &item)
{
  return item.get_type() == ITEM_TYPE_TOOL ? dynamic_cast<const item_toolst *>(&item) : nullptr;
}
bool tool_has_use(const itemst &item, int16_t use)
{
  const item_toolst *tool = as_tool(item);
  return tool && tool->has_tool_use(use);
}

// The ten storage kinds the categories look for.
enum storage_kind {
  STORAGE_NONE,
  STORAGE_WEAPONS,
  STORAGE_ARMOR,
  STORAGE_AMMO,
  STORAGE_COINS,
  STORAGE_BARS_BLOCKS,
  STORAGE_GEMS,
  STORAGE_FINISHED_GOODS,
  STORAGE_LEATHER,
  STORAGE_CLOTH,
  STORAGE_SHEETS,
};

// Gives at most one class, which picks the single category tried in the switch of accepts_item.
// STORAGE_NONE does not mean refusal: wood, stone, refuse, corpses, animals, food and furniture
// are tried after that switch for items of any class.
storage_kind storage_class(const itemst &item)
{
  if (item.flags & ITEM_FLAG_WEB) return STORAGE_NONE;
  switch (item.get_type()) {
    case ITEM_TYPE_BAR: case ITEM_TYPE_BLOCKS: return STORAGE_BARS_BLOCKS;
    case ITEM_TYPE_SMALLGEM: case ITEM_TYPE_ROUGH: return STORAGE_GEMS;
    case ITEM_TYPE_WEAPON: case ITEM_TYPE_TRAPCOMP: return STORAGE_WEAPONS;
    case ITEM_TYPE_SHIELD: return STORAGE_ARMOR;
    case ITEM_TYPE_ARMOR: case ITEM_TYPE_SHOES: case ITEM_TYPE_HELM: case ITEM_TYPE_GLOVES: case ITEM_TYPE_PANTS:
      // Worn pieces with no armor level are judged as finished goods, so the armor settings never
      // see them.
      return item.get_armor_level() > 0 ? STORAGE_ARMOR : STORAGE_FINISHED_GOODS;
    case ITEM_TYPE_AMMO: case ITEM_TYPE_SIEGEAMMO: case ITEM_TYPE_BALLISTAARROWHEAD: return STORAGE_AMMO;
    case ITEM_TYPE_COIN: return STORAGE_COINS;
    case ITEM_TYPE_SKIN_TANNED: return STORAGE_LEATHER;
    case ITEM_TYPE_THREAD: case ITEM_TYPE_CLOTH: return STORAGE_CLOTH;
    case ITEM_TYPE_SHEET: return STORAGE_SHEETS;
    case ITEM_TYPE_CHAIN: case ITEM_TYPE_FLASK: case ITEM_TYPE_GOBLET: case ITEM_TYPE_INSTRUMENT: case ITEM_TYPE_TOY:
    case ITEM_TYPE_FIGURINE: case ITEM_TYPE_AMULET: case ITEM_TYPE_SCEPTER: case ITEM_TYPE_CROWN: case ITEM_TYPE_RING:
    case ITEM_TYPE_EARRING: case ITEM_TYPE_BRACELET: case ITEM_TYPE_GEM: case ITEM_TYPE_TOTEM:
    case ITEM_TYPE_BACKPACK: case ITEM_TYPE_QUIVER: case ITEM_TYPE_SPLINT: case ITEM_TYPE_CRUTCH: case ITEM_TYPE_BOOK:
      return STORAGE_FINISHED_GOODS;
    default:
      return STORAGE_NONE;
  }
}

// The dye of threads and the colour it gives; -1 when undyed.
int32_t dye_color(const itemst &item)
{
  // Only objects that are item_threadst carry a dye here; for anything else the cast gives null
  // and the colour is -1.
  if (const auto *thread = dynamic_cast<const item_threadst *>(&item))
    if (thread->dye.dye_mat_type != -1) return thread->dye.dye_colors.color;
  return -1;
}
bool is_dyed(const itemst &item)
{
  const auto *thread = dynamic_cast<const item_threadst *>(&item);
  return thread && thread->dye.dye_mat_type != -1;
}

// An item must match the tick for its own state, so a store with neither box ticked takes nothing
// that goes through this test.
bool dyed_test(const itemst &item, bool dyed, bool undyed) { return is_dyed(item) ? dyed : undyed; }

// Refuses only a colour whose entry is present and zero. Undyed items (-1) and colours past the
// end of the list pass: with five entries, colour 7 passes, and colour 2 fails if its entry is 0.
bool color_test(const itemst &item, const stockpile_flag_list &color)
{
  const int32_t c = dye_color(item);
  return !(c >= 0 && c < (int32_t)color.size() && color[(size_t)c] == 0);
}

// Both band lists must have the item's quality ticked: quality 3 needs quality_core[3] and
// quality_total[3]. Artifacts count as 6 whatever their own quality, and the range check has to
// come before the lists are indexed.
bool quality_test(const itemst &item, const stockpile_quality_bandsst &bands)
{
  int32_t core = item.get_quality(), total = item.get_quality();
  if (item.flags & ITEM_FLAG_ARTIFACT) core = total = 6;
  if (core < 0 || core > 6 || total < 0 || total > 6) return false;
  return bands.quality_core[core] && bands.quality_total[total];
}

// One fitting race is enough to make an item usable. With both boxes ticked everything passes,
// with neither nothing does, and with one only its own side.
bool usable_test(const itemst &item, bool usable, bool unusable)
{
  bool fits_someone = false;
  for (const stockpile_citizen_racest &r : stockpile_citizen_races)
    if (item.get_size_fit(r.race) == 0) fits_someone = true;
  if (!usable && fits_someone) return false;
  if (!unusable && !fits_someone) return false;
  return true;
}

// Entries of the furniture and finished goods other-material lists.
bool other_mat_matches_goods(int32_t entry, int16_t type, int32_t index)
{
  static const int32_t by_flag[] = {MATERIAL_FLAG_WOOD,  MATERIAL_FLAG_THREAD_PLANT, MATERIAL_FLAG_BONE,
                                    MATERIAL_FLAG_TOOTH, MATERIAL_FLAG_HORN,         MATERIAL_FLAG_PEARL,
                                    MATERIAL_FLAG_SHELL, MATERIAL_FLAG_LEATHER,      MATERIAL_FLAG_SILK};
  if (entry >= 0 && entry <= 8) return mat_flag(type, index, by_flag[entry]);
  if (entry >= 9 && entry <= 13) return type == entry - 8;
  if (entry == 14) return mat_flag(type, index, MATERIAL_FLAG_YARN);
  if (entry == 15) return mat_reaction_class(type, index, "WAX");
  return false;
}

// Entries of the weapons and armor other-material list.
bool other_mat_matches_gear(int32_t entry, int16_t type, int32_t index)
{
  static const int32_t by_flag[] = {MATERIAL_FLAG_WOOD,    MATERIAL_FLAG_THREAD_PLANT, MATERIAL_FLAG_BONE,
                                    MATERIAL_FLAG_SHELL,   MATERIAL_FLAG_LEATHER,      MATERIAL_FLAG_SILK};
  if (entry >= 0 && entry <= 5) return mat_flag(type, index, by_flag[entry]);
  if (entry >= 6 && entry <= 8) return type == entry - 3;
  if (entry == 9) return mat_flag(type, index, MATERIAL_FLAG_YARN);
  return false;
}

bool any_goods_other_mat(const stockpile_flag_list &list, int16_t type, int32_t index)
{
  for (int32_t e = 0; e < (int32_t)list.size(); ++e)
    if (list[(size_t)e] && other_mat_matches_goods(e, type, index)) return true;
  return false;
}

// One ticked entry that matches is enough, so the odd position of 9 in the sequence has no effect
// on the answer.
bool any_gear_other_mat(const stockpile_flag_list &list, int16_t type, int32_t index)
{
  for (int32_t e : {0, 1, 2, 3, 4, 5, 9, 6, 7, 8})
    if (stockpile_flag_at(list, e) && other_mat_matches_gear(e, type, index)) return true;
  return false;
}

// A position with x of -30000 counts as outdoors, and one with no map block as indoors. For refuse
// this decides whether the orders about gathering outside come into play.
bool is_indoors(const itemst &item)
{
  int16_t x, y, z;
  item.get_map_position(x, y, z);
  if (x == -30000) return false;
  const map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return true;
  return !(block->designation[x & 15][y & 15] & DESIG_OUTSIDE);
}

// Tells whether an item may be tried as food at all; food_accept then checks it against the ticks.
// Drinks and liquids get false here and are let in by accepts_item itself.
bool is_food_storable(const itemst &item, bool recurse)
{
  const int16_t type = item.get_type();
  const bool kept = !(item.flags & (ITEM_FLAG_CITIZEN_REMAINS | ITEM_FLAG_ROTTEN));
  switch (type) {
    case ITEM_TYPE_MEAT: case ITEM_TYPE_FISH: case ITEM_TYPE_FISH_RAW: case ITEM_TYPE_SEEDS: case ITEM_TYPE_PLANT:
    case ITEM_TYPE_PLANT_GROWTH: case ITEM_TYPE_CHEESE: case ITEM_TYPE_FOOD: case ITEM_TYPE_EGG:
      return kept;
    case ITEM_TYPE_GLOB: {
      // The same choice of list as glob_list makes, with pressed tested before loose; the two must
      // stay in step, or a glob would be admitted by one list and judged by another.
      const int32_t k = item.is_pressed() ? 34 : (!item.is_loose() ? 33 : 13);
      return kept && organic_position(item, k) >= 0;
    }
    case ITEM_TYPE_POWDER_MISC:
      // The rotten and citizen flags are not consulted for powders; the material range alone
      // decides.
      return is_creature_mat(item.get_mat_type()) || is_plant_mat(item.get_mat_type());
    case ITEM_TYPE_BARREL: case ITEM_TYPE_BAG: case ITEM_TYPE_TOOL: {
      // One piece of food at any depth makes the container a candidate, whereas all_contents in
      // food_accept wants each of the contents to be accepted. A bag with one ticked and one
      // unticked plant gets past this test and fails there.
      if (!recurse || !holds_something(item)) return false;
      bool found = false;
      for_each_content_item(item, [&](const itemst &c) { found = found || is_food_storable(c, true); });
      return found;
    }
    default:
      return false;
  }
}

// The glob lists: pressed, paste, or plain.
int32_t glob_list(const itemst &item)
{
  if (item.is_pressed()) return 34;
  if (!item.is_loose()) return 33;
  return 13;
}

}  // namespace

// The result is an index into the furniture type list. Entries 29 to 33 are missing because no
// item type maps to them: furniture_accept uses 29 to 32 for tools and 33 for bags of sand, which
// is why the numbering jumps from 28 to 34. Kinds that are not furniture give -1.
int32_t stockpile_furniture_kind(int16_t item_type)
{
  switch (item_type) {
    case ITEM_TYPE_FLOODGATE: return 0;
    case ITEM_TYPE_HATCH_COVER: return 1;
    case ITEM_TYPE_GRATE: return 2;
    case ITEM_TYPE_DOOR: return 3;
    case ITEM_TYPE_CATAPULTPARTS: return 4;
    case ITEM_TYPE_BALLISTAPARTS: return 5;
    case ITEM_TYPE_TRAPPARTS: return 6;
    case ITEM_TYPE_BED: return 7;
    case ITEM_TYPE_TRACTION_BENCH: return 8;
    case ITEM_TYPE_WINDOW: return 9;
    case ITEM_TYPE_CHAIR: return 10;
    case ITEM_TYPE_TABLE: return 11;
    case ITEM_TYPE_COFFIN: return 12;
    case ITEM_TYPE_STATUE: return 13;
    case ITEM_TYPE_SLAB: return 14;
    case ITEM_TYPE_QUERN: return 15;
    case ITEM_TYPE_MILLSTONE: return 16;
    case ITEM_TYPE_ARMORSTAND: return 17;
    case ITEM_TYPE_WEAPONRACK: return 18;
    case ITEM_TYPE_CABINET: return 19;
    case ITEM_TYPE_ANVIL: return 20;
    case ITEM_TYPE_BUCKET: return 21;
    case ITEM_TYPE_BIN: return 22;
    case ITEM_TYPE_BOX: return 23;
    case ITEM_TYPE_BAG: return 24;
    case ITEM_TYPE_SIEGEAMMO: return 25;
    case ITEM_TYPE_BARREL: return 26;
    case ITEM_TYPE_BALLISTAARROWHEAD: return 27;
    case ITEM_TYPE_PIPE_SECTION: return 28;
    case ITEM_TYPE_BOLT_THROWER_PARTS: return 34;
    default: return -1;
  }
}

// One ticked creature among the occupants is enough to accept the cage or trap, whatever else is
// inside.
bool stockpile_settingsst::animalsst::animals_accept(const itemst &item) const
{
  bool holds_creature = false;
  for (size_t i = item.general_refs.size(); i-- > 0;) {
    general_refst *ref = item.general_refs[i];
    if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
      // Set before the unit is looked up, so a cage whose ref leads to no unit still counts as
      // occupied.
      holds_creature = true;
      if (const unitst *unit = ref->get_unit())
        if (stockpile_flag_at(animals, unit->race)) return true;
    } else if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
      const itemst *content = ref->get_item();
      if (content && (content->get_type() == ITEM_TYPE_VERMIN || content->get_type() == ITEM_TYPE_PET)) {
        holds_creature = true;
        if (stockpile_flag_at(animals, content->get_race())) return true;
      }
    }
  }
  // An occupied cage whose creatures are all unticked must stop here, or it would be taken in
  // under the tick for empty ones.
  if (holds_creature) return false;
  if (item.get_type() == ITEM_TYPE_CAGE) return empty_cages;
  if (item.get_type() == ITEM_TYPE_ANIMALTRAP) return empty_traps;
  return false;
}

bool stockpile_settingsst::foodst::food_accept(const itemst &item) const
{
  const int16_t mat = item.get_mat_type();
  // Picks the plant or the animal list by material range. Each flag list has to be paired with the
  // organic list number whose positions it is indexed by; a material in neither range passes.
  auto by_source = [&](const stockpile_flag_list &plant, int32_t plant_k, const stockpile_flag_list &animal,
                       int32_t animal_k) {
    if (is_plant_mat(mat)) return flag_at_organic(plant, item, plant_k);
    if (is_creature_mat(mat)) return flag_at_organic(animal, item, animal_k);
    return true;
  };
  // Every content item must itself pass food_accept, which makes the check recursive through
  // nested containers. With no content items the answer is true.
  auto all_contents = [&]() {
    bool ok = true;
    for_each_content_item(item, [&](const itemst &c) { ok = ok && food_accept(c); });
    return ok;
  };
  switch (item.get_type()) {
    case ITEM_TYPE_MEAT: return flag_at_organic(meat, item, 0);
    case ITEM_TYPE_FISH: return flag_at_organic(fish, item, 1);
    case ITEM_TYPE_FISH_RAW: return flag_at_organic(unprepared_fish, item, 2);
    case ITEM_TYPE_SEEDS: return flag_at_organic(seeds, item, 9);
    case ITEM_TYPE_PLANT: return flag_at_organic(plants, item, 4);
    case ITEM_TYPE_PLANT_GROWTH: return flag_at_organic(leaves, item, 10);
    case ITEM_TYPE_DRINK: return by_source(drink_plant, 5, drink_animal, 6);
    case ITEM_TYPE_POWDER_MISC: return by_source(powder_plant, 11, powder_creature, 12);
    case ITEM_TYPE_CHEESE: return by_source(cheese_plant, 7, cheese_animal, 8);
    case ITEM_TYPE_FOOD: return prepared_meals;
    case ITEM_TYPE_LIQUID_MISC:
      // Liquids differ from drinks, powders and cheese in having a third list, so a material in
      // neither range is looked up there instead of simply passing.
      if (is_creature_mat(mat)) return flag_at_organic(liquid_animal, item, 15);
      if (is_plant_mat(mat)) return flag_at_organic(liquid_plant, item, 14);
      return flag_at_organic(liquid_misc, item, 16);
    case ITEM_TYPE_GLOB: {
      const int32_t k = glob_list(item);
      return flag_at_organic(k == 34 ? glob_pressed : k == 33 ? glob_paste : glob, item, k);
    }
    case ITEM_TYPE_EGG: return flag_at_organic(egg, item, 3);
    case ITEM_TYPE_BARREL: return false;
    case ITEM_TYPE_BUCKET: case ITEM_TYPE_BAG: return !holds_something(item) || all_contents();
    case ITEM_TYPE_TOOL:
      // An empty food storage tool is left to the furniture category, where entry 29 covers it; a
      // filled one is judged by its contents further down.
      if (tool_has_use(item, ITEM_TOOL_USE_FOOD_STORAGE) && !holds_something(item)) return false;
      // Carts and barrows are refused even when loaded, so food inside them does not bring them
      // into a food store.
      if (tool_has_use(item, ITEM_TOOL_USE_TRACK_CART) || tool_has_use(item, ITEM_TOOL_USE_HEAVY_OBJECT_HAULING))
        return false;
      return !holds_something(item) || all_contents();
    default:
      // Kinds without a list of their own pass, so a content item that is not food does not keep
      // its container out.
      return true;
  }
}

bool stockpile_settingsst::furniturest::furniture_accept(const itemst &item) const
{
  if (!quality_test(item, quality)) return false;
  // A bag holding sand is settled by entry 33 alone and skips the material checks below, though
  // the quality test above has already applied. A bag filled with anything else goes on as an
  // ordinary bag, entry 24.
  if (item.get_type() == ITEM_TYPE_BAG && holds_something(item)) {
    bool sand = false;
    for_each_content_item(item, [&](const itemst &c) {
      sand = sand || (c.get_type() == ITEM_TYPE_POWDER_MISC && c.is_sand());
    });
    if (sand) return stockpile_flag_at(type, 33);
  }
  if (item.get_type() == ITEM_TYPE_TOOL) {
    const bool storage = tool_has_use(item, ITEM_TOOL_USE_FOOD_STORAGE);
    const bool barrow = tool_has_use(item, ITEM_TOOL_USE_HEAVY_OBJECT_HAULING);
    const bool cart = tool_has_use(item, ITEM_TOOL_USE_TRACK_CART);
    // A tool with several of these uses needs only one of the matching entries ticked. Entry 32 is
    // for tools with none of the three, so it does not let a cart in.
    if (storage || barrow || cart) {
      if (!((storage && stockpile_flag_at(type, 29)) || (barrow && stockpile_flag_at(type, 31)) ||
            (cart && stockpile_flag_at(type, 30))))
        return false;
    } else if (!stockpile_flag_at(type, 32)) {
      return false;
    }
  } else if (!stockpile_flag_at(type, stockpile_furniture_kind(item.get_type()))) {
    return false;
  }
  const int16_t mt = item.get_mat_type();
  const int32_t mi = item.get_mat_index();
  // Material type 0 is looked up by its index in mats and must be a metal or a stone; it never
  // falls back to the other materials. Other types are matched by entry below.
  if (mt == 0) {
    if (!mat_flag(mt, mi, MATERIAL_FLAG_IS_METAL) && !mat_flag(mt, mi, MATERIAL_FLAG_IS_STONE)) return false;
    return stockpile_flag_at(mats, mi);
  }
  // Bounded twice, by the length of the list and by the number of entries furniture has, so that
  // entries beyond the furniture set are ignored even in a longer list.
  for (int32_t e = 0; e < (int32_t)other_mats.size() && e < STOCKPILE_FURNITURE_OTHER_MATS; ++e)
    if (other_mats[(size_t)e] && other_mat_matches_goods(e, mt, mi)) return true;
  return false;
}

bool stockpile_settingsst::ammost::ammo_accept(const itemst &item) const
{
  if (!quality_test(item, quality)) return false;
  // Siege ammunition and ballista arrowheads come through here as well. If refused, they get a
  // second chance as furniture, under entries 25 and 27.
  if (!stockpile_flag_at(type, item.get_subtype())) return false;
  const int16_t mt = item.get_mat_type();
  const int32_t mi = item.get_mat_index();
  // Metal is settled by mats alone; anything else, including type 0 that is not metal, can only
  // pass as wood or bone.
  if (mt == 0 && mat_flag(mt, mi, MATERIAL_FLAG_IS_METAL)) return stockpile_flag_at(mats, mi);
  if (stockpile_flag_at(other_mats, 0) && mat_flag(mt, mi, MATERIAL_FLAG_WOOD)) return true;
  if (stockpile_flag_at(other_mats, 1) && mat_flag(mt, mi, MATERIAL_FLAG_BONE)) return true;
  return false;
}

bool stockpile_settingsst::bars_blocksst::bars_blocks_accept(const itemst &item) const
{
  const int16_t mt = item.get_mat_type();
  const int32_t mi = item.get_mat_index();
  if (item.get_type() == ITEM_TYPE_BAR) {
    if (mt != 0) {
      // Entries 0 to 3 stand for material types 7 to 10, so entry 2 matches type 9. Entry 4 is
      // soap, recognised by its flag because it has no fixed type here.
      for (int32_t e = 0; e < 4; ++e)
        if (stockpile_flag_at(bars_other_mats, e) && mt == 7 + e) return true;
      return stockpile_flag_at(bars_other_mats, 4) && mat_flag(mt, mi, MATERIAL_FLAG_SOAP);
    }
    return mat_flag(mt, mi, MATERIAL_FLAG_IS_METAL) && stockpile_flag_at(bars_mats, mi);
  }
  if (item.get_type() == ITEM_TYPE_BLOCKS) {
    if (mt != 0) {
      if (stockpile_flag_at(blocks_other_mats, 3) && mat_flag(mt, mi, MATERIAL_FLAG_WOOD)) return true;
      // Entries 0 to 2 stand for material types 3 to 5, a different numbering from the one for
      // bars.
      for (int32_t e = 0; e < 3; ++e)
        if (stockpile_flag_at(blocks_other_mats, e) && mt == 3 + e) return true;
      return false;
    }
    return (mat_flag(mt, mi, MATERIAL_FLAG_IS_METAL) || mat_flag(mt, mi, MATERIAL_FLAG_IS_STONE)) &&
           stockpile_flag_at(blocks_mats, mi);
  }
  // Not reached from accepts_item, since storage_class sends only bars and blocks here.
  return true;
}

bool stockpile_settingsst::finished_goodsst::finished_goods_accept(const itemst &item) const
{
  if (!dyed_test(item, dyed, undyed) || !color_test(item, color) || !quality_test(item, quality)) return false;
  // This list is indexed by item type and not by subtype. Clothing without an armor level arrives
  // here too, so its item types need entries as well.
  if (!stockpile_flag_at(type, item.get_type())) return false;
  const int16_t mt = item.get_mat_type();
  const int32_t mi = item.get_mat_index();
  // Gems are allowed beside metal and stone, which sets this apart from the furniture rule. Type 0
  // is settled here and never tried against the other materials.
  if (mt == 0)
    return (mat_flag(mt, mi, MATERIAL_FLAG_IS_METAL) || mat_flag(mt, mi, MATERIAL_FLAG_IS_STONE) ||
            mat_flag(mt, mi, MATERIAL_FLAG_IS_GEM)) &&
           stockpile_flag_at(mats, mi);
  return any_goods_other_mat(other_mats, mt, mi);
}

bool stockpile_settingsst::clothst::cloth_accept(const itemst &item) const
{
  if (!dyed_test(item, dyed, undyed)) return false;
  const bool thread = item.get_type() == ITEM_TYPE_THREAD;
  if (!thread && item.get_type() != ITEM_TYPE_CLOTH) return true;
  if (!color_test(item, color)) return false;
  // The same item is looked up in four organic lists in turn, plant, silk, yarn and metal, and one
  // ticked position is enough. Thread and cloth share the list numbers but have separate ticks.
  return flag_at_organic(thread ? thread_plant : cloth_plant, item, 19) ||
         flag_at_organic(thread ? thread_silk : cloth_silk, item, 18) ||
         flag_at_organic(thread ? thread_yarn : cloth_yarn, item, 35) ||
         flag_at_organic(thread ? thread_metal : cloth_metal, item, 36);
}

bool stockpile_settingsst::weaponsst::weapons_accept(const itemst &item) const
{
  if (!quality_test(item, quality) || !usable_test(item, usable, unusable)) return false;
  if (item.get_type() == ITEM_TYPE_WEAPON && !stockpile_flag_at(weapon_type, item.get_subtype())) return false;
  if (item.get_type() == ITEM_TYPE_TRAPCOMP && !stockpile_flag_at(trapcomp_type, item.get_subtype())) return false;
  const int16_t mt = item.get_mat_type();
  const int32_t mi = item.get_mat_index();
  // Type 0 that is neither metal nor stone goes on to the other materials, unlike in armor_accept,
  // where type 0 must be metal and is settled at once.
  if (mt == 0 && (mat_flag(mt, mi, MATERIAL_FLAG_IS_METAL) || mat_flag(mt, mi, MATERIAL_FLAG_IS_STONE)))
    return stockpile_flag_at(mats, mi);
  return any_gear_other_mat(other_mats, mt, mi);
}

bool stockpile_settingsst::armorst::armor_accept(const itemst &item) const
{
  if (!dyed_test(item, dyed, undyed) || !color_test(item, color) || !quality_test(item, quality) ||
      !usable_test(item, usable, unusable))
    return false;
  // Chooses the subtype list for the body part. The six kinds that storage_class can send here
  // each have one; for another kind parts stays null and the subtype goes unchecked.
  const stockpile_flag_list *parts = nullptr;
  switch (item.get_type()) {
    case ITEM_TYPE_ARMOR: parts = &body; break;
    case ITEM_TYPE_HELM: parts = &head; break;
    case ITEM_TYPE_SHOES: parts = &feet; break;
    case ITEM_TYPE_GLOVES: parts = &hands; break;
    case ITEM_TYPE_PANTS: parts = &legs; break;
    case ITEM_TYPE_SHIELD: parts = &shield; break;
    default: break;
  }
  if (parts && !stockpile_flag_at(*parts, item.get_subtype())) return false;
  const int16_t mt = item.get_mat_type();
  const int32_t mi = item.get_mat_index();
  if (mt == 0) return mat_flag(mt, mi, MATERIAL_FLAG_IS_METAL) && stockpile_flag_at(mats, mi);
  return any_gear_other_mat(other_mats, mt, mi);
}

bool stockpile_settingsst::refusest::refuse_accept(const itemst &item) const
{
  const int16_t type = item.get_type();
  const int32_t r = item.get_race();
  // Null for items without a body composition. The corpse branch below tests for that before
  // reading the flags or the amounts.
  const auto *body = dynamic_cast<const item_body_componentst *>(&item);
  const bool corpse_kind = type == ITEM_TYPE_CORPSE || type == ITEM_TYPE_CORPSEPIECE;
  auto corpse_list = [&]() {
    return stockpile_flag_at(type == ITEM_TYPE_CORPSE ? corpses : body_parts, r);
  };
  if (corpse_kind) {
    // The corpse lists are indexed by race, so a corpse without one is refused before any lookup.
    if (r < 0) return false;
    // Bits of the body's composition: made of several materials, and a lone
    // skull.
    constexpr uint32_t SEVERAL_MATERIALS = 0x1, LONE_SKULL = 0x1000;
    // The order of these tests matters, as the first that applies gives the final answer. A mixed
    // piece is judged as a whole corpse or body part, even if it also contains hide or bone.
    if (body && (body->corpse_flags & SEVERAL_MATERIALS)) return corpse_list();
    // Hide is told by its tanning product and sorted by the rotten flag, not by race; it comes
    // ahead of the skull and composition tests.
    if (mat_reaction_product(item.get_actual_mat_type(), item.get_actual_mat_index(), "TAN_MAT"))
      return (item.flags & ITEM_FLAG_ROTTEN) ? rotten_raw_hide : fresh_raw_hide;
    if (body && (body->corpse_flags & LONE_SKULL)) return stockpile_flag_at(skulls, r);
    if (body) {
      // Amount slots of the body's composition: bone, shell, tooth, horn and
      // hair (its strands).
      constexpr int32_t BONE = 3, SHELL = 4, TOOTH = 7, HORN = 8, HAIR = 10;
      const std::pair<int32_t, const stockpile_flag_list *> parts[] = {
          {BONE, &bones}, {SHELL, &shells}, {TOOTH, &teeth}, {HORN, &horns}};
      bool any = false;
      // Any one ticked part accepts the piece. Parts that are present but unticked are remembered
      // in any, so that the piece is not passed on to the general corpse list.
      for (const auto &[slot, list] : parts)
        if (body->material_amount[slot] > 0) {
          any = true;
          if (stockpile_flag_at(*list, r)) return true;
        }
      // Reached only when none of the four parts above was accepted, and it overrides any: a piece
      // with bone 2 and hair 1 in a store with bones unticked is accepted if hair is ticked for
      // the race.
      if (body->material_amount[HAIR] > 0) return stockpile_flag_at(hair, r);
      if (any) return false;
    }
    // Left for pieces with no composition or with none of the five amounts.
    return corpse_list();
  }
  // The member list is named through this because the local type, the item's kind and the index
  // used here, hides it.
  return stockpile_flag_at(this->type, type);
}

// Sets reason to -1 only when the item passed the organic gate and every category turned it down.
// A refusal at the gate, or an accepted item that is already_here, returns false with reason still
// 0, so the return value alone does not tell these cases apart.
bool stockpile_settingsst::accepts_item(const itemst &item, int32_t &reason, bool already_here) const
{
  reason = 0;
  const bool accepted = [&]() -> bool {
    // Applies before any category, so a store that shuts out organic goods takes no wood or food
    // however those are ticked.
    if (!(item_is_organic(item) ? allow_organic : allow_inorganic)) return false;
    const int16_t type = item.get_type();
    const int16_t mt = item.get_mat_type();
    const int32_t mi = item.get_mat_index();
    // A refusal breaks out of the switch and does not end the search, so the item can still be
    // taken by a category further down. The categories in the switch look at no standing order;
    // those after it each need theirs.
    switch (storage_class(item)) {
      case STORAGE_WEAPONS:
        if ((flags & STOCKPILE_CATEGORY_WEAPONS) && weapons.weapons_accept(item)) return true;
        break;
      case STORAGE_ARMOR:
        if ((flags & STOCKPILE_CATEGORY_ARMOR) && armor.armor_accept(item)) return true;
        break;
      case STORAGE_AMMO:
        if ((flags & STOCKPILE_CATEGORY_AMMO) && ammo.ammo_accept(item)) return true;
        break;
      case STORAGE_COINS:
        if ((flags & STOCKPILE_CATEGORY_COINS) && mt == 0 && stockpile_flag_at(coins.mats, mi)) return true;
        break;
      case STORAGE_BARS_BLOCKS:
        if ((flags & STOCKPILE_CATEGORY_BARS_BLOCKS) && bars_blocks.bars_blocks_accept(item)) return true;
        break;
      case STORAGE_GEMS:
        if (flags & STOCKPILE_CATEGORY_GEMS) {
          const bool cut = type == ITEM_TYPE_SMALLGEM;
          if (type != ITEM_TYPE_SMALLGEM && type != ITEM_TYPE_ROUGH) return true;
          // The two pairs of lists are indexed differently: other materials by material type, and
          // type 0 by material index.
          if (mt != 0 ? stockpile_flag_at(cut ? gems.cut_other_mats : gems.rough_other_mats, mt)
                      : stockpile_flag_at(cut ? gems.cut_mats : gems.rough_mats, mi))
            return true;
        }
        break;
      case STORAGE_FINISHED_GOODS:
        if ((flags & STOCKPILE_CATEGORY_FINISHED_GOODS) && finished_goods.finished_goods_accept(item)) return true;
        break;
      case STORAGE_LEATHER:
        if ((flags & STOCKPILE_CATEGORY_LEATHER) && dyed_test(item, leather.dyed, leather.undyed) &&
            color_test(item, leather.color) && flag_at_organic(leather.mats, item, 17))
          return true;
        break;
      case STORAGE_CLOTH:
        if ((flags & STOCKPILE_CATEGORY_CLOTH) && cloth.cloth_accept(item)) return true;
        break;
      case STORAGE_SHEETS:
        if (flags & STOCKPILE_CATEGORY_SHEETS) {
          if (type != ITEM_TYPE_SHEET) return true;
          if (flag_at_organic(sheet.paper, item, 37) || flag_at_organic(sheet.parchment, item, 38)) return true;
        }
        break;
      case STORAGE_NONE:
        break;
    }
    // The index is checked for being negative before it is used as a position in the list; stone
    // below does the same.
    if (type == ITEM_TYPE_WOOD && (flags & STOCKPILE_CATEGORY_WOOD) && standingorder_gatherwood && mi >= 0 &&
        stockpile_flag_at(wood.mats, mi))
      return true;
    if (type == ITEM_TYPE_BOULDER && (flags & STOCKPILE_CATEGORY_STONE) && standingorder_gatherstone && mi >= 0 &&
        stockpile_flag_at(stone.mats, mi))
      return true;
    if (item_is_refuse(item) && (flags & STOCKPILE_CATEGORY_REFUSE) && standingorder_gatherrefuse) {
      bool allowed = is_indoors(item);
      // Refuse lying indoors needs only the general gather order. Outside, a second order is
      // needed, and for ITEM_TYPE_REMAINS a third one for vermin as well.
      if (!allowed)
        allowed = standingorder_gatherrefuse_outside &&
                  (type != ITEM_TYPE_REMAINS || standingorder_gatherrefuse_outside_vermin);
      if (allowed && refuse.refuse_accept(item)) return true;
    }
    // Independent of the refuse test above: remains of a citizen that the refuse settings turned
    // down can still be taken here by race.
    if ((item.flags & ITEM_FLAG_CITIZEN_REMAINS) && (flags & STOCKPILE_CATEGORY_CORPSES) &&
        standingorder_gatherbodies && item.get_race() >= 0 && stockpile_flag_at(corpses.corpses, item.get_race()))
      return true;
    if ((type == ITEM_TYPE_CAGE || type == ITEM_TYPE_ANIMALTRAP) && (flags & STOCKPILE_CATEGORY_ANIMALS) &&
        standingorder_gatheranimals && animals.animals_accept(item))
      return true;
    // Wider than is_food_storable: drinks, liquids and any filled bucket or tool are tried too,
    // leaving food_accept to look inside. An empty bucket does not qualify and is left to
    // furniture.
    const bool food_candidate = is_food_storable(item, true) || type == ITEM_TYPE_DRINK ||
                                type == ITEM_TYPE_LIQUID_MISC ||
                                ((type == ITEM_TYPE_BUCKET || type == ITEM_TYPE_TOOL) && holds_something(item));
    if (food_candidate && (flags & STOCKPILE_CATEGORY_FOOD) && standingorder_gatherfood && food.food_accept(item))
      return true;
    // Barrels and tools qualify here by being empty, which keeps filled ones from entering by this
    // clause. Siege ammunition is listed by name so that it is tried here after failing as
    // ammunition.
    const bool furniture_candidate =
        item.is_furniture(true) || (type == ITEM_TYPE_BARREL && !holds_something(item)) ||
        (type == ITEM_TYPE_TOOL && !holds_something(item) && storage_class(item) == STORAGE_NONE) ||
        type == ITEM_TYPE_SIEGEAMMO || type == ITEM_TYPE_BALLISTAARROWHEAD;
    if (furniture_candidate && (flags & STOCKPILE_CATEGORY_FURNITURE) && standingorder_gatherfurniture &&
        furniture.furniture_accept(item))
      return true;
    reason = -1;
    return false;
  }();
  // An accepted item that is already in place gives false, so a true result means that it belongs
  // here and is not here yet.
  return accepted && !already_here;
}

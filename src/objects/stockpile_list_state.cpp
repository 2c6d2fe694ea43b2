// The all/some/none state of each list of the stockpile settings as the
// settings screens show it, and the two whole-record questions built on it.

#include <functional>

#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "objects/stockpile_settings.h"
#include "world/world.h"

namespace {

using entry_test = std::function<bool(int32_t)>;

// Walks the counted entries: 0 none on, 1 some, 2 all.
int32_t state_of(const stockpile_flag_list &list, const entry_test &counted)
{
  // Both marks are gathered only from entries that pass the test, so an ignored entry can't turn
  // "all" into "some". With flags 1, 0, 1 and a test that rejects index 1 the result is 2; with no
  // test it is 1.
  bool any_on = false, any_off = false;
  for (int32_t i = 0; i < (int32_t)list.size(); ++i) {
    // A null test counts every entry. The check for it has to come first, because calling an empty
    // std::function throws.
    if (counted && !counted(i)) continue;
    (list[(size_t)i] ? any_on : any_off) = true;
  }
  // An empty list, or one where no entry is counted, ends here as 0. Testing any_off first would
  // report it as 2, and accepts_everything() would then take a missing list for a full one.
  if (!any_on) return 0;
  return any_off ? 1 : 2;
}

// Copies the fixed array of quality flags into a flag list so that the bands go through the same
// walk as the other lists.
int32_t bands_state(const bool (&bands)[STOCKPILE_QUALITY_LEVELS])
{
  const stockpile_flag_list list(std::begin(bands), std::end(bands));
  return state_of(list, nullptr);
}

// An entry counts only while it lies inside use list k and has a material there; a mat_type of -1
// marks a slot that is skipped. Neither k nor a negative i is checked: k comes from the constants
// in this file, and state_of() starts at 0.
bool organic_counted(int32_t k, int32_t i)
{
  const material_use_listst &list = world.raws.material_registry.use_lists[k];
  return i < list.size() && list.mat_type[(size_t)i] != -1;
}

// Binds the use list number by value, since the returned test runs after this function has ended.
entry_test organic(int32_t k)
{
  return [k](int32_t i) { return organic_counted(k, i); };
}

// Unlike the material tests, an index past the end of the creature raws still counts. Only
// creatures that exist can be ruled out, by carrying one of the five flags below.
bool creature_counted(int32_t i)
{
  const auto &creatures = world.raws.creatures.creatures;
  if (i >= (int32_t)creatures.size()) return true;
  const flagarrayst &f = creatures[(size_t)i]->flags;
  for (int32_t flag : {CREATURE_RAW_FLAG_EQUIPMENT_WAGON, CREATURE_RAW_FLAG_HAS_ANY_FEATURE_BEAST,
                       CREATURE_RAW_FLAG_HAS_ANY_TITAN, CREATURE_RAW_FLAG_HAS_ANY_DEMON,
                       CREATURE_RAW_FLAG_HAS_ANY_NIGHT_CREATURE})
    if (f.is_set(flag)) return false;
  return true;
}

// Gives null for an index outside the inorganic raws, so a flag list longer than the raws can be
// walked without reading past them.
const inorganic_rawst *inorganic(int32_t i)
{
  const auto &list = world.raws.inorganics.inorganics;
  return i >= 0 && i < (int32_t)list.size() ? list[(size_t)i] : nullptr;
}

// Turns a rule about a raw into a test on an index. The rule is copied into the lambda because it
// must outlive this call, and it is reached only when the raw exists, so the rules can take a
// reference.
entry_test inorganic_with(std::function<bool(const inorganic_rawst &)> rule)
{
  return [rule](int32_t i) {
    const inorganic_rawst *raw = inorganic(i);
    return raw && rule(*raw);
  };
}

// Reads the flags of the raw's material. The raw has flags of its own as well, which is_soil()
// reads; the two sets take different constants and must not be mixed.
bool mat(const inorganic_rawst &raw, int32_t flag) { return raw.material.flags.is_set(flag); }
entry_test inorganic_with_material(int32_t flag)
{
  return inorganic_with([flag](const inorganic_rawst &raw) { return mat(raw, flag); });
}

bool is_soil(const inorganic_rawst &raw)
{
  return raw.flags.is_set(INORGANIC_SOIL) || raw.flags.is_set(INORGANIC_SOIL_OCEAN) ||
         raw.flags.is_set(INORGANIC_SOIL_SAND);
}

// Looks for an exact match among the material's reaction product classes; a material with no
// classes gives false.
bool fires_to_something(const inorganic_rawst &raw)
{
  for (const std::string &id : raw.material.reaction_product_class)
    if (id == "FIRED_MAT") return true;
  return false;
}

// The common condition of the first three stone lists, cases 40 to 42. The fourth, case 43, asks
// for the stone flag to be absent, so it shares no entry with them.
bool stockpile_stone(const inorganic_rawst &raw)
{
  return mat(raw, MATERIAL_FLAG_IS_STONE) && !mat(raw, MATERIAL_FLAG_NO_STONE_STOCKPILE);
}
bool has_ore(const inorganic_rawst &raw) { return !raw.smelt_inorganic.index.empty(); }
bool has_economic_use(const inorganic_rawst &raw) { return !raw.involved_reaction.empty(); }

const plant_rawst *plant(int32_t i)
{
  const auto &list = world.raws.plants.plants;
  return i >= 0 && i < (int32_t)list.size() ? list[(size_t)i] : nullptr;
}

// The plants list counts plant materials of plants that are neither trees
// nor grasses.
bool shrub_counted(int32_t i)
{
  // This must come first: it keeps the index inside use list 4, which is then read directly.
  if (!organic_counted(4, i)) return false;
  const material_use_listst &list = world.raws.material_registry.use_lists[4];
  const int16_t type = list.mat_type[(size_t)i];
  // Both ends belong to the range, so 419 and 618 pass and 418 and 619 don't. Only past this check
  // is mat_index used as an index into the plant raws.
  if (type < 419 || type > 618) return false;
  const plant_rawst *p = plant(list.mat_index[(size_t)i]);
  // A plant material whose plant can't be found still counts; the wood list, in contrast, drops an
  // entry without a plant.
  if (!p) return true;
  return !p->flags.is_set(PLANT_TREE) && !p->flags.is_set(PLANT_GRASS);
}

bool refuse_type_counted(int32_t i)
{
  // Everything from 5 to 92 counts except the five types named here, so a new item type inside
  // that range is counted without a change to this line.
  return i >= 5 && i <= 92 && i != ITEM_TYPE_CORPSE && i != ITEM_TYPE_CORPSEPIECE && i != ITEM_TYPE_ROCK &&
         i != ITEM_TYPE_ORTHOPEDIC_CAST && i != ITEM_TYPE_BRANCH;
}

bool finished_goods_type_counted(int32_t i)
{
  // The opposite approach to the refuse types: a type counts only if it is named here, so a new
  // one stays out of the state until it is added.
  switch (i) {
    case ITEM_TYPE_CHAIN: case ITEM_TYPE_FLASK: case ITEM_TYPE_GOBLET: case ITEM_TYPE_INSTRUMENT: case ITEM_TYPE_TOY:
    case ITEM_TYPE_ARMOR: case ITEM_TYPE_SHOES: case ITEM_TYPE_HELM: case ITEM_TYPE_GLOVES: case ITEM_TYPE_FIGURINE:
    case ITEM_TYPE_AMULET: case ITEM_TYPE_SCEPTER: case ITEM_TYPE_CROWN: case ITEM_TYPE_RING: case ITEM_TYPE_EARRING:
    case ITEM_TYPE_BRACELET: case ITEM_TYPE_GEM: case ITEM_TYPE_TOTEM: case ITEM_TYPE_PANTS: case ITEM_TYPE_BACKPACK:
    case ITEM_TYPE_QUIVER: case ITEM_TYPE_SPLINT: case ITEM_TYPE_CRUTCH: case ITEM_TYPE_TOOL: case ITEM_TYPE_BOOK:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The ids have gaps, such as 1, 21 and 29, which fall to the default and give 0. A caller
// therefore can't tell an unknown id from a list with nothing on. The ids are also repeated in
// accepts_everything(), so a new list has to be considered there too.
int32_t stockpile_settingsst::get_list_state(int32_t id) const
{
  const foodst &f = food;
  switch (id) {
    case 0: return state_of(animals.animals, creature_counted);
    case 2: return state_of(f.meat, organic(0));
    case 3: return state_of(f.fish, organic(1));
    case 4: return state_of(f.unprepared_fish, organic(2));
    case 5: return state_of(f.egg, organic(3));
    // Uses the stricter shrub test, which applies the check on use list 4 itself and then drops
    // trees and grasses.
    case 6: return state_of(f.plants, shrub_counted);
    case 7: return state_of(f.drink_plant, organic(5));
    case 8: return state_of(f.drink_animal, organic(6));
    case 9: return state_of(f.cheese_plant, organic(7));
    case 10: return state_of(f.cheese_animal, organic(8));
    case 11: return state_of(f.seeds, organic(9));
    case 12: return state_of(f.leaves, organic(10));
    case 13: return state_of(f.powder_plant, organic(11));
    case 14: return state_of(f.powder_creature, organic(12));
    case 15: return state_of(f.glob, organic(13));
    // The use list number jumps to 33 and 34 here and returns to 14 in case 18. These numbers must
    // agree with the ones enable_categories() sizes the food lists by, or the flags would be
    // tested against the wrong materials.
    case 16: return state_of(f.glob_paste, organic(33));
    case 17: return state_of(f.glob_pressed, organic(34));
    case 18: return state_of(f.liquid_plant, organic(14));
    case 19: return state_of(f.liquid_animal, organic(15));
    case 20: return state_of(f.liquid_misc, organic(16));
    case 22: return state_of(furniture.type, nullptr);
    // One flag list serves two screen lists here, split by material. An entry that is neither
    // stone nor metal affects neither state.
    case 23: return state_of(furniture.mats, inorganic_with_material(MATERIAL_FLAG_IS_STONE));
    case 24: return state_of(furniture.mats, inorganic_with_material(MATERIAL_FLAG_IS_METAL));
    case 25: return state_of(furniture.other_mats, nullptr);
    case 26: return bands_state(furniture.quality.quality_core);
    case 27: return bands_state(furniture.quality.quality_total);
    case 28: return state_of(corpses.corpses, creature_counted);
    case 30: {
      // The two raw hide options count as two more entries.
      stockpile_flag_list list;
      // The filter is applied while copying, because the hide options added afterwards have no
      // item type index that a test could judge.
      for (int32_t i = 0; i < (int32_t)refuse.type.size(); ++i)
        if (refuse_type_counted(i)) list.push_back(refuse.type[(size_t)i]);
      // Must stay ahead of the hide options. clear_categories() empties refuse.type but leaves
      // both options as they were, so with both on the list would be 1, 1 and a cleared category
      // would show as 2.
      if (list.empty()) return 0;
      list.push_back(refuse.fresh_raw_hide);
      list.push_back(refuse.rotten_raw_hide);
      return state_of(list, nullptr);
    }
    case 31: return state_of(refuse.corpses, creature_counted);
    case 32: return state_of(refuse.body_parts, creature_counted);
    case 33: return state_of(refuse.skulls, creature_counted);
    case 34: return state_of(refuse.bones, creature_counted);
    case 35: return state_of(refuse.shells, creature_counted);
    case 36: return state_of(refuse.teeth, creature_counted);
    case 37: return state_of(refuse.horns, creature_counted);
    case 38: return state_of(refuse.hair, creature_counted);
    case 40:
      // Cases 40 to 42 divide the same stones without overlap: ore first, then economic use
      // without ore, then neither. A stone with both an ore and a reaction is counted here only.
      return state_of(stone.mats, inorganic_with([](const inorganic_rawst &r) { return stockpile_stone(r) && has_ore(r); }));
    case 41:
      return state_of(stone.mats, inorganic_with([](const inorganic_rawst &r) {
                        return stockpile_stone(r) && !has_ore(r) && has_economic_use(r);
                      }));
    case 42:
      // Stone that is soil and can also be fired is kept out of this list, though soil that can't
      // be fired stays in.
      return state_of(stone.mats, inorganic_with([](const inorganic_rawst &r) {
                        return stockpile_stone(r) && !(is_soil(r) && fires_to_something(r)) && !has_ore(r) &&
                               !has_economic_use(r);
                      }));
    case 43:
      return state_of(stone.mats, inorganic_with([](const inorganic_rawst &r) {
                        return !mat(r, MATERIAL_FLAG_IS_STONE) && !mat(r, MATERIAL_FLAG_NO_STONE_STOCKPILE) &&
                               is_soil(r) && fires_to_something(r);
                      }));
    case 45: return state_of(ammo.type, nullptr);
    case 46: return state_of(ammo.other_mats, nullptr);
    case 47: return state_of(ammo.mats, inorganic_with_material(MATERIAL_FLAG_IS_METAL));
    case 48: return bands_state(ammo.quality.quality_core);
    case 49: return bands_state(ammo.quality.quality_total);
    // No material rule applies: whatever has an inorganic raw counts.
    case 50: return state_of(coins.mats, [](int32_t i) { return inorganic(i) != nullptr; });
    case 52: return state_of(bars_blocks.bars_mats, inorganic_with_material(MATERIAL_FLAG_IS_METAL));
    case 53: return state_of(bars_blocks.bars_other_mats, nullptr);
    case 54: return state_of(bars_blocks.blocks_mats, inorganic_with_material(MATERIAL_FLAG_IS_STONE));
    case 55: return state_of(bars_blocks.blocks_mats, inorganic_with_material(MATERIAL_FLAG_IS_METAL));
    case 56: return state_of(bars_blocks.blocks_other_mats, nullptr);
    // Only entries 3, 4 and 5 count. enable_categories() makes this list 659 long, so the other
    // 656 flags have no effect on the state.
    case 58: return state_of(gems.rough_other_mats, [](int32_t i) { return i >= 3 && i <= 5; });
    case 59: return state_of(gems.cut_other_mats, [](int32_t i) { return i >= 3 && i <= 5; });
    case 60: return state_of(gems.rough_mats, inorganic_with_material(MATERIAL_FLAG_IS_GEM));
    case 61: return state_of(gems.cut_mats, inorganic_with_material(MATERIAL_FLAG_IS_GEM));
    case 62:
      // Shares cut_mats with case 61. Shutting out gems keeps a material flagged both gem and
      // stone from being counted in both lists.
      return state_of(gems.cut_mats, inorganic_with([](const inorganic_rawst &r) {
                        return !mat(r, MATERIAL_FLAG_IS_GEM) && mat(r, MATERIAL_FLAG_IS_STONE);
                      }));
    case 64: return state_of(finished_goods.type, finished_goods_type_counted);
    case 65: return state_of(finished_goods.mats, inorganic_with_material(MATERIAL_FLAG_IS_STONE));
    case 66: return state_of(finished_goods.mats, inorganic_with_material(MATERIAL_FLAG_IS_METAL));
    case 67: return state_of(finished_goods.mats, inorganic_with_material(MATERIAL_FLAG_IS_GEM));
    case 68: return state_of(finished_goods.other_mats, nullptr);
    case 69: return bands_state(finished_goods.quality.quality_core);
    case 70: return bands_state(finished_goods.quality.quality_total);
    case 71: return state_of(finished_goods.color, nullptr);
    case 73: return state_of(leather.mats, organic(17));
    case 74: return state_of(leather.color, nullptr);
    case 76: return state_of(cloth.thread_silk, nullptr);
    case 77: return state_of(cloth.thread_plant, nullptr);
    case 78: return state_of(cloth.thread_yarn, nullptr);
    case 79: return state_of(cloth.thread_metal, nullptr);
    case 80: return state_of(cloth.cloth_silk, nullptr);
    case 81: return state_of(cloth.cloth_plant, nullptr);
    case 82: return state_of(cloth.cloth_yarn, nullptr);
    case 83: return state_of(cloth.cloth_metal, nullptr);
    case 84: return state_of(cloth.color, nullptr);
    case 85:
      // The wood flags have one entry per plant of any kind, and enabling the category sets them
      // all; only the trees decide the state.
      return state_of(wood.mats, [](int32_t i) {
        const plant_rawst *p = plant(i);
        return p && p->flags.is_set(PLANT_TREE);
      });
    case 87: return state_of(weapons.weapon_type, nullptr);
    case 88: return state_of(weapons.trapcomp_type, nullptr);
    case 89: return state_of(weapons.mats, inorganic_with_material(MATERIAL_FLAG_IS_METAL));
    case 90: return state_of(weapons.mats, inorganic_with_material(MATERIAL_FLAG_IS_STONE));
    case 91: return state_of(weapons.other_mats, nullptr);
    case 92: return bands_state(weapons.quality.quality_core);
    case 93: return bands_state(weapons.quality.quality_total);
    case 95: return state_of(armor.body, nullptr);
    case 96: return state_of(armor.head, nullptr);
    case 97: return state_of(armor.feet, nullptr);
    case 98: return state_of(armor.hands, nullptr);
    case 99: return state_of(armor.legs, nullptr);
    case 100: return state_of(armor.shield, nullptr);
    case 101: return state_of(armor.mats, inorganic_with_material(MATERIAL_FLAG_IS_METAL));
    case 102: return state_of(armor.other_mats, nullptr);
    case 103: return bands_state(armor.quality.quality_core);
    case 104: return bands_state(armor.quality.quality_total);
    case 105: return state_of(armor.color, nullptr);
    case 107: return state_of(sheet.paper, nullptr);
    case 108: return state_of(sheet.parchment, nullptr);
    default: return 0;
  }
}

bool stockpile_settingsst::accepts_everything() const
{
  // Corpses and refuse are neither required nor forbidden: their bits are masked out here and
  // their lists, 28 and 30 to 38, are not asked about below.
  const uint32_t needed = STOCKPILE_CATEGORY_ALL & ~(STOCKPILE_CATEGORY_CORPSES | STOCKPILE_CATEGORY_REFUSE);
  if ((flags & needed) != needed) return false;
  // These switches stand outside the flag lists, so no list state would reveal that one is off.
  for (bool option : {allow_organic, allow_inorganic, food.prepared_meals, animals.empty_cages, animals.empty_traps,
                      weapons.usable, weapons.unusable, armor.usable, armor.unusable})
    if (!option) return false;
  // Each of these must be exactly 2. A list with nothing to count gives 0 and makes the whole
  // answer false. Ids 9 and 14 are left out on purpose of the separate checks below.
  static const int32_t all_on[] = {2,  3,  4,  5,  6,  7,  8,  10, 11,  12,  13,  15,  16,  17,  18,  19,  20,  22,
                                   23, 24, 25, 26, 27, 40, 41, 42, 43,  45,  46,  47,  48,  49,  52,  53,  54,  55,
                                   56, 58, 59, 60, 61, 62, 64, 65, 66,  67,  68,  69,  70,  71,  73,  74,  76,  77,
                                   78, 79, 80, 81, 82, 83, 84, 87, 88,  89,  90,  91,  92,  93,  95,  96,  97,  98,
                                   99, 100, 101, 102, 103, 104, 105, 107, 108, 0, 50, 85};
  for (int32_t id : all_on)
    if (get_list_state(id) != 2) return false;
  // These two lists may be empty, in which case they are skipped, as their state of 0 would
  // otherwise fail the record. Once they have entries they must be fully on like the rest.
  if (!food.cheese_plant.empty() && get_list_state(9) != 2) return false;
  if (!food.powder_creature.empty() && get_list_state(14) != 2) return false;
  return true;
}

bool stockpile_settingsst::is_custom() const
{
  // Counts the 17 category bits, 0 to 16. With no category or just one the record isn't custom,
  // whatever its lists hold.
  int32_t categories = 0;
  for (int32_t bit = 0; bit < 17; ++bit)
    if (flags & (1u << bit)) ++categories;
  // The cheap count comes first, so the walk over the lists runs only for two categories or more.
  // Food and wood alone give 2 and fail accepts_everything(), hence true.
  return categories >= 2 && !accepts_everything();
}

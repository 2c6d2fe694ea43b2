/*
 * Decides whether an item belongs to one numbered goods category. The item's type, subtype and
 * material are bundled into a small value, and a switch applies the rule of the category asked
 * about. Plain categories compare the item type alone, while others look up the material, plant or
 * weapon definition in the global world raws, so those must be loaded first. The categories
 * overlap: a powder of sand meets both 27 and 49, and a soil boulder can meet both 36 and 61. A
 * caller must therefore ask about each category separately and not stop at the first match.
 */
#include "defs/converters/goods_categories.h"

#include <algorithm>

#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Both ends belong to the range, so 419 and 618 are plant materials while 418 and 619 are not.
constexpr int16_t PLANT_MAT_FIRST = 419, PLANT_MAT_LAST = 618;
constexpr int16_t MAT_COAL = 7, MAT_POTASH = 8, MAT_PEARLASH = 10, MAT_LYE = 11;
constexpr int16_t SKILL_MINING = 0;

// A view of one item for the length of a single query. The pointers its methods return belong to
// the world raws and must not be freed or kept beyond them.
struct goodst {
  int16_t type, subtype, mat_type;
  int32_t mat_index;

  bool plant_material() const { return mat_type >= PLANT_MAT_FIRST && mat_type <= PLANT_MAT_LAST; }
  // The material is decoded afresh on each call; one that can't be decoded counts as lacking the
  // flag, so the category is refused.
  bool material_has(int32_t flag) const
  {
    const materialst *material = decode_material(world, mat_type, mat_index);
    return material && material->flags.is_set(flag);
  }
  // Only material type 0 uses the index as a position in the inorganic list. For other types the
  // same index means something else, so they give null even when the index would fit.
  const inorganic_rawst *inorganic() const
  {
    const auto &list = world.raws.inorganics.inorganics;
    if (mat_type != 0 || mat_index < 0 || size_t(mat_index) >= list.size()) return nullptr;
    return list[size_t(mat_index)];
  }
  bool inorganic_has(int32_t flag) const
  {
    const inorganic_rawst *raw = inorganic();
    return raw && raw->flags.is_set(flag);
  }
  // The plant of a plant material, or null.
  const plant_rawst *plant() const
  {
    const auto &list = world.raws.plants.plants;
    if (!plant_material() || mat_index < 0 || size_t(mat_index) >= list.size()) return nullptr;
    return list[size_t(mat_index)];
  }
  // The weapon definition of the subtype, or null.
  const itemdef_weaponst *weapon() const
  {
    const auto &list = world.raws.itemdefs.weapons;
    if (subtype < 0 || size_t(subtype) >= list.size()) return nullptr;
    // The cast is unchecked and relies on the weapons list holding nothing but weapon definitions.
    return static_cast<const itemdef_weaponst *>(list[size_t(subtype)]);
  }
  bool is(std::initializer_list<int16_t> types) const
  {
    return std::find(types.begin(), types.end(), type) != types.end();
  }
};

}  // namespace

// Reads the world but changes nothing. An index that fits no definition is tolerated and settled
// by each rule in its own way.
bool item_in_goods_category(int16_t category, int16_t item_type, int16_t item_subtype, int16_t mat_type,
                            int32_t mat_index)
{
  const goodst item{item_type, item_subtype, mat_type, mat_index};
  auto of = [&](int16_t type) { return item_type == type; };
  switch (category) {
  case 0: return of(ITEM_TYPE_SKIN_TANNED);
  case 1: return of(ITEM_TYPE_CLOTH) && item.plant_material();
  case 2: return of(ITEM_TYPE_CLOTH) && item.material_has(MATERIAL_FLAG_SILK);
  case 3:
    return item.is({ITEM_TYPE_FIGURINE, ITEM_TYPE_AMULET, ITEM_TYPE_SCEPTER, ITEM_TYPE_CROWN, ITEM_TYPE_RING,
                    ITEM_TYPE_EARRING, ITEM_TYPE_BRACELET, ITEM_TYPE_TOTEM});
  case 4: return of(ITEM_TYPE_WOOD);
  case 5: return of(ITEM_TYPE_BAR) && item.material_has(MATERIAL_FLAG_IS_METAL);
  case 6: return of(ITEM_TYPE_SMALLGEM);
  case 7: return of(ITEM_TYPE_GEM);
  // Only the material type is tested, so blocks of type 0 pass whatever their index.
  case 8: return of(ITEM_TYPE_BLOCKS) && mat_type == 0;
  case 9: return of(ITEM_TYPE_SEEDS);
  case 10: return of(ITEM_TYPE_ANVIL);
  case 11:
  case 12: {
    if (!of(ITEM_TYPE_WEAPON)) return false;
    const itemdef_weaponst *weapon = item.weapon();
    // A weapon whose subtype has no definition is accepted here for 11 and 12 alike, whereas 15
    // requires a definition.
    if (!weapon) return true;
    const bool training = weapon->weapon_flags.is_set(ITEMDEF_WEAPON_FLAG_TRAINING);
    // A mining weapon is kept out of both categories and left to 15. For the rest the training
    // flag chooses: with the flag set, 12 is true and 11 false; without it, the reverse.
    return weapon->melee_skill != SKILL_MINING && training == (category == 12);
  }
  case 13: return of(ITEM_TYPE_AMMO);
  case 14: return of(ITEM_TYPE_TRAPCOMP);
  case 15: {
    const itemdef_weaponst *weapon = of(ITEM_TYPE_WEAPON) ? item.weapon() : nullptr;
    // The null test also covers items that aren't weapons, since their definition is never looked
    // up.
    return weapon && weapon->melee_skill == SKILL_MINING;
  }
  case 16: return of(ITEM_TYPE_ARMOR);
  case 17: return of(ITEM_TYPE_HELM);
  case 18: return of(ITEM_TYPE_GLOVES);
  case 19: return of(ITEM_TYPE_SHOES);
  case 20: return of(ITEM_TYPE_PANTS);
  case 21: return of(ITEM_TYPE_SHIELD);
  case 22: return of(ITEM_TYPE_TOY);
  case 23: return of(ITEM_TYPE_INSTRUMENT);
  case 24: return item.is({ITEM_TYPE_VERMIN, ITEM_TYPE_PET});
  case 25: return of(ITEM_TYPE_DRINK);
  case 26: return of(ITEM_TYPE_CHEESE);
  case 27: return of(ITEM_TYPE_POWDER_MISC);
  case 28: return of(ITEM_TYPE_LIQUID_MISC);
  case 29: return of(ITEM_TYPE_MEAT);
  case 30: return item.is({ITEM_TYPE_FISH, ITEM_TYPE_FISH_RAW});
  case 31: return of(ITEM_TYPE_PLANT);
  case 32:
  case 33: {
    if (!of(ITEM_TYPE_PLANT_GROWTH) || !item.plant_material()) return false;
    const plant_rawst *plant = item.plant();
    // A plant material whose index finds no plant counts as not a tree, so its growth falls in 33.
    // A growth of any other material was already refused for both categories.
    const bool tree = plant && plant->flags.is_set(PLANT_TREE);
    return tree == (category == 32);
  }
  case 36: return of(ITEM_TYPE_BOULDER);
  case 37: return of(ITEM_TYPE_CAGE);
  case 38: return of(ITEM_TYPE_BAG) && item.material_has(MATERIAL_FLAG_LEATHER);
  case 39: return of(ITEM_TYPE_BAG) && item.plant_material();
  case 40: return of(ITEM_TYPE_BAG) && item.material_has(MATERIAL_FLAG_SILK);
  case 41: return of(ITEM_TYPE_THREAD) && item.plant_material();
  case 42: return of(ITEM_TYPE_THREAD) && item.material_has(MATERIAL_FLAG_SILK);
  case 43: return of(ITEM_TYPE_CHAIN) && item.plant_material();
  case 44: return of(ITEM_TYPE_CHAIN) && item.material_has(MATERIAL_FLAG_SILK);
  case 45: return of(ITEM_TYPE_BARREL);
  case 46: return of(ITEM_TYPE_FLASK);
  case 47: return of(ITEM_TYPE_QUIVER);
  case 48: return of(ITEM_TYPE_BACKPACK);
  // Sand is an inorganic, so the flag is read from the inorganic definition and not from the
  // decoded material.
  case 49: return of(ITEM_TYPE_POWDER_MISC) && item.inorganic_has(INORGANIC_SOIL_SAND);
  case 50: return of(ITEM_TYPE_ROUGH) && item.material_has(MATERIAL_FLAG_IS_GLASS);
  case 51:
    // Item type and material must match as a pair: lye counts only as a liquid, and the other
    // three only as bars. A bar of type 11 is refused.
    return (of(ITEM_TYPE_LIQUID_MISC) && mat_type == MAT_LYE) ||
           (of(ITEM_TYPE_BAR) && (mat_type == MAT_COAL || mat_type == MAT_POTASH || mat_type == MAT_PEARLASH));
  case 52: return of(ITEM_TYPE_BUCKET);
  case 53: return of(ITEM_TYPE_SPLINT);
  case 54: return of(ITEM_TYPE_CRUTCH);
  case 55: return of(ITEM_TYPE_EGG);
  case 56: return of(ITEM_TYPE_BAG) && item.material_has(MATERIAL_FLAG_YARN);
  case 57: return of(ITEM_TYPE_CHAIN) && item.material_has(MATERIAL_FLAG_YARN);
  case 58: return of(ITEM_TYPE_CLOTH) && item.material_has(MATERIAL_FLAG_YARN);
  case 59: return of(ITEM_TYPE_THREAD) && item.material_has(MATERIAL_FLAG_YARN);
  case 60: return of(ITEM_TYPE_TOOL);
  case 61: {
    // Being soil isn't enough: the material must also list the reaction product class FIRED_MAT,
    // matched exactly.
    if (!of(ITEM_TYPE_BOULDER) || !item.inorganic_has(INORGANIC_SOIL)) return false;
    const materialst *material = decode_material(world, mat_type, mat_index);
    if (!material) return false;
    const auto &classes = material->reaction_product_class;
    return std::find(classes.begin(), classes.end(), "FIRED_MAT") != classes.end();
  }
  case 62: return of(ITEM_TYPE_SHEET);
  case 63: return of(ITEM_TYPE_GOBLET);
  default: return false;
  }
}

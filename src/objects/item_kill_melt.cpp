// What an item cost to make: whether an animal or a plant had to die for it
// (which merchants of some ethics refuse, and stockpiles sort by), and how
// much metal melting it gives back.

#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/world_raws.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Answers whether an item cost an animal's or a plant's life, and how much melting it returns. The
// animal test goes through a meal's ingredients, or through a made item's improvements and then
// the item itself, and asks one shared rule that looks at the item type first and the material's
// flags only when the type does not settle it. The plant test has its own rules for bars and
// liquids and otherwise checks improvement and item materials alike. Melt yield is separate, and
// depends on item type, stack size and, for equipment, the size in the item's definition.
enum : int16_t { MAT_GLASS_CLEAR = 4, MAT_GLASS_CRYSTAL = 5, MAT_POTASH = 8, MAT_PEARLASH = 10, MAT_LYE = 11 };

bool material_has(int16_t type, int32_t index, int32_t flag)
{
    // A material that cannot be decoded has no flags, so the answer is false.
    const materialst *m = decode_material(world, type, index);
    return m && m->flags.is_set(flag);
}

// A plant material that is wood or a plant's structure, or clear or crystal
// glass (made with fuel).
bool plant_killing_material(int16_t type, int32_t index)
{
    if (type == MAT_GLASS_CLEAR || type == MAT_GLASS_CRYSTAL) return true;
    return is_plant_material_type(type) &&
           (material_has(type, index, MATERIAL_FLAG_WOOD) || material_has(type, index, MATERIAL_FLAG_STRUCTURAL_PLANT));
}

// The item types made of a material, whose plant test reads it.
bool material_kind(int16_t type)
{
    // These are raw item type numbers, so the ranges have to be revised whenever the item type
    // enum is renumbered or extended.
    return (type >= 5 && type <= 22) || (type >= 24 && type <= 45) || (type >= 57 && type <= 68) || type == 70 ||
           (type >= 77 && type <= 87) || (type >= 89 && type <= 92);
}

int32_t material_size_of(const itemdefst *def)
{
    // A null definition fails every cast and ends at 0, so callers need not check for one.
    if (const auto *w = dynamic_cast<const itemdef_wearablest *>(def)) return w->material_size;
    if (const auto *w = dynamic_cast<const itemdef_weaponst *>(def)) return w->material_size;
    if (const auto *t = dynamic_cast<const itemdef_trapcompst *>(def)) return t->material_size;
    if (const auto *t = dynamic_cast<const itemdef_toolst *>(def)) return t->material_size;
    return 0;
}

}  // namespace

bool item_kind_implies_animal_kill(int16_t type, int16_t mat_type, int32_t mat_index)
{
    switch (type) {
    case ITEM_TYPE_CORPSE:
    case ITEM_TYPE_CORPSEPIECE:
    case ITEM_TYPE_REMAINS:
    case ITEM_TYPE_MEAT:
    case ITEM_TYPE_FISH:
    case ITEM_TYPE_FISH_RAW:
    case ITEM_TYPE_SKIN_TANNED:
    case ITEM_TYPE_EGG: return true;
    // These types answer false without reading the material, so cheese is false even when its
    // material carries the animal kill flag.
    case ITEM_TYPE_SMALLGEM:
    case ITEM_TYPE_BLOCKS:
    case ITEM_TYPE_ROUGH:
    case ITEM_TYPE_BOULDER:
    case ITEM_TYPE_WOOD:
    case ITEM_TYPE_VERMIN:
    case ITEM_TYPE_PET:
    case ITEM_TYPE_SEEDS:
    case ITEM_TYPE_PLANT:
    case ITEM_TYPE_PLANT_GROWTH:
    case ITEM_TYPE_DRINK:
    case ITEM_TYPE_CHEESE:
    case ITEM_TYPE_FOOD:
    case ITEM_TYPE_LIQUID_MISC:
    case ITEM_TYPE_COIN:
    case ITEM_TYPE_ROCK:
    case ITEM_TYPE_BRANCH: return false;
    default:
        // Rejects numbers that are not item types before the material is consulted.
        if (type < 0 || type >= ITEM_TYPE_COUNT) return false;
        return material_has(mat_type, mat_index, MATERIAL_FLAG_IMPLIES_ANIMAL_KILL);
    }
}

bool itemst::uses_animal_kill_material() const
{
    // A meal is judged by its ingredients alone; its own material is not read, and a meal without
    // ingredients answers false.
    if (const auto *food = dynamic_cast<const item_foodst *>(this)) {
        for (const item_food_ingredientst *i : food->ingredients)
            if (item_kind_implies_animal_kill(i->item_type, i->mat_type, i->mat_index)) return true;
        return false;
    }
    // An improvement has no item type of its own. The earring type stands in because it reaches
    // the default case above, where only the material decides.
    if (const auto *made = dynamic_cast<const item_constructedst *>(this))
        for (const itemimprovementst *imp : made->improvements)
            if (item_kind_implies_animal_kill(ITEM_TYPE_EARRING, imp->mat_type, imp->mat_index)) return true;
    return item_kind_implies_animal_kill(get_type(), get_mat_type(), get_mat_index());
}

bool itemst::uses_plant_kill_material() const
{
    // This flag overrides everything below, including wooden improvements.
    if (flags2 & ITEM_FLAG2_GROWN) return false;
    const int16_t type = get_type(), mat_type = get_mat_type();
    const int32_t mat_index = get_mat_index();
    // Bars and miscellaneous liquids are settled by material alone and return here, before the
    // material_kind test and the improvements.
    if (type == ITEM_TYPE_BAR)
        return (mat_type == MATERIAL_TYPE_COAL && mat_index == 1) || mat_type == MAT_POTASH ||
               mat_type == MATERIAL_TYPE_ASH || mat_type == MAT_PEARLASH || (mat_type >= 19 && mat_type <= 418);
    if (type == ITEM_TYPE_LIQUID_MISC) return mat_type == MAT_LYE;
    // Types outside the ranges answer false whatever their material or improvements.
    if (!material_kind(type)) return false;
    // One improvement of wood, structural plant material or the two glasses is enough, even on a
    // metal item.
    if (const auto *made = dynamic_cast<const item_constructedst *>(this))
        for (const itemimprovementst *imp : made->improvements)
            if (plant_killing_material(imp->mat_type, imp->mat_index)) return true;
    // An inorganic weapon counts unless its material is known to be metal; an index that cannot be
    // decoded also lands here, since material_has answers false for it.
    if (type == ITEM_TYPE_WEAPON && mat_type == MATERIAL_TYPE_INORGANIC &&
        !material_has(mat_type, mat_index, MATERIAL_FLAG_IS_METAL))
        return true;
    return plant_killing_material(mat_type, mat_index);
}

int16_t item_actualst::get_melt_yield() const
{
    const int32_t n = stack_size;
    int32_t yield;
    switch (get_type()) {
    case ITEM_TYPE_DOOR: case ITEM_TYPE_FLOODGATE: case ITEM_TYPE_BED: case ITEM_TYPE_CHAIR: case ITEM_TYPE_CHAIN:
    case ITEM_TYPE_INSTRUMENT: case ITEM_TYPE_WINDOW: case ITEM_TYPE_CAGE: case ITEM_TYPE_BARREL:
    case ITEM_TYPE_BUCKET: case ITEM_TYPE_ANIMALTRAP: case ITEM_TYPE_TABLE: case ITEM_TYPE_COFFIN:
    case ITEM_TYPE_STATUE: case ITEM_TYPE_CORPSE: case ITEM_TYPE_BOX: case ITEM_TYPE_BAG: case ITEM_TYPE_BIN:
    case ITEM_TYPE_ARMORSTAND: case ITEM_TYPE_WEAPONRACK: case ITEM_TYPE_CABINET: case ITEM_TYPE_ANVIL:
    case ITEM_TYPE_CATAPULTPARTS: case ITEM_TYPE_BALLISTAPARTS: case ITEM_TYPE_PIPE_SECTION:
    case ITEM_TYPE_HATCH_COVER: case ITEM_TYPE_GRATE: case ITEM_TYPE_QUERN: case ITEM_TYPE_MILLSTONE:
    case ITEM_TYPE_TRACTION_BENCH: case ITEM_TYPE_SLAB: case ITEM_TYPE_BOLT_THROWER_PARTS: yield = 10 * n; break;
    case ITEM_TYPE_FLASK: case ITEM_TYPE_GOBLET: case ITEM_TYPE_TOY: case ITEM_TYPE_FIGURINE:
    case ITEM_TYPE_SCEPTER: case ITEM_TYPE_BOOK: yield = 2 * n; break;
    case ITEM_TYPE_WEAPON: case ITEM_TYPE_ARMOR: case ITEM_TYPE_SHOES: case ITEM_TYPE_SHIELD: case ITEM_TYPE_HELM:
    case ITEM_TYPE_GLOVES: case ITEM_TYPE_PANTS: case ITEM_TYPE_TRAPCOMP: case ITEM_TYPE_TOOL: {
        const std::vector<itemdefst *> *list = kinds_subtype_list(get_type());
        const int16_t subtype = get_subtype();
        // A missing list or a subtype outside it leaves the definition null, which gives a size
        // and a yield of 0.
        const itemdefst *def =
            list && subtype >= 0 && (size_t)subtype < list->size() ? (*list)[(size_t)subtype] : nullptr;
        // A single item whose definition has a material size of 4 yields 12, and a stack of two
        // yields 24.
        yield = 3 * material_size_of(def) * n;
        break;
    }
    case ITEM_TYPE_AMULET: case ITEM_TYPE_CROWN: case ITEM_TYPE_RING: case ITEM_TYPE_EARRING:
    case ITEM_TYPE_BRACELET: yield = n; break;
    // Ammunition and coins yield by fractions of the stack, plus 1 so that a small stack still
    // gives something: 25 bolts give 2 + 1 = 3, and 120 coins give 2 + 1 = 3.
    case ITEM_TYPE_AMMO: yield = n / 10 + 1; break;
    case ITEM_TYPE_COIN: yield = n / 50 + 1; break;
    default: yield = 5 * n; break;
    }
    return (int16_t)yield;
}

// Which diets can eat an item, and whether vermin can.

#include "core/game_mode.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "objects/item_kinds.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

using material_flag_id = material_flag;

// A material that cannot be decoded counts as lacking the flag, so callers need no null check of
// their own.
bool food_material_has(int16_t mat_type, int32_t mat_index, material_flag_id flag)
{
    const materialst *m = decode_material(world, mat_type, mat_index);
    return m && m->flags.is_set(flag);
}

bool food_item_has_flag(const itemst &item, material_flag_id flag)
{
    return food_material_has(item.get_mat_type(), item.get_mat_index(), flag);
}

// Any one of the three flags is enough to rule the item out, whatever the diet or the hunger.
bool food_never_food(const itemst &item)
{
    return item.flags & (ITEM_FLAG_MOOD_REMAINS | ITEM_FLAG_CITIZEN_REMAINS | ITEM_FLAG_ROTTEN);
}

// An egg carries two parallel lists, material types and indices, and one flagged pair is enough.
// The shorter list sets the bound, so unequal lengths never read past an end. Empty lists and
// items that are not eggs give false.
bool food_egg_has_flag(const itemst &item, material_flag_id flag)
{
    const auto *egg = dynamic_cast<const item_eggst *>(&item);
    if (!egg) return false;
    const size_t n = std::min(egg->egg_mat_types.size(), egg->egg_mat_indices.size());
    for (size_t i = 0; i < n; ++i)
        if (food_material_has(egg->egg_mat_types[i], egg->egg_mat_indices[i], flag)) return true;
    return false;
}

// One ingredient of a listed item type is enough. A meal without ingredients, or an item that is
// no meal, gives false.
bool food_has_ingredient_of(const itemst &item, std::initializer_list<int16_t> types)
{
    const auto *food = dynamic_cast<const item_foodst *>(&item);
    if (!food) return false;
    for (const item_food_ingredientst *ingredient : food->ingredients)
        for (int16_t type : types)
            if (ingredient->item_type == type) return true;
    return false;
}

// A vermin is food when nobody in particular asks, or to an eater hungry
// enough: keepstead eaters sooner than others.
bool food_vermin_is_food(int32_t hunger)
{
    // With a hunger of 80000 a vermin is food in game mode 0 but not in the others, where the bar
    // is 1209600.
    return hunger == -1 || hunger >= (gamemode == 0 ? 75000 : 1209600);
}

// 0 ordinary eaters, 1 carnivores, 2 bone-eaters.
bool food_edible_for(const itemst &item, int diet, int32_t hunger)
{
    const int16_t type = item.get_type();
    // Vermin is the one type for which hunger counts; the types below ignore it.
    if (type == ITEM_TYPE_VERMIN) return !food_never_food(item) && food_vermin_is_food(hunger);
    if (food_never_food(item)) return false;
    switch (type) {
        case ITEM_TYPE_MEAT:
        case ITEM_TYPE_FISH: return true;
        case ITEM_TYPE_CHEESE: return diet == 0;
        // Ordinary eaters take any meal, the other diets look at its ingredients. A meal of cheese
        // alone suits only diet 0, and one whose only animal part is a corpse piece suits diets 0
        // and 2 but not 1.
        case ITEM_TYPE_FOOD:
            if (diet == 0) return true;
            if (diet == 1) return food_has_ingredient_of(item, {ITEM_TYPE_MEAT, ITEM_TYPE_FISH});
            return food_has_ingredient_of(item, {ITEM_TYPE_CORPSEPIECE, ITEM_TYPE_MEAT, ITEM_TYPE_FISH});
        case ITEM_TYPE_EGG: return food_egg_has_flag(item, MATERIAL_FLAG_EDIBLE_RAW);
        case ITEM_TYPE_PLANT_GROWTH:
        case ITEM_TYPE_SEEDS:
            // The material decides here, by a different flag for each diet: one that is edible raw
            // but has neither the meat nor the bone flag feeds diet 0 only.
            if (diet == 0) return food_item_has_flag(item, MATERIAL_FLAG_EDIBLE_RAW);
            if (diet == 1) return food_item_has_flag(item, MATERIAL_FLAG_MEAT);
            return food_item_has_flag(item, MATERIAL_FLAG_MEAT) || food_item_has_flag(item, MATERIAL_FLAG_BONE);
        case ITEM_TYPE_PLANT: return diet == 0 && food_item_has_flag(item, MATERIAL_FLAG_EDIBLE_RAW);
        case ITEM_TYPE_GLOB:
            // Material types 12 and 13 pass by number, without a look at the material's flags.
            return diet == 0 && (item.get_mat_type() == 12 || item.get_mat_type() == 13 ||
                                 food_item_has_flag(item, MATERIAL_FLAG_EDIBLE_RAW));
        default: return false;
    }
}

}  // namespace

// The three questions share one set of rules and differ only in the diet number they pass.
bool itemst::is_edible(int32_t hunger) const { return food_edible_for(*this, 0, hunger); }
bool itemst::is_edible_by_carnivore(int32_t hunger) const { return food_edible_for(*this, 1, hunger); }
bool itemst::is_edible_by_bonecarn(int32_t hunger) const { return food_edible_for(*this, 2, hunger); }

// Takes neither diet nor hunger. Each group of types has its own test: rot for the foodstuffs, the
// mood flag for bodies, and the material's vermin flag for plants, powders and eggs.
bool itemst::is_edible_by_vermin() const
{
    switch (get_type()) {
        case ITEM_TYPE_CHEESE:
        case ITEM_TYPE_FISH_RAW:
        case ITEM_TYPE_FISH:
        case ITEM_TYPE_FOOD:
        case ITEM_TYPE_MEAT:
        case ITEM_TYPE_SEEDS: return !(flags & ITEM_FLAG_ROTTEN);  // rotten goods are no food to anyone
        case ITEM_TYPE_CORPSE:
        case ITEM_TYPE_CORPSEPIECE:
        case ITEM_TYPE_REMAINS: return !(flags & ITEM_FLAG_MOOD_REMAINS);
        case ITEM_TYPE_PLANT_GROWTH:
        case ITEM_TYPE_POWDER_MISC:
        case ITEM_TYPE_PLANT: return food_item_has_flag(*this, MATERIAL_FLAG_EDIBLE_VERMIN);
        case ITEM_TYPE_EGG: return food_egg_has_flag(*this, MATERIAL_FLAG_EDIBLE_VERMIN);
        default: return false;
    }
}

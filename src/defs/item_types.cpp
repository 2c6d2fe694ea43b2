// The item type table, built from the same list as the enumeration.
#include "defs/item_types.h"

#include "defs/material/material_registry.h"

// Inserting, removing or moving an entry of the list shifts the numbers behind it; these checks
// then stop the build.
static_assert(ITEM_TYPE_COUNT == 93);
static_assert(ITEM_TYPE_CORPSE == 23 && ITEM_TYPE_WEAPON == 24 && ITEM_TYPE_BALLISTAPARTS == 64);
static_assert(ITEM_TYPE_SIEGEAMMO == 65 && ITEM_TYPE_TOOL == 86 && ITEM_TYPE_BOLT_THROWER_PARTS == 92);

// Each list entry becomes a pair of its text and its number, so WEAPON gives "WEAPON" with
// ITEM_TYPE_WEAPON, 24.
const token_table16 item_type_tokens = {
#define ITEM_TYPE(token) {#token, ITEM_TYPE_##token},
#include "defs/item_types.def"
#undef ITEM_TYPE
};

bool item_type_is_stackable(int16_t type, int16_t mat_type)
{
  switch (type) {
    case ITEM_TYPE_AMMO:
    case ITEM_TYPE_REMAINS:
    case ITEM_TYPE_MEAT:
    case ITEM_TYPE_FISH:
    case ITEM_TYPE_FISH_RAW:
    case ITEM_TYPE_PLANT:
    case ITEM_TYPE_PLANT_GROWTH:
    case ITEM_TYPE_DRINK:
    case ITEM_TYPE_CHEESE:
    case ITEM_TYPE_FOOD:
    case ITEM_TYPE_LIQUID_MISC:
    case ITEM_TYPE_COIN:
    case ITEM_TYPE_GLOB:
    case ITEM_TYPE_EGG: return true;
    // The only type for which mat_type matters; both ends of the plant range count.
    case ITEM_TYPE_POWDER_MISC: return mat_type >= MATERIAL_TYPE_PLANT_FIRST && mat_type <= MATERIAL_TYPE_PLANT_LAST;
    default: return false;
  }
}

// The item type table, built from the same list as the enumeration.
#include "defs/item_types.h"

static_assert(ITEM_TYPE_COUNT == 93);
static_assert(ITEM_TYPE_CORPSE == 23 && ITEM_TYPE_WEAPON == 24 && ITEM_TYPE_BALLISTAPARTS == 64);
static_assert(ITEM_TYPE_SIEGEAMMO == 65 && ITEM_TYPE_TOOL == 86 && ITEM_TYPE_BOLT_THROWER_PARTS == 92);

const token_table16 item_type_tokens = {
#define ITEM_TYPE(token) {#token, ITEM_TYPE_##token},
#include "defs/item_types.def"
#undef ITEM_TYPE
};

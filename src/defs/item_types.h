#pragma once
// The 93 item types (signed 16-bit, -1 none), their token table both ways, and
// which types carry a plain material. The numbers are compared as fixed
// numbers all over the program.

#include <cstdint>

#include "defs/token_table.h"

enum item_type : int16_t {
  ITEM_TYPE_NONE = -1,
#define ITEM_TYPE(token) ITEM_TYPE_##token,
#include "defs/item_types.def"
#undef ITEM_TYPE
  ITEM_TYPE_COUNT  // 93
};

extern const token_table16 item_type_tokens;

// False for the types whose material comes from a creature or a recipe
// (corpses and their parts, remains, fish, vermin, pets, prepared food and
// eggs), true for every other type.
constexpr bool item_type_has_plain_material(int16_t type)
{
  switch (type) {
    case ITEM_TYPE_CORPSE:
    case ITEM_TYPE_CORPSEPIECE:
    case ITEM_TYPE_REMAINS:
    case ITEM_TYPE_FISH:
    case ITEM_TYPE_FISH_RAW:
    case ITEM_TYPE_VERMIN:
    case ITEM_TYPE_PET:
    case ITEM_TYPE_FOOD:
    case ITEM_TYPE_EGG:
      return false;
    default:
      return true;
  }
}

// Whether items of this type are counted in stacks (ammunition, food, coins
// ...) rather than made as single units; powders only when a plant's.
bool item_type_is_stackable(int16_t type, int16_t mat_type);

#pragma once
// Item type numbers that the simulation compares as fixed numbers, and the
// item types whose material is their own.

#include <cstdint>

enum item_type : int16_t {
  ITEM_TYPE_NONE = -1,
  ITEM_TYPE_BLOCKS = 2,
  ITEM_TYPE_BOULDER = 4,
  ITEM_TYPE_WOOD = 5,
  ITEM_TYPE_CORPSE = 23,
  ITEM_TYPE_CORPSEPIECE = 46,
  ITEM_TYPE_REMAINS = 47,
  ITEM_TYPE_FISH = 49,
  ITEM_TYPE_FISH_RAW = 50,
  ITEM_TYPE_VERMIN = 51,
  ITEM_TYPE_PET = 52,
  ITEM_TYPE_PLANT_GROWTH = 56,
  ITEM_TYPE_THREAD = 57,
  ITEM_TYPE_DRINK = 69,
  ITEM_TYPE_POWDER_MISC = 70,
  ITEM_TYPE_FOOD = 72,
  ITEM_TYPE_LIQUID_MISC = 73,
  ITEM_TYPE_EGG = 88,
};

// False for the types whose material comes from a creature or a recipe
// (corpses and their parts, remains, fish, vermin, pets, prepared food and
// eggs), true for every other type.
inline bool item_type_has_plain_material(int16_t type)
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

#pragma once
// The flag vocabularies of item subtype definitions: each token names a bit of
// a definition kind's flag array (or, for the armour layers, a layer number).
// The definition readers set the bits from their tags themselves; these tables
// name the bits to scripts. One flag can stand at different bits in different
// kinds (HAS_EDGE is bit 4 of a trap component, bit 2 of a tool).

#include <cstdint>

#include "defs/token_table.h"

// Bits of the flag array of a trap component definition.
enum itemdef_trapcomp_flag : int32_t {
  ITEMDEF_TRAPCOMP_FLAG_IS_SCREW = 0,
  ITEMDEF_TRAPCOMP_FLAG_IS_SPIKE = 1,
  ITEMDEF_TRAPCOMP_FLAG_WOOD = 2,
  ITEMDEF_TRAPCOMP_FLAG_METAL = 3,
  ITEMDEF_TRAPCOMP_FLAG_HAS_EDGE = 4,
};

// Bits of the flag array of a tool definition; also the material flag of a tool's default improvement.
enum itemdef_tool_flag : int32_t {
  ITEMDEF_TOOL_FLAG_HARD_MAT = 0,
  ITEMDEF_TOOL_FLAG_METAL_MAT = 1,
  ITEMDEF_TOOL_FLAG_HAS_EDGE = 2,
  ITEMDEF_TOOL_FLAG_METAL_WEAPON_MAT = 3,
  ITEMDEF_TOOL_FLAG_UNIMPROVABLE = 4,
  ITEMDEF_TOOL_FLAG_SOFT_MAT = 5,
  ITEMDEF_TOOL_FLAG_WOOD_MAT = 6,
  ITEMDEF_TOOL_FLAG_INVERTED_TILE = 7,
  ITEMDEF_TOOL_FLAG_FURNITURE = 8,
  ITEMDEF_TOOL_FLAG_LEATHER_MAT = 9,
  ITEMDEF_TOOL_FLAG_SILK_MAT = 10,
  ITEMDEF_TOOL_FLAG_THREAD_PLANT_MAT = 11,
  ITEMDEF_TOOL_FLAG_GLASS_MAT = 12,
  ITEMDEF_TOOL_FLAG_CERAMIC_MAT = 13,
  ITEMDEF_TOOL_FLAG_STONE_MAT = 14,
  ITEMDEF_TOOL_FLAG_SHELL_MAT = 15,
  ITEMDEF_TOOL_FLAG_BONE_MAT = 16,
  ITEMDEF_TOOL_FLAG_NO_DEFAULT_JOB = 17,
  ITEMDEF_TOOL_FLAG_INCOMPLETE_ITEM = 18,
  ITEMDEF_TOOL_FLAG_SHEET_MAT = 19,
  ITEMDEF_TOOL_FLAG_NO_DEFAULT_IMPROVEMENTS = 20,
  ITEMDEF_TOOL_FLAG_USES_FACE_IMAGE_SET = 21,
};

// Bits of the flag array of an instrument definition.
enum itemdef_instrument_flag : int32_t {
  ITEMDEF_INSTRUMENT_FLAG_INDEFINITE_PITCH = 0,
  ITEMDEF_INSTRUMENT_FLAG_PLACED_AS_BUILDING = 1,
  ITEMDEF_INSTRUMENT_FLAG_METAL_MAT = 2,
  ITEMDEF_INSTRUMENT_FLAG_STONE_MAT = 3,
  ITEMDEF_INSTRUMENT_FLAG_WOOD_MAT = 4,
  ITEMDEF_INSTRUMENT_FLAG_GLASS_MAT = 5,
  ITEMDEF_INSTRUMENT_FLAG_CERAMIC_MAT = 6,
  ITEMDEF_INSTRUMENT_FLAG_SHELL_MAT = 7,
  ITEMDEF_INSTRUMENT_FLAG_BONE_MAT = 8,
};

// Bits of the flag array of the armour properties of body armour, gloves, shoes, helms and legwear.
enum armor_property_flag : int32_t {
  ARMOR_PROPERTY_FLAG_MAT_SOFT = 0,
  ARMOR_PROPERTY_FLAG_MAT_HARD = 1,
  ARMOR_PROPERTY_FLAG_MAT_METAL = 2,
  ARMOR_PROPERTY_FLAG_MAT_BARRED = 3,
  ARMOR_PROPERTY_FLAG_MAT_SCALED = 4,
  ARMOR_PROPERTY_FLAG_MAT_LEATHER = 5,
  ARMOR_PROPERTY_FLAG_SHAPED = 6,
  ARMOR_PROPERTY_FLAG_CHAIN_METAL_TEXT = 7,
  ARMOR_PROPERTY_FLAG_STRUCTURAL_ELASTICITY_WOVEN_THREAD = 8,
  ARMOR_PROPERTY_FLAG_STRUCTURAL_ELASTICITY_CHAIN_METAL = 9,
  ARMOR_PROPERTY_FLAG_STRUCTURAL_ELASTICITY_CHAIN_ALL = 10,
};

// Bits of the layer number of those armour properties.
enum armor_layer : int32_t {
  ARMOR_LAYER_UNDER = 0,
  ARMOR_LAYER_OVER = 1,
  ARMOR_LAYER_ARMOR = 2,
  ARMOR_LAYER_COVER = 3,
};

// Each of these kinds keeps one flag of its own, bit 0 of its own array:
// METAL_ARMOR_LEVELS for the five armour kinds, HAS_EDGE for ammunition.
inline constexpr int32_t ITEMDEF_ARMOR_FLAG_METAL_ARMOR_LEVELS = 0;
inline constexpr int32_t ITEMDEF_AMMO_FLAG_HAS_EDGE = 0;

extern const token_table32 itemdef_trapcomp_flag_tokens;
extern const token_table32 itemdef_tool_flag_tokens;
extern const token_table32 itemdef_instrument_flag_tokens;
extern const token_table32 armor_property_flag_tokens;
extern const token_table32 armor_layer_tokens;
extern const token_table32 itemdef_armor_flag_tokens;
extern const token_table32 itemdef_gloves_flag_tokens;
extern const token_table32 itemdef_shoes_flag_tokens;
extern const token_table32 itemdef_helm_flag_tokens;
extern const token_table32 itemdef_pants_flag_tokens;
extern const token_table32 itemdef_ammo_flag_tokens;

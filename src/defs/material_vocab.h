#pragma once
// The material and tissue vocabularies: tissue shapes (0 to 4), material
// states (0 to 5) and the 88 material flags (bit numbers of a material's flag
// array), each with its token table both ways.

#include <cstdint>

#include "defs/token_table.h"

enum tissue_shape : int16_t {
  TISSUE_SHAPE_NONE = -1,
  TISSUE_SHAPE_LAYER,
  TISSUE_SHAPE_STRANDS,
  TISSUE_SHAPE_FEATHERS,
  TISSUE_SHAPE_SCALES,
  TISSUE_SHAPE_CUSTOM,
};

enum material_state : int16_t {
  MATERIAL_STATE_NONE = -1,
  MATERIAL_STATE_SOLID,
  MATERIAL_STATE_LIQUID,
  MATERIAL_STATE_GAS,
  MATERIAL_STATE_POWDER,
  MATERIAL_STATE_PASTE,
  MATERIAL_STATE_PRESSED,
  MATERIAL_STATE_COUNT
};

enum material_flag : int32_t {
#define MATERIAL_FLAG(token) MATERIAL_FLAG_##token,
#include "defs/material_flags.def"
#undef MATERIAL_FLAG
  MATERIAL_FLAG_COUNT  // 88
};

extern const token_table16 tissue_shape_tokens;
extern const token_table16 material_state_tokens;
extern const token_table32 material_flag_tokens;

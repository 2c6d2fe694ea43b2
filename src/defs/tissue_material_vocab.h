#pragma once
// The vocabularies of tissue and material properties: the tissue flags (bit
// numbers of a tissue's flag array), the stress kinds a material holds yield,
// fracture and elasticity for, a material's meat category and its
// temp-diet-info kind, each with its token table both ways.

#include <cstdint>

#include "defs/token_table.h"

enum tissue_flag : int16_t {
#define TISSUE_FLAG(token) TISSUE_FLAG_##token,
#include "defs/tissue_flags.def"
#undef TISSUE_FLAG
  TISSUE_FLAG_COUNT  // 22
};

enum stress_kind : int16_t {
  STRESS_KIND_BENDING,
  STRESS_KIND_SHEAR,
  STRESS_KIND_TORSION,
  STRESS_KIND_IMPACT,
  STRESS_KIND_TENSILE,
  STRESS_KIND_COMPRESSIVE,
  STRESS_KIND_COUNT
};

enum meat_category : int32_t {
  MEAT_CATEGORY_NONE = -1,
  MEAT_CATEGORY_STANDARD,
  MEAT_CATEGORY_EYE,
  MEAT_CATEGORY_LUNG,
  MEAT_CATEGORY_HEART,
  MEAT_CATEGORY_INTESTINES,
  MEAT_CATEGORY_LIVER,
  MEAT_CATEGORY_STOMACH,
  MEAT_CATEGORY_PANCREAS,
  MEAT_CATEGORY_SPLEEN,
  MEAT_CATEGORY_KIDNEY,
  MEAT_CATEGORY_BRAIN,
  MEAT_CATEGORY_GIZZARD,
  MEAT_CATEGORY_COUNT
};

enum temp_diet_info : int16_t {
  TEMP_DIET_INFO_NONE = -1,
  TEMP_DIET_INFO_BLOOD,
  TEMP_DIET_INFO_SLIME,
  TEMP_DIET_INFO_VOMIT,
  TEMP_DIET_INFO_ICHOR,
  TEMP_DIET_INFO_PUS,
  TEMP_DIET_INFO_GOO,
  TEMP_DIET_INFO_GRIME,
  TEMP_DIET_INFO_FILTH,
  TEMP_DIET_INFO_COUNT
};

extern const token_table16 tissue_flag_table;
extern const token_table16 stress_kind_table;
extern const token_table32 meat_category_table;
extern const token_table16 temp_diet_info_table;

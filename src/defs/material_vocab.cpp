/*
 * Holds the token tables that translate tissue shapes, material states and material flags between
 * text and number.
 */
#include "defs/material_vocab.h"

// Flag numbers follow the order of material_flags.def, so an entry added or removed there shifts
// those after it, and these checks then stop the build.
static_assert(MATERIAL_FLAG_COUNT == 88);
static_assert(MATERIAL_FLAG_STOCKPILE_INDEX_GLOB_SOLID == 19 && MATERIAL_FLAG_IS_METAL == 47);
static_assert(MATERIAL_FLAG_THREAD_METAL == 68 && MATERIAL_FLAG_HOOF == 80 && MATERIAL_FLAG_UNUSED_11_04 == 83);

const token_table16 tissue_shape_tokens = {
    {"LAYER", TISSUE_SHAPE_LAYER},     {"STRANDS", TISSUE_SHAPE_STRANDS}, {"FEATHERS", TISSUE_SHAPE_FEATHERS},
    {"SCALES", TISSUE_SHAPE_SCALES},   {"CUSTOM", TISSUE_SHAPE_CUSTOM},
};

const token_table16 material_state_tokens = {
    {"SOLID", MATERIAL_STATE_SOLID},
    {"LIQUID", MATERIAL_STATE_LIQUID},
    {"GAS", MATERIAL_STATE_GAS},
    {"SOLID_POWDER", MATERIAL_STATE_POWDER},
    {"SOLID_PASTE", MATERIAL_STATE_PASTE},
    {"SOLID_PRESSED", MATERIAL_STATE_PRESSED},
};

const token_table32 material_flag_tokens = {
#define MATERIAL_FLAG(token) {#token, MATERIAL_FLAG_##token},
#include "defs/material_flags.def"
#undef MATERIAL_FLAG
};

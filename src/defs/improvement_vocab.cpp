/*
 * Builds the two token tables; the first expands the same definition list as the enum, so names
 * and values stay in step.
 */
#include "defs/improvement_vocab.h"

// Stops the build if a changed list shifts these numbers.
static_assert(IMPROVEMENT_TYPE_IMAGE_SET == 13 && IMPROVEMENT_TYPE_COLORATION == 14);

const token_table32 improvement_type_tokens = {
#define IMPROVEMENT(token) {#token, IMPROVEMENT_TYPE_##token},
#define IMPROVEMENT_READ(token, kind)
#include "defs/improvement_types.def"
#undef IMPROVEMENT_READ
#undef IMPROVEMENT
};

const token_table32 specific_improvement_tokens = {
    {"HANDLE", SPECIFIC_IMPROVEMENT_HANDLE},
    {"ROLLERS", SPECIFIC_IMPROVEMENT_ROLLERS},
    {"TRACTION_BENCH_ROPE", SPECIFIC_IMPROVEMENT_TRACTION_BENCH_ROPE},
    {"TRACTION_BENCH_CHAIN", SPECIFIC_IMPROVEMENT_TRACTION_BENCH_CHAIN},
};

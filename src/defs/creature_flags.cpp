// The two flag tables, built from the same lists as their enumerations so that
// a token and its enumerator can never disagree.
#include "defs/creature_flags.h"

static_assert(CREATURE_RAW_FLAG_COUNT == 136, "seventeen bytes of creature flags");
static_assert(CASTE_RAW_FLAG_COUNT == 179);

const token_table16 creature_flag_table = {
#define CREATURE_RAW_FLAG(token) {#token, CREATURE_RAW_FLAG_##token},
#include "defs/creature_flags.def"
#undef CREATURE_RAW_FLAG
};

const token_table16 caste_flag_table = {
#define CASTE_RAW_FLAG(token) {#token, CASTE_RAW_FLAG_##token},
#include "defs/caste_flags.def"
#undef CASTE_RAW_FLAG
};

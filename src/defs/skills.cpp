// The skill table, built from the same list as the enumeration.
#include "defs/skills.h"

static_assert(JOB_SKILL_COUNT == 147);
static_assert(SKILL_MODSKILL10 == 146);

const token_table16 skill_table = {
#define SKILL(token) {#token, SKILL_##token},
#include "defs/skills.def"
#undef SKILL
};

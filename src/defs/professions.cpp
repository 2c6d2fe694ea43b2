// The profession table, built from the same list as the enumeration.
#include "defs/professions.h"

static_assert(PROFESSION_MESSENGER == 134);
static_assert(PROFESSION_STANDARD == 102 && PROFESSION_HAMMERMAN == 75 && PROFESSION_RECRUIT == 97);

const token_table16 profession_tokens = {
#define PROFESSION(token) {#token, PROFESSION_##token},
#include "defs/professions.def"
#undef PROFESSION
};

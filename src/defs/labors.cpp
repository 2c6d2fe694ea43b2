// The labor table, built from the same list as the enumeration.
#include "defs/labors.h"

static_assert(LABOR_HAUL_WATER == 77 && LABOR_BOOKBINDING == 82);

const token_table32 labor_tokens = {
#define LABOR(token, value) {#token, LABOR_##token},
#include "defs/labors.def"
#undef LABOR
};

// The labor table, built from the same list as the enumeration, repeats and
// all: a repeated row finds its token present and changes nothing.
#include "defs/labors.h"

static_assert(LABOR_HAUL_WATER == 77 && LABOR_BOOKBINDING == 82 && LABOR_BUILD_CONSTRUCTION == 80);

const token_table32 labor_tokens = {
#define LABOR(token, value) {#token, LABOR_##token},
#define LABOR_AGAIN(token, value) {#token, LABOR_##token},
#include "defs/labors.def"
#undef LABOR_AGAIN
#undef LABOR
};

#include "defs/spheres.h"

static_assert(SPHERE_COUNT == 130 && SPHERE_KEEPSTEADS == 40 && SPHERE_WAR == 122);

// SPHERE_ALSO adds a second spelling for an existing sphere, without taking a number of its own.
const token_table16 sphere_tokens = {
#define SPHERE(token) {#token, SPHERE_##token},
#define SPHERE_ALSO(token, sphere) {#token, SPHERE_##sphere},
#include "defs/spheres.def"
#undef SPHERE_ALSO
#undef SPHERE
};

#pragma once
// The 130 spheres (domains such as WAR or WATER that creatures, materials,
// religions and secrets are tied to) and their token table both ways. The
// table also reads VOLCANOES as VOLCANOS; 121 is written back as VOLCANOS.

#include <cstdint>

#include "defs/token_table.h"

enum sphere_type : int16_t {
  SPHERE_NONE = -1,
#define SPHERE(token) SPHERE_##token,
#define SPHERE_ALSO(token, sphere)
#include "defs/spheres.def"
#undef SPHERE_ALSO
#undef SPHERE
  SPHERE_COUNT  // 130
};

extern const token_table16 sphere_tokens;

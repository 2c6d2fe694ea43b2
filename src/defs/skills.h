#pragma once
// The skill enumeration shared by castes, historical figures and item
// definitions, and its token table both ways. Castes keep 149 per-skill slots;
// the last two have no token.

#include <cstdint>

#include "defs/token_table.h"

enum job_skill : int16_t {
  SKILL_NONE = -1,
#define SKILL(token) SKILL_##token,
#include "defs/skills.def"
#undef SKILL
  JOB_SKILL_COUNT  // 147 tokened skills
};

extern const token_table16 skill_table;

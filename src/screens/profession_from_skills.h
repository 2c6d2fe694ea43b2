#pragma once
// The profession a settler's chosen skill levels give: the preparation
// screen's skill buttons, a loaded embark profile and the quick start share it.

#include <cstdint>

// `levels` holds one level per skill id (149). The best counted skill (the
// lowest id on ties) names the profession; a rival in its group above half
// its level gives the group's general profession; none gives STANDARD.
int16_t profession_from_skill_levels(const int32_t *levels);

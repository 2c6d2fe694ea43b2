#pragma once
// unit_soulst: the mind of a unit: who it is, its skills and its personality.
// A unit owns its souls (unitst::souls) and acts through unitst::current_soul.
// Declared so far: identity, skills, the personality and the hardening.
#include <cstdint>
#include <vector>

#include "units/personality.h"

// One skill of a soul.
struct unit_skill {
    int16_t skill = -1;  // the skill enumeration (defs/skills.h)
    int32_t rating = 0;
    int32_t experience = 0;
    int32_t idle_counter = 0;
    int32_t rust = 0;
    int32_t rust_counter = 0;
    int32_t demotion_counter = 0;
    int32_t natural_rating = 0;  // the rating below which the skill never decays
};

struct unit_soulst {
    int32_t id = -1;
    int32_t race = -1;
    int8_t sex = -1;
    int16_t caste = -1;
    std::vector<unit_skill *> skills;  // owned, ascending skill, one per skill
    personalityst personality;
    int32_t hardening = 0;  // 0 to 100: how used to tragedy the unit has become

    unit_soulst() = default;
    ~unit_soulst();
    unit_soulst(const unit_soulst &) = delete;
    unit_soulst &operator=(const unit_soulst &) = delete;
};

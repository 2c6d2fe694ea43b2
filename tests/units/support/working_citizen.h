#pragma once
// A unit set up as a citizen who may take work: counted with the player's
// civilisation, able to learn, with a soul and hands to hold tools (without a
// body plan to derive them from).

#include "defs/creature_flags.h"
#include "units/unit.h"
#include "units/unit_soul.h"

inline void make_working_citizen(unitst &u, int32_t id, int16_t x, int16_t y, int16_t z)
{
    u.id = id;
    u.pos = {x, y, z};
    u.flags1 |= UNIT_FLAGS1_TAME;
    u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    u.flags2 |= UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
    u.usable_grasp_count = 2;
    u.create_soul();
}

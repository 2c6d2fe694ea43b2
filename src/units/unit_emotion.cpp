// The gate through which what a unit experiences reaches its personality.

#include "defs/creature_flags.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"

void unitst::add_emotion(const thought_circumstancest &thought)
{
    if (!current_soul) return;
    const bool dead = (flags1 & UNIT_FLAGS1_INACTIVE) && !(flags1 & (UNIT_FLAGS1_GONE | UNIT_FLAGS1_WAITING));
    if (dead || (flags3 & UNIT_FLAGS3_GHOST)) return;
    bool can_feel = true;
    if ((flags3 & UNIT_FLAGS3_EQUIPMENT) || undead_info) can_feel = false;
    else if (has_caste_flag(CASTE_RAW_FLAG_NOEMOTION)) can_feel = false;
    current_soul->personality.add_thought(thought, can_feel);
}

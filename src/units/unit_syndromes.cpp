// What the syndromes acting on a unit change of its ageing.
#include "defs/material.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/calendar.h"

bool unitst::is_subject_to_aging() const
{
    constexpr uint32_t NO_AGING = 1u << 0;  // of the life word
    if (undead_info || (flags3 & UNIT_FLAGS3_GHOST)) return false;
    if (curse_removed_life & NO_AGING) return true;
    return !(curse_added_life & NO_AGING);
}

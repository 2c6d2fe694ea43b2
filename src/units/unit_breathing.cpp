// Whether a unit needs air, and what it weighs (the weight itself is
// computed in units/syndromes/unit_weight.cpp), cached until made stale.

#include "core/shared_helpers.h"
#include "defs/creature_flags.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_records.h"

namespace {

// Bit 5 of the first word of simple creature flags.
constexpr uint32_t SIMPLE_FLAG_NOBREATHE = 1u << 5;

}  // namespace

bool unitst::needs_to_breathe() const
{
    if (flags3 & (UNIT_FLAGS3_EQUIPMENT | UNIT_FLAGS3_GHOST)) return false;
    if (undead_info) return false;
    uint32_t added = 0, removed = 0;
    for (const unit_woundst *wound : wounds)
        if (wound->effects) {
            added |= wound->effects->added_tags1;
            removed |= wound->effects->removed_tags1;
        }
    if (removed & SIMPLE_FLAG_NOBREATHE) return true;
    if (caste_flags.is_set(CASTE_RAW_FLAG_NOBREATHE)) return false;
    return !(added & SIMPLE_FLAG_NOBREATHE);
}

int32_t unitst::get_weight()
{
    if (!(flags3 & UNIT_FLAGS3_WEIGHT_VALID)) update_cached_weight();
    return weight;
}

// Whether a unit needs air, and what it weighs: its body and everything it
// carries, cached until what it carries changes.

#include "core/shared_helpers.h"
#include "defs/creature_flags.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_records.h"

namespace {

// Bit 5 of the first word of simple creature flags.
constexpr uint32_t SIMPLE_FLAG_NOBREATHE = 1u << 5;
// A living body weighs about as much as water.
constexpr int32_t BODY_DENSITY = 1000;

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

void unitst::update_cached_weight()
{
    weight_pairst body;
    make_weight_pair(body, size_base > 0 ? size_base : 0, BODY_DENSITY);
    weight = body.whole;
    weight_fraction = body.millionths;
    for (const unit_inventory_itemst *entry : inventory)
        if (entry->item) add_weight_amount(weight, weight_fraction, entry->item->get_total_weight(), 0);
    flags3 |= UNIT_FLAGS3_WEIGHT_VALID;
}

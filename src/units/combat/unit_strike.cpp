// What the strike code asks of a unit: whether it can be stunned or hold a
// lodged item, whether a body part works, its wounds by id, and the seam to
// the wound code that takes a blow on a body part.

#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "units/combat/strike_record.h"
#include "units/unit.h"
#include "units/unit_records.h"

namespace {

strike_wound_service_fn wound_service = nullptr;

}  // namespace

void set_strike_wound_service(strike_wound_service_fn service) { wound_service = service; }

bool unitst::can_be_stunned() const
{
    if ((flags3 & (UNIT_FLAGS3_EQUIPMENT | UNIT_FLAGS3_GHOST)) || undead_info) return false;
    return !has_caste_flag(CASTE_RAW_FLAG_NOSTUN);
}

bool unitst::can_hold_lodged_item() const
{
    return !has_special_state_bit10() && !has_caste_flag(CASTE_RAW_FLAG_NOSTUCKINS);
}

bool unitst::is_body_part_usable(int32_t part)
{
    update_body_capability_flags();
    return part >= 0 && size_t(part) < body_part_usable.size() && body_part_usable[size_t(part)] != 0;
}

unit_woundst *unitst::find_wound(int32_t wound_id) const
{
    const int32_t at = id_vector_search(wounds, wound_id);
    return at < 0 ? nullptr : wounds[size_t(at)];
}

unit_woundst *unitst::take_strike(int16_t part, strike_infost &strike, unitst *attacker, uint32_t &outcome,
                                  int32_t &lodge_chance, int32_t &momentum, int32_t defence_threshold,
                                  int32_t &severity, int32_t contact_level)
{
    outcome = 0;
    lodge_chance = 0;
    momentum = 0;
    severity = 0;
    if (wound_service)
        return wound_service(*this, part, strike, attacker, outcome, lodge_chance, momentum, defence_threshold,
                             severity, contact_level);
    outcome = STRIKE_OUTCOME_NO_FORCE;
    return nullptr;
}

// The syndromes acting on a unit: giving one, or strengthening the one of the
// same syndrome the unit already has; and what they change of its ageing.
#include "defs/material.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/calendar.h"

void unitst::give_syndrome(const syndromest *syndrome, int32_t origin, int32_t source_a, int32_t source_b,
                           int32_t amount, bool, std::optional<int32_t> at_year, std::optional<int32_t> at_season)
{
    if (!syndrome) return;
    for (unit_syndromest *active : syndromes) {
        if (active->syndrome != syndrome) continue;
        active->amount += amount;
        return;
    }
    auto *active = new unit_syndromest();
    active->syndrome = syndrome;
    active->type = syndrome->id;
    active->origin = origin;
    active->source_a = source_a;
    active->source_b = source_b;
    active->amount = amount;
    active->year = at_year.value_or(year);
    active->season_count = at_season.value_or(season_count);
    syndromes.push_back(active);
}

bool unitst::is_subject_to_aging() const
{
    constexpr uint32_t NO_AGING = 1u << 0;  // of the life word
    if (undead_info || (flags3 & UNIT_FLAGS3_GHOST)) return false;
    if (curse_removed_life & NO_AGING) return true;
    return !(curse_added_life & NO_AGING);
}

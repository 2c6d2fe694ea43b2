#include "units/syndromes/syndrome_renewal.h"

#include <algorithm>
#include <cstdint>

#include "units/unit_records.h"
#include "world/calendar.h"

namespace {

// As for the exposures counted when a syndrome is contracted.
constexpr int16_t RENEWED_EXPOSURE_CAP = 10000;

}  // namespace

void renew_syndrome(unitst &, unit_syndromest &active)
{
    if (active.earlier_exposures < RENEWED_EXPOSURE_CAP) ++active.earlier_exposures;
    active.start_year = year;
    active.start_tick = season_count;
    active.elapsed = 0;
    for (unit_syndrome_effectst &state : active.effect_states) {
        // An effect that never took hold stays without hold.
        const bool took_hold = state.strength != 0 || !state.part_indices.empty();
        state.timer = 0;
        state.delay_count = 0;
        std::fill(state.part_timers.begin(), state.part_timers.end(), 0);
        std::fill(state.part_delay_counts.begin(), state.part_delay_counts.end(), 0);
        state.flags &= ~uint32_t(UNIT_SYNDROME_EFFECT_IN_FORCE);
        if (took_hold) state.flags &= ~uint32_t(UNIT_SYNDROME_EFFECT_DONE);
    }
}

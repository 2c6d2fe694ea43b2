// A figure's unit brought up to date as it comes onto the map: the time its
// syndromes spent off the map is caught up in one step.

#include <algorithm>
#include <vector>

#include "history/histfig.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/calendar.h"

namespace {

// The syndrome clock and the size-delay counts run per tick; a delay count
// grows by one per 1200 ticks of catching up.
constexpr int32_t TICKS_PER_DELAY_COUNT = 1200;
constexpr uint32_t UNIT_FLAGS4_SYNDROMES_CAUGHT_UP = (1u << 15) | (1u << 16);

int32_t ticks_since(int32_t start_year, int32_t start_tick)
{
    if (start_year < 0) return 0;
    const int64_t ticks = int64_t(::year - start_year) * TICKS_PER_YEAR + ::season_count - start_tick;
    return (int32_t)std::clamp<int64_t>(ticks, 0, INT32_MAX);
}

}  // namespace

void history_figurest::update_unit(unitst &unit) const
{
    // Finished syndromes leave the list as the step reports them.
    std::vector<unit_syndromest *> finished;
    for (unit_syndromest *active : unit.syndromes) {
        const int32_t elapsed = ticks_since(active->start_year, active->start_tick);
        active->elapsed = elapsed;
        for (unit_syndrome_effectst &effect : active->effect_states) {
            effect.timer = elapsed;
            effect.delay_count = elapsed / TICKS_PER_DELAY_COUNT;
            std::fill(effect.part_timers.begin(), effect.part_timers.end(), elapsed);
            std::fill(effect.part_delay_counts.begin(), effect.part_delay_counts.end(),
                      elapsed / TICKS_PER_DELAY_COUNT);
        }
        if (unit.advance_syndrome(*active)) finished.push_back(active);
    }
    for (unit_syndromest *done : finished) unit.remove_syndrome(done);
    unit.flags4 |= UNIT_FLAGS4_SYNDROMES_CAUGHT_UP;
}

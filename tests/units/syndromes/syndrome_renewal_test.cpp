// Renewing a syndrome: one more exposure, dated now, its effects running
// their course again on the parts they hold; an effect that never took hold
// stays without.
#include <gtest/gtest.h>

#include "units/syndromes/syndrome_renewal.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/calendar.h"

namespace {

TEST(syndrome_renewal, TheSyndromeStartsOverAsOneMoreExposure)
{
    // The calendar is global and is put back by hand on the last line, so the checks between are
    // EXPECTs: a failed ASSERT would return early and leave year 12 behind.
    const int32_t saved_year = year, saved_tick = season_count;
    year = 12, season_count = 3000;
    unitst unit;
    unit_syndromest active;
    active.start_year = 10, active.start_tick = 5;
    active.elapsed = 806405;
    active.earlier_exposures = 2;
    active.effect_states.resize(3);
    // All three states are made first, because resizing effect_states later would invalidate these
    // references.
    unit_syndrome_effectst &whole = active.effect_states[0];
    whole.strength = 100, whole.timer = 700, whole.delay_count = 9;
    whole.flags = UNIT_SYNDROME_EFFECT_DONE | UNIT_SYNDROME_EFFECT_IN_FORCE;
    unit_syndrome_effectst &parts = active.effect_states[1];
    parts.part_indices = {4, 5};
    parts.part_timers = {30, 40};
    parts.part_delay_counts = {1, 2};
    parts.part_strengths = {50, 60};
    unit_syndrome_effectst &missed = active.effect_states[2];
    // DONE without IN_FORCE marks the miss. The first state has both flags and loses both on
    // renewal, while this one must come out unchanged.
    missed.flags = UNIT_SYNDROME_EFFECT_DONE;

    renew_syndrome(unit, active);
    EXPECT_EQ(active.earlier_exposures, 3);
    EXPECT_EQ(active.start_year, 12);
    EXPECT_EQ(active.start_tick, 3000);
    EXPECT_EQ(active.elapsed, 0);
    EXPECT_EQ(whole.timer, 0);
    EXPECT_EQ(whole.delay_count, 0);
    EXPECT_EQ(whole.strength, 100) << "the strength stays";
    EXPECT_EQ(whole.flags, 0u);
    EXPECT_EQ(parts.part_timers, (std::vector<int32_t>{0, 0}));
    // The lists for single parts are zeroed entry by entry and keep their length, so they still
    // line up with part_indices.
    EXPECT_EQ(parts.part_delay_counts, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(parts.part_strengths, (std::vector<int32_t>{50, 60}));
    EXPECT_EQ(parts.part_indices, (std::vector<int16_t>{4, 5}));
    EXPECT_EQ(missed.flags, uint32_t(UNIT_SYNDROME_EFFECT_DONE)) << "never took hold";

    // Starting at the cap, one more renewal must give 10000 and not 10001.
    active.earlier_exposures = 10000;
    renew_syndrome(unit, active);
    EXPECT_EQ(active.earlier_exposures, 10000) << "the count stops at its cap";
    year = saved_year, season_count = saved_tick;
}

}  // namespace

// Wages by quality grade, computed wide and never negative; who keeps no
// accounts; the work-place trail, trade balances and the value tiers.
#include <gtest/gtest.h>

#include <climits>

#include "core/support/services_fixtures.h"
#include "defs/skills.h"
#include "keepstead/plotinfo.h"
#include "keepstead/work_switches.h"
#include "objects/job.h"
#include "units/unit.h"
#include "defs/personality_vocab.h"
#include "units/unit_soul.h"

// Checks what a unit earns and keeps on record: job pay, the trail of work places, trade balances,
// ranked entries and composure. Pay starts from the job type's value, is scaled by the quality
// grade in the job's flags, and ends in both the wage total and the unit's money. The pay test
// changes the global economy switch and job value table, so it saves them first and restores them
// last.
TEST(unit_wages, WagesByGradeComputedWide)
{
    // The multiplier of 384 is in 128ths: 100 * 384 / 128 = 300 at grade 5, and grade 7 pays no
    // more. Three times INT32_MAX is capped at INT32_MAX.
    struct casest {
        int32_t value;
        uint32_t grade;
        int32_t wage;
    } cases[] = {
        {100, 4, 250}, {100, 0, 100}, {100, 1, 121}, {100, 5, 300}, {100, 7, 300},
        {-1, 0, 0},               // never a negative wage
        {INT32_MAX, 5, INT32_MAX}, // 384 times a large value would overflow 32 bits
        {INT32_MIN, 5, 0},
    };
    for (const casest &c : cases) EXPECT_EQ(job_wage(c.value, c.grade), c.wage) << c.value << " " << c.grade;
    struct tierst {
        int32_t value, tier;
    } tiers[] = {{-5, 0}, {0, 0}, {1, 1}, {99, 1}, {100, 2}, {9999, 7}, {10000, 8}};
    // A tier begins at its lower bound: 99 is still 1 while 100 is already 2.
    for (const tierst &t : tiers) EXPECT_EQ(value_tier_of(t.value), t.tier) << t.value;
}

TEST(unit_wages, PayFollowsTheEconomyAndSkipsMasters)
{
    scratch_working_folder cwd;
    const uint8_t saved_economy = plotinfo.economy_active;
    const int32_t saved_value = jobvalue[JOB_DIG];
    jobvalue[JOB_DIG] = 100;
    unitst u;
    u.pos = {1, 2, 3};
    u.receive_job_pay();  // no job: logged, nothing paid
    EXPECT_TRUE(u.known_places.x.empty());

    jobst job;
    job.job_type = JOB_DIG;
    // Grade 4 in bits 11 to 13; with the value of 100 this is the table row that pays 250.
    job.flags = 4u << 11;
    u.current_job = &job;
    plotinfo.economy_active = 0;
    // The grade must survive this unpaid call, since the next one still pays 250 from it.
    u.receive_job_pay();
    EXPECT_EQ(u.wages_earned, 0);
    EXPECT_EQ(u.known_places.x.size(), 1u) << "the trail grows all the same";

    plotinfo.economy_active = 1;
    u.receive_job_pay();
    EXPECT_EQ(u.wages_earned, 250);
    EXPECT_EQ(u.money, 250);
    EXPECT_EQ(job.flags & (7u << 11), 0u) << "the grade is used up";

    unit_soulst soul;
    u.current_soul = &soul;
    auto *climb = new unit_skill();
    climb->skill = SKILL_CLIMBING;
    climb->rating = 20;
    soul.skills.push_back(climb);
    EXPECT_FALSE(u.is_account_exempt()) << "a master climber is paid";
    climb->skill = SKILL_MINING;
    EXPECT_TRUE(u.is_account_exempt());
    // The grade is now 0, so a unit with an account would get another 100; a total still at 250
    // shows that nothing was paid.
    u.receive_job_pay();
    EXPECT_EQ(u.wages_earned, 250);
    // Soul and job are locals destroyed before the unit, so it lets go of both first.
    u.current_soul = nullptr;
    u.current_job = nullptr;
    u.profession = 80;
    EXPECT_TRUE(u.is_economy_exempt(true, false)) << "a soldier, soul or not";

    plotinfo.economy_active = saved_economy;
    jobvalue[JOB_DIG] = saved_value;
}

TEST(unit_wages, TrailAndTradeBalances)
{
    unitst u;
    // One more than the trail holds: position 0 drops out and 1 becomes the oldest.
    for (int16_t i = 0; i < 51; ++i) u.push_recent_position(i, i, 0);
    ASSERT_EQ(u.known_places.x.size(), 50u);
    EXPECT_EQ(u.known_places.x.front(), 1);
    EXPECT_EQ(u.known_places.z.size(), 50u);

    u.add_trade_balance(7, 5);
    ASSERT_NE(u.find_trade_balance(7), nullptr);
    // 5 - 5 leaves nothing owed, and a balance of zero is removed rather than kept.
    u.add_trade_balance(7, -5);
    EXPECT_EQ(u.find_trade_balance(7), nullptr);
    // A first entry below zero is not recorded at all.
    u.add_trade_balance(8, -3);
    EXPECT_TRUE(u.trade_balances.empty());
}

TEST(unit_wages, TheSeasonalTrimKeepsTheThreeBestRanked)
{
    unitst u;
    for (int16_t rank : {5, 9, 9, 2, 7}) u.ranked_entries.push_back({rank, -1, rank});
    trim_ranked_entries(u);
    ASSERT_EQ(u.ranked_entries.size(), 3u);
    EXPECT_EQ(u.ranked_entries[0].rank, 9);
    EXPECT_EQ(u.ranked_entries[1].rank, 9);
    EXPECT_EQ(u.ranked_entries[2].rank, 7);
    u.ranked_entries = {{0, 0, -1}};
    trim_ranked_entries(u);
    EXPECT_TRUE(u.ranked_entries.empty()) << "a negative rank is never kept";
}

TEST(unit_wages, AHardenedUnitKeepsItsComposureWithoutARoll)
{
    unitst u;
    EXPECT_TRUE(u.keeps_composure(1000, true)) << "no soul, nothing to shake";
    unit_soulst soul;
    u.current_soul = &soul;
    soul.personality.facets[FACET_STRESS_VULNERABILITY] = 50;
    soul.personality.stress = 20000;
    soul.hardening = 100;
    EXPECT_TRUE(u.keeps_composure(50, true));
    u.current_soul = nullptr;
}

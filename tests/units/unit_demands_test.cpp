// A noble's demands: forgetting, the thought from met and unmet ones, and
// the rule by which a noble raises prices.
#include <gtest/gtest.h>

#include "core/random.h"
#include "keepstead/report.h"
#include "units/actions/action_fixture.h"
#include "units/unit_demands.h"

namespace {

// Fixture that puts the global game mode, the random seed and the report list into a known state,
// so that the tests do not depend on what ran before them.
class unit_demands : public unit_action_map {
protected:
    unit_demands()
    {
        saved_gamemode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
        seed_random_from_tick(11);
    }
    // The mode and the reports are global and outlive the fixture. Left alone, a message from one
    // test could satisfy a search in the next.
    ~unit_demands() override
    {
        gamemode = saved_gamemode_;
        world.reports.reports.clear();
    }
    // Raises the factor until a draw lets it change (or 200 tries pass).
    static bool raise(int32_t &factor, unitst *&setter, unitst &noble, int32_t mine, int32_t theirs)
    {
        // A single refusal may be just an unlucky draw, so false is returned only after 200
        // refusals in a row. The loop stops at the first success, so the factor rises by one step
        // at most.
        for (int i = 0; i < 200; ++i)
            if (raise_price_factor(factor, setter, noble, mine, theirs)) return true;
        return false;
    }

private:
    int32_t saved_gamemode_ = 0;
};

}  // namespace

TEST_F(unit_demands, ADemandPastItsTimeoutIsForgottenWithAMessage)
{
    unitst &u = make_unit(1, 1, 1, 0, "Urist");
    unit_demandst fresh, old;
    fresh.timeout = 100;
    // This demand already stands at its timeout, so one round of ageing removes it, while the
    // fresh one merely goes from 0 to 1.
    old.age = 50;
    old.timeout = 50;
    u.demands = {fresh, old};
    age_demands(u);
    ASSERT_EQ(u.demands.size(), 1u);
    EXPECT_EQ(u.demands[0].age, 1);
    bool said = false;
    for (const reportst *r : world.reports.reports)
        said |= r->text.find(" has forgotten a demand.") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(unit_demands, TheThoughtFollowsTheBalanceAndTheLimit)
{
    // With a limit of 0 the balance itself is the level. With a limit of 8 the level follows the
    // share reached: 8 gives 3, half gives 2, a quarter gives 1 and anything less gives 0, with
    // negatives mirrored.
    struct row {
        int32_t n, max, level;
    } rows[] = {
        {0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {-1, 0, -1}, {-3, 0, -3},
        {1, 8, 0}, {2, 8, 1}, {4, 8, 2}, {8, 8, 3}, {-2, 8, -1}, {-4, 8, -2}, {-8, 8, -3}, {-1, 8, 0},
    };
    for (const row &r : rows) EXPECT_EQ(demand_thought_level(r.n, r.max), r.level) << r.n << " " << r.max;
}

TEST_F(unit_demands, PricesRiseBySixteenthsToTheCap)
{
    unitst &noble = make_unit(1, 1, 1);
    unitst *setter = nullptr;
    int32_t top = PRICE_FACTOR_MAX;
    EXPECT_FALSE(raise(top, setter, noble, 100, 100));
    EXPECT_EQ(top, PRICE_FACTOR_MAX);
    // A sixteenth of 15 is 0 in whole numbers, so a factor this low has nothing to grow by.
    int32_t low = 15;
    EXPECT_FALSE(raise(low, setter, noble, 100, 100));
    EXPECT_EQ(low, 15);

    int32_t normal = 128;
    ASSERT_TRUE(raise(normal, setter, noble, 100, 100));
    // A sixteenth of 128 is 8, so the bounds allow a rise of one or two sixteenths: 136 to 144.
    EXPECT_GE(normal, 136);
    EXPECT_LE(normal, 144);
    EXPECT_EQ(setter, &noble);
    // A sixteenth of 505 is 31, and the sum of 536 is cut back to the cap.
    int32_t near_top = 505;
    ASSERT_TRUE(raise(near_top, setter, noble, 100, 100));
    EXPECT_EQ(near_top, PRICE_FACTOR_MAX);
}

TEST_F(unit_demands, ANobleBelowTheSettersNumberOnlyRaisesHighFactors)
{
    unitst &noble = make_unit(1, 1, 1);
    unitst &other = make_unit(2, 2, 2);
    unitst *setter = &other;
    int32_t normal = 128;
    EXPECT_FALSE(raise(normal, setter, noble, 50, 100));
    EXPECT_EQ(normal, 128);
    int32_t high = 200;
    ASSERT_TRUE(raise(high, setter, noble, 50, 100));
    EXPECT_GT(high, 200);
    // The weaker noble raised the factor but did not become its setter, so the stronger one's
    // number still counts.
    EXPECT_EQ(setter, &other);
    // With a higher number the noble takes the factor over.
    ASSERT_TRUE(raise(normal, setter, noble, 150, 100));
    EXPECT_EQ(setter, &noble);
}

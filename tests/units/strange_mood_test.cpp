// Strange moods: who may be taken, when a check goes on, and which mood a
// unit falls into with the line the player reads.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/random.h"
#include "keepstead/report.h"
#include "units/actions/action_fixture.h"
#include "units/strange_mood.h"
#include "units/unit_soul.h"

namespace {

// Runs each test in keepstead mode with a fixed seed, so the random moods repeat from run to run,
// and restores the mode and empties the reports afterwards.
class strange_mood : public unit_action_map {
protected:
    strange_mood()
    {
        saved_gamemode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
        seed_random_from_tick(5);
    }
    ~strange_mood() override
    {
        gamemode = saved_gamemode_;
        world.reports.reports.clear();
    }

private:
    int32_t saved_gamemode_ = 0;
};

}  // namespace

TEST_F(strange_mood, ProfessionsThatMayBeTaken)
{
    // The rows sit on both sides of each edge: 73 may be taken and 74 not, 97 may but 96 and 98
    // not, and 134 is the last allowed before 135. A profession of -1 is refused too.
    struct row {
        int16_t profession;
        bool allowed;
    } rows[] = {{0, true}, {73, true}, {74, false}, {75, false}, {96, false}, {97, true}, {98, false},
                {101, false}, {102, true}, {103, true}, {104, false}, {110, false}, {111, true}, {134, true},
                {135, false}, {-1, false}};
    for (const row &r : rows) EXPECT_EQ(profession_allows_strange_mood(r.profession), r.allowed) << r.profession;
}

TEST_F(strange_mood, ACheckNeedsTwentyEligibleUnitsOneNewToMoodsAndARareDraw)
{
    // A draw of 0 is the luckiest there is, so these two refusals come from the unit count and
    // from nobody being new to moods.
    EXPECT_FALSE(strange_mood_check_passes(19, true, 0));
    EXPECT_FALSE(strange_mood_check_passes(20, false, 0));
    // A 32-bit range divided by 1000 is 4294967.296, so draws up to 4294967 pass, about one in a
    // thousand.
    EXPECT_TRUE(strange_mood_check_passes(20, true, 4294967));
    EXPECT_FALSE(strange_mood_check_passes(20, true, 4294968));
}

TEST_F(strange_mood, GreatStressAlwaysBringsADarkMood)
{
    unitst &u = make_unit(1, 1, 1, 0, "Urist");
    u.create_soul();
    ASSERT_NE(u.current_soul, nullptr);
    u.current_soul->personality.stress = 100000;
    for (int i = 0; i < 50; ++i) {
        const int16_t mood = choose_strange_mood_kind(u).mood;
        EXPECT_TRUE(mood == MOOD_FELL || mood == MOOD_MACABRE) << mood;
    }
    // Without a soul only the light moods come.
    unitst &soulless = make_unit(2, 1, 1);
    // Relies on the light moods being numbered up to possessed, with the dark ones after it.
    for (int i = 0; i < 50; ++i) EXPECT_LE(choose_strange_mood_kind(soulless).mood, MOOD_POSSESSED);
}

TEST_F(strange_mood, AFellMoodIsAnnouncedAndRemembered)
{
    unitst &u = make_unit(1, 1, 1, 0, "Urist");
    u.create_soul();
    u.current_soul->personality.stress = 100000;
    strange_mood_choicest choice;
    // Great stress leaves only fell and macabre to draw from, so repeating until fell comes up
    // ends quickly.
    do choice = choose_strange_mood_kind(u);
    while (choice.mood != MOOD_FELL);
    // Announcing also puts the mood on the unit; choosing alone only returned it.
    announce_strange_mood(u, choice);
    EXPECT_EQ(u.mood, MOOD_FELL);
    EXPECT_EQ(u.mood_copy, MOOD_FELL);
    EXPECT_EQ(u.flags1 & 0xc, 0xcu);
    ASSERT_FALSE(world.reports.reports.empty());
    const std::string &text = world.reports.reports.back()->text;
    EXPECT_NE(text.find(" looses a roaring laughter, fell and terrible!"), std::string::npos) << text;
}

TEST_F(strange_mood, TheBreakdownMoodFollowsTheStrongestOfAngerAnxietyAndDepression)
{
    personalityst p;
    std::fill(std::begin(p.facets), std::end(p.facets), int16_t(50));
    // At 39 none of the three is strong enough to carry its own breakdown, so the unit shuts down
    // every time.
    p.facets[FACET_ANGER_PROPENSITY] = p.facets[FACET_ANXIETY_PROPENSITY] = p.facets[FACET_DEPRESSION_PROPENSITY] = 39;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(choose_breakdown_mood(p), MOOD_CATATONIC);

    p.facets[FACET_ANGER_PROPENSITY] = 100;
    p.facets[FACET_ANXIETY_PROPENSITY] = p.facets[FACET_DEPRESSION_PROPENSITY] = 0;
    int berserk = 0;
    for (int i = 0; i < 20; ++i) {
        const int16_t mood = choose_breakdown_mood(p);
        EXPECT_TRUE(mood == MOOD_BERSERK || mood == MOOD_INSANE) << mood;  // insane only when every die is 0
        berserk += mood == MOOD_BERSERK;
    }
    // Leaves room for a few rolls of 0, which give insane instead.
    EXPECT_GT(berserk, 15);

    // Vulnerability 90 never shuts the unit down; 91 sometimes does.
    p.facets[FACET_STRESS_VULNERABILITY] = 90;
    for (int i = 0; i < 40; ++i) EXPECT_NE(choose_breakdown_mood(p), MOOD_CATATONIC);
    // Anger is still at 100, so any catatonic result can only come from the vulnerability.
    p.facets[FACET_STRESS_VULNERABILITY] = 91;
    int shut = 0;
    for (int i = 0; i < 40; ++i) shut += choose_breakdown_mood(p) == MOOD_CATATONIC;
    EXPECT_GT(shut, 0);
}

TEST_F(strange_mood, ABerserkerIsAnnouncedInAnyModeAndAStrangeMoodGuardsAgainstStress)
{
    // Adventure mode shows the line is not limited to the keepstead; the fixture puts the mode
    // back.
    gamemode = GAMEMODE_ADVENTURE;
    unitst &u = make_unit(1, 1, 1, 0, "Urist");
    u.create_soul();
    personalityst &p = u.current_soul->personality;
    p.facets[FACET_ANGER_PROPENSITY] = 100;
    p.facets[FACET_ANXIETY_PROPENSITY] = p.facets[FACET_DEPRESSION_PROPENSITY] = 0;
    // Below the 91 at which a unit may shut down, so anger decides.
    p.facets[FACET_STRESS_VULNERABILITY] = 50;
    suffer_breakdown(u, false, BREAKDOWN_STRESS);
    ASSERT_EQ(u.mood, MOOD_BERSERK);
    ASSERT_FALSE(world.reports.reports.empty());
    EXPECT_NE(world.reports.reports.back()->text.find(" has gone berserk!"), std::string::npos);
    // Already broken: a forced breakdown changes nothing.
    const size_t said = world.reports.reports.size();
    // Even with the forcing argument true, a unit already berserk gets no second breakdown and no
    // new report.
    suffer_breakdown(u, true, BREAKDOWN_NO_SLEEP);
    EXPECT_EQ(world.reports.reports.size(), said);

    unitst &moody = make_unit(2, 1, 1);
    moody.flags1 |= 1u << 3;  // has had a strange mood
    // The earlier mood protects only while the breakdown is not forced: this call leaves the mood
    // at -1, and the forced one below breaks the same unit.
    suffer_breakdown(moody, false, BREAKDOWN_STRESS);
    EXPECT_EQ(moody.mood, -1);
    suffer_breakdown(moody, true, BREAKDOWN_ARTIFACT_FAILED);
    EXPECT_EQ(moody.mood, MOOD_INSANE);  // no soul
}

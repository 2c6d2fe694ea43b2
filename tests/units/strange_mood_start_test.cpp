// The strange mood's course: its craft and job, the items it asks for, the
// start on a unit, the deadline that ends an unfinished mood in a breakdown,
// and the keepstead's check holding off while a mood runs.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "keepstead/work_switches.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "units/actions/action_fixture.h"
#include "units/strange_mood.h"
#include "units/strange_mood_start.h"
#include "units/unit_soul.h"

namespace {

// Gives each test a keepstead with no moods behind it, no cooldown and a fixed random seed, and
// clears the shared world lists afterwards, since jobs, reports and made items are globals that
// would otherwise reach the next test.
class strange_mood_course : public unit_action_map {
protected:
    strange_mood_course()
    {
        saved_gamemode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
        seed_random_from_tick(11);
        plotinfo.strange_mood_count = 0;
        plotinfo.strange_mood_cooldown = 0;
    }
    ~strange_mood_course() override
    {
        // Units let go of their jobs before the job list is cleared, so none is left pointing at a
        // job that has been removed.
        for (auto &u : units) u->current_job = nullptr;
        world.job_handler.clear();
        world.job_handler.postings.clear();
        world.reports.reports.clear();
        // These five lists are parallel, one index describing one kind of made item, so they have
        // to be emptied together.
        itemmade.clear(), itemmade_subtype.clear(), itemmade_subcat1.clear(), itemmade_subcat2.clear();
        itemmade_number.clear();
        plotinfo.strange_mood_count = 0;
        plotinfo.strange_mood_cooldown = 0;
        gamemode = saved_gamemode_;
    }
    // Makes a unit with a soul and the given pairs of skill and rating. An empty list still gives
    // a soul, which is a different case from a bare make_unit, where there is none.
    unitst &craftsman(int32_t id, std::initializer_list<std::pair<int16_t, int32_t>> skills)
    {
        unitst &u = make_unit(id, 1, 1, 0, "Urist");
        u.create_soul();
        for (auto [skill, rating] : skills) {
            auto *s = new unit_skill;
            s->skill = skill;
            s->rating = rating;
            unit_soulst::add_skill_record(s, u.current_soul->skills);
        }
        return u;
    }

private:
    int32_t saved_gamemode_ = 0;
};

}  // namespace

TEST_F(strange_mood_course, TheCraftIsOneOfTheBestMoodSkills)
{
    // The sword rating of 15 is the highest but must be passed over; among the crafts, carpentry
    // at 9 beats armor at 5.
    unitst &smith = craftsman(1, {{SKILL_FORGE_ARMOR, 5}, {SKILL_CARPENTRY, 9}, {SKILL_SWORD, 15}});
    for (int i = 0; i < 20; ++i) EXPECT_EQ(choose_mood_skill(smith), SKILL_CARPENTRY);  // swords are no craft

    unitst &two = craftsman(2, {{SKILL_MINING, 7}, {SKILL_GLASSMAKER, 7}});
    bool saw_mining = false, saw_glass = false;
    // Both crafts are rated 7, so either may be drawn. Sixty draws make it very unlikely that a
    // fair choice shows only one of them, and the fixed seed keeps the result the same from run to
    // run.
    for (int i = 0; i < 60; ++i) {
        const int16_t s = choose_mood_skill(two);
        saw_mining |= s == SKILL_MINING, saw_glass |= s == SKILL_GLASSMAKER;
        EXPECT_TRUE(s == SKILL_MINING || s == SKILL_GLASSMAKER) << s;
    }
    EXPECT_TRUE(saw_mining && saw_glass);

    EXPECT_EQ(choose_mood_skill(make_unit(3, 1, 1)), SKILL_STONECRAFT);  // no soul
    // A soul whose skills hold no craft ends in the same fallback as no soul at all.
    EXPECT_EQ(choose_mood_skill(craftsman(4, {{SKILL_SWORD, 3}})), SKILL_STONECRAFT);
}

TEST_F(strange_mood_course, TheJobTypeFollowsTheKindAndTheCraft)
{
    // Carpentry appears under three moods: fey gives 59, while fell gives 58 and macabre 57. The
    // two dark moods therefore decide the job by themselves, and the craft counts only for the
    // others listed here.
    struct row {
        int16_t mood, skill, type;
    } rows[] = {
        {MOOD_FELL, SKILL_CARPENTRY, 58},        {MOOD_MACABRE, SKILL_CARPENTRY, 57},
        {MOOD_FEY, SKILL_ENGRAVE_STONE, 53},     {MOOD_FEY, SKILL_BOOKBINDING, 53},
        {MOOD_SECRETIVE, SKILL_ENCRUSTGEM, 54},  {MOOD_FEY, SKILL_METALCRAFT, 55},
        {MOOD_FEY, SKILL_CARPENTRY, 59},         {MOOD_POSSESSED, SKILL_CARVE_STONE, 60},
        {MOOD_FEY, SKILL_BOWYER, 61},            {MOOD_FEY, SKILL_TANNER, 62},
        {MOOD_FEY, SKILL_CLOTHESMAKING, 63},     {MOOD_FEY, SKILL_GLASSMAKER, 64},
        {MOOD_FEY, SKILL_MECHANICS, 65},
    };
    for (const row &r : rows) EXPECT_EQ(mood_job_type(r.mood, r.skill), r.type) << r.skill;
}

TEST_F(strange_mood_course, FurtherRequirementsNeverRepeatTheCraftsOwnMaterial)
{
    unitst &u = craftsman(1, {});
    u.mood = MOOD_FEY;
    u.mood_skill = SKILL_CARPENTRY;
    made_glassst none;
    plotinfo.strange_mood_count = 10;  // many moods behind: many further items
    size_t most = 0;
    // The further items are drawn at random, so the rules are checked over many requirement lists
    // instead of one.
    for (int i = 0; i < 40; ++i) {
        jobst job;
        make_mood_requirements(job, u, 200, none);
        ASSERT_FALSE(job.job_items.empty());
        EXPECT_EQ(job.job_items.front()->item_type, ITEM_TYPE_WOOD);
        // The limit of eight includes the craft's own item at the front.
        EXPECT_LE(job.job_items.size(), 8u);
        most = std::max(most, job.job_items.size());
        // Starts at 1 because entry 0 is the craft's own wood, which the checks below would
        // reject.
        for (size_t k = 1; k < job.job_items.size(); ++k) {
            const job_item_requirementst &r = *job.job_items[k];
            EXPECT_NE(r.item_type, ITEM_TYPE_WOOD);  // the craft's own and excluded type
            // Types 3 to 5 are the glass kinds, and the made_glassst passed in says none has been
            // made.
            EXPECT_FALSE(r.mat_type >= 3 && r.mat_type <= 5) << "glass never made";
            EXPECT_EQ(r.quantity, 1);
            if (r.item_type == ITEM_TYPE_BAR) { EXPECT_EQ(r.min_dimension, 150); }
            if (r.item_type == ITEM_TYPE_CLOTH) { EXPECT_EQ(r.min_dimension, 10000); }
        }
    }
    // Guards the loop above: if no list ever had a second item, its checks would pass without
    // having looked at anything.
    EXPECT_GT(most, 1u);

    // A small keepstead without moods behind it asks for the craft's item only.
    plotinfo.strange_mood_count = 0;
    jobst small;
    make_mood_requirements(small, u, 19, none);
    EXPECT_EQ(small.job_items.size(), 1u);

    // A fell mood wants one corpse and nothing else.
    u.mood = MOOD_FELL;
    // Back to the settings that brought further items for the fey mood, so a list of one can only
    // come from the mood being fell.
    plotinfo.strange_mood_count = 10;
    jobst fell;
    make_mood_requirements(fell, u, 200, none);
    ASSERT_EQ(fell.job_items.size(), 1u);
    EXPECT_EQ(fell.job_items[0]->item_type, ITEM_TYPE_CORPSE);
    EXPECT_EQ(fell.job_items[0]->quantity, 1);
    EXPECT_EQ(fell.job_items[0]->item_list, 34);
}

TEST_F(strange_mood_course, ClothMoodsAskForWholeBoltsAndGlassOnlyOfMadeKinds)
{
    unitst &u = craftsman(1, {});
    u.mood = MOOD_FEY;
    u.mood_skill = SKILL_WEAVING;
    jobst cloth;
    make_mood_requirements(cloth, u, 10, {});
    ASSERT_FALSE(cloth.job_items.empty());
    const job_item_requirementst &c = *cloth.job_items[0];
    EXPECT_EQ(c.item_type, ITEM_TYPE_CLOTH);
    // Cloth is counted by dimension, 10000 to a bolt, so a quantity of 20000 would be two whole
    // bolts and 15000 would fail.
    EXPECT_EQ(c.quantity % 10000, 0);
    EXPECT_EQ(c.min_dimension, 10000);
    // One of three bits must be set, but the test leaves open which, since it does not fix the
    // kind of cloth asked for.
    EXPECT_NE(c.flags2 & ((1u << 14) | (1u << 15) | (1u << 31)), 0u);

    itemmade = {ITEM_TYPE_ROUGH};
    // The single record at index 0 reads as three rough pieces with material 4, which
    // glass_made_so_far must report as clear glass and nothing else.
    itemmade_subtype = {-1}, itemmade_subcat1 = {4}, itemmade_subcat2 = {-1}, itemmade_number = {3};
    const made_glassst glass = glass_made_so_far();
    EXPECT_FALSE(glass.green);
    EXPECT_TRUE(glass.clear);
    EXPECT_FALSE(glass.crystal);
    u.mood_skill = SKILL_GLASSMAKER;
    for (int i = 0; i < 30; ++i) {
        jobst job;
        make_mood_requirements(job, u, 10, glass);
        const int16_t mat = job.job_items[0]->mat_type;
        // Type 4 is allowed because clear glass has been made. Type 3 is accepted even though
        // glass.green is false, so it needs no earlier making, while type 5 must not turn up.
        EXPECT_TRUE(mat == 3 || mat == 4) << mat;
    }
}

TEST_F(strange_mood_course, AStartedMoodHoldsItsJobAndItsDeadlineEndsItInABreakdown)
{
    // Mechanics is the unit's only craft, so the random choice has one outcome and the job type
    // below must be 65, as in the table of job types.
    unitst &u = craftsman(1, {{SKILL_MECHANICS, 4}});
    // Without stress the mood has to be one of the light kinds, which the two range checks below
    // rely on.
    u.current_soul->personality.stress = 0;
    start_strange_mood(u, 25);
    ASSERT_GE(u.mood, MOOD_FEY);
    ASSERT_LE(u.mood, MOOD_POSSESSED);
    EXPECT_EQ(u.mood_copy, u.mood);
    // Comparing with the full mask requires both bits; a plain test for non-zero would pass with
    // only one of them set.
    EXPECT_EQ(u.flags1 & 0xcu, 0xcu);
    EXPECT_EQ(u.mood_timeout, 50000);
    EXPECT_EQ(u.mood_stage, 0);
    EXPECT_EQ(u.mood_skill, SKILL_MECHANICS);
    ASSERT_NE(u.current_job, nullptr);
    EXPECT_EQ(u.current_job->job_type, 65);
    EXPECT_NE(u.current_job->flags & JOB_FLAG_REMOVE_ON_END, 0u);
    ASSERT_FALSE(u.current_job->job_items.empty());
    EXPECT_EQ(u.current_job->job_items[0]->item_type, ITEM_TYPE_BOULDER);
    EXPECT_EQ(u.path_goal.x, -30000);

    // The mood runs while its deadline lasts, then the unit snaps.
    u.mood_timeout = 2;
    advance_strange_mood_deadline(u);
    EXPECT_EQ(u.mood_timeout, 1);
    EXPECT_NE(u.flags1 & UNIT_FLAGS1_IN_STRANGE_MOOD, 0u);
    advance_strange_mood_deadline(u);
    EXPECT_EQ(u.flags1 & UNIT_FLAGS1_IN_STRANGE_MOOD, 0u);
    // Which breakdown comes is drawn at random, so only the range is checked; the breakdown kinds
    // are numbered from melancholy upward.
    EXPECT_GE(u.mood, MOOD_MELANCHOLY);
    EXPECT_EQ(u.current_job, nullptr);
    EXPECT_NE(u.flags1 & UNIT_FLAGS1_HAD_A_STRANGE_MOOD, 0u);  // never cleared
}

TEST_F(strange_mood_course, AMoodThatLostItsJobBreaksDownAndAFinishedOneCounts)
{
    unitst &u = craftsman(1, {});
    start_strange_mood(u, 25);
    // Only the unit's pointer is dropped. The job itself stays in the world's list until the
    // fixture clears it.
    u.current_job = nullptr;  // taken away by something else
    // The deadline has barely begun, so the breakdown here comes from the missing job and not from
    // time running out.
    advance_strange_mood_deadline(u);
    EXPECT_GE(u.mood, MOOD_MELANCHOLY);
    EXPECT_EQ(u.flags1 & UNIT_FLAGS1_IN_STRANGE_MOOD, 0u);

    unitst &done = craftsman(2, {});
    start_strange_mood(done, 25);
    end_strange_mood(done);
    EXPECT_EQ(done.mood, MOOD_NONE);
    EXPECT_EQ(done.mood_timeout, 0);
    // The first unit's mood ended in a breakdown and added nothing, so the count is 1, not 2.
    EXPECT_EQ(plotinfo.strange_mood_count, 1);
    // Puts the finished unit in the same state that broke the first one, no job, to show that a
    // unit without a mood is left alone.
    done.current_job = nullptr;
    advance_strange_mood_deadline(done);  // no mood left to break
    EXPECT_EQ(done.mood, MOOD_NONE);
}

TEST_F(strange_mood_course, TheCheckWaitsOutItsCooldownAndHoldsOffWhileAMoodRuns)
{
    // The artifact setting is global, so its old value is kept and the flag is cleared at the end
    // only if this test had set it.
    const bool artifacts = d_init.play_flag(D_INIT_PLAY_ARTIFACTS);
    if (!artifacts) d_init.play_flags.set_flag(D_INIT_PLAY_ARTIFACTS);
    plotinfo.civ_id = 7;
    unitst &u = make_unit(1, 1, 1);
    // The unit must share the keepstead's civilization to be counted among its own.
    u.civ_id = 7;
    u.flags1 |= UNIT_FLAGS1_IN_STRANGE_MOOD;

    plotinfo.strange_mood_cooldown = 3;
    // While the cooldown is above 0 the check only counts it down, here from 3 to 2, even though a
    // unit is in a mood.
    check_strange_mood();
    EXPECT_EQ(plotinfo.strange_mood_cooldown, 2);
    plotinfo.strange_mood_cooldown = 0;
    // With the cooldown used up the check goes on, finds the running mood and sets a wait of 1000
    // before it looks again.
    check_strange_mood();
    EXPECT_EQ(plotinfo.strange_mood_cooldown, 1000);

    // Nobody in a mood and nobody eligible: the check ends without a cooldown.
    u.flags1 &= ~UNIT_FLAGS1_IN_STRANGE_MOOD;
    plotinfo.strange_mood_cooldown = 0;
    check_strange_mood();
    EXPECT_EQ(plotinfo.strange_mood_cooldown, 0);
    EXPECT_EQ(u.mood, MOOD_NONE);
    plotinfo.civ_id = -1;
    if (!artifacts) d_init.play_flags.clear_flag(D_INIT_PLAY_ARTIFACTS);
}

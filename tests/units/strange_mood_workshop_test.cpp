// The strange mood's walk to a workshop of its kind and its claim there.
#include <gtest/gtest.h>

#include "core/random.h"
#include "keepstead/report.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/world_raws.h"
#include "defs/skills.h"
#include "keepstead/plotinfo.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_kind_steps.h"
#include "objects/mood_artifact.h"
#include "units/actions/action_fixture.h"

namespace {

// Fixture for the mood tests, built on the unit map. It works on the shared world lists, so
// whatever a test puts there through its helpers is taken out again in the destructor.
class strange_mood_workshop : public unit_action_map {
protected:
    strange_mood_workshop()
    {
        saved_gamemode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
        // A fixed seed makes the random picks of the tests below repeatable.
        seed_random_from_tick(3);
    }
    // Tears down in dependency order: the units let go of their jobs and the workshops empty their
    // job lists before the job handler is cleared, so neither goes on pointing at a job that has
    // left it.
    ~strange_mood_workshop() override
    {
        for (auto &u : units) u->current_job = nullptr;
        for (buildingst *b : shops) {
            b->jobs.clear();
            delete b;
        }
        // The handler's lists hold the same pointers that were just deleted, so they must be
        // emptied before another test walks them.
        world.building_handler.lists[BUILDING_LIST_WORKSHOP_ANY].clear();
        world.building_handler.all.clear();
        world.job_handler.clear();
        world.job_handler.postings.clear();
        world.reports.reports.clear();
        for (artifact_recordst *r : world.artifacts) delete r;
        world.artifacts.clear();
        gamemode = saved_gamemode_;
    }
    // Makes a one-tile workshop on level 0 and registers it in the full building list and in the
    // any-workshop list. It also goes into shops, from which the destructor deletes it.
    buildingst &workshop(int32_t id, int16_t subtype, int16_t x, int16_t y)
    {
        buildingst *b = building_handlerst_create_building(BUILDING_TYPE_WORKSHOP);
        b->id = id;
        b->set_subtype(subtype);
        // The stage is taken from the building's own stage count, so the workshop stands at its
        // last stage.
        b->set_stage(b->get_stage_count());
        b->x1 = b->x2 = b->centerx = x;
        b->y1 = b->y2 = b->centery = y;
        b->z = 0;
        shops.push_back(b);
        world.building_handler.all.push_back(b);
        world.building_handler.lists[BUILDING_LIST_WORKSHOP_ANY].push_back(b);
        return *b;
    }
    // Gives the unit a job of the wanted type and puts it into a strange mood. The job is tied to
    // the unit alone; the link to a workshop is left to the claim or to the test.
    jobst &mood_job(unitst &u, int16_t type)
    {
        jobst *job = new_job();
        job->job_type = type;
        u.assign_job(job);
        u.mood = 0;
        u.flags1 |= UNIT_FLAGS1_IN_STRANGE_MOOD;
        // A low start value, so that the 50000 set later is clearly a new one.
        u.mood_timeout = 10;
        return *job;
    }

    std::vector<buildingst *> shops;

private:
    int32_t saved_gamemode_ = 0;
};

}  // namespace

TEST_F(strange_mood_workshop, AMoodWalksToAWorkshopOfItsKindAndClaimsIt)
{
    workshop(1, 3, 10, 10);   // a craftsman's workshop
    // The craftsman's shop at (10, 10) is nearer to the unit at (5, 5), so a goal of (20, 20)
    // shows that the kind of workshop decides and not the distance.
    buildingst &carpenter = workshop(2, 0, 20, 20);
    unitst &u = make_unit(1, 5, 5, 0, "Urist");
    jobst &job = mood_job(u, 59);  // carving wood
    // Away from the workshop the call just sets a path goal; nothing is claimed yet.
    job_strange_mood(u, nullptr);
    EXPECT_EQ(u.path_goal.x, 20);
    EXPECT_EQ(u.path_goal.y, 20);
    EXPECT_EQ(u.path_goal_kind, 62);

    // The unit is set down on its goal by hand, so the second call finds it arrived and goes on to
    // the claim.
    u.pos = {20, 20, 0};
    job_strange_mood(u, nullptr);
    EXPECT_EQ(u.mood_claimed, 1);
    EXPECT_EQ(u.mood_timeout, 50000);
    // The claim links both ways: the job refers to its building and the building lists the job.
    EXPECT_EQ(job.get_ref_building(GENERAL_REF_BUILDING_HOLDER), &carpenter);
    ASSERT_EQ(carpenter.jobs.size(), 1u);
    EXPECT_EQ(carpenter.jobs[0], &job);
    ASSERT_FALSE(world.reports.reports.empty());
    EXPECT_NE(world.reports.reports.back()->text.find("Urist has claimed a "), std::string::npos)
        << world.reports.reports.back()->text;
}

TEST_F(strange_mood_workshop, ADarkMoodFallsBackToAnyCraftWorkshopButNotAFarmers)
{
    workshop(1, 1, 10, 10);  // a farmer's workshop
    unitst &u = make_unit(1, 5, 5, 0, "Urist");
    mood_job(u, 57);
    job_strange_mood(u, nullptr);
    // With the farmer's workshop as the sole choice the goal's x is -30000, the value these tests
    // read as no goal.
    EXPECT_EQ(u.path_goal.x, -30000) << "nothing to claim: the unit idles";

    workshop(2, 13, 12, 12);  // a clothier's shop
    // The same unit asks again and now finds the new shop, so an earlier failure does not end the
    // search for good.
    job_strange_mood(u, nullptr);
    EXPECT_EQ(u.path_goal.x, 12);
    EXPECT_EQ(u.path_goal_kind, 60);
}

TEST_F(strange_mood_workshop, TheWorkAtTheClaimedWorkshopEndsInTheArtifact)
{
    buildingst &carpenter = workshop(2, 0, 20, 20);
    unitst &u = make_unit(1, 20, 20, 0, "Urist");
    u.create_soul();  // the maker's pride goes to its soul
    u.mood_skill = SKILL_CARPENTRY;
    u.artifact_name.firstname = "Oddomzul";
    u.artifact_name.has_name = true;
    jobst &job = mood_job(u, 59);
    auto *wanted = new job_item_requirementst;
    wanted->item_type = ITEM_TYPE_WOOD;
    job.job_items.push_back(wanted);
    // Material 420 is followed through the test: the finished artifact must report the same
    // number.
    itemst *log = item_handlerst_create_item(ITEM_TYPE_WOOD, -1, 420, 0, -1, false);
    ASSERT_NE(log, nullptr);
    log->add_to_world_lists(true);
    job.add_item(log, 1, 0, -1);
    // The claimed state is set up by hand: the job is listed at the workshop, the claim is marked
    // and the unit already stands on its goal. The walk and the claim are thereby skipped.
    carpenter.add_job(&job, false);
    u.mood_claimed = 1;
    u.path_goal = {20, 20, 0};
    // The count is global and may not start at zero, so the test compares it with its value before
    // the work.
    const int32_t moods = plotinfo.strange_mood_count;

    bool finished = false;
    // The first call begins the work: it sets the 500 step timer, renews the mood's timeout and
    // reports the start, but returns false.
    EXPECT_FALSE(complete_mood_job(u, job, finished));
    EXPECT_EQ(job.completion_timer, 500);
    EXPECT_EQ(u.mood_timeout, 50000);
    EXPECT_NE(world.reports.reports.back()->text.find(" has begun a mysterious construction!"), std::string::npos);

    // Setting the timer to zero stands in for the 500 steps of work; the next call then finishes
    // the job.
    job.completion_timer = 0;
    complete_mood_job(u, job, finished);
    EXPECT_TRUE(finished);
    EXPECT_EQ(u.mood, -1);
    EXPECT_EQ(u.flags1 & UNIT_FLAGS1_IN_STRANGE_MOOD, 0u);
    EXPECT_EQ(u.mood_timeout, 0);
    EXPECT_EQ(plotinfo.strange_mood_count, moods + 1);
    EXPECT_TRUE(job.items.empty()) << "the wood is used up";
    ASSERT_FALSE(carpenter.contained_items.empty());
    // The artifact is looked for inside the workshop, as its newest contained item.
    itemst *artifact = carpenter.contained_items.back()->item;
    ASSERT_NE(artifact, nullptr);
    EXPECT_NE(artifact->flags & ITEM_FLAG_ARTIFACT, 0u);
    EXPECT_EQ(artifact->get_mat_type(), 420);
    EXPECT_NE(world.reports.reports.back()->text.find("Urist has created "), std::string::npos)
        << world.reports.reports.back()->text;
    carpenter.contained_items.clear();
}

TEST_F(strange_mood_workshop, ACraftWithoutArtifactKindsOfItsMaterialGivesNoCandidates)
{
    std::vector<mood_artifact_candidatest> out;
    list_mood_artifact_candidates(out, ITEM_TYPE_BAR, SKILL_MASONRY, 0, 0);
    EXPECT_TRUE(out.empty());
    // The list is still empty after the masonry call, so the size of 2 counts the weapon forging
    // candidates alone.
    list_mood_artifact_candidates(out, ITEM_TYPE_BAR, SKILL_FORGE_WEAPON, 0, 0);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].item_type, ITEM_TYPE_TRAPCOMP);
    EXPECT_EQ(out[1].weight, 10);
}

TEST_F(strange_mood_workshop, AForgingMoodPassesOverAMagmaForgeWithoutMagma)
{
    workshop(1, 6, 10, 10);  // a magma forge on dry ground
    unitst &u = make_unit(1, 5, 5, 0, "Urist");
    mood_job(u, 55);
    job_strange_mood(u, nullptr);
    // The dry magma forge is the one workshop on the map, so having no goal means it was refused.
    EXPECT_EQ(u.path_goal.x, -30000);
    workshop(2, 5, 12, 12);  // a plain forge
    job_strange_mood(u, nullptr);
    EXPECT_EQ(u.path_goal.x, 12);
}

TEST_F(strange_mood_workshop, ABowyersArtifactIsOneOfTheWeaponsThatShoot)
{
    std::vector<itemdefst *> &weapons = world.raws.itemdefs.weapons;
    // The new weapons are appended behind whatever the raws already hold: the sword gets index
    // before and the bow before + 1.
    const size_t before = weapons.size();
    auto *sword = new itemdef_weaponst;
    auto *bow = new itemdef_weaponst;
    // The ammunition token is the one difference between the two weapons, so it must be what lets
    // the bow qualify.
    bow->ammo_token = "ARROW";
    weapons.push_back(sword);
    weapons.push_back(bow);
    std::vector<mood_artifact_candidatest> out;
    list_mood_artifact_candidates(out, ITEM_TYPE_WOOD, SKILL_BOWYER, -1, -1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].item_type, ITEM_TYPE_WEAPON);
    // The subtype is the index in the weapon list: with before = 0 the bow is expected at 1.
    EXPECT_EQ(out[0].subtype, int16_t(before + 1));
    // The list drops both pointers before the weapons are deleted.
    weapons.resize(before);
    delete sword;
    delete bow;
}

TEST_F(strange_mood_workshop, ACarvingMoodPicksAmongItsWorkshopsWithEqualChance)
{
    const int16_t xs[3] = {10, 20, 30};
    for (int32_t i = 0; i < 3; ++i) workshop(1 + i, 0, xs[i], 10);  // carpenter's workshops
    unitst &u = make_unit(1, 5, 5, 0, "Urist");
    mood_job(u, 59);
    int32_t picked[3] = {};
    for (int trial = 0; trial < 600; ++trial) {
        // The old goal is cleared so that each trial chooses afresh and does not keep the last
        // pick.
        u.clear_path();
        job_strange_mood(u, nullptr);
        for (int32_t i = 0; i < 3; ++i) picked[i] += u.path_goal.x == xs[i];
    }
    // 600 trials over three workshops give 200 each on average. The spread is about 11.5, so the
    // limits 140 and 260 lie some five spreads away and yet catch a pick that favours the first or
    // last workshop.
    for (int32_t n : picked) {
        EXPECT_GT(n, 140) << picked[0] << " " << picked[1] << " " << picked[2];
        EXPECT_LT(n, 260) << picked[0] << " " << picked[1] << " " << picked[2];
    }
}

// The strange mood's walk to a workshop of its kind and its claim there.
#include <gtest/gtest.h>

#include "core/random.h"
#include "keepstead/report.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "units/actions/action_fixture.h"

namespace {

class strange_mood_workshop : public unit_action_map {
protected:
    strange_mood_workshop()
    {
        saved_gamemode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
        seed_random_from_tick(3);
    }
    ~strange_mood_workshop() override
    {
        for (auto &u : units) u->current_job = nullptr;
        for (buildingst *b : shops) {
            b->jobs.clear();
            delete b;
        }
        world.building_handler.lists[BUILDING_LIST_WORKSHOP_ANY].clear();
        world.building_handler.all.clear();
        world.job_handler.clear();
        world.job_handler.postings.clear();
        world.reports.reports.clear();
        gamemode = saved_gamemode_;
    }
    buildingst &workshop(int32_t id, int16_t subtype, int16_t x, int16_t y)
    {
        buildingst *b = building_handlerst_create_building(BUILDING_TYPE_WORKSHOP);
        b->id = id;
        b->set_subtype(subtype);
        b->set_stage(b->get_stage_count());
        b->x1 = b->x2 = b->centerx = x;
        b->y1 = b->y2 = b->centery = y;
        b->z = 0;
        shops.push_back(b);
        world.building_handler.all.push_back(b);
        world.building_handler.lists[BUILDING_LIST_WORKSHOP_ANY].push_back(b);
        return *b;
    }
    jobst &mood_job(unitst &u, int16_t type)
    {
        jobst *job = new_job();
        job->job_type = type;
        u.assign_job(job);
        u.mood = 0;
        u.flags1 |= UNIT_FLAGS1_IN_STRANGE_MOOD;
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
    buildingst &carpenter = workshop(2, 0, 20, 20);
    unitst &u = make_unit(1, 5, 5, 0, "Urist");
    jobst &job = mood_job(u, 59);  // carving wood
    job_strange_mood(u, nullptr);
    EXPECT_EQ(u.path_goal.x, 20);
    EXPECT_EQ(u.path_goal.y, 20);
    EXPECT_EQ(u.path_goal_kind, 62);

    u.pos = {20, 20, 0};
    job_strange_mood(u, nullptr);
    EXPECT_EQ(u.mood_claimed, 1);
    EXPECT_EQ(u.mood_timeout, 50000);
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
    EXPECT_EQ(u.path_goal.x, -30000) << "nothing to claim: the unit idles";

    workshop(2, 13, 12, 12);  // a clothier's shop
    job_strange_mood(u, nullptr);
    EXPECT_EQ(u.path_goal.x, 12);
    EXPECT_EQ(u.path_goal_kind, 60);
}

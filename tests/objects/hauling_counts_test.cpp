// Hauling job counts: the words each store and dump job raises, the jobs that
// expire unclaimed, and which citizens count as haulers.

#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "defs/professions.h"
#include "keepstead/plotinfo.h"
#include "objects/hauling_counts.h"
#include "objects/job.h"
#include "units/unit.h"
#include "world/support/local_map.h"

namespace {

// Puts jobs and units into the global world, runs the recount and reads the words it leaves in the
// stock tracking record. Word 0 is the job total, words 1 to 9 are job categories, and the words
// from 10 on tell of haulers. The fixture makes civilisation 3 the player's own for the length of
// a test, then restores the old one and empties the lists it filled.
class HaulingCounts : public local_map_test {
protected:
    HaulingCounts()
    {
        saved_civ = plotinfo.civ_id;
        plotinfo.civ_id = 3;
    }
    ~HaulingCounts() override
    {
        plotinfo.civ_id = saved_civ;
        // The units are locals of a test body and are already gone here, so their pointers may be
        // dropped but not followed.
        world.units_active.clear();
        world.job_handler.clear();
        reset_hauling_stock_record();
    }
    static jobst *hauling_job(int16_t type, int16_t labor = -1)
    {
        // new_job also enters the job in world.job_handler, where the recount finds it and clear()
        // removes it.
        jobst *job = new_job();
        job->job_type = type;
        job->haul_labor = labor;
        return job;
    }
    static const int32_t *words() { return world.stock_tracking.hauling_counts; }
    static void make_citizen(unitst &u)
    {
        // Matches the plotinfo.civ_id set by the fixture; a unit of another civilisation would be
        // no citizen.
        u.civ_id = 3;
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        world.units_active.push_back(&u);
    }
    int32_t saved_civ = -1;
};

TEST_F(HaulingCounts, EachJobRaisesItsCategory)
{
    struct casest {
        int16_t type, labor;
        // Type 37 raises word 3 but not the total, while type 38 with labor 0 raises only the
        // total.
        int32_t word;  // besides word 0; -1 none
        bool in_total;
    } cases[] = {
        {37, -1, 3, false}, {38, 1, 1, true}, {38, 3, 5, true}, {38, 6, 4, true}, {38, 0, -1, true},
        {39, -1, 6, true},  {43, -1, 6, true}, {44, -1, 4, true}, {228, -1, 4, true}, {52, -1, 7, true},
    };
    for (const casest &c : cases) {
        hauling_job(c.type, c.labor);
        count_hauling_jobs_and_haulers();
        EXPECT_EQ(words()[0], c.in_total ? 1 : 0) << c.type << "/" << c.labor;
        for (int32_t w = 1; w < 10; ++w) EXPECT_EQ(words()[w], w == c.word ? 1 : 0) << c.type << " word " << w;
        // Without this, the next recount would see the earlier job as well.
        world.job_handler.clear();
    }
}

TEST_F(HaulingCounts, AJobNobodyTakesExpiresAtTheTwentiethRecount)
{
    jobst *idle = hauling_job(38, 1);
    hauling_job(38, 1);
    // Each recount adds one to wait_counter and builds the words afresh, so after 19 of them two
    // jobs still count as 2, not 38. The twentieth removes them.
    for (int32_t n = 1; n < 20; ++n) count_hauling_jobs_and_haulers();
    EXPECT_EQ(idle->wait_counter, 19);
    EXPECT_EQ(words()[1], 2);
    count_hauling_jobs_and_haulers();
    // The two jobs are neighbours in the list, so removing the first during the walk must not make
    // it skip the second.
    EXPECT_EQ(world.job_handler.list.next, nullptr) << "both went, side by side";
    EXPECT_EQ(words()[0], 0);
}

TEST_F(HaulingCounts, OnlyFreeSaneAdultCiviliansHaul)
{
    unitst body_hauler, moody, child, soldier;
    for (unitst *u : {&body_hauler, &moody, &child, &soldier}) make_citizen(*u);
    // Labors 3 and 6 are switched on and labor 1 is left off; word 11 stays 0 below.
    body_hauler.labors[3] = 1;
    body_hauler.labors[6] = 1;
    moody.mood = 2;
    child.profession = PROFESSION_CHILD;
    soldier.profession = 80;
    count_hauling_jobs_and_haulers();
    // Four citizens are active but only one counts: the mood, the child's profession and
    // profession 80 each rule one out.
    EXPECT_EQ(words()[10], 1);
    EXPECT_EQ(words()[13], 1);
    EXPECT_EQ(words()[15], 1);
    EXPECT_EQ(words()[14], 1) << "items";
    EXPECT_EQ(words()[11], 0);
}

}  // namespace

// The building job check: unfinished buildings without builders go, magma
// buildings off their magma lose their queued work, and which waiting jobs
// are offered.

#include <gtest/gtest.h>

#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "keepstead/work_switches.h"
#include "objects/building_job_check.h"
#include "objects/building_kinds.h"
#include "objects/job.h"
#include "objects/support/test_creature.h"
#include "world/support/buildings.h"
#include "world/support/local_map.h"

namespace {

// Places buildings on a small map, queues jobs on them, runs check_building_jobs and reads the
// outcome from the building list, the job lists, the postings and the reports. The fixture makes a
// test people the player's race, because the message about an abandoned building names them. The
// race and the exceptions option are globals, so they are saved first and restored afterwards, and
// the jobs and postings are emptied for the next test.
class BuildingJobCheck : public local_map_test {
protected:
    BuildingJobCheck()
    {
        make_map(1, 1, 1, TILETYPE_SOIL_FLOOR_1);
        saved_race = plotinfo.race_id;
        saved_exceptions = option_exceptions;
        plotinfo.race_id = people.race;
        people.creature->name[1] = "stoutlings";
    }
    ~BuildingJobCheck() override
    {
        plotinfo.race_id = saved_race;
        option_exceptions = saved_exceptions;
        world.job_handler.clear();
        world.job_handler.postings.clear();
    }
    static jobst *queue(buildingst &b, int16_t type)
    {
        jobst *job = new_job();
        job->job_type = type;
        b.add_job(job, false);
        return job;
    }
    static std::vector<int16_t> job_types(const buildingst &b)
    {
        std::vector<int16_t> out;
        for (const jobst *j : b.jobs) out.push_back(j->job_type);
        return out;
    }
    static std::string last_report()
    {
        // With no reports this gives an empty text, since back() must not be called on an empty
        // list.
        return world.reports.reports.empty() ? std::string() : world.reports.reports.back()->text;
    }
    test_creaturest people{-1};
    int16_t saved_race = -1;
    uint8_t saved_exceptions = 0;
};

TEST_F(BuildingJobCheck, AnUnfinishedBuildingWithoutBuildersIsGivenUp)
{
    // The last argument leaves the workshop unfinished, and no job is queued on it, so nobody is
    // building it.
    auto *shop = place_building<building_workshopst>(BUILDING_LIST_IN_PLAY, 3, 3, 0, false);
    shop->workshop_type = 0;
    const size_t before = world.building_handler.all.size();
    check_building_jobs();
    EXPECT_EQ(world.building_handler.all.size(), before - 1);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message and leaves the building's name open.
    EXPECT_EQ(last_report().rfind("The stoutlings were unable to complete the ", 0), 0u) << last_report();
}

TEST_F(BuildingJobCheck, AMagmaForgeOffItsMagmaKeepsOnlyItsDestruction)
{
    // The option's value also serves as the number of new reports expected below: 1, then 0.
    for (uint8_t exceptions : {1, 0}) {
        option_exceptions = exceptions;
        auto *forge = place_building<building_workshopst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
        forge->workshop_type = 6;
        // The forge is finished, so it is not given up like the unfinished workshop above and only
        // its jobs are at stake.
        forge->construction_stage = forge->get_stage_count();
        // The destruction job, 88, stands between two others, so the check has to drop jobs on
        // both sides of it. Two jobs go, but at most one message comes.
        for (int16_t type : {70, 88, 71}) queue(*forge, type);
        const size_t reports = world.reports.reports.size();
        check_building_jobs();
        EXPECT_EQ(job_types(*forge), (std::vector<int16_t>{88}));
        EXPECT_EQ(world.reports.reports.size(), reports + exceptions) << "one message a check, none without exceptions";
        // The next round places its forge on the same tiles, so this one has to leave the world
        // first.
        forge->remove_from_world(false, false, false);
    }
}

TEST_F(BuildingJobCheck, AWorkshopOffersItsFirstJobADepotAll)
{
    auto *shop = place_building<building_workshopst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
    shop->workshop_type = 0;
    shop->construction_stage = shop->get_stage_count();
    // The placing helper numbers each kind apart: give the depot an id of
    // its own.
    auto *depot = new building_tradedepotst();
    depot->id = shop->id + 1000;
    depot->x1 = depot->x2 = depot->centerx = 8;
    depot->y1 = depot->y2 = depot->centery = 8;
    depot->z = 0;
    depot->construction_stage = depot->get_stage_count();
    world.building_handler.add(depot, BUILDING_LIST_IN_PLAY);
    jobst *first = queue(*shop, 70), *second = queue(*shop, 71);
    jobst *a = queue(*depot, 70), *b = queue(*depot, 71);
    // This asks for the waiting jobs to be offered; the check sets it back to 0 once it has done
    // so.
    assignbuildingjobs = 1;
    check_building_jobs();
    EXPECT_EQ(assignbuildingjobs, 0) << "the request is answered";
    EXPECT_NE(first->posting_index, -1);
    // A posting_index of -1 marks a job that is not on offer: the workshop's second job waits
    // behind the first, while both depot jobs are posted.
    EXPECT_EQ(second->posting_index, -1);
    EXPECT_NE(a->posting_index, -1);
    EXPECT_NE(b->posting_index, -1);
}

}  // namespace

// A unit taking a job: the job leaves the postings and names its worker, and
// a job the unit already had is reported and handed back, never left behind
// pointing at the unit.
#include <gtest/gtest.h>

#include <string>

#include "defs/d_init.h"
#include "keepstead/report.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/unit.h"
#include "world/support/local_map.h"

namespace {

// Index into d_init.announcement_flags. The flags stored there decide whether an overwritten job
// is reported.
constexpr int16_t JOB_OVERWRITTEN = 271;

// Gives the unit id in the job's worker ref, or -1 if it has none. With several such refs the last
// one wins, so this cannot show a duplicate link.
int32_t worker_of(const jobst &job)
{
    int32_t found = -1;
    for (general_refst *ref : job.general_refs)
        if (ref->get_type() == GENERAL_REF_UNIT_WORKER) found = ref->get_id();
    return found;
}

class unit_job : public local_map_test {
protected:
    unit_job()
    {
        unit.id = 12;
        world.job_handler.postings.clear();
        // Ties each job and its posting together both ways: dig gets slot 0 and sleep slot 1. The
        // postings point at fixture members, so the destructor clears them.
        for (jobst *job : {&dig, &sleep}) {
            job->posting_index = (int32_t)world.job_handler.postings.size();
            world.job_handler.postings.push_back({job->posting_index, job, 0, 0});
        }
        dig.job_type = JOB_DIG;
        sleep.job_type = JOB_SLEEP;
        // A delay other than 0, so that the test can see assign_job reset it.
        dig.retry_delay = 7;
    }
    ~unit_job() override
    {
        unit.current_job = nullptr;
        world.job_handler.postings.clear();
    }
    unitst unit;
    jobst dig, sleep;
};

TEST_F(unit_job, TakingAJobEndsItsPostingAndLinksTheWorker)
{
    EXPECT_NE(unit.assign_job(&dig), nullptr);
    EXPECT_EQ(unit.current_job, &dig);
    EXPECT_EQ(worker_of(dig), 12);
    EXPECT_EQ(dig.posting_index, -1);
    EXPECT_EQ(dig.retry_delay, 0);
    // The slot is emptied and marked free but not erased. Erasing it would move the sleep posting
    // from slot 1 to 0 and make its job's posting_index wrong.
    EXPECT_EQ(world.job_handler.postings[0].job, nullptr);
    EXPECT_TRUE(world.job_handler.postings[0].flags & JOB_POSTING_FREE);
    EXPECT_EQ(world.job_handler.postings[1].job, &sleep);
    EXPECT_EQ(read_text_file(cwd.file("errorlog.txt")), "");
    EXPECT_TRUE(world.reports.reports.empty());
}

TEST_F(unit_job, AnOverwrittenJobIsReportedAndReleased)
{
    struct casest {
        const char *what;
        uint32_t flags;
        bool reported;
    } cases[] = {
        {"shown", ANNOUNCEMENT_FLAG_D_DISPLAY, true},
        {"not shown", 0, false},
    };
    // Both cases take the same two jobs in the same order and differ only in the announcement
    // flags. The worker ends with the second job either way; the flags govern just the log line
    // and the report.
    for (const casest &c : cases) {
        unitst worker;
        worker.id = 12;
        jobst first, second;
        first.job_type = JOB_DIG;
        second.job_type = JOB_SLEEP;
        world.reports.reports.clear();
        d_init.announcement_flags[JOB_OVERWRITTEN] = c.flags;
        // The log outlives a pass of the loop, so it is removed here. Otherwise the second case
        // would read the line written by the first.
        std::remove(cwd.file("errorlog.txt").c_str());

        worker.assign_job(&first);
        worker.assign_job(&second);
        EXPECT_EQ(worker.current_job, &second) << c.what;
        EXPECT_EQ(worker_of(second), 12) << c.what;
        // The old job no longer names the unit as its worker.
        EXPECT_EQ(worker_of(first), -1) << c.what;
        const std::string line = read_text_file(cwd.file("errorlog.txt"));
        EXPECT_EQ(line, c.reported ? "OVERWROTE JOB: Dig BY Sleep\n" : "") << c.what;
        EXPECT_EQ(world.reports.reports.size(), c.reported ? 1u : 0u) << c.what;
        // The jobs are declared after the worker and so are destroyed before it. Clearing the
        // pointer keeps the worker from holding a dead job.
        worker.current_job = nullptr;
    }
    // Taking the job it already has reports nothing and links it once.
    unit.assign_job(&dig);
    unit.assign_job(&dig);
    int links = 0;
    // Counts every worker ref, because worker_of would give 12 for one link and for two alike.
    for (general_refst *ref : dig.general_refs) links += ref->get_type() == GENERAL_REF_UNIT_WORKER;
    EXPECT_EQ(links, 1);
}

} // namespace

// The unit's side of taking a job: binding the job to its worker.

#include <string>

#include "core/errorlog.h"
#include "defs/d_init.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

constexpr int16_t ANNOUNCEMENT_JOB_OVERWRITTEN = 271;

// Takes the unit off a job it is being moved away from: its worker link goes
// and the job is left for the next worker instead of pointing at this one.
void release_overwritten_job(unitst &unit, jobst &job)
{
    for (size_t i = job.general_refs.size(); i-- > 0;) {
        general_refst *ref = job.general_refs[i];
        if (ref->get_type() != GENERAL_REF_UNIT_WORKER || ref->get_id() != unit.id) continue;
        delete ref;
        job.general_refs.erase(job.general_refs.begin() + (std::ptrdiff_t)i);
    }
    std::vector<job_postingst> &postings = world.job_handler.postings;
    if (job.posting_index >= 0 && (size_t)job.posting_index < postings.size() &&
        postings[(size_t)job.posting_index].job == &job) {
        postings[(size_t)job.posting_index].job = nullptr;
        postings[(size_t)job.posting_index].flags |= JOB_POSTING_FREE;
    }
    job.posting_index = -1;
    unit.current_job = nullptr;
}

} // namespace

general_refst *unitst::assign_job(jobst *job)
{
    if (!job) return nullptr;
    // Taking the same job again links the worker once.
    if (current_job == job)
        for (general_refst *ref : job->general_refs)
            if (ref->get_type() == GENERAL_REF_UNIT_WORKER && ref->get_id() == id) return ref;
    if (current_job && current_job != job) {
        if (is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_JOB_OVERWRITTEN)) {
            std::string old_name, new_name;
            current_job->get_name(old_name);
            job->get_name(new_name);
            const std::string text = "OVERWROTE JOB: " + old_name + " BY " + new_name;
            announcement_requestst request;
            request.type = ANNOUNCEMENT_JOB_OVERWRITTEN;
            request.color = 4;
            request.bright = 1;
            request.display_time = 5000;
            add_announcement(world.reports, text, request);
            errorlog_write_string(text);
        }
        release_overwritten_job(*this, *current_job);
    }
    std::vector<job_postingst> &postings = world.job_handler.postings;
    if (job->posting_index >= 0 && (size_t)job->posting_index < postings.size()) {
        postings[(size_t)job->posting_index].flags |= JOB_POSTING_FREE;
        postings[(size_t)job->posting_index].job = nullptr;
    }
    job->posting_index = -1;
    auto *worker = new general_ref_unit_workerst();
    worker->unit_id = id;
    job->general_refs.push_back(worker);
    current_job = job;
    job->retry_delay = 0;
    return worker;
}

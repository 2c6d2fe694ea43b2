// Gather plants (12): the gatherer walks to the job's tile, works there for
// the job's work time and harvests what grows there and around it, with the
// thought and the herbalist's experience of a good harvest; then the job
// ends.

#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "objects/job_skill.h"
#include "units/personality.h"
#include "units/plant_gathering.h"
#include "units/unit.h"
#include "units/unit_records.h"

namespace {

constexpr int16_t SKILL_HERBALISM_ = 22;
constexpr int16_t GOAL_GATHER_PLANTS = 147;
constexpr uint32_t GATHER_NEEDS_LADDER = 1u << 1, GATHER_LADDER_DONE = 1u << 5;
constexpr uint32_t GATHER_GROUND_WORK = 0x4cu;  // shrubs, fallen fruit, trees

void reward_harvest(unitst &u, int16_t job_type)
{
    thought_circumstancest done;
    done.kind = 112;
    done.subject = job_type;
    done.strength = 50;
    u.add_emotion(done);
    u.add_skill_experience(SKILL_HERBALISM_, 30);
}

}  // namespace

void job_gather_plants(unitst &u, unit_situationst *)
{
    jobst *job = u.current_job;
    if (!job) return;
    // No stepladder is fetched: the growths above the zone are left and the
    // gatherer works from the ground.
    if ((job->item_category & GATHER_NEEDS_LADDER) && !(job->item_category & GATHER_LADDER_DONE))
        job->item_category |= GATHER_LADDER_DONE;
    if (job->item_category & GATHER_GROUND_WORK) {
        if (u.pos.x != job->pos.x || u.pos.y != job->pos.y || u.pos.z != job->pos.z) {
            u.set_path_goal(job->pos.x, job->pos.y, job->pos.z, GOAL_GATHER_PLANTS);
            return;
        }
        if (job->completion_timer > 0) {
            --job->completion_timer;
            u.exercise_skill_attributes(SKILL_HERBALISM_, 1);
            return;
        }
        if (job->completion_timer < 0) {
            job->completion_timer = get_job_work_time(*job, u, true, 0);
            return;
        }
        if (gather_plants(u)) reward_harvest(u, job->job_type);
    }
    u.receive_job_pay();
    u.clear_path();
    u.cancel_job(true, 0, false, nullptr);
}

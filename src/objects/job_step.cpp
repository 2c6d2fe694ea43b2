/*
 * Advances a unit's job by one step per call. The walk-state test comes first and ends the call
 * while the unit is still under way; then a table indexed by job type supplies the function to
 * run, and an empty entry falls back to the general road. The table and the general road pointer
 * are shared state, filled through the two registration functions.
 */
#include "objects/job_step.h"

#include <array>

#include "core/errorlog.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/unit.h"

namespace {

// The types 5 to 247 that have a step of their own; every other type takes
// the general road.
constexpr int16_t OWN_STEP_TYPES[] = {
    5,   6,   7,   8,   9,   10,  12,  17,  18,  20,  22,  24,  26,  27,  28,  29,  30,  31,  32,  33,  34,
    35,  36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  52,  53,  54,  55,  56,  57,  58,
    59,  60,  61,  62,  63,  64,  65,  108, 136, 137, 138, 143, 146, 153, 154, 155, 156, 157, 158, 159, 160,
    161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181,
    182, 183, 195, 196, 197, 200, 207, 208, 212, 214, 215, 217, 218, 219, 220, 221, 222, 223, 226, 227, 228,
    229, 238, 239, 240, 241, 242, 246, 247,
};

constexpr int16_t JOB_TYPE_LINK_TRIGGER = 146;

// The table is built on first use, so code that registers during static initialisation finds it
// ready whatever order the source files start in. Types 5 to 10 begin with the dig check, which a
// later registration would replace.
std::array<job_step_fn, JOB_TYPE_COUNT> &step_table()
{
  static std::array<job_step_fn, JOB_TYPE_COUNT> table = [] {
    std::array<job_step_fn, JOB_TYPE_COUNT> t{};
    for (int16_t type = 5; type <= 10; ++type) t[(size_t)type] = dig_site_check_step;
    return t;
  }();
  return table;
}

job_step_fn general_road = nullptr;

// Wider than the built-in dig range: 13 and 200 also need a destination to dig at.
bool is_miner_type(int16_t type) { return (type >= 5 && type <= 10) || type == 13 || type == 200; }

}  // namespace

bool job_type_has_own_step(int16_t job_type)
{
  for (int16_t t : OWN_STEP_TYPES)
    if (t == job_type) return true;
  return false;
}

bool register_job_step(int16_t job_type, job_step_fn step)
{
  // This also guards the index below, since listed types lie between 5 and 247. A second
  // registration replaces the first, and a null step sends the type back to the general road.
  if (!job_type_has_own_step(job_type)) return false;
  step_table()[(size_t)job_type] = step;
  return true;
}

void register_general_job_step(job_step_fn step) { general_road = step; }

bool job_awaits_arrival(unitst &unit, jobst *&job, buildingst *&holder)
{
  job = unit.current_job;
  holder = nullptr;
  if (!job) return true;
  // An x of -30000 means the unit has no path goal. The stale walk flags must go before they are
  // tested below, or a unit with nowhere to go would wait forever.
  if (unit.path_goal.x == -30000) {
    job->flags &= ~(JOB_FLAG_WALKING_TO_SITE | JOB_FLAG_FETCHING_ITEM);
    if (job->job_type != JOB_TYPE_LINK_TRIGGER) job->flags &= ~JOB_FLAG_WALKING_MOOD;
  }
  if (job->flags & (JOB_FLAG_WALKING_TO_SITE | JOB_FLAG_FETCHING_ITEM)) return true;
  // On a link trigger job this flag does not hold the step back, which is why it also survives the
  // clearing above.
  if ((job->flags & JOB_FLAG_WALKING_MOOD) && job->job_type != JOB_TYPE_LINK_TRIGGER) return true;
  holder = job->get_ref_building(GENERAL_REF_BUILDING_HOLDER);
  return false;
}

void do_job_step(unitst &unit, unit_situationst *situation)
{
  jobst *job = nullptr;
  buildingst *holder = nullptr;
  if (job_awaits_arrival(unit, job, holder)) return;
  const int16_t type = job->job_type;
  // This has to come after the arrival test, which has just cleared the walk flags of a unit
  // without a goal; a digger in that state would otherwise go on to its step with no tile.
  if (is_miner_type(type) && unit.path_goal.x == -30000) {
    // Left open for another worker.
    unit.cancel_job(false, 0, false, nullptr);
    errorlog_write("Miner destination wiped");
    return;
  }
  if (type >= 5 && type < JOB_TYPE_COUNT)
    if (job_step_fn step = step_table()[(size_t)type]) {
      step(unit, situation);
      return;
    }
  run_general_job_step(unit, situation);
}

void run_general_job_step(unitst &unit, unit_situationst *situation)
{
  // The job is checked again because a step may have ended it before passing control here.
  if (unit.current_job && general_road) general_road(unit, situation);
}

#pragma once
// The job step driver: a unit that holds a job works it one step per tick.
// The driver checks whether the worker is still on its way, gives up digging
// jobs whose worker lost its destination, and hands the tick by job type to
// exactly one step: the step of the job's kind, or the general road (walk to
// the site or the building, fetch the items) for types without one.
//
// The steps of the job kinds and the general road live with the unit
// behaviour and register themselves here at start-up; a type whose step is
// not registered takes the general road.

#include <cstdint>

struct buildingst;
struct jobst;
struct unitst;
struct unit_situationst;

// A step: the unit (which holds a job) and its per-tick situation, which
// only the siege-engine firing steps read.
using job_step_fn = void (*)(unitst &unit, unit_situationst *situation);

// Whether the job type has a step of its own (types 5 to 247 by the dispatch
// table; the others take the general road).
bool job_type_has_own_step(int16_t job_type);
// Registers the step of a type that has one; false (nothing registered) for
// any other type.
bool register_job_step(int16_t job_type, job_step_fn step);
// The general road; null until unit behaviour registers it.
void register_general_job_step(job_step_fn step);

// The walk-state test: clears the walk states when the unit has no path goal
// (keeping bit 5 on a Link a building to trigger job), and answers true while
// a walk state is still set. Otherwise `job` is the unit's job and `holder`
// its holder building (or null).
bool job_awaits_arrival(unitst &unit, jobst *&job, buildingst *&holder);

// One step of the unit's current job; nothing for a unit without one.
void do_job_step(unitst &unit, unit_situationst *situation);
// The general road, for steps that end on it after their own checks;
// nothing while the unit holds no job or no road is registered.
void run_general_job_step(unitst &unit, unit_situationst *situation);

// The digging jobs' check that the tile still suits the designation (a
// wall to dig, room for the stair or channel), before the general road.
// Built in: the driver runs it for types 5 to 10.
void dig_site_check_step(unitst &unit, unit_situationst *situation);
inline constexpr int32_t JOB_CANCEL_INAPPROPRIATE_DIG_SQUARE = 95;

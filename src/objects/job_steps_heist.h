#pragma once
// A heist at the keepstead: the thief (job 239, shown as "No job") walks to
// the item, takes it when unseen, carries it to the master and hands it over;
// the master (job 241, "No activity") loiters near where it stands until
// then. Where the player's group punishes theft seriously, an unseen theft or
// hand-off becomes a recorded incident and crime, known to whoever saw it;
// being seen only delays the act.

#include <cstdint>

struct heistst;
struct unitst;
struct unit_situationst;

void job_step_heist(unitst &thief, unit_situationst *situation);
void job_step_await_handoff(unitst &master, unit_situationst *situation);

// A unit without a job takes up its part in a heist under way: the thief
// is given job 239 naming the item, the master, once its thief is at work on
// it, job 241 to wait. True when a job was given.
bool take_up_heist(unitst &unit);

// The heist of the job's item in which the unit is the thief (job 239) or
// the master (241); null when none.
heistst *find_heist_of_job(const unitst &unit);

inline constexpr short JOB_HEIST = 239;
inline constexpr short JOB_AWAIT_HANDOFF = 241;

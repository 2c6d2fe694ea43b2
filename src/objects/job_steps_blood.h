#pragma once
// Drinking the blood of an unconscious victim (job type 221, shown as "No
// job"); the job ends silently when the victim is gone, awake, dead or out
// of reach, and now and then once the drinker is sated.

struct unitst;
struct unit_situationst;

void job_step_drink_blood(unitst &drinker, unit_situationst *situation);

inline constexpr short JOB_DRINK_BLOOD = 221;

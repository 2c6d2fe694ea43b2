#pragma once
// Causing trouble (job type 220): a meddler in target mode goes from one
// target point to the next, refilled with the nearest whole corpse when
// empty; out of target mode it makes for the map's edge and leaves.

#include "objects/job.h"

struct unitst;
struct unit_situationst;

void job_step_cause_trouble(unitst &unit, unit_situationst *situation);


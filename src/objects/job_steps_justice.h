#pragma once
// Beating a convicted criminal (29), one blow a step until the punishment's
// count of beatings is used up, and a fist fight started in a rage (30), which
// ends once the other fights back or, otherwise, one time in four a blow.

#include "objects/job.h"

struct unitst;
struct unit_situationst;

void job_beat_target(unitst &doer, unit_situationst *situation);
// Executing a criminal (223): an executioner whose seat has the EXECUTIONS
// responsibility fetches the nearest weapon of its seat's execution skill and
// strikes until the punishment's weapon blows are used up; without the seat
// or a weapon the blows are forfeited.
void job_execute_criminal(unitst &doer, unit_situationst *situation);
// Kidnapping (28): a kidnapper holding a bag walks beside its victim and puts
// it into the bag; without a bag in hand, or a victim it can reach, it gives
// the errand up.
void job_kidnap(unitst &kidnapper, unit_situationst *situation);


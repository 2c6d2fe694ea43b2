#pragma once
// The keepstead's periodic check of its buildings' jobs: buildings whose
// construction can no longer finish go, magma buildings off their magma lose
// their queued work, waiting jobs are offered through the job slots (a
// workshop only its first, a depot or a stockpile all), and hauling jobs
// whose item is gone are deleted.

// One check; clears the request flag that asks for an early one.
void check_building_jobs();

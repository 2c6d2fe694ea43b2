#pragma once
// The start of a life: a unit born or hatched now is dated to this moment and
// given the age at which it will die of old age, drawn from its caste.

struct unitst;

// Birth year and tick now; the old-age year and tick from the caste's rolled
// lifespan, the tick scattered over the year (none for a caste that never
// ages).
void date_new_life(unitst &unit);

#pragma once
// Taming (job type 153): the worker brings food the restrained trainee will
// eat, feeds it after the work, and the trainee becomes a tame member of the
// keepstead at the training level the roll reaches.

struct unitst;
struct unit_situationst;

void job_tame_animal(unitst &worker, unit_situationst *situation);

inline constexpr short JOB_TAME_ANIMAL = 153;

#pragma once
// Caring for creatures. Restrained ones (caged, chained or the keepstead's
// own) are given water (176, 178) from a bucket filled at a water source and
// food (177, 179) chosen for them; a small pet is recovered (180); an
// aquarium is drained (173) by spilling its tank's water, or filled (174)
// with ten units of water carried into its tank; a pond (175) is filled from
// a standable tile at its edge with a bucket of ten units or more.

#include <cstdint>

struct jobst;
struct unitst;
struct unit_situationst;

// The food for the receiver as job item 0: chosen when the job has none
// (the job ends "No food available" when nothing will do), walked to with
// the job's wait counter (goal kind given), one unit of a stack taken up
// and hauled. False once the worker hauls it; true while this tick went to
// the fetching.
bool job_fetch_food_for(unitst &worker, jobst &job, unitst &receiver, int16_t goal_kind);

void job_give_water(unitst &worker, unit_situationst *situation);
void job_give_food(unitst &worker, unit_situationst *situation);
void job_recover_pet(unitst &worker, unit_situationst *situation);
void job_drain_aquarium(unitst &worker, unit_situationst *situation);
void job_fill_aquarium(unitst &worker, unit_situationst *situation);
void job_fill_pond(unitst &worker, unit_situationst *situation);

inline constexpr short JOB_DRAIN_AQUARIUM = 173;
inline constexpr short JOB_FILL_AQUARIUM = 174;
inline constexpr short JOB_FILL_POND = 175;

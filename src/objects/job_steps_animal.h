#pragma once
// A live creature taken by the hand and led into a workshop: slaughtered on
// the centre of a butcher's shop (183) and butchered there, shorn at the
// first corner of any workshop (212; the nearest grown creature of the
// keepstead is chosen when none is named), or gelded on the
// centre of a farmer's workshop (229), where a poor roll may make it lash
// out at the worker.

struct unitst;
struct unit_situationst;

void job_slaughter_animal(unitst &worker, unit_situationst *situation);
void job_shear_animal(unitst &worker, unit_situationst *situation);
void job_geld_animal(unitst &worker, unit_situationst *situation);

inline constexpr short JOB_SLAUGHTER_ANIMAL = 183;
inline constexpr short JOB_GELD_ANIMAL = 229;
inline constexpr short JOB_SHEAR_ANIMAL = 212;

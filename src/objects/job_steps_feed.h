#pragma once
// Caring for restrained creatures (caged, chained or the keepstead's own):
// giving water (176, 178) from a bucket filled at a water source, giving food
// (177, 179) chosen for the creature, and recovering a small pet (180).

struct unitst;
struct unit_situationst;

void job_give_water(unitst &worker, unit_situationst *situation);
void job_give_food(unitst &worker, unit_situationst *situation);
void job_recover_pet(unitst &worker, unit_situationst *situation);

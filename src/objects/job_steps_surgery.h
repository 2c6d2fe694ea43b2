#pragma once
// Surgery (169): the patient is carried to a free hospital table, or
// operated on where it lies when none is free (with halved rolls); an
// assessment and one operation take turns until nothing is left to do.

struct unitst;
struct unit_situationst;

void job_perform_surgery(unitst &surgeon, unit_situationst *situation);

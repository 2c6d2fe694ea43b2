#pragma once
// The behaviour kinds that make a personal job for the unit and hand it over
// at once (sleeping, resting, cleaning, hunting, taking an item ...), and the
// kind that works the unit's job. Kinds of other families do nothing here.

struct unitst;
struct unit_behaviour_choicest;
struct unit_situationst;

void carry_out_job_behaviour(unitst &unit, const unit_behaviour_choicest &choice, unit_situationst &situation);

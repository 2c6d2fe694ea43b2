#pragma once
// The behaviour kinds that change how a unit stands: getting up and lying
// down, collapsing under an overwhelming emotion, and climbing onto and off a
// mount. Kinds of other families do nothing here; the answer tells whether
// the kind was one of these.

struct unitst;
struct unit_behaviour_choicest;

bool carry_out_posture_behaviour(unitst &unit, const unit_behaviour_choicest &choice);

#pragma once
// The behaviour kinds that place the unit without a job: stations and spots
// to keep to, following, and leaving the map (kind 89 toward the travelling
// group's world destination, defined here too). Kinds of other families do
// nothing here; the answer tells whether the kind was one of these.

struct unitst;
struct unit_behaviour_choicest;

bool carry_out_movement_behaviour(unitst &unit, const unit_behaviour_choicest &choice);

#pragma once
// The behaviour kinds that act on items and small creatures without a job:
// throwing an item away, picking one up, laying eggs into a nest box and
// eating vermin. The answer tells whether the kind was one of these.

struct unitst;
struct unit_behaviour_choicest;

bool carry_out_item_behaviour(unitst &unit, const unit_behaviour_choicest &choice);

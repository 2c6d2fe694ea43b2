#pragma once
// The behaviour kinds that act on items and small creatures without a job:
// throwing an item away, picking one up, laying eggs into a nest box and
// eating vermin, guzzling and stealing. The answer tells whether the kind
// was one of these.

#include <cstdint>

struct itemst;
struct unitst;
struct unit_behaviour_choicest;

// The item lying loose on the tile that the unit may take (not built in,
// held, hidden or on its way out of play); null when none.
itemst *find_item_to_take_at(int16_t x, int16_t y, int16_t z, const unitst &unit);

bool carry_out_item_behaviour(unitst &unit, const unit_behaviour_choicest &choice);

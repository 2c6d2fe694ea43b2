#pragma once
// Whether an item holds another item or a unit at any depth: through the
// containers it sits in (a gem in a bag in a chest) and the units that carry
// it (an item carried by a creature in a cage); and whether it can be melted.

struct itemst;
struct unitst;

bool item_contains_item_deep(const itemst &outer, const itemst &item);
bool item_contains_unit_deep(const itemst &outer, const unitst &unit);

// A metal item of a plain inorganic material that is not in a building,
// construction, artifact, owned, or out of play.
bool item_is_meltable(const itemst &item);

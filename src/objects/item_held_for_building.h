#pragma once
// Whether an item belongs to a building's zone rather than to whoever carries
// it: the adventurer who retires cannot walk off with another's goods.

struct itemst;

// True when the item is assigned to a zone that still exists, or contains
// an item (at any depth) for which this holds.
bool is_held_for_building(const itemst &item);

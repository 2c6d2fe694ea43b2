#pragma once
// Two fixed classifications: how much of an emotion's strength a unit keeps
// when a short-term memory of it moves into its long-term memories, and the
// item types that site furnishing and reading treat apart from other items.

#include <cstdint>

// The kept strength: all of it, a half, a quarter or an eighth (arithmetic
// shifts) by the emotion; 0 for an emotion without a token or outside 0 to
// 168.
int32_t memory_strength_of_emotion(int32_t emotion, int32_t strength);
// True for BOULDER, WOOD, the furniture, cages, barrels, bags, bins, racks,
// pets and vermin, siege ammunition, drinks, powders and liquids, pipe
// sections, hatch covers, grates, querns, millstones, traction benches and
// slabs.
bool item_type_in_site_set(int32_t item_type);

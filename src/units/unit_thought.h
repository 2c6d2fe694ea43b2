#pragma once
// A thought handed to a unit in one call, for the code that raises them.

#include <cstdint>

struct unitst;

// The circumstance of the kind about the subject (with its second value) at
// the strength, through the unit's emotion gate.
void give_thought(unitst &unit, int32_t kind, int32_t subject, int32_t subject2, int32_t strength);

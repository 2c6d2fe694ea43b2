#pragma once
// What a unit carries on and in its body: blood, vomit, water, venom, mud.

#include <cstdint>

#include "units/spatter.h"

// One material on a body part's surface, inside it, or (body part -1) in the
// blood; one entry per material within a (body part, placement). The amount
// is at least 1 while the entry exists.
struct body_contaminantst : spatterst {
    int16_t body_part = -1;
    int16_t placement = 0;  // bit 0: on the surface
};

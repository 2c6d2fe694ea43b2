#pragma once
// The contest roll of the schemes: what a schemer, an interrogator or their
// mark brings to a meeting of wits, as a draw that grows with skill.

#include <cstdint>

#include "core/random.h"

// A draw 0..10, and at a level above 0 two further draws each 0..5 x level / 2
// (rounded down), in that order. A negative level counts as 0.
inline int32_t intrigue_skill_roll(int32_t level)
{
    int32_t roll = int32_t(random_below(11));
    if (level > 0) {
        const uint32_t span = uint32_t(5 * int64_t(level) / 2) + 1;
        roll += int32_t(random_below(span));
        roll += int32_t(random_below(span));
    }
    return roll;
}

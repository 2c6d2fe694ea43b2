#pragma once
// The bits of the unit flag words that the tick's update, the decision and
// the next-job search read and write.

#include <cstdint>

enum : uint32_t {
    UNIT_FLAGS1_MAY_MOVE = 1u << 0,     // set by the countdowns when the unit may step this tick
    UNIT_FLAGS1_ACTION_DUE = 1u << 14,  // the action countdown has run out
    UNIT_FLAGS1_OUTSIDE_CONTROL = 1u << 24,
    UNIT_FLAGS3_DORMANT = 1u << 9,      // asleep in unrevealed ground until it is revealed
    UNIT_FLAGS3_WAGON = 1u << 10,
    UNIT_FLAGS3_YIELDED = 1u << 22,     // stood down from its fights
    UNIT_FLAGS3_BUSY_ELSEWHERE = 1u << 25,
    UNIT_FLAGS3_ITEM_LINKED = (1u << 19) | (1u << 20),
};
